// SPDX-License-Identifier: MIT
#include "tests/support/capturedoutput.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
// The C run-time library's POSIX names, which Windows' has too.
#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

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
        path = (base / ("qpt-output-" + std::to_string(getpid()) + "-" + std::to_string(serial++))).string();
        file = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, S_IRUSR | S_IWUSR);
    }
    std::fflush(stream);
    saved = dup(fileno(stream));
    if (saved < 0 || dup2(file, fileno(stream)) < 0)
        std::abort();
    close(file);
}

CapturedOutput::~CapturedOutput() { text(); }

std::string CapturedOutput::text()
{
    if (saved < 0)
        return "";
    std::fflush(stream);
    dup2(saved, fileno(stream));
    close(saved);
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
