// SPDX-License-Identifier: MIT
#include "platform/posix/symboliclink.h"

#include <unistd.h>

namespace posix {

bool readLinkTarget(const std::string &path, std::string &target)
{
    // readlink says nothing of a target cut short, so a target that fills the buffer is read again
    // into a larger one.
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<size_t>(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace posix
