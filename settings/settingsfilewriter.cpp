// SPDX-License-Identifier: MIT
#include "settings/settingsfilewriter.h"

#include "platform/settingsfiles.h"
#include "platform/win32.h"
#include "settings/classicnumbers.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

// Text gathers in memory through `print` and `append`, and the disk is not touched until `commit`.
// That call hands over to `write`, which resolves the target, refuses a read-only one, fills a
// temporary file and swaps it in. The gathered text stays afterwards, so a second `commit` writes
// all of it again.
SettingsFileWriter::SettingsFileWriter(std::string path) : filePath(std::move(path)) {}

void SettingsFileWriter::print(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    content += classicFormat(format, args);
    va_end(args);
}

void SettingsFileWriter::append(const std::string &text) { content += text; }

// A "\n" gains a "\r" even where one already stands before it, so callers pass bare "\n": "A=1\n"
// becomes five bytes.
static std::string withCrLf(const std::string &text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

bool SettingsFileWriter::commit(std::string *error) const
{
    std::string reason;
    const bool written = write(reason);
    if (error)
        *error = written ? std::string() : reason;
    return written;
}

bool SettingsFileWriter::write(std::string &error) const
{
    // Through a link the file it points to is replaced, so the link stays.
    const std::string target = platform::fileBehindLinks(filePath, error);
    // Failure is told by the message, not by the returned path, so `error` must arrive empty, as
    // `commit` passes it.
    if (!error.empty())
        return false;
    // The owner's choice holds, whoever saves: the system the files come from refuses it too.
    if (platform::isReadOnlyFile(target)) {
        error = std::strerror(EACCES);
        return false;
    }
    const std::string temporary = platform::writeNewFile(target + ".tmp", withCrLf(content), target, error);
    if (temporary.empty())
        return false;
    if (!platform::replaceFile(temporary, target, error)) {
        // The reason is already in `error`; only the unused temporary is left to remove.
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}
