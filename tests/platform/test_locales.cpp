// SPDX-License-Identifier: MIT
// The run-time library's functions with a locale of their own, in the classic "C" locale: how
// much they write and what they answer when the text does not fit. On Windows the same cases run
// against the system's own library.
#include "platform/win32.h"

#include <algorithm>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

_locale_t classic() { return _create_locale(LC_ALL, "C"); }

int formatInto(char *buffer, size_t count, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = _vsnprintf_l(buffer, count, format, classic(), args);
    va_end(args);
    return result;
}

int formattedLength(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = _vscprintf_l(format, classic(), args);
    va_end(args);
    return result;
}

struct FormatCase {
    const char *name;
    size_t count;
    int result;
    std::string written; // the first count characters of the buffer
};

void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.name; }

class FormatCases : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatCases, WriteAtMostCountCharacters)
{
    const FormatCase &c = GetParam();
    char buffer[16];
    std::fill(buffer, buffer + sizeof buffer, '#');
    EXPECT_EQ(formatInto(buffer, c.count, "%d|%.2f", 42, 0.5), c.result);
    EXPECT_EQ(std::string(buffer, c.count), c.written);
    EXPECT_EQ(buffer[c.count], '#') << "written past count";
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatCases,
                         testing::Values(FormatCase{"RoomToSpare", 9, 7, std::string("42|0.50\0#", 9)},
                                         FormatCase{"TerminatorJustFits", 8, 7, std::string("42|0.50\0", 8)},
                                         FormatCase{"TextFillsTheBuffer", 7, 7, "42|0.50"},
                                         FormatCase{"TextTooLong", 4, -1, "42|0"}),
                         [](const testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.name); });

TEST(Locales, LengthOfTheFormattedText) { EXPECT_EQ(formattedLength("%d|%.2f", 42, 0.5), 7); }

TEST(Locales, ReadsANumberWithAFullStopAndSaysWhereItEnded)
{
    const char *text = "0.75x";
    char *end = nullptr;
    EXPECT_DOUBLE_EQ(_strtod_l(text, &end, classic()), 0.75);
    EXPECT_EQ(end, text + 4);
}

} // namespace
