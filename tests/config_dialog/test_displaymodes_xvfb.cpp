// SPDX-License-Identifier: MIT
// The display modes read from a real X server: an Xvfb of its own per case, read by
// displaymodeprobe through Qt's xcb platform, RandR and the dialog's filter.
#include "tests/support/tempfolder.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string findProgram(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

// One Xvfb on a display number that it chooses itself, stopped with the object.
class Xvfb {
public:
    Xvfb(const std::string &program, const std::string &screen)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                  "-nolisten", "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The server writes its display number once it accepts connections; end of file means it died.
        char c;
        while (pid > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
    }
    ~Xvfb()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        int status;
        waitpid(pid, &status, 0);
    }
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;

    bool running() const { return !number.empty(); }
    std::string display() const { return ":" + number; }

private:
    pid_t pid = -1;
    std::string number;
};

// Runs the probe on the display; its standard output, one line per element.
std::vector<std::string> probe(const std::string &display, const std::string &arguments, int *exitCode)
{
    const std::string command = "DISPLAY=" + display + " '" QPT_DISPLAYMODE_PROBE "' " + arguments + " 2>/dev/null";
    std::vector<std::string> lines;
    FILE *output = popen(command.c_str(), "r");
    if (!output)
        return lines;
    std::string line;
    for (int c; (c = std::fgetc(output)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    const int status = pclose(output);
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lines;
}

struct ServerCase {
    const char *name;
    std::string screen;
    std::string extraModes;
    std::vector<std::string> expected;
};
void PrintTo(const ServerCase &c, std::ostream *os) { *os << c.name; }

class RandrModes : public testing::TestWithParam<ServerCase> {};

TEST_P(RandrModes, ListsTheServersModesThroughTheFilter)
{
    const std::string program = findProgram("Xvfb");
    if (program.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    const ServerCase &c = GetParam();
    Xvfb server(program, c.screen);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    int exitCode = -1;
    const std::vector<std::string> lines = probe(server.display(), c.extraModes, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(lines, c.expected);
}

// Xvfb's RandR has one output with one mode of the screen's size and no timings (refresh 0);
// modes added to it carry real timings: dot clock / (htotal x vtotal), doubled lines for double
// scan, halved for interlace.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandrModes,
    testing::Values(
        ServerCase{"ScreenMode24BitsDeep",
                   "1024x768x24",
                   "",
                   {"mode 1024 768 32 0", "current 1024 768 32 0", "entry 1024x768x32bpp @ 0"}},
        // Below 600 lines nothing passes the filter: the current mode stands in.
        ServerCase{"TooLowFallsBackToTheCurrentMode",
                   "800x480x16",
                   "",
                   {"mode 800 480 16 0", "current 800 480 16 0", "entry 800x480x16bpp @ 0"}},
        ServerCase{
            "RefreshFromTimings",
            "1920x1080x24",
            "--add 1920 1080 148500000 2200 1125 0 --add 1920 1080 148351648 2200 1125 0 "
            "--add 1280 720 74250000 1650 750 0 --add 1024 768 78750000 1312 800 0 --add 1024 768 65000000 1344 806 0 "
            "--add 1024 768 44900000 1264 817 16 --add 1024 768 32500000 1344 403 32 --add 640 480 25175000 800 525 0",
            {"mode 1920 1080 32 0", "mode 1920 1080 32 60", "mode 1920 1080 32 60", "mode 1280 720 32 60",
             "mode 1024 768 32 75", "mode 1024 768 32 60", "mode 1024 768 32 87", "mode 1024 768 32 30",
             "mode 640 480 32 60", "current 1920 1080 32 0", "entry 1920x1080x32bpp @ 0", "entry 1920x1080x32bpp @ 60",
             "entry 1280x720x32bpp @ 60", "entry 1024x768x32bpp @ 75", "entry 1024x768x32bpp @ 60",
             "entry 1024x768x32bpp @ 87", "entry 1024x768x32bpp @ 30"}}),
    [](const testing::TestParamInfo<ServerCase> &info) { return std::string(info.param.name); });

TEST(QtScreenModes, WithoutX11EachScreensCurrentModeInDevicePixels)
{
    // The offscreen platform has no X connection behind it. Its screens are set here: the first,
    // the primary, at a device pixel ratio of 2.
    TempFolder folder;
    folder.write("screens.json", R"({"screens": [{"name": "a", "x": 0, "y": 0, "width": 960, "height": 540, "dpr": 2},
                                                 {"name": "b", "x": 960, "y": 0, "width": 1280, "height": 1024}]})");
    int exitCode = -1;
    const std::vector<std::string> lines =
        probe("", "--platform 'offscreen:configfile=" + folder.file("screens.json") + "'", &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"mode 1920 1080 32 60", "mode 1280 1024 32 60", "current 1920 1080 32 60",
                                        "entry 1920x1080x32bpp @ 60", "entry 1280x1024x32bpp @ 60"}));
}

} // namespace
