// SPDX-License-Identifier: MIT
// The Documents folder a Windows program sees under Wine, from its prefix's files: the registry's
// Personal value under User Shell Folders, its variables expanded, its drive followed through
// dosdevices/ and its parts matched regardless of case; or why it cannot be followed.
#include "platform/posix/wineprefix.h"
#include "tests/support/wineprefixfixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks which Documents folder the files of a Wine prefix lead to, and which prefix the
// environment selects. For the first, a case's setup changes a fixture prefix before WinePrefix
// reads it, and the answer is either a folder with no problem text or a problem text with no
// folder. For the second, three variables take the case's values and the resulting path is
// compared. The setups are lambdas without captures, so they reach the prefix through their
// argument alone.
typedef void (*Setup)(WinePrefixFixture &prefix);

struct DocumentsCase {
    const char *name;
    // Null leaves the prefix as the fixture makes it.
    Setup setup;
    // With $ROOT for the temporary folder and $PREFIX for the prefix; empty when none is found.
    std::string folder;
    // A part of the problem named when there is no folder.
    std::string problem;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const DocumentsCase &c, std::ostream *os) { *os << c.name; }

// The search goes on behind the inserted value, so a value that contains the name is not replaced
// again and the loop ends. The name must not be empty, as an empty one is found at every position.
std::string replaced(std::string text, const std::string &name, const std::string &value)
{
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
    return text;
}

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
    // An empty folder stays empty through both replacements, so it still marks the cases that
    // expect a problem.
    const std::string expected =
        replaced(replaced(c.folder, "$PREFIX", prefix.folder()), "$ROOT", prefix.temporary().path());
    EXPECT_EQ(documents.folder, expected) << documents.problem;
    if (expected.empty())
        EXPECT_NE(documents.problem.find(c.problem), std::string::npos) << documents.problem;
    else
        EXPECT_EQ(documents.problem, "");
}

// Also the answer for a value that is missing or cut short, or that differs from the folder in
// letter case alone.
const char fresh[] = "$PREFIX/drive_c/users/root/Documents";

// The raw strings hold the text as it stands in the registry file, so a doubled backslash there is
// one backslash in the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefixDocuments,
    testing::Values(
        DocumentsCase{"Fresh", nullptr, fresh, ""},
        DocumentsCase{"RedirectedThroughDriveZ",
                      [](WinePrefixFixture &p) {
                          p.temporary().makeFolder("My Documents");
                          // A folder /tmp/t/My Documents is written as Z:\\tmp\\t\\My Documents,
                          // which leads back to it only if drive Z: stands for the root of the
                          // file system.
                          p.writeUserRegistry("\"Personal\"=\"" + registryPath(p.temporary().file("My Documents")) +
                                              "\"");
                      },
                      "$ROOT/My Documents", ""},
        DocumentsCase{"RedirectedThroughADriveOfItsOwn",
                      [](WinePrefixFixture &p) {
                          p.temporary().makeFolder("disk d/Docs");
                          // The link is named "d:" and the value below says "D:", so the drive
                          // letter must match regardless of case. D:\Docs then becomes Docs inside
                          // "disk d".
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
                          // The raw string leaves the \x escapes for the registry reader to
                          // decode. They spell the folder's name in capitals, \x42b being Ы where
                          // the folder has ы, so ignoring case has to work beyond ASCII.
                          p.writeUserRegistry(
                              R"("Personal"="C:\\users\\root\\\x414\x41e\x41a\x423\x41c\x415\x41d\x422\x42b")");
                      },
                      "$PREFIX/drive_c/users/root/Документы", ""},
        DocumentsCase{"LatinInAnotherCase",
                      [](WinePrefixFixture &p) {
                          p.temporary().makeFolder("prefix/drive_c/users/root/Mes éléments");
                          // The escape \xc9 is É and ends at the L or M after it, neither being a
                          // hex digit.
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
                          // Just the system registry changes here, and that alone moves the answer
                          // from users/root to users/steamuser.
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

// A null variable is left unset, which the cases keep apart from an empty one. An empty prefix
// means that none is to be found.
struct EnvironmentCase {
    const char *name;
    const char *steam;
    const char *wine;
    const char *home;
    std::string prefix;
};

void PrintTo(const EnvironmentCase &c, std::ostream *os) { *os << c.name; }

// The cases change the environment of the whole test process, so TearDown clears the two Wine
// variables and gives HOME its old value, also after the case that removes it.
class PrefixFromEnvironment : public testing::TestWithParam<EnvironmentCase> {
protected:
    void TearDown() override
    {
        unsetenv("STEAM_COMPAT_DATA_PATH");
        unsetenv("WINEPREFIX");
        setenv("HOME", home.c_str(), 1);
    }
    // Read while the fixture is constructed, before the test body replaces HOME. HOME has to be
    // set by then, as a string cannot be built from null.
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
    // All three are written or removed in each case, so no setting of the machine's own decides
    // the answer.
    setOrUnset("STEAM_COMPAT_DATA_PATH", c.steam);
    setOrUnset("WINEPREFIX", c.wine);
    setOrUnset("HOME", c.home);
    EXPECT_EQ(posix::WinePrefix::fromEnvironment(), c.prefix);
}

// The Steam path comes first, with /pfx added, then WINEPREFIX, then .wine under HOME. An empty
// Steam path or WINEPREFIX counts as unset and passes the choice on, but a relative WINEPREFIX
// does not: "games/wine" gives no prefix even though HOME is /home/d.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefixFromEnvironment,
    testing::Values(EnvironmentCase{"Proton", "/steam/compatdata/4711", "/wine", "/home/d",
                                    "/steam/compatdata/4711/pfx"},
                    EnvironmentCase{"WinePrefix", nullptr, "/games/wine", "/home/d", "/games/wine"},
                    EnvironmentCase{"EmptySteamPath", "", "/games/wine", "/home/d", "/games/wine"},
                    EnvironmentCase{"Default", nullptr, nullptr, "/home/d", "/home/d/.wine"},
                    EnvironmentCase{"EmptyWinePrefix", nullptr, "", "/home/d", "/home/d/.wine"},
                    EnvironmentCase{"RelativeWinePrefix", nullptr, "games/wine", "/home/d", ""},
                    EnvironmentCase{"RelativeHome", nullptr, nullptr, "relhome", ""},
                    EnvironmentCase{"NoHome", nullptr, nullptr, nullptr, ""}),
    [](const testing::TestParamInfo<EnvironmentCase> &info) { return std::string(info.param.name); });

} // namespace
