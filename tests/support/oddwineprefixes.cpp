// SPDX-License-Identifier: MIT
#include "tests/support/oddwineprefixes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts a named pipe where the prefix had a registry file. Opening a pipe for reading normally
// waits until something opens it for writing, and nothing here does, so a reader has to look at
// the kind of file before it opens it.
void replaceByFifo(const std::string &path)
{
    // mkfifo() fails on a name that is taken. The result is not checked: a missing file does no
    // harm, and one that could not be removed makes the next call fail.
    std::remove(path.c_str());
    if (::mkfifo(path.c_str(), 0644) != 0)
        std::abort();
}

// The registry file as the fixture writes it, grown, sparse, to size: its first bytes still read
// as a sound registry.
void growSparse(const std::string &path, std::uintmax_t size) { std::filesystem::resize_file(path, size); }

// The target is stored as given and need not exist. A relative one is resolved from the link's own
// folder, so "Documents" as the target of .../root/Documents leads back to the link itself.
void relink(const std::string &link, const std::string &target)
{
    // Removes a folder with all it holds, or a link without following it; create_symlink() throws
    // if the name is still taken.
    std::filesystem::remove_all(link);
    std::filesystem::create_symlink(target, link);
}

// The largest size still accepted, 67108864 bytes: the case of exactly this size expects a folder,
// the one a byte larger a refusal. The expected messages spell it as 64 MB, so the two change
// together.
const std::uintmax_t largestRegistry = 64 * 1024 * 1024;
// Relative to the fixture's temporary folder, not to the prefix; the expected texts name the same
// folder as $PREFIX/drive_c/users/root/Documents.
const char documents[] = "prefix/drive_c/users/root/Documents";

} // namespace

// Each case fills either folder or problem and leaves the other empty. The setups become plain
// function pointers, so their lambdas can capture nothing and take all they need from the fixture
// or from the constants above.
std::vector<OddWinePrefix> oddWinePrefixes()
{
    return {
        {"UserRegistryAFifo", [](WinePrefixFixture &p) { replaceByFifo(p.folder() + "/user.reg"); }, "",
         "has a user.reg that cannot be read: it is a named pipe, not a file"},
        {"SystemRegistryAFifo", [](WinePrefixFixture &p) { replaceByFifo(p.folder() + "/system.reg"); }, "",
         "%USERPROFILE%, which the prefix does not say (its system.reg cannot be read: it is a named pipe, not a "
         "file)"},
        // A system.reg that cannot be read matters only where its variables are needed.
        {"SystemRegistryAFifoWhereItIsNotNeeded",
         [](WinePrefixFixture &p) {
             replaceByFifo(p.folder() + "/system.reg");
             // A full path without %USERPROFILE%, so nothing has to be looked up in system.reg.
             // The raw string hands on the doubled backslashes, the registry file's escape for
             // single ones.
             p.writeUserRegistry(R"("Personal"="C:\\users\\root\\Documents")");
         },
         "$PREFIX/drive_c/users/root/Documents", ""},
        {"UserRegistryOneByteTooLarge",
         [](WinePrefixFixture &p) { growSparse(p.folder() + "/user.reg", largestRegistry + 1); }, "",
         "has a user.reg that cannot be read: it is larger than 64 MB"},
        {"UserRegistryAsLargeAsItMayBe",
         [](WinePrefixFixture &p) { growSparse(p.folder() + "/user.reg", largestRegistry); },
         "$PREFIX/drive_c/users/root/Documents", ""},
        // Far more than the memory the tool may use.
        {"SystemRegistryFarTooLarge",
         [](WinePrefixFixture &p) { growSparse(p.folder() + "/system.reg", std::uintmax_t(1) << 40); }, "",
         "its system.reg cannot be read: it is larger than 64 MB"},
        {"UserRegistryOfAnotherKind", [](WinePrefixFixture &p) { p.temporary().write("prefix/user.reg", "garbage"); },
         "", "has a user.reg that cannot be read: it is no registry file of Wine's"},
        {"UserRegistryAFolder",
         [](WinePrefixFixture &p) {
             std::remove((p.folder() + "/user.reg").c_str());
             p.temporary().makeFolder("prefix/user.reg");
         },
         "", "has a user.reg that cannot be read: it is a folder, not a file"},
        // Windows and Wine stop ".." at the drive's root.
        {"DotDotAboveTheDrivesRoot",
         [](WinePrefixFixture &p) { p.writeUserRegistry(R"("Personal"="C:\\..\\..\\escaped")"); },
         "$PREFIX/drive_c/escaped", ""},
        {"DotDotInsideThePath",
         [](WinePrefixFixture &p) { p.writeUserRegistry(R"("Personal"="C:\\users\\nobody\\..\\ROOT\\.\\Documents")"); },
         "$PREFIX/drive_c/users/root/Documents", ""},
        {"DriveLinkedToAFile",
         [](WinePrefixFixture &p) {
             p.temporary().write("a file", "not a drive");
             // The link's target is a full path here, hence $ROOT in the expected reason; the next
             // case's relative target is quoted as it stands.
             p.linkDrive("c:", p.temporary().file("a file"));
         },
         "", "whose drive C: is a link to $ROOT/a file, which is a file, not a folder"},
        {"DriveLinkedToNothing", [](WinePrefixFixture &p) { p.linkDrive("c:", "../no drive"); }, "",
         "whose drive C: is a link to ../no drive, which does not exist"},
        {"DocumentsLinkedToItself", [](WinePrefixFixture &p) { relink(p.temporary().file(documents), "Documents"); },
         "", "but $PREFIX/drive_c/users/root/Documents is a link to Documents, which leads round in a loop of links"},
        {"DocumentsLinkedToNothing",
         [](WinePrefixFixture &p) { relink(p.temporary().file(documents), "/no such folder"); }, "",
         "but $PREFIX/drive_c/users/root/Documents is a link to /no such folder, which does not exist"},
        {"DocumentsAFile",
         [](WinePrefixFixture &p) {
             std::filesystem::remove_all(p.temporary().file(documents));
             p.temporary().write(documents, "");
         },
         "", "but $PREFIX/drive_c/users/root/Documents is a file, not a folder"},
        {"UsersAFile",
         [](WinePrefixFixture &p) {
             // Documents goes with it, yet the reason must name users, the first part of the path
             // that is no folder.
             std::filesystem::remove_all(p.temporary().file("prefix/drive_c/users"));
             p.temporary().write("prefix/drive_c/users", "");
         },
         "", "but $PREFIX/drive_c/users is a file, not a folder"},
        {"PrefixAFile",
         [](WinePrefixFixture &p) {
             // The registry files go too, but the expected reason names the prefix itself, not a
             // registry that cannot be read.
             std::filesystem::remove_all(p.folder());
             p.temporary().write("prefix", "");
         },
         "", "the Wine prefix $PREFIX is a file, not a folder"},
    };
}
