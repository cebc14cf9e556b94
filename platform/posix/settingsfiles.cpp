// SPDX-License-Identifier: MIT
// The settings files' own file operations over POSIX.
#include "platform/settingsfiles.h"

#include "platform/posix/regularfile.h"
#include "platform/posix/symboliclink.h"
#include "platform/win32.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel itself follows in one path.
const int maxLinksFollowed = 40;

std::string folderOf(const std::string &path)
{
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool writeAll(int fd, const std::string &bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The process id tells processes apart, the counter the calls of one process; a name that is
// taken all the same (planted, or left by a process long gone) is skipped.
std::string uniqueSuffix(unsigned attempt)
{
    static std::atomic<unsigned> serial{0};
    return "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + "." + std::to_string(attempt);
}

// The owner and group go first: changing them may clear the set-id bits of the mode.
void copyOwnerAndMode(int fd, const struct stat &model)
{
    // Only root or a member of the group may give the file away; otherwise it stays the saver's.
    if (::fchown(fd, model.st_uid, model.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), model.st_gid);
    (void)::fchmod(fd, model.st_mode & 07777);
}

} // namespace

namespace platform {

std::string fileBehindLinks(const std::string &path, std::string &error)
{
    std::string file = path;
    for (int followed = 0; followed <= maxLinksFollowed; ++followed) {
        struct stat st;
        if (::lstat(file.c_str(), &st) != 0)
            return file;
        // A link to a device, pipe, socket or folder reads as no file: the save replaces the link
        // itself, never what it leads to (a root save over a link to /dev/null would replace the
        // system's /dev/null).
        if (!S_ISLNK(st.st_mode))
            return S_ISREG(st.st_mode) || file == path ? file : path;
        std::string target;
        if (!posix::readLinkTarget(file, target)) {
            error = std::strerror(errno);
            return std::string();
        }
        file = !target.empty() && target[0] == '/' ? target : folderOf(file) + target;
    }
    error = std::strerror(ELOOP);
    return std::string();
}

bool isReadOnlyFile(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR);
}

std::string writeNewFile(const std::string &prefix, const std::string &bytes, const std::string &modelledOn,
                         std::string &error)
{
    std::string name;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0; ++attempt) {
        name = prefix + uniqueSuffix(attempt);
        // 0666 less the umask: the mode any new file of the user gets.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) {
            error = std::strerror(errno);
            return std::string();
        }
    }
    struct stat model;
    if (::stat(modelledOn.c_str(), &model) == 0 && S_ISREG(model.st_mode))
        copyOwnerAndMode(fd, model);
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int writeError = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        ::unlink(name.c_str());
        error = std::strerror(writeError);
        return std::string();
    }
    return name;
}

bool replaceFile(const std::string &from, const std::string &to, std::string &error)
{
    errno = 0;
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = errno ? std::strerror(errno) : "unknown error";
    return false;
}

bool readRegularFile(const std::string &path, std::size_t maxBytes, std::string &bytes)
{
    std::string why;
    return posix::readRegularFile(path, maxBytes, bytes, why);
}

} // namespace platform
