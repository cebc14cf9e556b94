// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace posix {

// A Wine prefix as the Windows programs in it see it, read from its files without starting Wine
// (which would take half a second and make a prefix where there is none).
class WinePrefix {
public:
    // What a program in the prefix gets from SHGetFolderPath(CSIDL_PERSONAL).
    struct Documents {
        // The Unix path of the folder; empty when the prefix does not say one that can be followed.
        std::string folder;
        // The folder as the registry names it, its variables expanded where that could be done.
        std::string windowsPath;
        // Why there is no folder, in words for the start-up line.
        std::string problem;
    };

    explicit WinePrefix(std::string folder) : prefix(std::move(folder)) {}

    // The prefix a Windows program started through Wine from this environment runs in: Proton's
    // $STEAM_COMPAT_DATA_PATH/pfx, else $WINEPREFIX, else ~/.wine. Empty, with problem saying why
    // in words for the start-up line, when the one chosen is not a full path (Wine refuses to run
    // then, also for a WINEPREFIX that is set but empty).
    static std::string fromEnvironment(std::string &problem);

    const std::string &folder() const { return prefix; }

    // The value the user's registry gives for Personal under User Shell Folders (which decides;
    // Shell Folders is only a copy Wine refreshes when a program asks), %USERPROFILE% expanded
    // from the user's ProfileImagePath, as a Unix path.
    Documents documents() const;

    // A Windows path with a drive letter as a Unix path: the drive through its link in
    // dosdevices/, "." and ".." taken away as Windows does (never above the drive's root), each
    // part after it matched regardless of case, as Windows matches names. Empty with problem set
    // when it cannot be followed, or a part of it that is there leads to no folder.
    std::string unixPath(const std::string &windowsPath, std::string &problem) const;

private:
    // The folder the drive's link in dosdevices/ leads to, empty for the root of the file system;
    // false with problem set when it leads to no folder.
    bool driveFolder(char drive, std::string &folder, std::string &problem) const;

    std::string prefix;
};

} // namespace posix
