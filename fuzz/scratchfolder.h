// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A private folder for the files a fuzz target writes through the real writers (which need a
// folder: they write a temporary file beside the target and rename it). In memory where /dev/shm
// exists; removed when the process ends normally.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    std::string file(const std::string &name) const { return root + "/" + name; }

private:
    std::string root;
};
