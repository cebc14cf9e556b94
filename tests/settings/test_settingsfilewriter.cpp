// SPDX-License-Identifier: MIT
#include "settings/settingsfilewriter.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Takes the settings writer through its steps: construct it with a path, print text into it,
// commit, then inspect the file and the folder around it. The checks cover the written bytes, the
// replacement of an old file, the error text and untouched files after a failed commit, and how
// links and file modes are treated. Folder listings after a commit show that no temporary file
// stays behind. The tests of link chains, modes and read-only folders are built only outside
// Windows, and those that change the umask, the locale or a folder's mode put it back.
TEST(SettingsFileWriter, WritesCrLfAndClassicNumbers)
{
    TempFolder folder;
    SettingsFileWriter writer(folder.file("a.ini"));
    writer.print("[S]\n");
    // The formats work as in printf, so %f gives six decimals and 1.0 becomes 1.000000. Each \n in
    // a format ends up as CR LF in the file.
    writer.print("F=%f\n", 1.0);
    writer.print("N=%d\n\n", -3);
    std::string error;
    ASSERT_TRUE(writer.commit(&error)) << error;
    EXPECT_EQ(folder.read("a.ini"), "[S]\r\nF=1.000000\r\nN=-3\r\n\r\n");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"a.ini"});
}

TEST(SettingsFileWriter, ReplacesTheOldFileWhole)
{
    TempFolder folder;
    // Far longer than the new text, so writing over the old file without cutting it would leave x
    // characters after the first 7 bytes.
    folder.write("a.ini", std::string(4000, 'x'));
    SettingsFileWriter writer(folder.file("a.ini"));
    writer.print("short\n");
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(folder.read("a.ini"), "short\r\n");
}

// A file its owner made read-only stops the save for every user, root included, as it does on
// the system the files are made for.
class ReadOnlyFile : public testing::TestWithParam<std::filesystem::perms> {};

TEST_P(ReadOnlyFile, FailureLeavesTheOldFileAndSaysWhy)
{
    TempFolder folder;
    folder.write("cfg/a.ini", "old\r\n");
    const std::string path = folder.file("cfg/a.ini");
    std::filesystem::permissions(path, GetParam());
    // Read back rather than taken from the parameter, because a system may keep only part of the
    // mode asked for; Windows knows just a read-only attribute.
    const std::filesystem::perms before = std::filesystem::status(path).permissions();
    SettingsFileWriter writer(path);
    writer.print("new\n");
    std::string error;
    // On POSIX, renaming over a file needs write permission on its folder, not on the file, so the
    // system alone would let such a replacement through. The writer has to refuse because of the
    // file's own mode.
    EXPECT_FALSE(writer.commit(&error));
    EXPECT_EQ(error, "Permission denied");
    EXPECT_EQ(std::filesystem::status(path).permissions(), before);
    // Must come after the mode check above, which would otherwise see this change and not what
    // commit left.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(folder.read("cfg/a.ini"), "old\r\n");
    EXPECT_EQ(folder.entries("cfg"), std::vector<std::string>{"a.ini"});
}

using P = std::filesystem::perms;
// The modes are 0444, 0400 and 0477. The last shows that the owner's write bit decides, even when
// group and others have theirs.
INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyFile,
                         testing::Values(P::owner_read | P::group_read | P::others_read, P::owner_read,
                                         // Others may write, the owner said no.
                                         P::owner_read | P::group_all | P::others_all),
                         [](const testing::TestParamInfo<P> &info) {
                             // Each octal digit is three bits, and the shift binds tighter than
                             // the mask: 0477 gives 4, 7 and 7, so the case is named Mode0477.
                             // GoogleTest needs names that are unique and free of punctuation.
                             const unsigned mode = static_cast<unsigned>(info.param);
                             return "Mode0" + std::to_string(mode >> 6 & 7) + std::to_string(mode >> 3 & 7) +
                                    std::to_string(mode & 7);
                         });

// The temporary file is written, but it cannot replace a folder of the settings file's name.
TEST(SettingsFileWriter, FailedReplaceRemovesTheTemporaryFileAndSaysWhy)
{
    TempFolder folder;
    folder.makeFolder("cfg/a.ini");
    SettingsFileWriter writer(folder.file("cfg/a.ini"));
    writer.print("new\n");
    std::string error;
    EXPECT_FALSE(writer.commit(&error));
    EXPECT_FALSE(error.empty());
    // The reason must be a real message, not a fallback for an unknown code. The next check rules
    // out the line break that Windows' own system messages end with.
    EXPECT_EQ(error.find("unknown"), std::string::npos) << error;
    EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
    EXPECT_EQ(folder.entries("cfg"), std::vector<std::string>{"a.ini"});
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("cfg/a.ini")));
}

