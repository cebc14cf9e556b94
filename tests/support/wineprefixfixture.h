// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/tempfolder.h"

#include <string>

// A small Wine prefix in a temporary folder as a fresh Wine 8 one has it where it matters for the
// Documents folder: the drive links c: (../drive_c) and z: (/) in dosdevices/, the user root's
// profile folder with a Documents folder, and user.reg and system.reg holding only the lines that
// name them. Tests change what they are about.
class WinePrefixFixture {
public:
    WinePrefixFixture();

    const std::string &folder() const { return prefix; }
    const TempFolder &temporary() const { return temp; }

    // user.reg with this Personal line under User Shell Folders (none when empty).
    void writeUserRegistry(const std::string &personalLine);
    void writeSystemRegistry(const std::string &profileImagePathLine);
    // A drive letter's link in dosdevices/ ("d:") to target.
    void linkDrive(const std::string &drive, const std::string &target);

    // text with $PREFIX for folder() and $ROOT for the temporary folder's path.
    std::string named(std::string text) const;

    static const char freshPersonal[];
    static const char freshProfileImagePath[];

private:
    TempFolder temp;
    std::string prefix;
};
