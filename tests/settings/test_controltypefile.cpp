// SPDX-License-Identifier: MIT
#include "settings/controltypefile.h"
#include "tests/support/goldenfile.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct SaveCase {
    const char *name;
    std::string entry;
};
void PrintTo(const SaveCase &c, std::ostream *os) { *os << c.name; }

class ControlTypeSaveTable : public testing::TestWithParam<SaveCase> {};

// Two lines, each ending CR LF, whatever the file held before; the entry comes back as it went in.
TEST_P(ControlTypeSaveTable, WritesTheTwoLinesExactlyAndReadsTheEntryBack)
{
    const SaveCase &c = GetParam();
    TempFolder folder;
    folder.write("ctype.ini", "[CONFIG]\r\nFILE=Old preset\r\nOLD=1\r\n[OTHER]\r\nKEY=2\r\n");
    ControlTypeFile file;
    std::string error;
    ASSERT_TRUE(file.save(folder.file("ctype.ini"), c.entry, &error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(folder.read("ctype.ini"), goldenFile("ctype.ini", {{"CONFIG.FILE", c.entry}}));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"ctype.ini"});
    EXPECT_EQ(file.load(folder.file("ctype.ini")), c.entry);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlTypeSaveTable,
                         testing::Values(SaveCase{"CustomEntry", "CUSTOM.."}, SaveCase{"Preset", "Wheel and pedals"},
                                         // The dialog hands over a file name's bytes, in any encoding or
                                         // none; they are written as they are.
                                         SaveCase{"Latin1Bytes", "Fran\xe7ois d\xe9j\xe0"},
                                         SaveCase{"Utf8Bytes", "\xd0\xa0\xd1\x83\xd0\xbb\xd1\x8c"},
                                         SaveCase{"Empty", ""}),
                         [](const testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.name); });

TEST(ControlTypeFile, SaveIntoAMissingFolderFailsAndSaysWhy)
{
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(ControlTypeFile().save(folder.file("cfg/ctype.ini"), "CUSTOM..", &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(folder.exists("cfg"));
}

TEST(ControlTypeFile, MissingFileLoadsNothing)
{
    TempFolder folder;
    EXPECT_FALSE(ControlTypeFile().load(folder.file("ctype.ini")).has_value());
    folder.makeFolder("cfg/ctype.ini");
    EXPECT_FALSE(ControlTypeFile().load(folder.file("cfg/ctype.ini")).has_value()) << "a folder is no file";
}

struct LoadCase {
    const char *name;
    std::string text;
    std::string expected;
};
void PrintTo(const LoadCase &c, std::ostream *os) { *os << c.name; }

class ControlTypeLoadTable : public testing::TestWithParam<LoadCase> {};

// What the dialog compares with its entries, exactly: anything but an entry's own text leaves the
// custom entry chosen, so each odd file below must not come back as a clean name.
TEST_P(ControlTypeLoadTable, GivesTheValueAsTheReaderFindsIt)
{
    const LoadCase &c = GetParam();
    TempFolder folder;
    folder.write("ctype.ini", c.text);
    const std::optional<std::string> value = ControlTypeFile().load(folder.file("ctype.ini"));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlTypeLoadTable,
                         testing::Values(LoadCase{"AsWritten", "[CONFIG]\r\nFILE=Wheel\r\n", "Wheel"},
                                         // A value ends at CR only: lines ending in LF alone keep their line feeds.
                                         LoadCase{"LineFeedEnds", "[CONFIG]\nFILE=Wheel\n", "Wheel\n"},
                                         LoadCase{"TrailingBlank", "[CONFIG]\r\nFILE=CUSTOM.. \r\n", "CUSTOM.. "},
                                         LoadCase{"NoLineEnd", "[CONFIG]\r\nFILE=Gamepad", "Gamepad"},
                                         // A missing key answers the whole section.
                                         LoadCase{"NoFileKey", "[CONFIG]\r\n", "\r\n"},
                                         LoadCase{"NoSection", "[OTHER]\r\nFILE=Wheel\r\n", ""},
                                         LoadCase{"Empty", "", ""},
                                         // The text ends at the first NUL.
                                         LoadCase{"NulInTheValue", "[CONFIG]\r\nFILE=Whe\0el\r\n"s, "Whe"}),
                         [](const testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

} // namespace
