// SPDX-License-Identifier: MIT
#include "platform/win32.h"

#include <cstdarg>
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
