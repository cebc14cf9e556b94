// SPDX-License-Identifier: MIT
// The run-time library's start of a program in place of this process, and its error text, over
// POSIX.
#include "platform/win32.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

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
    // execv, not execvp: the path is resolved against the working directory only.
    ::execv(path, argv.data());
    return -1;
}

char *_strerror(const char *strErrMsg)
{
    const char *reason = std::strerror(errno);
    static char message[512];
    if (strErrMsg)
        std::snprintf(message, sizeof message, "%.94s: %s\n", strErrMsg, reason);
    else
        std::snprintf(message, sizeof message, "%s\n", reason);
    return message;
}
