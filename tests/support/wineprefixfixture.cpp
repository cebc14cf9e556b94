// SPDX-License-Identifier: MIT
#include "tests/support/wineprefixfixture.h"

#include "tests/support/replacedtext.h"

#include <cstdlib>
#include <unistd.h>

// Builds a minimal Wine prefix on disk, with drive links and two registry files. The constructor
// lays out the fresh state through the same methods that tests call later to change one part of
// it. Each registry method writes its complete file around the one line it is given.
const char WinePrefixFixture::freshPersonal[] = "\"Personal\"=str(2):\"%USERPROFILE%\\\\Documents\"";
// The file itself holds doubled backslashes, as registry text escapes them; the C++ literal
// doubles them again.
const char WinePrefixFixture::freshProfileImagePath[] = "\"ProfileImagePath\"=\"C:\\\\users\\\\root\"";

// prefix is built from temp, so temp must stay declared before it.
WinePrefixFixture::WinePrefixFixture() : prefix(temp.file("prefix"))
{
    temp.makeFolder("prefix/dosdevices");
    temp.makeFolder("prefix/drive_c/users/root/Documents");
    // A relative target resolves from dosdevices/, so this reaches prefix/drive_c.
    linkDrive("c:", "../drive_c");
    linkDrive("z:", "/");
    writeUserRegistry(freshPersonal);
    writeSystemRegistry(freshProfileImagePath);
}

// Only the User Shell Folders entry varies; Personal under Shell Folders stays the same.
void WinePrefixFixture::writeUserRegistry(const std::string &personalLine)
{
    temp.write("prefix/user.reg",
               "WINE REGISTRY Version 2\n"
               ";; All keys relative to REGISTRY\\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n"
               "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1798097991\n"
               "\"Personal\"=\"C:\\\\users\\\\root\\\\Documents\"\n\n"
               "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\User Shell Folders] 1798097991\n"
               "#time=1dd938eb6af1a88\n" +
                   personalLine + "\n");
}

void WinePrefixFixture::writeSystemRegistry(const std::string &profileImagePathLine)
{
    temp.write("prefix/system.reg",
               "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=win64\n\n"
               "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\ProfileList\\\\S-1-5-21-0-0-0-1000] "
               "1798097991\n\"Flags\"=dword:00000000\n" +
                   profileImagePathLine + "\n");
}

void WinePrefixFixture::linkDrive(const std::string &drive, const std::string &target)
{
    // symlink fails on an existing name, so an old link goes first; having none to remove is fine.
    const std::string link = prefix + "/dosdevices/" + drive;
    ::unlink(link.c_str());
    if (::symlink(target.c_str(), link.c_str()) != 0)
        std::abort();
}

std::string WinePrefixFixture::named(std::string text) const
{
    // With the temporary folder at /tmp/a, "$PREFIX/x" becomes "/tmp/a/prefix/x" and "$ROOT/x"
    // becomes "/tmp/a/x".
    return replaced(replaced(text, "$PREFIX", prefix), "$ROOT", temp.path());
}
