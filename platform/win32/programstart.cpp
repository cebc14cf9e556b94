// SPDX-License-Identifier: MIT
// The system starts every program of its own; the run-time library's _execl does it in this
// process's place.
#include "platform/programstart.h"

#include "platform/win32.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool isWindowsProgram(const char *path)
{
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    char signature[2] = {0, 0};
    const bool windows =
        std::fread(signature, 1, sizeof signature, file) == 2 && signature[0] == 'M' && signature[1] == 'Z';
    std::fclose(file);
    return windows;
}

ProgramStart startProgram(const char *path)
{
    _execl(path, path, static_cast<const char *>(nullptr));
    return {ProgramStart::Way::Directly, std::strerror(errno)};
}
