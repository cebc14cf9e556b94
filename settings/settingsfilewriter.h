// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Writes one settings file whole: the text goes to a new temporary file of its own beside the old
// file, which it then replaces, so a crash, a full disk, a killed process or a second process saving
// at the same time never leaves a file cut short or mixed. A symbolic link is followed and the file
// it points to is replaced; the replaced file's mode is kept; a file its owner made read-only is not
// replaced. Every "\n" of the text reaches the disk as CR LF, as the simulator's reader expects.
class SettingsFileWriter {
public:
    explicit SettingsFileWriter(std::string path);

    // Appends printf-formatted text, always in the classic locale ("%f" prints a full stop).
    void print(const char *format, ...)
#ifdef __GNUC__
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void append(const std::string &text);

    // Writes the file. True means this text is in the file. On failure the old file is untouched,
    // nothing else is left in its folder, and false is returned. When `error` is given it says why
    // the file was not written, and is empty after a success.
    bool commit(std::string *error = nullptr) const;

    const std::string &path() const { return filePath; }
    const std::string &text() const { return content; }

private:
    bool write(std::string &error) const;

    std::string filePath;
    std::string content;
};
