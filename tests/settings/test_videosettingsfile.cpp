// SPDX-License-Identifier: MIT
#include "settings/videosettingsfile.h"
#include "tests/support/goldenfile.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// 1280 x 1024, 32 bits, 60 Hz, full screen, antialias "4x", reflections on.
const VideoSettings example{1280, 1024, 32, 60, 1, 2, 0};

// Fills the golden video.ini with the seven values, in the order of the fields of VideoSettings.
// They are passed as text, so the expected bytes do not depend on any number formatting done here.
std::string fileBytes(const std::string &resx, const std::string &resy, const std::string &bpp,
                      const std::string &refresh, const std::string &fullscreen, const std::string &antialias,
                      const std::string &disableReflections)
{
    return goldenFile("video.ini", {{"VIDEO.RESX", resx},
                                    {"VIDEO.RESY", resy},
                                    {"VIDEO.BPP", bpp},
                                    {"VIDEO.REFRESH", refresh},
                                    {"VIDEO.FULLSCREEN", fullscreen},
                                    {"VIDEO.ANTIALIAS", antialias},
                                    {"VIDEO.DISABLEREFLECTIONS", disableReflections}});
}

// Compares field by field with EXPECT, so one run reports each field that differs, and by its
// name.
void expectValues(const VideoSettings &actual, const VideoSettings &expected)
{
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.bpp, expected.bpp);
    EXPECT_EQ(actual.refresh, expected.refresh);
    EXPECT_EQ(actual.fullscreen, expected.fullscreen);
    EXPECT_EQ(actual.antialias, expected.antialias);
    EXPECT_EQ(actual.disableReflections, expected.disableReflections);
}

TEST(VideoSettingsFile, WritesTheEighteenLinesExactly)
{
    TempFolder folder;
    VideoSettingsFile file;
    std::string error;
    ASSERT_TRUE(file.save(folder.file("video.ini"), example, &error)) << error;
    // The seven texts are the values of example, spelled out by hand.
    EXPECT_EQ(folder.read("video.ini"), fileBytes("1280", "1024", "32", "60", "1", "2", "0"));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"video.ini"});
}

TEST(VideoSettingsFile, ResetsTheFixedKeysOfAnEditedFile)
{
    TempFolder folder;
    // The old file has changed fixed keys, an unknown key and a second section. The expected bytes
    // are those of a save into an empty folder, so none of these may survive and nothing is
    // merged.
    folder.write("video.ini", "[VIDEO]\r\nINDEX=3\r\nRESX=640\r\nVSYNC=1\r\nFARPLANE=20\r\nCAPFPS=60\r\nEXTRA=1\r\n"
                              "[OTHER]\r\nKEY=2\r\n");
    VideoSettingsFile file;
    ASSERT_TRUE(file.save(folder.file("video.ini"), example));
    EXPECT_EQ(folder.read("video.ini"), fileBytes("1280", "1024", "32", "60", "1", "2", "0"));
}

struct SaveCase {
    const char *name;
    VideoSettings values;
    // The bytes of the whole file, not only of the lines that vary.
    std::string expected;
};
void PrintTo(const SaveCase &c, std::ostream *os) { *os << c.name; }

class VideoSaveTable : public testing::TestWithParam<SaveCase> {};

// Goes both ways with one file: the saved bytes are compared first, then load reads that same file
// back. A mistake made alike in writing and reading is still caught by the bytes.
TEST_P(VideoSaveTable, WritesTheValuesAndReadsThemBack)
{
    const SaveCase &c = GetParam();
    TempFolder folder;
    VideoSettingsFile file;
    ASSERT_TRUE(file.save(folder.file("video.ini"), c.values));
    EXPECT_EQ(folder.read("video.ini"), c.expected);

    const std::optional<VideoSettings> back = file.load(folder.file("video.ini"));
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(back.has_value());
    // The two flags do not come back as given, since the file holds only 0 or 1 for them. In
    // FlagsAreZeroOrOne fullscreen 7 and disableReflections -3 both return as 1, while antialias 4
    // stays 4. The other fields must return unchanged, a negative antialias included.
    VideoSettings expected = c.values;
    expected.fullscreen = expected.fullscreen ? 1 : 0;
    expected.disableReflections = expected.disableReflections ? 1 : 0;
    expectValues(*back, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoSaveTable,
    testing::Values(
        SaveCase{"Windowed", {1920, 1080, 32, 59, 0, 0, 1}, fileBytes("1920", "1080", "32", "59", "0", "0", "1")},
        // An antialias level outside the combo box's range has no current entry: -1.
        SaveCase{"NoAntialiasEntry", {800, 600, 16, 75, 1, -1, 0}, fileBytes("800", "600", "16", "75", "1", "-1", "0")},
        SaveCase{
            "FlagsAreZeroOrOne", {1024, 768, 32, 0, 7, 4, -3}, fileBytes("1024", "768", "32", "0", "1", "4", "1")}),
    [](const testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.name); });

