// SPDX-License-Identifier: MIT
// Start-up, peak memory and idle CPU of the real program against a Qt 6 window of the launcher's
// kind and against a peer tool, measured in the same run and the same way for every program, from
// outside it (WindowWatch): the time from just before the process is spawned until its window is
// mapped, and until the program first paints into it. Each round starts every program once, in a
// rotating order, each as a fresh process: the baseline, the launcher (its user folder has
// cfg/video.ini, so no dialog opens), the first-run dialog (no video.ini; its window is the
// dialog's) and the peer. Then each runs 10 s for its peak memory and its idle CPU.
//
// usage: qptbench_startup BASELINE TOOL PRESETS ROUNDS [PEER]
// Prints two Markdown tables: the programs' figures, and the goals with their results.
#include "bench/windowwatch.h"
#include "tests/support/testenvironment.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

long long monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void writeFile(const fs::path &path, const std::string &bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A simulator installation with the tool one level below it, the tool's joystick module beside it,
// and the user folder inside it.
fs::path makeInstallation(const fs::path &root, const fs::path &tool, const std::string &presets, bool configured)
{
    const fs::path folder = root / "qptconfigurator";
    fs::create_directories(folder);
    fs::copy_file(tool, folder / "qptconfigurator", fs::copy_options::overwrite_existing);
    // A build from before the joystick module has none.
    std::error_code ignored;
    fs::copy_file(tool.parent_path() / "libqptsdlinput.so", folder / "libqptsdlinput.so",
                  fs::copy_options::overwrite_existing, ignored);
    writeFile(root / "localUser.ini", "[USERFOLDER]\r\nUSELOCAL=1\r\n");
    fs::create_directories(root / "content/system/controls_presets");
    if (!presets.empty() && fs::is_directory(presets)) {
        for (const auto &entry : fs::directory_iterator(presets))
            fs::copy_file(entry.path(), root / "content/system/controls_presets" / entry.path().filename(),
                          fs::copy_options::overwrite_existing, ignored);
    }
    fs::create_directories(root / "user/cfg");
    if (configured)
        writeFile(root / "user/cfg/video.ini", "[VIDEO]\r\nWIDTH=1280\r\nHEIGHT=1024\r\nBPP=32\r\nREFRESH=60\r\n"
                                               "FULLSCREEN=0\r\nAA=0\r\nDISABLE_REFLECTIONS=0\r\n");
    return folder / "qptconfigurator";
}

pid_t start(const std::string &program)
{
    std::string name = program;
    char *argv[] = {name.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The programs' diagnostics are not part of the table.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

long statusKb(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::atol(line.c_str() + key.size());
    }
    return -1;
}

// The time every thread of the process has spent on a CPU so far, in ns. /proc/PID/stat counts all
// threads too, but in clock ticks of 10 ms, which over 10 s cannot tell 0.1 % from 0.2 %.
long long cpuNs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *folder = opendir(tasks.c_str());
    if (!folder)
        return -1;
    long long total = 0;
    while (const dirent *entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        long long onCpu = 0;
        if (schedstat >> onCpu)
            total += onCpu;
    }
    closedir(folder);
    return total;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0)
        return -1;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Program {
    std::string name;
    std::string path;
    std::string title; // of the window that counts; empty: the first one mapped
    std::vector<double> mappedMs;
    std::vector<double> paintedMs;
    double peakMb = -1;
    double idlePercent = -1;
};

// One start of the program until its window is painted; false when that does not come in 20 s.
bool timeStart(WindowWatch &watch, Program &program)
{
    const long long spawned = monotonicNs();
    const pid_t pid = start(program.path);
    const WindowWatch::Shown shown = watch.waitForWindow(pid, program.title, spawned + 20000000000LL);
    stop(pid);
    if (shown.paintedNs < 0)
        return false;
    program.mappedMs.push_back((shown.mappedNs - spawned) / 1e6);
    program.paintedMs.push_back((shown.paintedNs - spawned) / 1e6);
    return true;
}

// Starts the program, lets it settle for a second once it has painted, then watches it for 10 s.
void measureSteady(WindowWatch &watch, Program &program)
{
    const pid_t pid = start(program.path);
    if (watch.waitForWindow(pid, program.title, monotonicNs() + 20000000000LL).paintedNs < 0) {
        stop(pid);
        return;
    }
    usleep(1000000);
    const long long before = cpuNs(pid);
    const long long from = monotonicNs();
    usleep(10000000);
    const long long after = cpuNs(pid);
    const long long to = monotonicNs();
    program.peakMb = statusKb(pid, "VmHWM") / 1024.0;
    program.idlePercent = (after - before) * 100.0 / (to - from);
    stop(pid);
}

std::string ratio(double value, double base)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f (%.2f)", value, value / base);
    return text;
}

