// SPDX-License-Identifier: MIT
#include "config_dialog/displaymodelist.h"
#include "platform/standin.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks how DisplayModeList enumerates, filters and searches display modes, with a scripted
// driver in place of the system. The fixture installs a source function that answers from one
// shared driver object. Each list test fills that object first and builds the list afterwards,
// because the list has finished its calls by the end of construction. The tests then compare the
// entries, or the mode numbers the source recorded, with what the script should give.
struct DriverMode {
    DWORD width;
    DWORD height;
    DWORD bpp;
    DWORD refresh;
};

// The fake driver: its modes in enumeration order (an empty entry fails the call at that
// number), the current mode, and what the list asked for.
struct FakeDriver {
    std::vector<std::optional<DriverMode>> modes;
    std::optional<DriverMode> current;
    std::vector<DWORD> askedNumbers;
    bool recordsWellFormed = true;
};
// Shared by the source function, which has no context argument, and the test bodies; SetUp
// replaces it, so nothing carries over between tests.
FakeDriver driver;

bool fakeSource(DWORD modeNumber, DEVMODEW *mode)
{
    // Recorded before the answer is known, so the call that fails is in the log too: two modes
    // give 0, 1, 2.
    driver.askedNumbers.push_back(modeNumber);
    // The flag is only ever cleared here, so one badly prepared record in a run of calls still
    // shows at the end.
    if (mode->dmSize != sizeof(DEVMODEW) || mode->dmDriverExtra != 0)
        driver.recordsWellFormed = false;
    std::optional<DriverMode> answer;
    if (modeNumber == ENUM_CURRENT_SETTINGS)
        answer = driver.current;
    else if (modeNumber < driver.modes.size())
        answer = driver.modes[modeNumber];
    if (!answer)
        return false;
    // Only these four fields are written, and a failed call leaves the record untouched.
    mode->dmPelsWidth = answer->width;
    mode->dmPelsHeight = answer->height;
    mode->dmBitsPerPel = answer->bpp;
    mode->dmDisplayFrequency = answer->refresh;
    return true;
}

class DisplayModeListTest : public testing::Test {
protected:
    void SetUp() override
    {
        driver = FakeDriver();
        standin::setDisplayModeSource(fakeSource);
    }
    void TearDown() override { standin::setDisplayModeSource(nullptr); }
};

std::vector<std::string> entries(const DisplayModeList &list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(displayModeText(list.at(i)).toStdString());
    return texts;
}

struct FilterCase {
    const char *name;
    std::vector<std::optional<DriverMode>> modes;
    std::vector<std::string> expected;
};
void PrintTo(const FilterCase &c, std::ostream *os) { *os << c.name; }

// Inherits the fixture, so every case starts with a fresh driver and the fake source installed.
class DisplayModeFilter : public DisplayModeListTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(DisplayModeFilter, KeepsTheUsableModesInTheDriversOrder)
{
    driver.modes = GetParam().modes;
    // A current mode the filter would reject, to show it is only the fallback of an empty list.
    driver.current = DriverMode{320, 200, 8, 70};
    const DisplayModeList list;
    EXPECT_EQ(entries(list), GetParam().expected);
    EXPECT_TRUE(driver.recordsWellFormed);
}

const std::optional<DriverMode> fails;

