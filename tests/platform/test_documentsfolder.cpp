// SPDX-License-Identifier: MIT
// SHGetFolderPathA's stand-in: the account's XDG Documents folder, or the one a test's source
// gives, whole or not at all; for a Windows program, the one its Wine prefix names.
#include "platform/accountfolders.h"
#include "platform/standin.h"
#include "tests/support/wineprefixfixture.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks which path SHGetFolderPathA hands out, and with which result, in two tables of cases: one
// varies the source and the folder asked for, the other the program that will read the folder and
// its Wine prefix. The source is a plain function that carries no data, so each test puts its path
// in this variable before the call. Source, reader and WINEPREFIX outlive a single test and are
// therefore reset after each one that sets them.
std::string answer;
std::string documentsFromTest() { return answer; }

struct FolderCase {
    const char *name;
    bool withSource;
    int csidl;
    std::string answer;
    HRESULT result;
};

void PrintTo(const FolderCase &c, std::ostream *os) { *os << c.name; }

class DocumentsFolderCases : public testing::TestWithParam<FolderCase> {
protected:
    // Runs after a failed assertion too, so the next test does not inherit this source.
    void TearDown() override { standin::setDocumentsFolderSource(nullptr); }
};

TEST_P(DocumentsFolderCases, GiveTheWholePathOrNone)
{
    const FolderCase &c = GetParam();
    answer = c.answer;
    standin::setDocumentsFolderSource(c.withSource ? documentsFromTest : nullptr);
    char path[MAX_PATH];
    // Filled with a letter, so an empty path after a failure can only come from the call itself
    // having written the terminator.
    std::fill(path, path + MAX_PATH, 'x');
    EXPECT_EQ(SHGetFolderPathA(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path), c.result);
    // Without a source, the account's own: the default XDG one, as the private home has no
    // user-dirs.dirs.
    const std::string expected = c.withSource ? c.answer : std::string(std::getenv("HOME")) + "/Documents";
    EXPECT_EQ(std::string(path), c.result == S_OK ? expected : std::string());
}

// Any folder but CSIDL_PERSONAL is refused with E_INVALIDARG in the table below, although the
// source has a path to give.
const int csidlAppData = 0x001a;

// The limit counts the terminator. A slash and MAX_PATH - 2 letters make MAX_PATH - 1 characters,
// which just fit; one letter more fails, and the path comes back empty, not cut short.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentsFolderCases,
    testing::Values(FolderCase{"NoSourceIsTheAccountsXdgFolder", false, CSIDL_PERSONAL, "", S_OK},
                    FolderCase{"SourceWithoutFolder", true, CSIDL_PERSONAL, "", E_FAIL},
                    FolderCase{"Folder", true, CSIDL_PERSONAL, "/home/driver/Documents", S_OK},
                    FolderCase{"LongestThatFits", true, CSIDL_PERSONAL, "/" + std::string(MAX_PATH - 2, 'd'), S_OK},
                    FolderCase{"OneTooLong", true, CSIDL_PERSONAL, "/" + std::string(MAX_PATH - 1, 'd'), E_FAIL},
                    FolderCase{"AnotherFolder", true, csidlAppData, "/home/driver/Documents", E_INVALIDARG}),
    [](const testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.name); });

// The source has a good path, so the missing buffer is the only reason to refuse. There is no
// fixture here, so the source is reset by hand, and EXPECT lets the test reach that line after a
// failure.
TEST(DocumentsFolder, NoBufferIsAnInvalidArgument)
{
    answer = "/home/driver/Documents";
    standin::setDocumentsFolderSource(documentsFromTest);
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);
    standin::setDocumentsFolderSource(nullptr);
}

struct ReaderCase {
    const char *name;
    // The first bytes of the program that reads the folder; none is set when null.
    const char *program;
    bool prefix;
    bool fromPrefix;
    // Part of the text that documentsFolderOrigin must contain.
    const char *origin;
};

void PrintTo(const ReaderCase &c, std::ostream *os) { *os << c.name; }

class DocumentsFolderReaders : public testing::TestWithParam<ReaderCase> {
protected:
    void TearDown() override
    {
        setDocumentsFolderReader("");
        standin::setDocumentsFolderSource(nullptr);
        unsetenv("WINEPREFIX");
    }
};

TEST_P(DocumentsFolderReaders, GetTheFolderTheyWillSee)
{
    const ReaderCase &c = GetParam();
    WinePrefixFixture prefix;
    // Without a prefix, WINEPREFIX names a path in the temporary folder that this test never
    // creates.
    const std::string folder = c.prefix ? prefix.folder() : prefix.temporary().file("no prefix");
    setenv("WINEPREFIX", folder.c_str(), 1);
    // The program is passed as a C string, so of the MZ entries only the three bytes before the
    // zero are there to write.
    prefix.temporary().write("qpt.exe", c.program ? c.program : "");
    setDocumentsFolderReader(c.program ? prefix.temporary().file("qpt.exe") : "");
    answer = "/home/driver/Documents";
    standin::setDocumentsFolderSource(documentsFromTest);
    char path[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    // Only a Windows program with an existing prefix gets the prefix's folder; the other cases
    // fall back to the path from the source.
    EXPECT_EQ(std::string(path), c.fromPrefix ? prefix.folder() + "/drive_c/users/root/Documents" : answer);
    EXPECT_NE(documentsFolderOrigin().find(c.origin), std::string::npos) << documentsFolderOrigin();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentsFolderReaders,
    testing::Values(ReaderCase{"NoProgram", nullptr, true, false, "the XDG Documents folder"},
                    ReaderCase{"Script", "#!/bin/sh\n", true, false, "is no Windows program"},
                    ReaderCase{"WindowsProgram", "MZ\x90\x00", true, true, "the registry of the Wine prefix"},
                    ReaderCase{"WindowsProgramBeforeItsPrefix", "MZ\x90\x00", false, false, "no Wine prefix at"}),
    [](const testing::TestParamInfo<ReaderCase> &info) { return std::string(info.param.name); });

} // namespace
