// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The bytes of one fuzz input as a file that the readers can open by path. It lives in memory
// (a memfd, opened again through /proc/self/fd), so no input touches the disk.
class FuzzFile {
public:
    FuzzFile();
    ~FuzzFile();
    FuzzFile(const FuzzFile &) = delete;
    FuzzFile &operator=(const FuzzFile &) = delete;

    // Replaces the file's whole content.
    void set(const uint8_t *data, size_t size);
    const std::string &path() const { return filePath; }

private:
    int fd;
    std::string filePath;
};
