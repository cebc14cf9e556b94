// SPDX-License-Identifier: MIT
// The Documents folder a Windows program sees under Wine, from its prefix's files: the registry's
// Personal value under User Shell Folders, its variables expanded, its drive followed through
// dosdevices/ and its parts matched regardless of case; or why it cannot be followed, also for
// prefixes in states a sound one is never in.
#include "platform/posix/wineprefix.h"
#include "tests/faults/forkedchild.h"
#include "tests/support/oddwineprefixes.h"
#include "tests/support/replacedtext.h"
#include "tests/support/wineprefixfixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace {

// Builds temporary Wine prefixes and environments and checks which path posix::WinePrefix derives
// from them, or which problem it names. A table row carries an optional setup step and the
// expected folder; the test applies the setup, asks for documents() and compares, with the $ROOT
// and $PREFIX markers replaced at run time. The rows of oddWinePrefixes() go through the same
// check in a child process, which hands its answer back as text. The environment cases change
// process-wide variables, so their fixture cleans up after each one. In these suites an empty
// expected path means that a problem must be named instead.
typedef void (*Setup)(WinePrefixFixture &prefix);

struct DocumentsCase {
    const char *name;
    // Changes the prefix before it is read; null leaves it as the fixture built it.
    Setup setup;
    // With $ROOT for the temporary folder and $PREFIX for the prefix; empty when none is found.
    std::string folder;
    // A part of the problem named when there is no folder.
    std::string problem;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const DocumentsCase &c, std::ostream *os) { *os << c.name; }

// Registry lines double each backslash.
std::string registryPath(const std::string &unixPath) { return "Z:" + replaced(unixPath, "/", "\\\\"); }

class PrefixDocuments : public testing::TestWithParam<DocumentsCase> {};

TEST_P(PrefixDocuments, AreTheFolderTheRegistryNames)
{
    const DocumentsCase &c = GetParam();
    WinePrefixFixture prefix;
    if (c.setup)
        c.setup(prefix);
    const posix::WinePrefix::Documents documents = posix::WinePrefix(prefix.folder()).documents();
    // The markers can be replaced only now, because the temporary folder gets its path when the
    // fixture is built.
    const std::string expected = prefix.named(c.folder);
    EXPECT_EQ(documents.folder, expected) << documents.problem;
    // The folder was compared above in either case. A failure must also give its reason, of which
    // the table holds only a part, while a success must leave the problem empty, so a folder
    // together with a complaint fails too.
    if (expected.empty())
        EXPECT_NE(documents.problem.find(c.problem), std::string::npos) << documents.problem;
    else
        EXPECT_EQ(documents.problem, "");
}

