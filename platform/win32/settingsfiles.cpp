// SPDX-License-Identifier: MIT
// The settings files' own file operations over Win32.
#include "platform/settingsfiles.h"

#include "platform/win32.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>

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

bool writeAll(int fd, const std::string &bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(bytes.size() - done, 1u << 20));
        const int n = _write(fd, bytes.data() + done, chunk);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

namespace platform {

// Settings files there are plain files; the system keeps no links the tool must follow.
std::string fileBehindLinks(const std::string &path, std::string &) { return path; }

bool isReadOnlyFile(const std::string &path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

// Through the run-time library's descriptors, so that the reasons read as those of any file the
// run-time library opens ("No such file or directory").
std::string writeNewFile(const std::string &prefix, const std::string &bytes, const std::string &modelledOn,
                         std::string &error)
{
    std::string name;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0; ++attempt) {
        name = prefix + uniqueSuffix(attempt);
        fd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) {
            error = std::strerror(errno);
            return std::string();
        }
    }
    bool written = writeAll(fd, bytes) && _commit(fd) == 0;
    int writeError = errno;
    if (_close(fd) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        _unlink(name.c_str());
        error = std::strerror(writeError);
        return std::string();
    }
    // The attributes stand for the mode there (hidden, archive, not indexed).
    const DWORD attributes = GetFileAttributesA(modelledOn.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        SetFileAttributesA(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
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
