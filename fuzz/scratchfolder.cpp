// SPDX-License-Identifier: MIT
#include "fuzz/scratchfolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

// Creates a uniquely named folder under /dev/shm if that is writable, else under TMPDIR, else
// under /tmp, and aborts the process if that fails.
ScratchFolder::ScratchFolder()
{
    const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qpt-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    root = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // Takes a failed removal as a code, so that nothing is thrown for it.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