// Names a save does not own: another file's name with ".tmp", planted or left behind. The save
// goes to a file of its own and leaves them as they are.
enum class Planted { Folder, LinkOutside };

struct PlantedCase {
    const char *name;
    Planted planted;
};

void PrintTo(const PlantedCase &c, std::ostream *os) { *os << c.name; }

class PlantedTemporaryName : public testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedTemporaryName, IsLeftAloneAndTheFileIsSaved)
{
    TempFolder folder;
    folder.write("cfg/a.ini", "old\r\n");
    folder.write("outside/victim.ini", "victim\r\n");
    // The obvious temporary name for a.ini. A writer that opened it would fail on the folder, or
    // follow the link and overwrite victim.ini outside.
    const std::string planted = folder.file("cfg/a.ini.tmp");
    if (GetParam().planted == Planted::Folder) {
        folder.makeFolder("cfg/a.ini.tmp");
    } else {
#ifdef _WIN32
        GTEST_SKIP() << "links there need a privilege";
#else
        std::filesystem::create_symlink(folder.file("outside/victim.ini"), planted);
#endif
    }
    SettingsFileWriter writer(folder.file("cfg/a.ini"));
    writer.print("new\n");
    std::string error;
    ASSERT_TRUE(writer.commit(&error)) << error;
    EXPECT_EQ(folder.read("cfg/a.ini"), "new\r\n");
    // symlink_status does not follow links, so this would catch a planted link that had been moved
    // into the place of a.ini.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder.file("cfg/a.ini"))));
    EXPECT_EQ(folder.read("outside/victim.ini"), "victim\r\n");
    EXPECT_EQ(folder.entries("outside"), std::vector<std::string>{"victim.ini"});
    // The planted name is still there, and the absence of a third name shows that the writer's own
    // temporary file is gone.
    EXPECT_EQ(folder.entries("cfg"), (std::vector<std::string>{"a.ini", "a.ini.tmp"}));
    if (GetParam().planted == Planted::Folder)
        EXPECT_TRUE(folder.entries("cfg/a.ini.tmp").empty());
    else
        EXPECT_EQ(std::filesystem::read_symlink(planted), folder.file("outside/victim.ini"));
}

INSTANTIATE_TEST_SUITE_P(Names, PlantedTemporaryName,
                         testing::Values(PlantedCase{"Folder", Planted::Folder},
                                         PlantedCase{"LinkOutside", Planted::LinkOutside}),
                         [](const testing::TestParamInfo<PlantedCase> &info) { return std::string(info.param.name); });

#ifndef _WIN32
// A link to something that reads as no file (here a folder and a FIFO; a device the same way) is
// replaced by the saved file; what it leads to is left as it is.
TEST(SettingsFileWriter, ALinkToNoFileIsReplacedAndWhatItLeadsToIsKept)
{
#ifdef _WIN32
    GTEST_SKIP() << "links there need a privilege";
#else
    TempFolder folder;
    folder.makeFolder("cfg");
    folder.makeFolder("outside/folder");
    // Opening a FIFO normally blocks until the other end is opened too, so a writer that opened
    // what the link leads to would hang here.
    ASSERT_EQ(mkfifo(folder.file("outside/fifo").c_str(), 0644), 0);
    for (const char *target : {"folder", "fifo"}) {
        const std::string link = folder.file(std::string("cfg/") + target + ".ini");
        std::filesystem::create_symlink(folder.file(std::string("outside/") + target), link);
        SettingsFileWriter writer(link);
        writer.print("new\n");
        std::string error;
        ASSERT_TRUE(writer.commit(&error)) << target << ": " << error;
        // Looks at the path itself, not at what it leads to: the link has become a regular file.
        // For links to regular or not yet existing files the rule is the opposite, as LinkedFile
        // checks.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(link))) << target;
        EXPECT_EQ(folder.read(std::string("cfg/") + target + ".ini"), "new\r\n") << target;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("outside/folder")));
    EXPECT_TRUE(folder.entries("outside/folder").empty());
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("outside/fifo")));
    EXPECT_EQ(folder.entries("outside"), (std::vector<std::string>{"fifo", "folder"}));
#endif
}

// A settings file kept elsewhere (a dotfiles folder) behind a link: the link stays, the file it
// points to gets the new text.
struct LinkCase {
    const char *name;
    // Each link of the chain, from cfg/a.ini on: where it points, as written in the link. An
    // "@" stands for the test's folder.
    std::vector<std::string> chain;
    // The file at the end of the chain, relative to the test's folder. The new text must arrive
    // there.
    const char *real;
    // False: the link points to a file that is not there yet, and the save makes it.
    bool realExists;
};

