// SPDX-License-Identifier: MIT
// The account's XDG Documents folder, as the desktop's programs and Wine find it: the line
// XDG_DOCUMENTS_DIR in user-dirs.dirs of the XDG configuration folder, else ~/Documents.
#pragma once

#include <string>

namespace posix {

struct XdgDocuments {
    std::string folder;
    // Why the account's own settings were not followed (a relative folder named, a file that
    // cannot be read), in words for the start-up line; empty when nothing was left aside.
    std::string note;
};

// From HOME, which must be a full path (empty folder otherwise), and XDG_CONFIG_HOME. As the XDG
// rules say: a relative XDG_CONFIG_HOME is ignored (~/.config is read), and of the lines of
// user-dirs.dirs only those of the form XDG_DOCUMENTS_DIR="$HOME/..." or "/..." count, the last
// one of them deciding. The file is read only when it is a regular file, and never waited for.
XdgDocuments xdgDocumentsFolder();

} // namespace posix
