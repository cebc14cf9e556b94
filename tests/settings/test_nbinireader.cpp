// SPDX-License-Identifier: MIT
#include "settings/nbinireader.h"
#include "tests/support/tempfolder.h"

#include <clocale>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Puts small INI texts in a temporary folder, loads them with the reader and checks what its
// string, int and float getters answer. One table runs a text, a section and a key through a
// single getter per case. A second loads a known file and then a folder or a file near the size
// limit, and the value of X tells whose text the reader holds. The remaining tests cover failed
// loads, repeated queries, a comma locale and devices. A failed load clears the loaded flag but
// keeps the earlier text, so these tests check both.
const std::string video = "[VIDEO]\r\nRESX=1024\r\nRESY=768\r\n";
// The same section with bare line feeds. A number still parses, because its digits stop at the LF,
// but a string runs on to the end of the section, because a value ends at CR only.
const std::string videoLf = "[VIDEO]\nRESX=1024\nRESY=768\n";

enum class Getter { String, Int, Float };

// One query against one file text. Only the expected field that belongs to getter is compared; the
// other two hold fillers.
struct ReaderCase {
    const char *name;
    std::string fileText;
    Getter getter;
    const char *section;
    const char *key;
    std::string expectedString;
    int expectedInt;
    float expectedFloat;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name where it would
// otherwise dump the struct's bytes.
void PrintTo(const ReaderCase &c, std::ostream *os) { *os << c.name; }

class ReaderTable : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTable, AnswersAsTheFileFormatSays)
{
    const ReaderCase &c = GetParam();
    TempFolder folder;
    folder.write("file.ini", c.fileText);
    NBINIReader reader;
    reader.load(folder.file("file.ini"));
    // A file of no bytes counts as loaded too: the EmptyFile cases must pass here before their
    // getters answer "" and 0.
    ASSERT_TRUE(reader.loaded);
    switch (c.getter) {
    case Getter::String:
        EXPECT_EQ(reader.getString(c.section, c.key), c.expectedString);
        break;
    case Getter::Int:
        EXPECT_EQ(reader.getInt(c.section, c.key), c.expectedInt);
        break;
    case Getter::Float:
        // Equal within four units in the last place, so the parsed text need not hit the literal's
        // exact bits. An infinity or NaN would still fail against the expected 0.
        EXPECT_FLOAT_EQ(reader.getFloat(c.section, c.key), c.expectedFloat);
        break;
    }
}

// The explicit length carries the text past its NUL, where construction from the bare literal
// would stop. The 17 bytes are 10 before the NUL, the NUL, 5 for Y=2 with its line end, and the
// literal's own terminator.
const std::string nul("[A]\r\nX=1\r\n\0Y=2\r\n", 17);