TEST(VideoSettingsFile, SaveIntoAMissingFolderFailsAndSaysWhy)
{
    TempFolder folder;
    VideoSettingsFile file;
    std::string error;
    // cfg does not exist yet; the save must report that and not make the folder.
    EXPECT_FALSE(file.save(folder.file("cfg/video.ini"), example, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(folder.exists("cfg"));

    // The same file object and the same error string are used again. The string still holds the
    // text of the failure, so the check after the save shows that success empties it.
    folder.makeFolder("cfg");
    EXPECT_TRUE(file.save(folder.file("cfg/video.ini"), example, &error));
    EXPECT_TRUE(error.empty()) << "a success clears the last failure";
}

TEST(VideoSettingsFile, MissingFileLoadsNothing)
{
    TempFolder folder;
    // A missing file gives no value at all, which callers can tell from an empty one: the Empty
    // case below loads as seven zeros.
    EXPECT_FALSE(VideoSettingsFile().load(folder.file("video.ini")).has_value());
}

struct LoadCase {
    const char *name;
    // The bytes of the file as load finds them, line ends included.
    std::string text;
    VideoSettings expected;
};
void PrintTo(const LoadCase &c, std::ostream *os) { *os << c.name; }

class VideoLoadTable : public testing::TestWithParam<LoadCase> {};

TEST_P(VideoLoadTable, ReadsTheSevenKeys)
{
    const LoadCase &c = GetParam();
    TempFolder folder;
    folder.write("video.ini", c.text);
    const std::optional<VideoSettings> values = VideoSettingsFile().load(folder.file("video.ini"));
    ASSERT_TRUE(values.has_value());
    expectValues(*values, c.expected);
}

// Load does not bring values into range as save does for the flags: in ValuesAsWritten a
// FULLSCREEN of 5 stays 5 and a DISABLEREFLECTIONS of -2 stays -2. "[VIDEOS]" shows that a section
// has to match by its full name and not by its beginning. LfLineEnds shows that files without "\r"
// are read too, though save writes "\r\n".
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoLoadTable,
    testing::Values(
        LoadCase{"WrittenFile", fileBytes("1024", "768", "32", "75", "1", "3", "1"), {1024, 768, 32, 75, 1, 3, 1}},
        LoadCase{"Empty", "", {0, 0, 0, 0, 0, 0, 0}},
        // Missing keys read as 0: windowed, antialias off, reflections on.
        LoadCase{
            "OnlyTheMode", "[VIDEO]\r\nRESX=800\r\nRESY=600\r\nBPP=16\r\nREFRESH=60\r\n", {800, 600, 16, 60, 0, 0, 0}},
        LoadCase{"OtherSection", "[VIDEOS]\r\nRESX=800\r\n", {0, 0, 0, 0, 0, 0, 0}},
        LoadCase{"ValuesAsWritten",
                 "[VIDEO]\r\nFULLSCREEN=5\r\nANTIALIAS=9\r\nDISABLEREFLECTIONS=-2\r\n",
                 {0, 0, 0, 0, 5, 9, -2}},
        LoadCase{"LfLineEnds", "[VIDEO]\nRESX=1280\nRESY=720\nBPP=32\nREFRESH=144\n", {1280, 720, 32, 144, 0, 0, 0}}),
    [](const testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

} // namespace
