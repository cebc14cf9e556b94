// SPDX-License-Identifier: MIT
#include "fuzz/fuzzfile.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

FuzzFile::FuzzFile() : fd(memfd_create("fuzz-input", 0))
{
    if (fd < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    filePath = "/proc/self/fd/" + std::to_string(fd);
}

FuzzFile::~FuzzFile() { close(fd); }

void FuzzFile::set(const uint8_t *data, size_t size)
{
    // A short write would make the reader see another input than the one the fuzzer recorded.
    if (ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))) {
        std::perror("fuzz input file");
        std::abort();
    }
}
