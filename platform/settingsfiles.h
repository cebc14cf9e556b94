// SPDX-License-Identifier: MIT
// The file operations of the settings files that differ between systems, each as thin as the
// system allows. Errors come back as the system's own words for them.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The file a save must replace: path with every symbolic link it ends in followed, a relative link
// from the link's own folder. A path that names no link, or no file at all, is that file; links
// that lead to something other than a regular file (a folder, a device) give path itself. On
// failure (a loop of links) error says why.
std::string fileBehindLinks(const std::string &path, std::string &error);

// Whether path is a file its owner made read-only. A missing file or a folder is not.
bool isReadOnlyFile(const std::string &path);

// Writes bytes, through to the disk, into a new file of its own: its name is prefix followed by a
// suffix unique to this call, and an existing file or link of that name is never opened. The file
// gets the mode of the file modelled on (the default mode for new files where that does not
// exist). Returns the new file's name; on failure nothing is left behind, the result is empty and
// error says why.
std::string writeNewFile(const std::string &prefix, const std::string &bytes, const std::string &modelledOn,
                         std::string &error);

// Renames from over to in one step, through to the disk. On failure error says why and both names
// are as they were.
bool replaceFile(const std::string &from, const std::string &to, std::string &error);

// The bytes of path when it is a regular file of at most maxBytes; false for anything else (no
// such file, a folder, pipe, socket or device, a larger file, a read error), without waiting for
// a writer and without holding more than maxBytes.
bool readRegularFile(const std::string &path, std::size_t maxBytes, std::string &bytes);

} // namespace platform
