// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace posix {

// What a file of this mode is, in words for a message: "a file", "a folder", "a named pipe",
// "a socket" or "a device".
const char *kindOfFile(mode_t mode);

// The bytes of path when it is a regular file of at most maxBytes; false for anything else (no
// such file, a folder, pipe, socket or device, a larger file, a read error), without waiting for
// a writer and without holding more than maxBytes.
bool readRegularFile(const std::string &path, std::size_t maxBytes, std::string &bytes);

} // namespace posix