void PrintTo(const LinkCase &c, std::ostream *os) { *os << c.name; }

// The folder's path is not known when the case table is built, so "@/dots/real.ini" gets it here
// in place of the "@". Other targets stay relative, as written.
std::string expand(const std::string &target, const TempFolder &folder)
{
    return target[0] == '@' ? folder.path() + target.substr(1) : target;
}

class LinkedFile : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkedFile, TheLinkStaysAndItsFileIsReplaced)
{
    const LinkCase &c = GetParam();
    TempFolder folder;
    folder.makeFolder("cfg");
    folder.makeFolder("dots/more");
    if (c.realExists)
        folder.write(c.real, "old\r\n");
    // links[i] is the path of the link that holds chain[i]: cfg/a.ini first, then dots/link0,
    // dots/link1 and so on.
    std::vector<std::string> links = {folder.file("cfg/a.ini")};
    for (size_t i = 0; i < c.chain.size(); ++i) {
        // A symbolic link can be made before its target exists, which lets the chain be built from
        // front to back.
        std::filesystem::create_symlink(expand(c.chain[i], folder), links.back());
        // The last target is the real file, so no link is made for it. A chain of three gives
        // cfg/a.ini, dots/link0 and dots/link1.
        if (i + 1 < c.chain.size())
            links.push_back(folder.file("dots/link" + std::to_string(i)));
    }
    SettingsFileWriter writer(folder.file("cfg/a.ini"));
    writer.print("new\n");
    std::string error;
    ASSERT_TRUE(writer.commit(&error)) << error;
    for (size_t i = 0; i < links.size(); ++i) {
        // Stops the test before read_symlink, which throws when the path is not a link. The stored
        // target must then match what was put in, character for character.
        ASSERT_TRUE(std::filesystem::is_symlink(links[i])) << links[i];
        EXPECT_EQ(std::filesystem::read_symlink(links[i]).string(), expand(c.chain[i], folder));
    }
    EXPECT_EQ(folder.read(c.real), "new\r\n");
    EXPECT_EQ(folder.entries("cfg"), std::vector<std::string>{"a.ini"});
    // Builds the full listing expected in dots, so that a leftover temporary file would show up as
    // an extra name. The loop adds the links after the first, which lives in cfg.
    std::vector<std::string> dots = {"more"};
    for (size_t i = 1; i < links.size(); ++i)
        dots.push_back("link" + std::to_string(i - 1));
    // rfind with position 0 tests for a prefix. A real file under dots/more is checked in that
    // folder's own listing and does not belong in the one for dots.
    if (std::string(c.real).rfind("dots/more/", 0) == 0)
        EXPECT_EQ(folder.entries("dots/more"), std::vector<std::string>{"real.ini"});
    else
        dots.push_back("real.ini");
    // Brings the names into the order the listing is compared in: ChainOfThree gives link0, link1,
    // more, real.ini.
    std::sort(dots.begin(), dots.end());
    EXPECT_EQ(folder.entries("dots"), dots);
}

// In Chain, link0 lies in dots and holds more/real.ini, which therefore means dots/more/real.ini.
// Counted from cfg, where the chain starts, it would lead to cfg/more/real.ini, which does not
// exist.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkedFile,
    testing::Values(LinkCase{"Relative", {"../dots/real.ini"}, "dots/real.ini", true},
                    LinkCase{"Absolute", {"@/dots/real.ini"}, "dots/real.ini", true},
                    // Each relative link of a chain counts from its own folder.
                    LinkCase{"Chain", {"@/dots/link0", "more/real.ini"}, "dots/more/real.ini", true},
                    LinkCase{"ChainOfThree", {"../dots/link0", "link1", "@/dots/real.ini"}, "dots/real.ini", true},
                    LinkCase{"ToAFileNotYetThere", {"../dots/more/real.ini"}, "dots/more/real.ini", false}),
    [](const testing::TestParamInfo<LinkCase> &info) { return std::string(info.param.name); });

// The two links point at each other, so following them without a bound would never end. The
// expected words come from the system's message for too many levels of links.
TEST(SettingsFileWriter, ALoopOfLinksFailsAndChangesNothing)
{
    TempFolder folder;
    folder.makeFolder("cfg");
    std::filesystem::create_symlink("b.ini", folder.file("cfg/a.ini"));
    std::filesystem::create_symlink("a.ini", folder.file("cfg/b.ini"));
    SettingsFileWriter writer(folder.file("cfg/a.ini"));
    writer.print("new\n");
    std::string error;
    EXPECT_FALSE(writer.commit(&error));
    EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
    EXPECT_EQ(folder.entries("cfg"), (std::vector<std::string>{"a.ini", "b.ini"}));
    EXPECT_EQ(std::filesystem::read_symlink(folder.file("cfg/a.ini")), "b.ini");
}

