// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace posix {

// The whole target of the symbolic link path, however long; false with errno set when path is no
// link or cannot be read.
bool readLinkTarget(const std::string &path, std::string &target);

} // namespace posix
