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
    // $STEAM_COMPAT_DATA_PATH/pfx, else $WINEPREFIX, else ~/.wine. Empty when the one chosen is
    // not a full path (Wine refuses to run then).
    static std::string fromEnvironment();

    const std::string &folder() const { return prefix; }

    // The value the user's registry gives for Personal under User Shell Folders (which decides;
    // Shell Folders is only a copy Wine refreshes when a program asks), %USERPROFILE% expanded
    // from the user's ProfileImagePath, as a Unix path.
    Documents documents() const;

    // A Windows path with a drive letter as a Unix path: the drive through its link in
    // dosdevices/, each part after it matched regardless of case, as Windows matches names. Empty
    // with problem set when it cannot be followed.
    std::string unixPath(const std::string &windowsPath, std::string &problem) const;

private:
    std::string prefix;
};

} // namespace posix
