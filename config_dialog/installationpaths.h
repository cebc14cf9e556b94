// SPDX-License-Identifier: MIT
// Where the installation keeps what the tool reads and starts, all made from the running
// program's folder, and the one way a Qt path becomes the 8-bit path the file functions take.
#pragma once

#include <QString>
#include <string>

// The folder that holds the running program, as a narrow path without a trailing separator: the
// installation's paths are made from it. Empty when the platform cannot tell.
std::string applicationFolder();

// The installation folder, one level above the program's own, which holds qpt.exe; with a
// trailing separator.
std::string installationFolder();

// The simulator's controls presets, content/system/controls_presets/ of the installation; with a
// trailing separator.
std::string presetsFolder();

// Relative to the working directory, which the launcher makes the program's own folder: the file
// that can switch the user folder to the installation's own, and that folder.
inline constexpr char localUserSwitchFile[] = "../localUser.ini";
inline constexpr char localUserFolder[] = "../user";

// A path as messages name it: a relative one (the local user folder) made full against the working
// directory, which the launcher keeps at the program's own folder, with the system's own separator
// (a backslash on Windows). Only for showing: the file functions keep Qt's paths.
QString fullPath(const QString &path);

// A path between Qt's text and the 8-bit bytes of the file functions, in the file-name encoding.
std::string toNarrowPath(const QString &path);
QString fromNarrowPath(const std::string &path);
