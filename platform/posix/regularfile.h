// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace posix {

// What a file of this mode is, in words for a message: "a file", "a folder", "a named pipe",
// "a socket" or "a device".
const char *kindOfFile(mode_t mode);

// Why path, which exists, leads to no folder, in words that follow its name ("is a file, not a
// folder", "is a link to /gone, which does not exist"); empty when it leads to one.
std::string whyNoFolder(const std::string &path);

// The bytes of path when it is a regular file of at most maxBytes; false for anything else (no
// such file, a folder, pipe, socket or device, a larger file, a read error), without waiting for
// a writer and without holding more than maxBytes. Then why says what was wrong, in words for a
// message ("it is a named pipe, not a file", "it is larger than 16 MB", or the system's words
// for an error); it is empty when there is no such file.
bool readRegularFile(const std::string &path, std::size_t maxBytes, std::string &bytes, std::string &why);

} // namespace posix
