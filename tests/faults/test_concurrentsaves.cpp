// SPDX-License-Identifier: MIT
// Two processes saving the same settings file at the same time, round after round, while a third
// reads it: every read finds one whole text of one save, every save reports success, and the file
// ends as the last save of one of the two.
#include "settings/settingsfilewriter.h"
#include "tests/support/tempfolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int rounds = 300;

// Texts of many lengths, so that one cut short or mixed with another shows.
std::string textOf(char saver, int round)
{
    return std::string("[CONFIG]\nSAVER=") + saver + "\nROUND=" + std::to_string(round) +
           "\nPAD=" + std::string(static_cast<size_t>(50 + (round * 37) % 900), saver) + "\nEND\n";
}

std::string withCrLf(const std::string &text)
{
    std::string bytes;
    for (char c : text)
        bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return bytes;
}

// Whether bytes are the whole text of one save (the one they name).
bool isWholeText(const std::string &bytes)
{
    const std::string saverKey = "SAVER=";
    const std::string roundKey = "ROUND=";
    const auto s = bytes.find(saverKey);
    const auto r = bytes.find(roundKey);
    if (s == std::string::npos || r == std::string::npos || s + saverKey.size() >= bytes.size())
        return false;
    const int round = std::atoi(bytes.c_str() + r + roundKey.size());
    return bytes == withCrLf(textOf(bytes[s + saverKey.size()], round));
}

// Saves rounds texts; ends with 0 when every save said it worked, else with 1 and the first error
// and the count of failures in the log.
[[noreturn]] void saveRounds(const std::string &path, char saver, const std::string &log)
{
    int failures = 0;
    std::string first;
    for (int round = 0; round < rounds; ++round) {
        SettingsFileWriter writer(path);
        writer.append(textOf(saver, round));
        std::string error;
        if (!writer.commit(&error) && failures++ == 0)
            first = "round " + std::to_string(round) + ": " + error;
    }
    if (failures)
        writeFileBytes(log, std::to_string(failures) + " failed, the first " + first);
    _exit(failures ? 1 : 0);
}

TEST(ConcurrentSaves, EveryReadIsOneWholeTextAndEverySaveLands)
{
    TempFolder folder;
    TempFolder logs;
    const std::string path = folder.file("controls.ini");
    writeFileBytes(path, withCrLf(textOf('0', 0)));
    ASSERT_TRUE(isWholeText(readFileBytes(path)));

    pid_t savers[2];
    const char names[2] = {'A', 'B'};
    for (int i = 0; i < 2; ++i) {
        savers[i] = fork();
        ASSERT_GE(savers[i], 0);
        if (savers[i] == 0)
            saveRounds(path, names[i], logs.file(std::string("log-") + names[i]));
    }

    int reads = 0;
    int broken = 0;
    std::string firstBroken;
    int status[2] = {0, 0};
    bool running[2] = {true, true};
    while (running[0] || running[1]) {
        const std::string bytes = readFileBytes(path);
        ++reads;
        if (!isWholeText(bytes) && broken++ == 0)
            firstBroken = bytes;
        for (int i = 0; i < 2; ++i)
            if (running[i] && waitpid(savers[i], &status[i], WNOHANG) == savers[i])
                running[i] = false;
    }

    EXPECT_EQ(broken, 0) << "of " << reads << " reads; the first:\n" << firstBroken;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(WIFEXITED(status[i])) << names[i];
        EXPECT_EQ(WEXITSTATUS(status[i]), 0)
            << names[i] << ": " << readFileBytes(logs.file(std::string("log-") + names[i]));
    }
    const std::string last = readFileBytes(path);
    EXPECT_TRUE(last == withCrLf(textOf('A', rounds - 1)) || last == withCrLf(textOf('B', rounds - 1))) << last;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"controls.ini"});
}

} // namespace
