// SPDX-License-Identifier: MIT
// The system starts every program of its own; the run-time library's _execl does it in this
// process's place. What cannot start is said in the same words as on the other systems.
#include "platform/programstart.h"

#include "platform/win32.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Why a file is no program at all, before anything tries to start it; empty when it may be one.
// Under Wine a FIFO or a device of the Linux folder is listed, but has no attributes to give.
std::string whyNoProgramFile(const char *path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "it is a folder, not a program" : "";
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return std::strerror(ENOENT);
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return std::string();
    FindClose(search);
    return "it is a named pipe or a device, not a program";
}

// Why _execl failed, in words. The system's own error says more than the run-time library's
// errno, which it maps to EINVAL for a file that is no program under some run-time libraries.
std::string whyNotStarted(int error, DWORD systemError)
{
    if (error == ENOEXEC || systemError == ERROR_BAD_EXE_FORMAT || systemError == ERROR_EXE_MACHINE_TYPE_MISMATCH)
        return "it is not a program this system can run";
    if (error == EACCES || systemError == ERROR_ACCESS_DENIED)
        return "it is not allowed to run (Permission denied)";
    return std::strerror(error);
}

} // namespace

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
    const std::string noProgram = whyNoProgramFile(path);
    if (!noProgram.empty())
        return {ProgramStart::Way::None, noProgram};
    SetLastError(ERROR_SUCCESS);
    _execl(path, path, static_cast<const char *>(nullptr));
    const int error = errno;
    return {ProgramStart::Way::Directly, whyNotStarted(error, GetLastError())};
}
