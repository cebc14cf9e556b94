// SPDX-License-Identifier: MIT
#include "tests/support/capturedoutput.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
int descriptor(FILE *stream)
{
    return _fileno(stream);
}
int duplicate(int fd)
{
    return _dup(fd);
}
int redirect(int from, int to)
{
    return _dup2(from, to);
}
void closeDescriptor(int fd)
{
    _close(fd);
}
int processId()
{
    return _getpid();
}
int createNew(const std::string &path)
{
    return _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
}
#else
int descriptor(FILE *stream)
{
    return fileno(stream);
}
int duplicate(int fd)
{
    return dup(fd);
}
int redirect(int from, int to)
{
    return dup2(from, to);
}
void closeDescriptor(int fd)
{
    close(fd);
}
int processId()
{
    return getpid();
}
int createNew(const std::string &path)
{
    return open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
}
#endif

} // namespace

CapturedOutput::CapturedOutput(FILE *stream) : stream(stream)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        std::abort();
    // O_EXCL fails on a file that is there already: the name is ours alone.
    static unsigned serial = 0;
    int file = -1;
    for (int attempt = 0; file < 0; ++attempt) {
        if (attempt == 1000)
            std::abort();
        path = (base / ("qpt-output-" + std::to_string(processId()) + "-" + std::to_string(serial++))).string();
        file = createNew(path);
    }
    std::fflush(stream);
    saved = duplicate(descriptor(stream));
    if (saved < 0 || redirect(file, descriptor(stream)) < 0)
        std::abort();
    closeDescriptor(file);
}

CapturedOutput::~CapturedOutput()
{
    text();
}

std::string CapturedOutput::text()
{
    if (saved < 0)
        return "";
    std::fflush(stream);
    redirect(saved, descriptor(stream));
    closeDescriptor(saved);
    saved = -1;
    // Read as text, as it was written: on Windows the stream wrote "\r\n" for every "\n".
    std::ostringstream written;
    {
        std::ifstream in(path);
        written << in.rdbuf();
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return written.str();
}
