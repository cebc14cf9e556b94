// SPDX-License-Identifier: MIT
// The registry files of a Wine prefix read without Wine: the lines of a fresh prefix, names in
// another letter case, Wine's escapes, and files that are missing, cut short or hold no value.
#include "platform/posix/wineregistry.h"
#include "tests/support/tempfolder.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {

// Writes small registry files into a temporary folder, loads them with posix::WineRegistry and
// checks the value, the root and the problem it then reports. A load names the file and the keys
// to keep, and value() can answer only for those, so each test loads before it asks. The table of
// values puts this header before its lines, while the table of unreadable files writes its bytes
// as they are, since there the signature itself is tested. Single tests cover the root, the
// locale, a second load and the keys left out.
const char header[] = "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\User\\\\S-1-5-21-0-0-0-1000\n\n";
// Keys are asked for with single backslashes, as Windows names them, though the file doubles them.
// The reader has to undo the doubling before it compares.
const char userShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const char shellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Lines as the file has them: each backslash of a name doubled.
const char freshLines[] = R"([Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders] 1798097991
"Personal"="C:\\users\\root\\Documents"
[Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders] 1798097991
"Personal"=str(2):"%USERPROFILE%\\Documents"
)";

struct ValueCase {
    const char *name;
    std::string lines;
    const char *key;
    // When false, the text and the expandable flag below are not looked at.
    bool found;
    std::string text;
    // True for a value written as str(2), whose %VARIABLES% are still to be replaced, and false
    // for a plain quoted string. The text keeps its variables either way: %USERPROFILE%\Documents
    // comes back unexpanded.
    bool expandable;
};

void PrintTo(const ValueCase &c, std::ostream *os) { *os << c.name; }

class RegistryValues : public testing::TestWithParam<ValueCase> {};

TEST_P(RegistryValues, ReadAsWineReadsThem)
{
    const ValueCase &c = GetParam();
    TempFolder temp;
    temp.write("user.reg", header + c.lines);
    posix::WineRegistry registry;
    // The load has to succeed even when the key is missing or the file ends in the middle of a
    // line. Only the signature decides whether a file is read; what is lacking after it shows as a
    // value not found.
    ASSERT_TRUE(registry.load(temp.file("user.reg"), {c.key}));
    const posix::WineRegistry::Value *value = registry.value(c.key, "Personal");
    // Ends the test when a value is expected and there is none, so the pointer is not followed
    // below. The return after it is for the cases that rightly find nothing.
    ASSERT_EQ(value != nullptr, c.found);
    if (!value)
        return;
    EXPECT_EQ(value->text, c.text);
    EXPECT_EQ(value->expandable, c.expandable);
}

// Puts one value line under the User Shell Folders key, with a #time line between them that the
// reader has to pass over. The value line goes in as it is, so its callers write backslashes and
// escapes just as the file has them.
std::string userShellFolder(const std::string &valueLine)
{
    return std::string(R"([Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders] 1798097991)") +
           "\n#time=1dd938eb6af1a88\n" + valueLine + "\n";
}