// In Limits, the first three modes each miss one bound by one (width 639, height 599, depth 15),
// and 640x600x16 meets all three exactly, so the bounds are inclusive.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayModeFilter,
    testing::Values(
        FilterCase{"DuplicateKeptAtItsFirstPlace",
                   {DriverMode{800, 600, 32, 60}, DriverMode{1024, 768, 32, 60}, DriverMode{800, 600, 32, 60}},
                   {"800x600x32bpp @ 60", "1024x768x32bpp @ 60"}},
        FilterCase{"SameSizeAtTwoRatesInTheDriversOrder",
                   {DriverMode{1024, 768, 32, 75}, DriverMode{1024, 768, 32, 60}, DriverMode{1024, 768, 16, 60}},
                   {"1024x768x32bpp @ 75", "1024x768x32bpp @ 60", "1024x768x16bpp @ 60"}},
        FilterCase{"HeightBelow600",
                   {DriverMode{1024, 576, 32, 60}, DriverMode{640, 480, 32, 60}, DriverMode{1280, 1024, 32, 60}},
                   {"1280x1024x32bpp @ 60"}},
        FilterCase{
            "DepthBelow16", {DriverMode{1280, 1024, 8, 60}, DriverMode{1280, 1024, 16, 60}}, {"1280x1024x16bpp @ 60"}},
        FilterCase{"Limits",
                   {DriverMode{639, 600, 16, 60}, DriverMode{640, 599, 16, 60}, DriverMode{640, 600, 15, 60},
                    DriverMode{640, 600, 16, 60}},
                   {"640x600x16bpp @ 60"}},
        // The driver's numbers are unsigned: a huge one is large, not negative.
        FilterCase{"UnsignedComparison", {DriverMode{0xFFFFFFFFu, 0x80000000u, 32, 0}}, {"-1x-2147483648x32bpp @ 0"}},
        FilterCase{"RefreshIsNotFiltered",
                   {DriverMode{800, 600, 32, 0}, DriverMode{800, 600, 32, 1}},
                   {"800x600x32bpp @ 0", "800x600x32bpp @ 1"}},
        FilterCase{"StopsAtTheFirstFailure",
                   {DriverMode{800, 600, 32, 60}, fails, DriverMode{1024, 768, 32, 60}},
                   {"800x600x32bpp @ 60"}}),
    [](const testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

TEST_F(DisplayModeListTest, AsksModeNumbersInOrderUntilOneFails)
{
    driver.modes = {DriverMode{800, 600, 32, 60}, DriverMode{1024, 768, 32, 60}, fails, DriverMode{1280, 1024, 32, 60}};
    const DisplayModeList list;
    // Number 2 is the empty entry, so 3 is never asked for. The current mode isn't either, since
    // two modes were kept.
    EXPECT_EQ(driver.askedNumbers, (std::vector<DWORD>{0, 1, 2}));
}

TEST_F(DisplayModeListTest, EmptyListFallsBackToTheCurrentMode)
{
    driver.modes = {DriverMode{1024, 576, 32, 60}, DriverMode{640, 480, 32, 60}};
    // 59 Hz differs from the enumerated 60, which proves the entry came from the current mode. Its
    // height of 576 shows that the fallback skips the filter.
    driver.current = DriverMode{1024, 576, 32, 59};
    const DisplayModeList list;
    ASSERT_EQ(list.count(), 1);
    // DisplayMode takes refresh before depth, the reverse of DriverMode and of find().
    EXPECT_EQ(list.at(0), (DisplayMode{1024, 576, 59, 32}));
    EXPECT_EQ(driver.askedNumbers, (std::vector<DWORD>{0, 1, 2, ENUM_CURRENT_SETTINGS}));
    EXPECT_TRUE(driver.recordsWellFormed);
}

TEST_F(DisplayModeListTest, EmptyWhenNotEvenTheCurrentModeIsKnown)
{
    // The current mode stays unset after SetUp, so the fallback call fails as well.
    driver.modes = {DriverMode{640, 480, 32, 60}};
    EXPECT_EQ(DisplayModeList().count(), 0);

#ifndef _WIN32
    // The stand-in without a source knows no display at all (on Windows the system answers then).
    standin::setDisplayModeSource(nullptr);
    EXPECT_EQ(DisplayModeList().count(), 0);
#endif
}

TEST_F(DisplayModeListTest, FindsTheFirstModeEqualInAllFourValues)
{
    // Each later mode differs from the first in just one value: refresh, depth, width, then
    // height. A search that ignored one of them would return 0 for that mode.
    driver.modes = {DriverMode{1024, 768, 32, 60}, DriverMode{1024, 768, 32, 75}, DriverMode{1024, 768, 16, 60},
                    DriverMode{1280, 768, 32, 60}, DriverMode{1024, 800, 32, 60}};
    const DisplayModeList list;
    // All five must pass the filter for the indexes below to match the driver's numbers.
    ASSERT_EQ(list.count(), 5);
    EXPECT_EQ(list.find(1024, 768, 32, 60), 0);
    EXPECT_EQ(list.find(1024, 768, 32, 75), 1);
    EXPECT_EQ(list.find(1024, 768, 16, 60), 2);
    EXPECT_EQ(list.find(1280, 768, 32, 60), 3);
    EXPECT_EQ(list.find(1024, 800, 32, 60), 4);
    EXPECT_EQ(list.find(1024, 768, 32, 59), -1);
    EXPECT_EQ(list.find(1024, 768, 24, 60), -1);
    EXPECT_EQ(list.find(768, 1024, 32, 60), -1);
    EXPECT_EQ(list.at(1), (DisplayMode{1024, 768, 75, 32}));
}

TEST(DisplayModeText, FormatsWidthHeightDepthAndRefresh)
{
    EXPECT_EQ(displayModeText(DisplayMode{1920, 1080, 59, 32}), QStringLiteral("1920x1080x32bpp @ 59"));
    EXPECT_EQ(displayModeText(DisplayMode{1024, 768, 60, 16}), QStringLiteral("1024x768x16bpp @ 60"));
}

} // namespace
