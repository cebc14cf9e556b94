// SPDX-License-Identifier: MIT
#include "settings/languagesettingsfile.h"
#include "tests/support/goldenfile.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks LanguageSettingsFile, which keeps one language code under ENGLISH in the [LANGUAGE]
// section of lang.ini. A load gives no value when the file is missing, but a number for any text
// in the table, even an empty one. A save replaces the old content, must match the golden file and
// must load back as the same code.
TEST(LanguageSettingsFile, MissingFileLoadsNothing)
{
    TempFolder folder;
    EXPECT_FALSE(LanguageSettingsFile().load(folder.file("lang.ini")).has_value());
}

struct LoadCase {
    const char *name;
    std::string text;
    int expected;
};
void PrintTo(const LoadCase &c, std::ostream *os) { *os << c.name; }

class LanguageLoadTable : public testing::TestWithParam<LoadCase> {};

TEST_P(LanguageLoadTable, ReadsTheCode)
{
    const LoadCase &c = GetParam();
    TempFolder folder;
    folder.write("lang.ini", c.text);
    const std::optional<int> code = LanguageSettingsFile().load(folder.file("lang.ini"));
    // Tells a file without the key, which gives 0, from a missing file, which gives no value; it
    // also guards the dereference below.
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageLoadTable,
                         testing::Values(LoadCase{"German", "[LANGUAGE]\r\nENGLISH=2\r\n", 2},
                                         LoadCase{"English", "[LANGUAGE]\r\nENGLISH=1\r\n", 1},
                                         // The reader gives 0 for what is missing, which is Italian.
                                         LoadCase{"Empty", "", 0}, LoadCase{"NoKey", "[LANGUAGE]\r\nITALIAN=1\r\n", 0},
                                         LoadCase{"NoSection", "[VIDEO]\r\nENGLISH=2\r\n", 0},
                                         // Unknown codes come back as they stand; the dialog ignores them.
                                         LoadCase{"UnknownCode", "[LANGUAGE]\r\nENGLISH=7\r\n", 7},
                                         LoadCase{"NegativeCode", "[LANGUAGE]\r\nENGLISH=-1\r\n", -1}),
                         [](const testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

TEST(LanguageSettingsFile, WritesTheTwoLinesExactly)
{
    TempFolder folder;
    folder.write("lang.ini", "[LANGUAGE]\r\nENGLISH=2\r\nOLD=1\r\n");
    // The first round overwrites the text with the OLD=1 line, which must disappear; the later
    // rounds overwrite the tool's own output.
    for (int code : {0, 1, 2}) {
        LanguageSettingsFile file;
        std::string error;
        ASSERT_TRUE(file.save(folder.file("lang.ini"), code, &error)) << error;
        EXPECT_EQ(folder.read("lang.ini"), goldenFile("lang.ini", {{"LANGUAGE.ENGLISH", std::to_string(code)}}));
        // An empty optional never equals an int, so a failed load fails here too.
        EXPECT_EQ(file.load(folder.file("lang.ini")), code);
    }
    // After three saves lang.ini stands alone: no temporary or backup file may stay beside it.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"lang.ini"});
}

TEST(LanguageSettingsFile, SaveIntoAMissingFolderFailsAndSaysWhy)
{
    TempFolder folder;
    LanguageSettingsFile file;
    std::string error;
    EXPECT_FALSE(file.save(folder.file("cfg/lang.ini"), 1, &error));
    EXPECT_FALSE(error.empty());
    // A failed save must not create the folder it lacked.
    EXPECT_FALSE(folder.exists("cfg"));
}

} // namespace