// The surrogate pair \xd83c\xdf0e must become one character: 0x10000 + (0x3c << 10) + 0x30e is
// U+1F30E, in UTF-8 the four bytes F0 9F 8C 8E. A value cut short counts as absent and is not
// returned in part, since half a path could name another folder. A dword under the right name is
// no string and counts as absent too.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryValues,
    testing::Values(
        ValueCase{"FreshUserShellFolders", freshLines, userShellFolders, true, "%USERPROFILE%\\Documents", true},
        ValueCase{"FreshShellFolders", freshLines, shellFolders, true, "C:\\users\\root\\Documents", false},
        ValueCase{"RedirectedToDriveZ", userShellFolder(R"("Personal"="Z:\\home\\driver\\My Documents")"),
                  userShellFolders, true, "Z:\\home\\driver\\My Documents", false},
        ValueCase{"RedirectedToDriveD", userShellFolder(R"("Personal"=str(2):"D:\\Docs")"), userShellFolders, true,
                  "D:\\Docs", true},
        ValueCase{"NamesInAnotherCase",
                  R"([software\\microsoft\\windows\\currentVersion\\EXPLORER\\user shell folders] 1798097991
"PERSONAL"="D:\\Docs"
)",
                  userShellFolders, true, "D:\\Docs", false},
        ValueCase{"Cyrillic",
                  userShellFolder(R"("Personal"="Z:\\home\\\x414\x43e\x43a\x443\x43c\x435\x43d\x442\x44b")"),
                  userShellFolders, true, "Z:\\home\\Документы", false},
        // Four digits at most, so that a hex digit can follow an escape.
        ValueCase{"FourDigitsBeforeAHexDigit", userShellFolder(R"("Personal"="D:\\\x0414a1")"), userShellFolders, true,
                  "D:\\Дa1", false},
        ValueCase{"SurrogatePair", userShellFolder(R"("Personal"="D:\\\xd83c\xdf0e")"), userShellFolders, true,
                  "D:\\\xF0\x9F\x8C\x8E", false},
        ValueCase{"BackslashAndQuote", userShellFolder(R"("Personal"="D:\\say \"hi\"\\x")"), userShellFolders, true,
                  "D:\\say \"hi\"\\x", false},
        ValueCase{"CarriageReturns",
                  "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\User Shell "
                  "Folders] 1\r\n\"Personal\"=\"D:\\\\Docs\"\r\n",
                  userShellFolders, true, "D:\\Docs", false},
        ValueCase{"MissingKey", R"([Software\\Other] 1798097991
"Personal"="D:\\Docs"
)",
                  userShellFolders, false, "", false},
        ValueCase{"MissingValue", userShellFolder(R"("My Music"="D:\\Music")"), userShellFolders, false, "", false},
        ValueCase{"NoString", userShellFolder(R"("Personal"=dword:00000001)"), userShellFolders, false, "", false},
        ValueCase{"CutShortInTheValue", userShellFolder(R"("Personal"=str(2):"%USERPROFILE%\\Docu)"), userShellFolders,
                  false, "", false},
        ValueCase{"CutShortInTheKey", R"([Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Fol)",
                  userShellFolders, false, "", false},
        ValueCase{"CutShortInAnEscape", userShellFolder(R"("Personal"="D:\)"), userShellFolders, false, "", false},
        // A value of another key with the same name is not this key's.
        ValueCase{"ValueOfTheKeyBefore",
                  R"([Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders] 1798097991
"Personal"="C:\\users\\root\\Documents"
[Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders] 1798097991
"My Music"="D:\\Music"
)",
                  userShellFolders, false, "", false}),
    [](const testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.name); });

TEST(WineRegistry, NamesTheKeyItsNamesAreRelativeTo)
{
    TempFolder temp;
    temp.write("user.reg", std::string(header) + freshLines);
    posix::WineRegistry registry;
    ASSERT_TRUE(registry.load(temp.file("user.reg"), {userShellFolders}));
    // The header's second line gives the root, without the words before it and with its doubled
    // backslashes made single.
    EXPECT_EQ(registry.root(), "REGISTRY\\User\\S-1-5-21-0-0-0-1000");
}