// The replaced file keeps its mode; a new file gets the mode the user's umask gives new files.
struct ModeCase {
    const char *name;
    int oldMode; // -1: no old file
    // The permission bits taken away from new files while the save runs.
    mode_t umaskValue;
    int expectedMode;
};

void PrintTo(const ModeCase &c, std::ostream *os) { *os << c.name; }

class FileMode : public testing::TestWithParam<ModeCase> {};

TEST_P(FileMode, IsKeptOrComesFromTheUmask)
{
    const ModeCase &c = GetParam();
    TempFolder folder;
    if (c.oldMode >= 0) {
        folder.write("a.ini", "old\r\n");
        // chmod is not subject to the umask, so the old file has exactly oldMode before the save.
        chmod(folder.file("a.ini").c_str(), static_cast<mode_t>(c.oldMode));
    }
    // The umask belongs to the whole process. It covers the entire save and is put back before the
    // first assertion, which could otherwise leave the test with the changed value still in force.
    const mode_t previous = umask(c.umaskValue);
    SettingsFileWriter writer(folder.file("a.ini"));
    writer.print("new\n");
    std::string error;
    const bool saved = writer.commit(&error);
    umask(previous);
    ASSERT_TRUE(saved) << error;
    struct stat st;
    ASSERT_EQ(stat(folder.file("a.ini").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permission bits with setuid,
    // setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.expectedMode));
    EXPECT_EQ(folder.read("a.ini"), "new\r\n");
}

// A new file starts from 0666 and loses the umask's bits: 022 leaves 0644, 027 leaves 0640. The
// replaced files have a umask that would give another result: without the old mode, Private0600
// would open up to 0644 and Open0666 would shrink to 0600.
INSTANTIATE_TEST_SUITE_P(Modes, FileMode,
                         testing::Values(ModeCase{"Private0600", 0600, 022, 0600},
                                         ModeCase{"Group0640", 0640, 077, 0640}, ModeCase{"Open0666", 0666, 077, 0666},
                                         ModeCase{"NewUnderUmask022", -1, 022, 0644},
                                         ModeCase{"NewUnderUmask027", -1, 027, 0640}),
                         [](const testing::TestParamInfo<ModeCase> &info) { return std::string(info.param.name); });
#endif

// Windows keeps no write permission on folders: the read-only attribute does not stop new files.
#ifndef _WIN32
TEST(SettingsFileWriter, ReadOnlyFolderFailsForOrdinaryUsers)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempFolder folder;
    folder.write("cfg/a.ini", "old\r\n");
    // Without the folder's write bit no file can be created or renamed in it, though a.ini itself
    // stays writable. The old text must survive, so the writer may not fall back to writing in
    // place.
    chmod(folder.file("cfg").c_str(), 0555);
    SettingsFileWriter writer(folder.file("cfg/a.ini"));
    writer.print("new\n");
    std::string error;
    EXPECT_FALSE(writer.commit(&error));
    EXPECT_FALSE(error.empty());
    // Nothing inside the folder could be deleted without its write bit.
    chmod(folder.file("cfg").c_str(), 0755);
    EXPECT_EQ(folder.read("cfg/a.ini"), "old\r\n");
}
#endif

// A missing folder makes commit fail with the system's reason, and the writer does not create the
// folder.
TEST(SettingsFileWriter, MissingFolderFails)
{
    TempFolder folder;
    SettingsFileWriter writer(folder.file("nowhere/a.ini"));
    writer.print("x\n");
    std::string error;
    EXPECT_FALSE(writer.commit(&error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(folder.exists("nowhere"));
}

TEST(SettingsFileWriter, FloatFormatIgnoresTheProcessLocale)
{
    std::string previous = std::setlocale(LC_ALL, nullptr);
    bool comma = false;
    for (const char *name : {
             "de_DE.UTF-8",
             "fr_FR.UTF-8",
             "it_IT.UTF-8",
#ifdef _WIN32
             "German_Germany.1252",
#endif
         })
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
            comma = true;
            break;
        }
    ASSERT_TRUE(comma) << "no locale with a decimal comma (the build makes de_DE.UTF-8 under LOCPATH)";
    TempFolder folder;
    SettingsFileWriter writer(folder.file("a.ini"));
    // A printf that followed the comma locale would give -0,250000. Nothing is committed here;
    // text() shows what was printed without a file.
    writer.print("%f", -0.25);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(writer.text(), "-0.250000");
}

} // namespace