void goal(const std::string &what, const std::string &measured, bool met)
{
    std::printf("| %s | %s | %s |\n", what.c_str(), measured.c_str(), met ? "met" : "MISSED");
}

std::string format(const char *pattern, double a, double b = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s BASELINE TOOL PRESETS ROUNDS [PEER]\n", argv[0]);
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[4]));
    PrivateEnvironment environment;
    const fs::path tool = fs::absolute(argv[2]);
    std::vector<Program> programs = {
        {"Qt 6 window, three text buttons and a label (600 x 400)", argv[1], "", {}, {}},
        {"the launcher (video.ini present)",
         makeInstallation(makePrivateFolder("launcher"), tool, argv[3], true),
         "",
         {},
         {}},
        {"first start: the dialog",
         makeInstallation(makePrivateFolder("firstrun"), tool, argv[3], false),
         "Quellport Configurator",
         {},
         {}},
    };
    if (argc == 6)
        programs.push_back({"jstest-gtk (peer)", argv[5], "", {}, {}});

    // One connection for the whole run, which also keeps the X server from resetting itself each
    // time a program ends.
    WindowWatch watch;
    if (!watch.error().empty()) {
        std::fprintf(stderr, "%s\n", watch.error().c_str());
        return 1;
    }
    // Round 0 warms the caches (program files, fonts) and is not counted.
    for (int round = 0; round <= rounds; ++round) {
        for (size_t k = 0; k < programs.size(); ++k) {
            Program &program = programs[(k + round) % programs.size()];
            const size_t counted = program.paintedMs.size();
            if (!timeStart(watch, program)) {
                std::fprintf(stderr, "%s: no window painted within 20 s\n", program.path.c_str());
                return 1;
            }
            if (round == 0) {
                program.mappedMs.resize(counted);
                program.paintedMs.resize(counted);
            }
        }
    }
    for (Program &program : programs)
        measureSteady(watch, program);

    const Program &base = programs[0];
    const double baseMapped = median(base.mappedMs);
    const double basePainted = median(base.paintedMs);
    std::printf(
        "| program | to map, ms (ratio) | to first paint, ms (ratio) | peak memory MB | idle CPU, %% of a core |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const Program &program : programs) {
        std::printf("| %s | %s | %s | %.1f | %.2f |\n", program.name.c_str(),
                    ratio(median(program.mappedMs), baseMapped).c_str(),
                    ratio(median(program.paintedMs), basePainted).c_str(), program.peakMb, program.idlePercent);
    }
    std::printf("\nMedians of %d rounds; idle CPU over 10 s after the first paint, every thread of the process.\n\n",
                rounds);

    const Program &launcher = programs[1];
    const Program &dialog = programs[2];
    const double launcherPaint = median(launcher.paintedMs) / basePainted;
    std::printf("| goal | measured | result |\n|---|---|---|\n");
    goal("launcher first paint <= 1.10 x the baseline", format("%.2f x", launcherPaint), launcherPaint <= 1.10);
    if (programs.size() > 3) {
        const double peer = median(programs[3].paintedMs);
        goal("launcher first paint below jstest-gtk's",
             format("%.1f ms against %.1f ms", median(launcher.paintedMs), peer), median(launcher.paintedMs) < peer);
    }
    const double extraMb = launcher.peakMb - base.peakMb;
    goal("launcher peak memory <= baseline + 2 MB", format("%+.1f MB", extraMb),
         launcher.peakMb >= 0 && extraMb <= 2.0);
    const double dialogPaint = median(dialog.paintedMs) / basePainted;
    goal("first-run dialog first paint <= 1.5 x the baseline", format("%.2f x", dialogPaint), dialogPaint <= 1.5);
    goal("dialog idle CPU <= 0.5 % of a core", format("%.2f %%", dialog.idlePercent),
         dialog.idlePercent >= 0 && dialog.idlePercent <= 0.5);
    return 0;
}