// Also expected where the registry spells the same folder in another case: c:\USERS\Root\documents
// comes back as drive_c/users/root/Documents, so the answer has the spelling on disk and not the
// registry's.
const char fresh[] = "$PREFIX/drive_c/users/root/Documents";

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefixDocuments,
    testing::Values(
        DocumentsCase{"Fresh", nullptr, fresh, ""},
        DocumentsCase{"RedirectedThroughDriveZ",
                      [](WinePrefixFixture &p) {
                          p.temporary().makeFolder("My Documents");
                          // The folder's path is known only at run time, so the line is put
                          // together here. For a folder /tmp/a/My Documents the file holds
                          // Z:\\tmp\\a\\My Documents, and the expected result needs Z: to lead to
                          // the root of the file system.
                          p.writeUserRegistry("\"Personal\"=\"" + registryPath(p.temporary().file("My Documents")) +
                                              "\"");
                      },
                      "$ROOT/My Documents", ""},
        DocumentsCase{"RedirectedThroughADriveOfItsOwn",
                      [](WinePrefixFixture &p) {
                          p.temporary().makeFolder("disk d/Docs");
                          // D: leads to a folder with another name, so D:\Docs can become "disk
                          // d/Docs" only by way of the link, not by a guess from the drive letter.
                          p.linkDrive("d:", p.temporary().file("disk d"));
                          p.writeUserRegistry(R"("Personal"=str(2):"D:\\Docs")");
                      },
                      "$ROOT/disk d/Docs", ""},
        DocumentsCase{"PartsInAnotherCase",
                      [](WinePrefixFixture &p) { p.writeUserRegistry(R"("Personal"="c:\\USERS\\Root\\documents")"); },
                      fresh, ""},
        DocumentsCase{"CyrillicInAnotherCase",
                      [](WinePrefixFixture &p) {
                          p.temporary().makeFolder("prefix/drive_c/users/root/Документы");
                          // The escapes spell ДОКУМЕНТЫ in capitals, while the folder on disk has
                          // only its first letter large. Folding ASCII letters alone would miss
                          // it, and the capitals would then come back as a folder that is not
                          // there yet. The raw string keeps the compiler from reading the escapes
                          // itself.
                          p.writeUserRegistry(
                              R"("Personal"="C:\\users\\root\\\x414\x41e\x41a\x423\x41c\x415\x41d\x422\x42b")");
                      },
                      "$PREFIX/drive_c/users/root/Документы", ""},
        DocumentsCase{"LatinInAnotherCase",
                      [](WinePrefixFixture &p) {
                          p.temporary().makeFolder("prefix/drive_c/users/root/Mes éléments");
                          // Each \xc9 is É and ends after two digits, because the L and the M that
                          // follow are no hex digits. The name read is MES ÉLÉMENTS, which has to
                          // match "Mes éléments" on disk.
                          p.writeUserRegistry(R"("Personal"="C:\\users\\root\\MES \xc9L\xc9MENTS")");
                      },
                      "$PREFIX/drive_c/users/root/Mes éléments", ""},
        DocumentsCase{"NotThereYet",
                      [](WinePrefixFixture &p) { p.writeUserRegistry(R"("Personal"="C:\\users\\root\\New\\Docs")"); },
                      "$PREFIX/drive_c/users/root/New/Docs", ""},
        // Wine's own answer when there is no value: the profile's Documents.
        DocumentsCase{"NoValue", [](WinePrefixFixture &p) { p.writeUserRegistry(""); }, fresh, ""},
        DocumentsCase{"ValueCutShort",
                      [](WinePrefixFixture &p) { p.writeUserRegistry(R"("Personal"=str(2):"D:\\Doc)"); }, fresh, ""},
        DocumentsCase{"ProfileFromTheUsersSid",
                      [](WinePrefixFixture &p) {
                          p.temporary().makeFolder("prefix/drive_c/users/steamuser/Documents");
                          // Only the system registry changes here. The user's own value still goes
                          // through %USERPROFILE%, so the new profile path moves Documents from
                          // users/root to users/steamuser.
                          p.writeSystemRegistry(R"("ProfileImagePath"="C:\\users\\steamuser")");
                      },
                      "$PREFIX/drive_c/users/steamuser/Documents", ""},
        DocumentsCase{"UnknownVariable",
                      [](WinePrefixFixture &p) { p.writeUserRegistry(R"("Personal"=str(2):"%ONEDRIVE%\\Documents")"); },
                      "", "%ONEDRIVE%"},
        DocumentsCase{"NoProfileForTheVariable", [](WinePrefixFixture &p) { p.writeSystemRegistry(""); }, "",
                      "%USERPROFILE%"},
        DocumentsCase{"NetworkPath",
                      [](WinePrefixFixture &p) { p.writeUserRegistry(R"("Personal"="\\\\server\\share\\Documents")"); },
                      "", "network path"},
        DocumentsCase{"DriveWithoutALink",
                      [](WinePrefixFixture &p) { p.writeUserRegistry(R"("Personal"="E:\\Documents")"); }, "",
                      "drive E: has no link"},
        DocumentsCase{"NoDrive", [](WinePrefixFixture &p) { p.writeUserRegistry(R"("Personal"="Documents")"); }, "",
                      "not a full path"},
        DocumentsCase{"NoRegistryYet", [](WinePrefixFixture &p) { std::remove((p.folder() + "/user.reg").c_str()); },
                      "", "no Wine prefix at"}),
    [](const testing::TestParamInfo<DocumentsCase> &info) { return std::string(info.param.name); });

// Each read in a child process with the memory of a small machine, so that a read that waits for
// good or takes a file's size in memory fails the case instead of the run.
class OddPrefixDocuments : public testing::TestWithParam<OddWinePrefix> {};

// The sanitizers reserve more address space than that for themselves.
#if defined(__SANITIZE_ADDRESS__)
const bool limitMemory = false;
#else
// Checked before setrlimit is called, so a build with the address sanitizer runs the same cases
// without the limit.
const bool limitMemory = true;
#endif

TEST_P(OddPrefixDocuments, AreReadAtOnceOrRefusedWithTheirReason)
{
    const OddWinePrefix &c = GetParam();
    WinePrefixFixture prefix;
    c.setup(prefix);
    // The limit is set inside the child because it holds for a whole process and could not be
    // raised again without privileges; in the test process it would stay for the tests that
    // follow.
    const ChildResult child = runInChild(
        [&](std::string &report) {
            // The cast comes before the shift because 4 << 30 does not fit a 32-bit int; as rlim_t
            // it gives 4294967296 bytes. Soft and hard limit are the same.
            const rlimit fourGigabytes = {rlim_t(4) << 30, rlim_t(4) << 30};
            if (limitMemory && setrlimit(RLIMIT_AS, &fourGigabytes) != 0)
                return 3;
            const posix::WinePrefix::Documents documents = posix::WinePrefix(prefix.folder()).documents();
            // Folder first, then a line break, then the problem. With no folder the report begins
            // with the line break, so the two can still be told apart.
            report = documents.folder + "\n" + documents.problem;
            return 0;
        },
        60);
    // Both assertions come before the report is taken apart: a child that hung, crashed or left
    // with 3 has not written one.
    ASSERT_FALSE(child.timedOut) << "the read did not return";
    ASSERT_EQ(child.exitCode, 0) << "signal " << child.signal << "; 3: no memory limit";
    // Split at the first line break only, so a problem of several lines stays whole. "\nno link"
    // gives an empty folder and the problem "no link".
    const std::string folder = child.report.substr(0, child.report.find('\n'));
    const std::string problem = child.report.substr(child.report.find('\n') + 1);
    EXPECT_EQ(folder, prefix.named(c.folder)) << problem;
    // Unlike in the table above, the expected problem may hold the path markers too, so it also
    // goes through named().
    if (c.folder.empty())
        EXPECT_NE(problem.find(prefix.named(c.problem)), std::string::npos) << problem;
    else
        EXPECT_EQ(problem, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, OddPrefixDocuments, testing::ValuesIn(oddWinePrefixes()),
                         [](const testing::TestParamInfo<OddWinePrefix> &info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and each may occur once in a suite, so the names of the
                             // cases must keep to that.
                             return std::string(info.param.name);
                         });

struct EnvironmentCase {
    const char *name;
    // For the three variables null means unset and "" means set but empty. The two are different
    // cases: without a Steam path, an unset WINEPREFIX leads to ~/.wine and an empty one is
    // refused.
    const char *steam;
    const char *wine;
    const char *home;
    std::string prefix;
    // A part of the problem named when there is no prefix.
    std::string problem;
};

void PrintTo(const EnvironmentCase &c, std::ostream *os) { *os << c.name; }

class PrefixFromEnvironment : public testing::TestWithParam<EnvironmentCase> {
protected:
    // Runs after a failed test as well, so a case that changed or removed HOME does not pass that
    // on to the next.
    void TearDown() override
    {
        unsetenv("STEAM_COMPAT_DATA_PATH");
        unsetenv("WINEPREFIX");
        setenv("HOME", home.c_str(), 1);
    }
    // Read when the fixture is built, before the test body changes HOME. It is a copy, since the
    // text getenv points to may change with a later setenv.
    std::string home = std::getenv("HOME");
};

void setOrUnset(const char *name, const char *value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST_P(PrefixFromEnvironment, IsTheOneWineWouldUse)
{
    const EnvironmentCase &c = GetParam();
    // All three are set or unset in each case, so nothing from the environment of the test run
    // decides the result.
    setOrUnset("STEAM_COMPAT_DATA_PATH", c.steam);
    setOrUnset("WINEPREFIX", c.wine);
    setOrUnset("HOME", c.home);
    std::string problem;
    EXPECT_EQ(posix::WinePrefix::fromEnvironment(problem), c.prefix);
    if (c.prefix.empty())
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    else
        EXPECT_EQ(problem, "");
}

// The rows fix the order of precedence: a Steam path wins and gets /pfx appended, then WINEPREFIX,
// then .wine below HOME. An empty Steam path counts as unset, but a relative one is an error even
// with a usable WINEPREFIX beside it. An empty WINEPREFIX does no harm as long as the Steam path
// decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefixFromEnvironment,
    testing::Values(EnvironmentCase{"Proton", "/steam/compatdata/4711", "/wine", "/home/d",
                                    "/steam/compatdata/4711/pfx", ""},
                    EnvironmentCase{"WinePrefix", nullptr, "/games/wine", "/home/d", "/games/wine", ""},
                    EnvironmentCase{"EmptySteamPath", "", "/games/wine", "/home/d", "/games/wine", ""},
                    EnvironmentCase{"Default", nullptr, nullptr, "/home/d", "/home/d/.wine", ""},
                    // Wine 8 refuses an empty WINEPREFIX as it refuses a relative one.
                    EnvironmentCase{"EmptyWinePrefix", nullptr, "", "/home/d", "",
                                    "WINEPREFIX is set but empty, and Wine refuses to run then (\"not an absolute "
                                    "path\"): set it to the prefix's full path, or unset it for ~/.wine"},
                    EnvironmentCase{"EmptyWinePrefixForProton", "/steam/compatdata/4711", "", "/home/d",
                                    "/steam/compatdata/4711/pfx", ""},
                    EnvironmentCase{"RelativeWinePrefix", nullptr, "games/wine", "/home/d", "",
                                    "WINEPREFIX is \"games/wine\", and Wine refuses to run then"},
                    EnvironmentCase{"RelativeSteamPath", "compatdata/4711", "/wine", "/home/d", "",
                                    "STEAM_COMPAT_DATA_PATH is \"compatdata/4711\", not a full path"},
                    EnvironmentCase{"RelativeHome", nullptr, nullptr, "relhome", "", "HOME is not a full path"},
                    EnvironmentCase{"NoHome", nullptr, nullptr, nullptr, "", "HOME is not a full path"}),
    [](const testing::TestParamInfo<EnvironmentCase> &info) { return std::string(info.param.name); });

} // namespace
