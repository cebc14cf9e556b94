// SPDX-License-Identifier: MIT
#include "platform/posix/regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace posix {

const char *kindOfFile(mode_t mode)
{
    if (S_ISREG(mode))
        return "a file";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

bool readRegularFile(const std::string &path, std::size_t maxBytes, std::string &bytes)
{
    // Not blocking: a pipe without a writer would hold the open for good.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= maxBytes;
    std::string content;
    if (ok)
        content.reserve(static_cast<std::size_t>(st.st_size));
    // The file may grow while it is read: never more than maxBytes.
    char chunk[65536];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            break;
        ok = n > 0 && content.size() + static_cast<std::size_t>(n) <= maxBytes;
        if (ok)
            content.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (ok)
        bytes.swap(content);
    return ok;
}

} // namespace posix
