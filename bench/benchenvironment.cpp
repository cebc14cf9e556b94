// SPDX-License-Identifier: MIT
#include "bench/benchenvironment.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

// Makes one fresh temporary folder and points the process's environment into it, so an object must
// exist before Qt or SDL reads these variables; the destructor removes the folder but leaves the
// variables set.
BenchEnvironment::BenchEnvironment()
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qpt-bench-XXXXXX";
    // The X's are replaced in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data()))
        std::abort();
    root = pattern;
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", makeFolder(".config").c_str(), 1);
    setenv("XDG_DATA_HOME", makeFolder(".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", makeFolder(".cache").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", makeFolder("Documents").c_str(), 1);
    const std::string runtime = makeFolder("runtime");
    // Qt expects a runtime folder only its owner can enter, whatever the umask left.
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TMPDIR", makeFolder("tmp").c_str(), 1);
    setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 1);
    setenv("SDL_JOYSTICK_HIDAPI", "0", 1);
}

BenchEnvironment::~BenchEnvironment()
{
    std::error_code ignored;
    // With an error_code a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(root, ignored);
}

std::string BenchEnvironment::makeFolder(const std::string &relative) const
{
    const std::string path = root + "/" + relative;
    std::filesystem::create_directories(path);
    return path;
}
