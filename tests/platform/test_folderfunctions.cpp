// SPDX-License-Identifier: MIT
// The Windows folder and module functions the tool calls, as the platform gives them: the folder
// listing with a wildcard pattern, and the running program's own path.
#include "platform/win32.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every entry the listing gives for pattern, sorted, with whether it is a folder.
std::vector<std::pair<std::string, bool>> listing(const std::string &pattern)
{
    std::vector<std::pair<std::string, bool>> found;
    struct _finddata_t entry;
    const intptr_t search = _findfirst(pattern.c_str(), &entry);
    if (search == -1)
        return found;
    do
        found.emplace_back(entry.name, (entry.attrib & _A_SUBDIR) != 0);
    while (_findnext(search, &entry) == 0);
    EXPECT_EQ(_findclose(search), 0);
    std::sort(found.begin(), found.end());
    return found;
}

struct ListingCase {
    const char *test;
    const char *pattern;
    std::vector<std::pair<std::string, bool>> expected;
};

void PrintTo(const ListingCase &c, std::ostream *os) { *os << c.test; }

class FolderListing : public testing::TestWithParam<ListingCase> {};

TEST_P(FolderListing, MatchesThePatternWithoutRegardToCase)
{
    TempFolder folder;
    for (const char *file : {"Wheel.ini", "PAD.INI", ".night.ini", "notes.txt", "Wheel.ini.bak", "empty.ini"})
        folder.write(std::string("presets/") + file, file == std::string("empty.ini") ? "" : "[CONFIG]\r\n");
    folder.makeFolder("presets/folder.ini");
    EXPECT_EQ(listing(folder.file("presets/") + GetParam().pattern), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderListing,
    testing::Values(ListingCase{"IniFiles",
                                "*.ini",
                                {{".night.ini", false},
                                 {"PAD.INI", false},
                                 {"Wheel.ini", false},
                                 {"empty.ini", false},
                                 {"folder.ini", true}}},
                    ListingCase{"OneName", "wheel.INI", {{"Wheel.ini", false}}},
                    ListingCase{"QuestionMarkIsOneCharacter", "???.ini", {{"PAD.INI", false}}},
                    ListingCase{
                        "StarsAnywhere",
                        "*e*.ini*",
                        {{"Wheel.ini", false}, {"Wheel.ini.bak", false}, {"empty.ini", false}, {"folder.ini", true}}},
                    ListingCase{"NothingMatches", "*.cfg", {}}, ListingCase{"NoSuchFolder", "missing/*.ini", {}}),
    [](const testing::TestParamInfo<ListingCase> &info) { return std::string(info.param.test); });

#ifndef _WIN32
// The user's language changes nothing, as on Windows: in Turkish the small letter of I is ı and
// the capital of i is İ, so folding by the locale would match neither "PRESET.INI" nor "Mixed.Ini".
TEST(FolderListing, MatchesTheSameInATurkishLocale)
{
    TempFolder folder;
    for (const char *file : {"PRESET.INI", "Mixed.Ini", "lower.ini", "izmir.txt"})
        folder.write(std::string("presets/") + file, "");
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "tr_TR.UTF-8"))
        << "no Turkish locale (the build makes tr_TR.UTF-8 under LOCPATH)";
    const auto all = listing(folder.file("presets/*.ini"));
    const auto one = listing(folder.file("presets/IZMIR.TXT"));
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(all, (std::vector<std::pair<std::string, bool>>{
                       {"Mixed.Ini", false}, {"PRESET.INI", false}, {"lower.ini", false}}));
    EXPECT_EQ(one, (std::vector<std::pair<std::string, bool>>{{"izmir.txt", false}}));
}
#endif

TEST(FolderListing, GivesEachEntrysSize)
{
    TempFolder folder;
    folder.write("a.ini", std::string(1234, 'x'));
    struct _finddata_t entry;
    const intptr_t search = _findfirst(folder.file("*.ini").c_str(), &entry);
    ASSERT_NE(search, -1);
    EXPECT_STREQ(entry.name, "a.ini");
    EXPECT_EQ(entry.size, 1234u);
    EXPECT_EQ(_findnext(search, &entry), -1);
    EXPECT_EQ(_findclose(search), 0);
}

struct ModuleCase {
    const char *test;
    // The buffer's size, counted back from the path's length with its NUL.
    int spareCharacters;
};

void PrintTo(const ModuleCase &c, std::ostream *os) { *os << c.test; }

class ModuleFileName : public testing::TestWithParam<ModuleCase> {};

// A buffer too small gets the path cut to the buffer, NUL included, and the result is the buffer's
// size; a buffer large enough gets the whole path and its length.
TEST_P(ModuleFileName, IsTheRunningProgramsPath)
{
#ifdef _WIN32
    GTEST_SKIP() << "the build names the program by its path on the build machine";
#endif
    const std::string program = std::filesystem::canonical(QPT_TEST_PROGRAM).string();
    const DWORD size = static_cast<DWORD>(static_cast<int>(program.size()) + 1 + GetParam().spareCharacters);
    std::vector<char> buffer(size + 1, '#');
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), size);
    if (size > program.size()) {
        EXPECT_EQ(length, program.size());
        EXPECT_EQ(std::string(buffer.data()), program);
    } else {
        EXPECT_EQ(length, size);
        EXPECT_EQ(std::string(buffer.data()), program.substr(0, size - 1));
    }
    EXPECT_EQ(buffer[size], '#') << "written past the buffer";
}

INSTANTIATE_TEST_SUITE_P(Cases, ModuleFileName,
                         testing::Values(ModuleCase{"Roomy", 100}, ModuleCase{"Exact", 0}, ModuleCase{"OneShort", -1},
                                         ModuleCase{"FarTooShort", -20}),
                         [](const testing::TestParamInfo<ModuleCase> &info) { return std::string(info.param.test); });

TEST(ModuleFileName, TheProgramsOwnModuleHandleNamesItToo)
{
    char byNull[4096];
    char byHandle[4096];
    ASSERT_GT(GetModuleFileNameA(nullptr, byNull, sizeof(byNull)), 0u);
    ASSERT_GT(GetModuleFileNameA(GetModuleHandleA(nullptr), byHandle, sizeof(byHandle)), 0u);
    EXPECT_STREQ(byNull, byHandle);
    EXPECT_EQ(GetModuleFileNameA(nullptr, byNull, 0), 0u);
}

} // namespace