// In KeyFoundInsideLongerKey, B first occurs inside A_B=1, so the answer is 1, not 2. In
// BracketInValueEndsSection the section stops at the bracket of x[y, so B counts as missing and
// reads as 0. A missing key, or a key with no equals sign after it, gives the string getter
// everything after the section header. An int too large is clamped to 2147483647, while a float
// out of range, such as 1e39, becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderTable,
    testing::Values(
        ReaderCase{"IntOfSecondKey", video, Getter::Int, "VIDEO", "RESY", "", 768, 0},
        ReaderCase{"StringWithoutLineEnd", video, Getter::String, "VIDEO", "RESX", "1024", 0, 0},
        ReaderCase{"MissingKeyIntIsZero", video, Getter::Int, "VIDEO", "BPP", "", 0, 0},
        ReaderCase{"MissingKeyStringIsWholeSection", video, Getter::String, "VIDEO", "BPP",
                   "\r\nRESX=1024\r\nRESY=768\r\n", 0, 0},
        ReaderCase{"LfOnlyInt", videoLf, Getter::Int, "VIDEO", "RESX", "", 1024, 0},
        ReaderCase{"LfOnlyStringRunsToSectionEnd", videoLf, Getter::String, "VIDEO", "RESX", "1024\nRESY=768\n", 0, 0},
        ReaderCase{"BlanksAroundEqualsInt", "[S]\r\nK = 5\r\n", Getter::Int, "S", "K", "", 5, 0},
        ReaderCase{"BlanksAroundEqualsString", "[S]\r\nK = 5\r\n", Getter::String, "S", "K", " 5", 0, 0},
        ReaderCase{"KeyTwiceFirstWins", "[S]\r\nK=1\r\nK=2\r\n", Getter::Int, "S", "K", "", 1, 0},
        ReaderCase{"KeyFoundInsideLongerKey", "[S]\r\nA_B=1\r\nB=2\r\n", Getter::Int, "S", "B", "", 1, 0},
        ReaderCase{"BracketInValueEndsSection", "[S]\r\nA=x[y\r\nB=2\r\n", Getter::Int, "S", "B", "", 0, 0},
        ReaderCase{"SectionNamesAreCaseSensitive", "[video]\r\nRESX=1024\r\n", Getter::Int, "VIDEO", "RESX", "", 0, 0},
        ReaderCase{"FirstHeaderWins", "[S]\r\nK=1\r\n[S]\r\nK=2\r\n", Getter::Int, "S", "K", "", 1, 0},
        ReaderCase{"FloatValue", "[S]\r\nF=0.75\r\n", Getter::Float, "S", "F", "", 0, 0.75f},
        ReaderCase{"CommaEndsFloat", "[S]\r\nF=1,5\r\n", Getter::Float, "S", "F", "", 0, 1.0f},
        ReaderCase{"FloatWithExponentAndSign", "[S]\r\nF=-2.5e1\r\n", Getter::Float, "S", "F", "", 0, -25.0f},
        ReaderCase{"NoEqualsAfterKeyGivesSection", "[S]\r\nK\r\n", Getter::String, "S", "K", "\r\nK\r\n", 0, 0},
        ReaderCase{"EqualsWithoutCrGivesRest", "[S]\r\nK=42", Getter::String, "S", "K", "42", 0, 0},
        ReaderCase{"EmptyFileString", "", Getter::String, "S", "K", "", 0, 0},
        ReaderCase{"EmptyFileInt", "", Getter::Int, "S", "K", "", 0, 0},
        ReaderCase{"EmptyFileFloat", "", Getter::Float, "S", "K", "", 0, 0},
        ReaderCase{"KeyBeforeNulIsRead", nul, Getter::Int, "A", "X", "", 1, 0},
        ReaderCase{"KeyAfterNulIsMissing", nul, Getter::Int, "A", "Y", "", 0, 0},
        ReaderCase{"NumberTooLargeForInt", "[S]\r\nK=99999999999\r\n", Getter::Int, "S", "K", "", 2147483647, 0},
        // A float no float can hold reads as an absent key does; the largest float still reads.
        ReaderCase{"NanFloatIsZero", "[S]\r\nF=nan\r\n", Getter::Float, "S", "F", "", 0, 0},
        ReaderCase{"InfinityFloatIsZero", "[S]\r\nF=inf\r\n", Getter::Float, "S", "F", "", 0, 0},
        ReaderCase{"NegativeInfinityFloatIsZero", "[S]\r\nF=-Infinity\r\n", Getter::Float, "S", "F", "", 0, 0},
        ReaderCase{"BeyondTheFloatRangeIsZero", "[S]\r\nF=1e39\r\n", Getter::Float, "S", "F", "", 0, 0},
        ReaderCase{"NegativeBeyondTheFloatRangeIsZero", "[S]\r\nF=-1e39\r\n", Getter::Float, "S", "F", "", 0, 0},
        ReaderCase{"LargestFloat", "[S]\r\nF=3.4e38\r\n", Getter::Float, "S", "F", "", 0, 3.4e38f}),
    [](const testing::TestParamInfo<ReaderCase> &info) { return std::string(info.param.name); });

TEST(NBINIReader, MissingFileLeavesAFreshReaderEmpty)
{
    TempFolder folder;
    NBINIReader reader;
    reader.load(folder.file("none.ini"));
    EXPECT_FALSE(reader.loaded);
    EXPECT_EQ(reader.getString("S", "K"), "");
    EXPECT_EQ(reader.getInt("S", "K"), 0);
    EXPECT_EQ(reader.getFloat("S", "K"), 0.0f);
}

// The loaded flag speaks of the last load only. The getters go on answering from the older text,
// so their values alone cannot show that a load failed.
TEST(NBINIReader, FailedLoadKeepsTheTextLoadedBefore)
{
    TempFolder folder;
    folder.write("a.ini", "[S]\r\nK=7\r\n");
    NBINIReader reader;
    reader.load(folder.file("a.ini"));
    reader.load(folder.file("none.ini"));
    EXPECT_FALSE(reader.loaded);
    EXPECT_EQ(reader.getInt("S", "K"), 7);
}

// The later key is asked for first and the pair three times over, so a getter that moved a read
// position or altered the kept text would fail here.
TEST(NBINIReader, QueriesAreIndependentOfOrderAndRepetition)
{
    TempFolder folder;
    folder.write("a.ini", video);
    NBINIReader reader;
    reader.load(folder.file("a.ini"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reader.getInt("VIDEO", "RESY"), 768);
        EXPECT_EQ(reader.getInt("VIDEO", "RESX"), 1024);
    }
}

