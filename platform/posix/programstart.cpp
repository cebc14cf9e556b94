// SPDX-License-Identifier: MIT
// A Windows program cannot be exec'd here: it starts through Wine, which runs it in this same
// process. Any other program is exec'd as it is.
#include "platform/programstart.h"

#include "platform/win32.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char *const wineMissing = "it is a Windows program and Wine was not found (install Wine, or set WINE to its "
                                "launcher)";

// The command named by WINE (a name looked up on PATH, or a path when it holds a slash), as
// Wine's own scripts take it; else wine on PATH.
const char *wineLauncher()
{
    const char *wine = std::getenv("WINE");
    return wine && *wine ? wine : "wine";
}

ProgramStart startThroughWine(const char *path)
{
    // Wine would look for a bare name on its own search path as well: the program is the one in
    // the working directory. Wine gives the program the path it starts as its first argument.
    std::string program = std::strchr(path, '/') ? path : std::string("./") + path;
    std::vector<char *> argv = {const_cast<char *>(wineLauncher()), program.data(), nullptr};
    ::execvp(argv[0], argv.data());
    const bool missing = errno == ENOENT || errno == ENOTDIR || errno == EACCES;
    return {ProgramStart::Way::ThroughWine, missing ? wineMissing : std::strerror(errno)};
}

} // namespace

bool isWindowsProgram(const char *path)
{
    // Non-blocking, so that a pipe of that name cannot hold the launcher.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char signature[2] = {0, 0};
    const bool windows = ::read(fd, signature, sizeof signature) == 2 && signature[0] == 'M' && signature[1] == 'Z';
    ::close(fd);
    return windows;
}

ProgramStart startProgram(const char *path)
{
    if (isWindowsProgram(path))
        return startThroughWine(path);
    _execl(path, path, static_cast<const char *>(nullptr));
    return {ProgramStart::Way::Directly, std::strerror(errno)};
}
