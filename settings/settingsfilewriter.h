// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Writes one settings file whole: the text goes to a temporary file in the same folder, which then
// replaces the old file, so a crash, a full disk or a killed process never leaves a file cut short.
// Every "\n" of the text reaches the disk as CR LF, as the simulator's reader expects.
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

    // Writes the file. On failure the old file is untouched, `error()` says why, and false is returned.
    bool commit();

    const std::string &path() const { return filePath; }
    const std::string &error() const { return lastError; }
    const std::string &text() const { return content; }

private:
    std::string filePath;
    std::string content;
    std::string lastError;
};