// A locale whose decimal point is a comma must not change how "0.75" reads.
TEST(NBINIReader, FloatIgnoresTheProcessLocale)
{
    const char *commaLocales[] = {
        "de_DE.UTF-8",         "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8",
#ifdef _WIN32
        "German_Germany.1252",
#endif
    };
    // Copied into a string, because later setlocale calls may overwrite the storage the returned
    // pointer leads to.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    bool commaLocale = false;
    for (const char *name : commaLocales) {
        // setlocale returns null for a locale that is not installed, so the loop moves on to the
        // next name. The decimal point is checked as well, since the test proves nothing without a
        // comma.
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
            commaLocale = true;
            break;
        }
    }
    ASSERT_TRUE(commaLocale) << "no locale with a decimal comma (the build makes de_DE.UTF-8 under LOCPATH)";
    TempFolder folder;
    folder.write("a.ini", "[S]\r\nF=0.75\r\nG=1,5\r\n");
    NBINIReader reader;
    reader.load(folder.file("a.ini"));
    // Both values are read while the comma locale is active. Parsing that followed it would stop
    // 0.75 at the point and give 0, and would read 1,5 as 1.5.
    float f = reader.getFloat("S", "F");
    float g = reader.getFloat("S", "G");
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_FLOAT_EQ(f, 0.75f);
    EXPECT_FLOAT_EQ(g, 1.0f);
}

// Only a regular file up to the size limit loads; anything else leaves the text of the last load.
struct FileKindCase {
    const char *name;
    bool folder;
    // The exact size the file is stretched to; a folder case does not use it.
    std::uintmax_t size;
    bool loads;
};

void PrintTo(const FileKindCase &c, std::ostream *os) { *os << c.name; }

class FileKind : public testing::TestWithParam<FileKindCase> {};

TEST_P(FileKind, LoadsOnlyARegularFileUpToTheLimit)
{
    const FileKindCase &c = GetParam();
    TempFolder folder;
    // Loaded first so that the outcome shows in X: 7 means the old text was kept, 1 means the
    // second file took its place.
    folder.write("before.ini", "[A]\r\nX=7\r\n");
    if (c.folder) {
        folder.makeFolder("file.ini");
    } else {
        // The rest of the file is NULs, which end the text.
        folder.write("file.ini", "[A]\r\nX=1\r\n");
        std::filesystem::resize_file(folder.file("file.ini"), c.size);
    }
    NBINIReader reader;
    reader.load(folder.file("before.ini"));
    reader.load(folder.file("file.ini"));
    EXPECT_EQ(reader.loaded, c.loads);
    EXPECT_EQ(reader.getInt("A", "X"), c.loads ? 1 : 7);
}

// The limit is inclusive: a file of exactly largestFile bytes loads, and one byte more is refused.
INSTANTIATE_TEST_SUITE_P(Kinds, FileKind,
                         testing::Values(FileKindCase{"Folder", true, 0, false},
                                         FileKindCase{"AtTheLimit", false, NBINIReader::largestFile, true},
                                         FileKindCase{"OneByteOver", false, NBINIReader::largestFile + 1, false},
                                         FileKindCase{"SeventeenMegabytes", false, 17u * 1024 * 1024, false}),
                         [](const testing::TestParamInfo<FileKindCase> &info) { return std::string(info.param.name); });

// A device reads as no file at all, and is never read from (the console would wait for a line, a
// zero device never ends): Windows' own names for devices, anywhere, and the device files here.
TEST(NBINIReader, ADeviceLeavesTheTextLoadedBefore)
{
#ifdef _WIN32
    const char *devices[] = {"NUL", "CON", "CONIN$"};
#else
    // /dev/null gives end of file at once, so a reader that opened it would hold an empty text and
    // X would read 0 instead of 7.
    const char *devices[] = {"/dev/null", "/dev/zero", "/dev/tty"};
#endif
    TempFolder folder;
    folder.write("before.ini", "[A]\r\nX=7\r\n");
    for (const char *device : devices) {
        // A fresh reader for each device, so every round starts from loaded text and a set flag.
        NBINIReader reader;
        reader.load(folder.file("before.ini"));
        reader.load(device);
        EXPECT_FALSE(reader.loaded) << device;
        EXPECT_EQ(reader.getInt("A", "X"), 7) << device;
    }
}

} // namespace