// The user's language changes nothing: in Turkish the small letter of I is ı and the capital of i
// is İ, so a comparison by the locale would take neither key for the one asked for.
TEST(WineRegistry, FindsAKeyInAnotherCaseInATurkishLocale)
{
    TempFolder temp;
    temp.write("user.reg",
               std::string(header) +
                   "[SOFTWARE\\\\MICROSOFT\\\\WINDOWS\\\\CurrentVersion\\\\Explorer\\\\User Shell Folders] 1798097991\n"
                   "\"Personal\"=\"D:\\\\Docs\"\n");
    // A copy, because the next setlocale may overwrite the text this pointer leads to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale as it was, so nothing has to be put back when the test
    // ends here.
    ASSERT_TRUE(std::setlocale(LC_ALL, "tr_TR.UTF-8"))
        << "no Turkish locale (the build makes tr_TR.UTF-8 under LOCPATH)";
    posix::WineRegistry registry;
    const bool loaded = registry.load(temp.file("user.reg"), {userShellFolders});
    // Put back before the result is checked: a failed assertion leaves the test at once, and the
    // tests after it would then run in Turkish.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(loaded);
    const posix::WineRegistry::Value *value = registry.value(userShellFolders, "Personal");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text, "D:\\Docs");
}

// A file read before leaves nothing behind of itself, nor of why it was read or not.
TEST(WineRegistry, ALoadForgetsTheFileBefore)
{
    TempFolder temp;
    temp.write("user.reg", std::string(header) + freshLines);
    temp.write("other.reg", "garbage");
    posix::WineRegistry registry;
    // The first load fails on purpose, so that there is a problem for the second one to clear.
    ASSERT_FALSE(registry.load(temp.file("other.reg"), {userShellFolders}));
    ASSERT_TRUE(registry.load(temp.file("user.reg"), {userShellFolders}));
    EXPECT_EQ(registry.problem(), "");
    ASSERT_FALSE(registry.load(temp.file("other.reg"), {userShellFolders}));
    // The good load before this one had found this value and the root, so either of them still
    // being there would come from the wrong file.
    EXPECT_EQ(registry.value(userShellFolders, "Personal"), nullptr);
    EXPECT_EQ(registry.root(), "");
}

TEST(WineRegistry, KeepsOnlyTheKeysAskedFor)
{
    TempFolder temp;
    temp.write("user.reg", std::string(header) + freshLines);
    posix::WineRegistry registry;
    ASSERT_TRUE(registry.load(temp.file("user.reg"), {userShellFolders}));
    // The file does hold this key and value. They are absent because the load did not ask for
    // them, so a caller has to name in load() each key it wants to look up later.
    EXPECT_EQ(registry.value(shellFolders, "Personal"), nullptr);
}

struct FileCase {
    const char *name;
    std::string bytes;
    // Why the file is not read; empty for a file that is not there.
    std::string problem;
};

void PrintTo(const FileCase &c, std::ostream *os) { *os << c.name; }

// Compared as a whole and not in part, so a change to the reader's wording has to be made here
// too.
const char notWines[] = "it is no registry file of Wine's (it does not begin with \"WINE REGISTRY Version 2\")";

class NoRegistryFile : public testing::TestWithParam<FileCase> {};

TEST_P(NoRegistryFile, ReadsAsNone)
{
    TempFolder temp;
    // "Missing" and "Empty" have the same bytes, and only the name tells them apart. It is
    // compared as a std::string because == on two char pointers would compare addresses.
    if (GetParam().name != std::string("Missing"))
        temp.write("user.reg", GetParam().bytes);
    posix::WineRegistry registry;
    EXPECT_FALSE(registry.load(temp.file("user.reg"), {userShellFolders}));
    EXPECT_EQ(registry.value(userShellFolders, "Personal"), nullptr);
    // A missing file fails without a problem, while one that is there but is not Wine's gives a
    // reason. That is how a caller can tell the two apart.
    EXPECT_EQ(registry.problem(), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoRegistryFile,
                         testing::Values(FileCase{"Missing", "", ""}, FileCase{"Empty", "", notWines},
                                         FileCase{"CutShortInTheSignature", "WINE REGISTRY Vers", notWines},
                                         FileCase{"AnotherFormat", "Windows Registry Editor Version 5.00\r\n",
                                                  notWines}),
                         [](const testing::TestParamInfo<FileCase> &info) { return std::string(info.param.name); });

} // namespace
