// SPDX-License-Identifier: MIT
// A Windows program cannot be exec'd here: it starts through Wine, which runs it in this same
// process. Any other program is exec'd as it is. What cannot start is said in a user's words.
#include "platform/programstart.h"

#include "platform/posix/commandwords.h"
#include "platform/posix/regularfile.h"
#include "platform/sessionbus.h"
#include "platform/win32.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char *const wineMissing = "it is a Windows program and Wine was not found (install Wine, or set WINE to its "
                                "launcher)";

// Why a file is no program at all, before anything tries to start it; empty when it may be one.
std::string whyNoProgramFile(const char *path)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return std::strerror(errno);
    if (!S_ISREG(st.st_mode))
        return std::string("it is ") + posix::kindOfFile(st.st_mode) + ", not a program";
    return std::string();
}

// Why an exec of the file itself failed, in words.
std::string whyNotStarted(int error)
{
    if (error == ENOEXEC)
        return "it is not a program this system can run";
    if (error == EACCES)
        return "it is not allowed to run (Permission denied)";
    return std::strerror(error);
}

uint32_t littleEndian(const unsigned char *bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// Behind the DOS header's "MZ", at the offset in its last field, a Windows program has the PE
// signature, its file header and the start of its optional header, whose magic number tells a
// 32-bit (0x10b) from a 64-bit (0x20b) program. Without them Wine has nothing to run.
bool isCompleteWindowsProgram(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    unsigned char dosHeader[64];
    unsigned char peHeader[4 + 20 + 2];
    bool complete = ::pread(fd, dosHeader, sizeof dosHeader, 0) == sizeof dosHeader;
    if (complete) {
        const off_t offset = littleEndian(dosHeader + 0x3c, 4);
        complete = ::pread(fd, peHeader, sizeof peHeader, offset) == sizeof peHeader;
    }
    ::close(fd);
    if (!complete || std::memcmp(peHeader, "PE\0\0", 4) != 0)
        return false;
    const uint32_t magic = littleEndian(peHeader + 24, 2);
    return magic == 0x10b || magic == 0x20b;
}

// The Wine launcher's words: WINE's, or wine on PATH when it holds none. A first word holding a
// slash is a path, any other a name looked up on PATH, as Wine's own scripts take it.
posix::CommandWords wineCommand(bool &fromVariable)
{
    const char *wine = std::getenv("WINE");
    posix::CommandWords command = posix::splitCommandWords(wine ? wine : "");
    fromVariable = !command.words.empty() || !command.problem.empty();
    if (!fromVariable)
        command.words = {"wine"};
    return command;
}

std::string whyWineDidNotStart(bool fromVariable, const std::string &launcher, int error)
{
    const bool missing = error == ENOENT || error == ENOTDIR || error == EACCES;
    if (!fromVariable)
        return missing ? wineMissing
                       : std::string("it is a Windows program and Wine did not start: ") + std::strerror(error);
    const std::string named = "it is a Windows program and the command that WINE names, \"" + launcher + "\",";
    return missing ? named + " was not found" : named + " did not start: " + std::strerror(error);
}

ProgramStart startThroughWine(const char *path)
{
    bool fromVariable = false;
    posix::CommandWords command = wineCommand(fromVariable);
    if (!command.problem.empty())
        return {ProgramStart::Way::ThroughWine, "it is a Windows program and WINE, \"" +
                                                    std::string(std::getenv("WINE")) +
                                                    "\", cannot be read as a command: " + command.problem};
    // Wine would look for a bare name on its own search path as well: the program is the one in
    // the working directory. Wine gives the program the path it starts as its first argument.
    command.words.push_back(std::strchr(path, '/') ? path : std::string("./") + path);
    std::vector<char *> argv;
    for (std::string &word : command.words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    return {ProgramStart::Way::ThroughWine, whyWineDidNotStart(fromVariable, command.words[0], errno)};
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
    // The simulator gets the environment the tool was started with.
    platform::restoreSessionBusEnvironment();
    const std::string noProgram = whyNoProgramFile(path);
    if (!noProgram.empty())
        return {ProgramStart::Way::None, noProgram};
    if (isWindowsProgram(path)) {
        if (!isCompleteWindowsProgram(path))
            return {ProgramStart::Way::None, "it is not a complete Windows program (it begins as one, but "
                                             "its PE header is missing or cut short)"};
        return startThroughWine(path);
    }
    _execl(path, path, static_cast<const char *>(nullptr));
    return {ProgramStart::Way::Directly, whyNotStarted(errno)};
}
