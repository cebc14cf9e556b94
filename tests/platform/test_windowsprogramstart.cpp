// SPDX-License-Identifier: MIT
// startProgram as Windows' _execl does it, for what cannot start: each comes back with the reason
// the launcher shows after "Could not start qpt.exe: ", in the words the other systems use.
#include "platform/programstart.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum class Kind { Missing, Folder, Text };

struct CannotStartCase {
    const char *name;
    Kind kind;
    const char *reason;
    ProgramStart::Way way;
};

void PrintTo(const CannotStartCase &c, std::ostream *os) { *os << c.name; }

class CannotStart : public testing::TestWithParam<CannotStartCase> {};

TEST_P(CannotStart, SaysWhyInTheWordsOfTheOtherSystems)
{
    const CannotStartCase &c = GetParam();
    TempFolder folder;
    const std::string program = folder.file("qpt.exe");
    if (c.kind == Kind::Folder)
        folder.makeFolder("qpt.exe");
    else if (c.kind == Kind::Text)
        folder.write("qpt.exe", "@echo off\r\necho no program\r\n");
    const ProgramStart start = startProgram(program.c_str());
    EXPECT_EQ(start.reason, c.reason);
    EXPECT_EQ(start.way, c.way);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CannotStart,
    testing::Values(CannotStartCase{"Missing", Kind::Missing, "No such file or directory", ProgramStart::Way::None},
                    CannotStartCase{"Folder", Kind::Folder, "it is a folder, not a program", ProgramStart::Way::None},
                    CannotStartCase{"NoProgram", Kind::Text, "it is not a program this system can run",
                                    ProgramStart::Way::Directly}),
    [](const testing::TestParamInfo<CannotStartCase> &info) { return std::string(info.param.name); });

} // namespace
