// SPDX-License-Identifier: MIT
#include "platform/accountfolders.h"
#include "platform/posix/regularfile.h"

#include <cstdlib>
#include <sys/stat.h>

// Every folder of the account (the XDG ones, the Wine prefix) is made from HOME: a relative one
// would resolve against the tool's own folder, where the launcher works, and none at all against
// the root of the file system.
std::string homeFolderProblem()
{
    const char *home = std::getenv("HOME");
    const char *rule = " It must name the home folder by its full path (beginning with /).";
    if (!home)
        return std::string("The home folder cannot be found: HOME is not set.") + rule;
    if (!*home)
        return std::string("The home folder cannot be found: HOME is empty.") + rule;
    if (*home != '/')
        return std::string("The home folder cannot be found: HOME is \"") + home + "\", which is not a full path." +
               rule;
    // One that is not there yet is made with the user folder; one that is something else cannot be.
    struct stat info;
    const std::string noFolder = ::lstat(home, &info) == 0 ? posix::whyNoFolder(home) : std::string();
    if (!noFolder.empty())
        return std::string("The home folder cannot be found: HOME is \"") + home + "\", which " + noFolder +
               ". It must name the home folder.";
    return std::string();
}
