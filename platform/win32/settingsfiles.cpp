// SPDX-License-Identifier: MIT
// The settings files' own file operations over Win32.
#include "platform/settingsfiles.h"

#include "platform/win32.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace {

// The system's words for the last error of the calling thread, without their line break.
std::string lastErrorText()
{
    const DWORD code = GetLastError();
    char *text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = length ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

std::string uniqueSuffix(unsigned attempt)
{
    static std::atomic<unsigned> serial{0};
    return "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(serial++) + "." + std::to_string(attempt);
}

bool writeAll(HANDLE file, const std::string &bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

namespace platform {

// Settings files there are plain files; the system keeps no links the tool must follow.
std::string fileBehindLinks(const std::string &path, std::string &)
{
    return path;
}

bool isReadOnlyFile(const std::string &path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

std::string writeNewFile(const std::string &prefix, const std::string &bytes, const std::string &modelledOn,
                         std::string &error)
{
    std::string name;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        name = prefix + uniqueSuffix(attempt);
        file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD code = GetLastError();
        if (file == INVALID_HANDLE_VALUE &&
            ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || attempt == 100)) {
            error = lastErrorText();
            return std::string();
        }
    }
    bool written = writeAll(file, bytes) && FlushFileBuffers(file);
    std::string writeError = written ? std::string() : lastErrorText();
    if (!CloseHandle(file) && written) {
        written = false;
        writeError = lastErrorText();
    }
    // The attributes stand for the mode there (hidden, archive, not indexed).
    const DWORD attributes = GetFileAttributesA(modelledOn.c_str());
    if (written && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        SetFileAttributesA(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!written) {
        DeleteFileA(name.c_str());
        error = writeError;
        return std::string();
    }
    return name;
}

bool replaceFile(const std::string &from, const std::string &to, std::string &error)
{
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = lastErrorText();
    return false;
}

bool readRegularFile(const std::string &path, std::size_t maxBytes, std::string &bytes)
{
    // A folder does not open as a file there; a pipe or device opens, and is told apart by its type.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
              static_cast<unsigned long long>(size.QuadPart) <= maxBytes;
    std::string content;
    if (ok)
        content.reserve(static_cast<size_t>(size.QuadPart));
    char chunk[65536];
    while (ok) {
        DWORD n = 0;
        ok = ReadFile(file, chunk, sizeof(chunk), &n, nullptr);
        if (!ok || n == 0)
            break;
        ok = content.size() + n <= maxBytes;
        if (ok)
            content.append(chunk, n);
    }
    CloseHandle(file);
    if (ok)
        bytes.swap(content);
    return ok;
}

} // namespace platform
