// SPDX-License-Identifier: MIT
// Starting a program in place of this process. A Windows program (the simulator is one) cannot be
// exec'd here: it starts through Wine, which runs it in this same process.
#include "platform/sessionbus.h"
#include "platform/win32.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The code that tells _strerror why no Wine could start the program: Linux's own "package not
// installed", which no exec failure gives.
const int wineMissing = ENOPKG;

// Windows programs begin with the "MZ" signature of their DOS header.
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

// The command named by WINE (a name looked up on PATH, or a path when it holds a slash), as
// Wine's own scripts take it; else wine on PATH.
const char *wineLauncher()
{
    const char *wine = std::getenv("WINE");
    return wine && *wine ? wine : "wine";
}

void startThroughWine(const char *path, std::vector<char *> &argv)
{
    // Wine would look for a bare name on its own search path as well: the program is the one in
    // the working directory.
    std::string program = std::strchr(path, '/') ? path : std::string("./") + path;
    // Wine gives the program the path it starts as its first argument, so path takes arg0's place.
    argv[0] = program.data();
    argv.insert(argv.begin(), const_cast<char *>(wineLauncher()));
    ::execvp(argv[0], argv.data());
    if (errno == ENOENT || errno == ENOTDIR || errno == EACCES)
        errno = wineMissing;
}

} // namespace

intptr_t _execl(const char *path, const char *arg0, ...)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(arg0));
    va_list args;
    va_start(args, arg0);
    while (const char *arg = va_arg(args, const char *))
        argv.push_back(const_cast<char *>(arg));
    va_end(args);
    argv.push_back(nullptr);
    platform::restoreSessionBusEnvironment();
    if (isWindowsProgram(path)) {
        startThroughWine(path, argv);
        return -1;
    }
    // execv, not execvp: the path is resolved against the working directory only.
    ::execv(path, argv.data());
    return -1;
}

char *_strerror(const char *strErrMsg)
{
    const int error = errno;
    const std::string reason = error == wineMissing ? "it is a Windows program and Wine was not found (install "
                                                      "Wine, or set WINE to its launcher)"
                                                    : std::strerror(error);
    static char message[512];
    if (strErrMsg)
        std::snprintf(message, sizeof message, "%.94s: %s\n", strErrMsg, reason.c_str());
    else
        std::snprintf(message, sizeof message, "%s\n", reason.c_str());
    return message;
}
