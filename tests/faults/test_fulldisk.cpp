// SPDX-License-Identifier: MIT
// A disk that takes only a few bytes (a file-size limit in a child process): every save through
// the real writers reports its failure, and every old file stays whole, with nothing left beside it.
#include "tests/faults/forkedchild.h"
#include "tests/faults/settingswriters.h"
#include "tests/support/tempfolder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>

namespace {

struct LimitCase {
    const char *name;
    rlim_t bytes;
};

void PrintTo(const LimitCase &c, std::ostream *os) { *os << c.name; }

class FullDisk : public testing::TestWithParam<LimitCase> {};

TEST_P(FullDisk, EverySaveFailsAndLeavesTheOldFile)
{
    TempFolder cfg;
    TempFolder expected;
    for (const SettingsWriter &writer : settingsWriters())
        cfg.write(writer.file, expectedBytes(writer, expected.path(), 0));

    const rlim_t limit = GetParam().bytes;
    for (const SettingsWriter &writer : settingsWriters())
        ASSERT_GT(expectedBytes(writer, expected.path(), 1).size(), limit) << writer.file << " would fit";
    const ChildResult child = runInChild([&cfg, limit](std::string &report) {
        // Past the limit a write fails with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0)
            return 2;
        for (const SettingsWriter &writer : settingsWriters()) {
            std::string error;
            const bool saved = writer.save(cfg.file(writer.file), 1, error);
            report += std::string(writer.file) + (saved ? " saved" : " failed: " + error) + "\n";
        }
        return 0;
    });
    ASSERT_EQ(child.exitCode, 0) << "signal " << child.signal;

    std::istringstream lines(child.report);
    std::string line;
    int reported = 0;
    while (std::getline(lines, line)) {
        ++reported;
        EXPECT_NE(line.find(" failed: "), std::string::npos) << line;
        EXPECT_NE(line.back(), ' ') << "a failure without a reason: " << line;
    }
    EXPECT_EQ(reported, static_cast<int>(settingsWriters().size())) << child.report;

    for (const SettingsWriter &writer : settingsWriters())
        EXPECT_EQ(cfg.read(writer.file), expectedBytes(writer, expected.path(), 0)) << writer.file;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cfg.path()), {}),
              static_cast<long>(settingsWriters().size()))
        << "a temporary file was left behind";
}

// The shortest file (lang.ini) has 23 bytes, so every limit here cuts every file short.
INSTANTIATE_TEST_SUITE_P(Limits, FullDisk,
                         testing::Values(LimitCase{"NoByte", 0}, LimitCase{"OneByte", 1}, LimitCase{"EightBytes", 8},
                                         LimitCase{"OneByteShortOfTheShortestFile", 22}),
                         [](const testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

} // namespace
