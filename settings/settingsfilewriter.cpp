// SPDX-License-Identifier: MIT
#include "settings/settingsfilewriter.h"

#include "platform/win32.h"
#include "settings/classicnumbers.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

SettingsFileWriter::SettingsFileWriter(std::string path) : filePath(std::move(path)) {}

void SettingsFileWriter::print(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    content += classicFormat(format, args);
    va_end(args);
}

void SettingsFileWriter::append(const std::string &text) { content += text; }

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

static std::string describeErrno(int error) { return error ? std::strerror(error) : "unknown error"; }

// Why the last file function failed: the system keeps that in errno, Windows in GetLastError.
static std::string describeMoveFailure()
{
#ifdef _WIN32
    const DWORD code = GetLastError();
    char *text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = length ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    // The system's texts end in a line break.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
#else
    return describeErrno(errno);
#endif
}

bool SettingsFileWriter::commit()
{
    lastError.clear();
    const std::string temporary = filePath + ".tmp";
    const std::string bytes = withCrLf(content);

    std::FILE *file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        lastError = describeErrno(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int writeError = errno;
    if (std::fflush(file) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (std::fclose(file) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        lastError = describeErrno(writeError);
        DeleteFileA(temporary.c_str());
        return false;
    }
    errno = 0;
    if (!MoveFileExA(temporary.c_str(), filePath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        lastError = describeMoveFailure();
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}
