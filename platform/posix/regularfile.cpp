// SPDX-License-Identifier: MIT
#include "platform/posix/regularfile.h"

#include "platform/posix/symboliclink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The largest unit that divides the size evenly is used, so the limit is stated exactly and never
// rounded: 16777216 gives "16 MB", 1049600 gives "1025 KB" and 1536 gives "1536 bytes".
std::string sizeInWords(std::size_t bytes)
{
    const std::size_t megabyte = 1024 * 1024;
    if (bytes >= megabyte && bytes % megabyte == 0)
        return std::to_string(bytes / megabyte) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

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

std::string whyNoFolder(const std::string &path)
{
    struct stat info;
    const bool found = ::stat(path.c_str(), &info) == 0;
    // Kept at once, because building the strings and reading the link below may change errno; it
    // has meaning only when stat failed.
    const int error = errno;
    if (found && S_ISDIR(info.st_mode))
        return std::string();
    std::string what;
    if (found)
        what = std::string("is ") + kindOfFile(info.st_mode) + ", not a folder";
    else if (error == ENOENT)
        what = "does not exist";
    else if (error == ELOOP)
        what = "leads round in a loop of links";
    else
        what = std::string("cannot be opened: ") + std::strerror(error);
    std::string target;
    // stat followed the links, so the words so far describe where the path ends. readLinkTarget
    // fails for a path that is no link itself, which leaves them unprefixed.
    return readLinkTarget(path, target) ? "is a link to " + target + ", which " + what : what;
}

bool readRegularFile(const std::string &path, std::size_t maxBytes, std::string &bytes, std::string &why)
{
    // An empty why means "go on" throughout, so words left over from an earlier call would skip
    // the read and fail it.
    why.clear();
    // Not blocking: a pipe without a writer would hold the open for good.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            why = std::strerror(errno);
        return false;
    }
    struct stat st;
    // Asked of the open descriptor, not the path, so the answer holds for the very file being read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = std::string("it is ") + kindOfFile(st.st_mode) + ", not a file";
    else if (static_cast<std::size_t>(st.st_size) > maxBytes)
        why = "it is larger than " + sizeInWords(maxBytes);
    std::string content;
    if (why.empty())
        content.reserve(static_cast<std::size_t>(st.st_size));
    // The file may grow while it is read: never more than maxBytes.
    char chunk[65536];
    // A failed check above skips the loop but still reaches the close.
    while (why.empty()) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            break;
        if (n < 0)
            why = std::strerror(errno);
        else if (content.size() + static_cast<std::size_t>(n) > maxBytes)
            why = "it is larger than " + sizeInWords(maxBytes);
        else
            content.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!why.empty())
        return false;
    // The caller's bytes change only here, so a failed read leaves them as they were.
    bytes.swap(content);
    return true;
}

} // namespace posix
