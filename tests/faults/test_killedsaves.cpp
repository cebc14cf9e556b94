// SPDX-License-Identifier: MIT
// A process killed at random moments while it saves the four settings files again and again: each
// file is afterwards exactly the old or the new content, never cut short, and every save that the
// process finished is in its log with its result.
#include "tests/faults/settingswriters.h"
#include "tests/support/tempfolder.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Save number i writes content (i + 1) % 2, so the first save always changes a file that holds 0.
int contentOf(long save) { return static_cast<int>((save + 1) % 2); }

[[noreturn]] void saveForever(const std::string &folder, int log)
{
    for (long save = 0;; ++save) {
        for (const SettingsWriter &writer : settingsWriters()) {
            std::string error;
            const bool saved = writer.save(folder + "/" + writer.file, contentOf(save), error);
            // One write per line, so a line in the log is a save that finished.
            const std::string line =
                std::to_string(save) + " " + writer.file + (saved ? " saved" : " failed: " + error) + "\n";
            if (write(log, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                _exit(2);
        }
    }
}

struct FileLog {
    long lastSaved = -1;
    int failures = 0;
};

TEST(KilledWhileSaving, EveryFileIsWholeAndEverySaveIsLogged)
{
    TempFolder cfg;
    TempFolder work;
    std::map<std::string, std::string> content[2];
    for (const SettingsWriter &writer : settingsWriters()) {
        for (int c : {0, 1})
            content[c][writer.file] = expectedBytes(writer, work.path(), c);
        ASSERT_NE(content[0][writer.file], content[1][writer.file]) << writer.file;
        cfg.write(writer.file, content[0][writer.file]);
    }
    // What each file held before the round, 0 or 1.
    std::map<std::string, int> before;
    for (const SettingsWriter &writer : settingsWriters())
        before[writer.file] = 0;

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    const std::string logPath = work.file("saves.log");
    for (int round = 0; round < 200; ++round) {
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        ASSERT_GE(log, 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveForever(cfg.path(), log);
        close(log);
        // Killed at a random moment once the child is saving.
        for (int wait = 0; std::filesystem::file_size(logPath) == 0 && wait < 200000; ++wait)
            usleep(50);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << " status " << status;

        std::map<std::string, FileLog> logs;
        std::istringstream lines(readFileBytes(logPath));
        std::string line;
        while (std::getline(lines, line)) {
            if (lines.eof())
                break; // the kill may cut the last line; its save is still checked below
            std::istringstream words(line);
            long save = -1;
            std::string file, result;
            words >> save >> file >> result;
            ASSERT_TRUE(result == "saved" || result == "failed:") << line;
            if (result == "saved") {
                logs[file].lastSaved = save;
            } else {
                ++logs[file].failures;
                EXPECT_GT(line.size(), line.find("failed: ") + 8) << "a failure without a reason: " << line;
            }
        }

        for (const SettingsWriter &writer : settingsWriters()) {
            const FileLog &log = logs[writer.file];
            EXPECT_EQ(log.failures, 0) << writer.file << " in round " << round;
            // Either the last save in the log, or the one after it, which may have finished.
            const int settled = log.lastSaved < 0 ? before[writer.file] : contentOf(log.lastSaved);
            const int inFlight = contentOf(log.lastSaved + 1);
            const std::string bytes = cfg.read(writer.file);
            if (bytes == content[settled][writer.file]) {
                before[writer.file] = settled;
            } else if (bytes == content[inFlight][writer.file]) {
                before[writer.file] = inFlight;
            } else {
                ADD_FAILURE() << writer.file << " in round " << round << " is neither content: " << bytes.size()
                              << " bytes, after save " << log.lastSaved;
                return;
            }
        }
    }
}

} // namespace
