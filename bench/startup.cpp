// SPDX-License-Identifier: MIT
// Start-up, peak memory and CPU of the real program against the minimal Qt window, measured in the
// same run. Each round starts the baseline, the launcher (its user folder has cfg/video.ini, so no
// dialog opens) and the first-run dialog (no video.ini) in a rotating order, from a fresh process
// each, with the start-up mark library preloaded; the time runs from just before the process is
// spawned to the mark. Then the baseline and the open dialog each run 10 s for memory and CPU.
//
// usage: qptbench_startup BASELINE TOOL MARKLIB PRESETS ROUNDS
// Prints Markdown table rows: | measure | value | target | result |
#include "bench/benchenvironment.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sstream>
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

// A simulator installation with the tool one level below it and the user folder inside it.
fs::path makeInstallation(const fs::path &root, const std::string &tool, const std::string &presets, bool configured)
{
    fs::create_directories(root / "qptconfigurator");
    fs::copy_file(tool, root / "qptconfigurator" / "qptconfigurator", fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(tool).parent_path() / "libqptsdlinput.so", root / "qptconfigurator" / "libqptsdlinput.so",
                  fs::copy_options::overwrite_existing);
    writeFile(root / "localUser.ini", "[USERFOLDER]\r\nUSELOCAL=1\r\n");
    fs::create_directories(root / "content/system/controls_presets");
    std::error_code ignored;
    if (!presets.empty() && fs::is_directory(presets)) {
        for (const auto &entry : fs::directory_iterator(presets))
            fs::copy_file(entry.path(), root / "content/system/controls_presets" / entry.path().filename(),
                          fs::copy_options::overwrite_existing, ignored);
    }
    fs::create_directories(root / "user/cfg");
    if (configured)
        writeFile(root / "user/cfg/video.ini", "[VIDEO]\r\nWIDTH=1280\r\nHEIGHT=1024\r\nBPP=32\r\nREFRESH=60\r\n"
                                               "FULLSCREEN=0\r\nAA=0\r\nDISABLE_REFLECTIONS=0\r\n");
    return root / "qptconfigurator" / "qptconfigurator";
}

struct Process {
    pid_t pid = -1;
    int marks = -1;
    long long spawned = 0;
    std::map<std::string, long long> seen;
    std::string pending;
};

Process start(const std::string &program, const std::string &markLibrary)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "QPT_BENCH_MARK_FD=", 18) != 0)
            env.emplace_back(*e);
    }
    env.push_back("LD_PRELOAD=" + markLibrary);
    env.push_back("QPT_BENCH_MARK_FD=" + std::to_string(pipeFds[1]));
    std::vector<char *> envp;
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = program;
    char *argv[] = {name.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The tool's diagnostics are not part of the table.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Process process;
    process.spawned = monotonicNs();
    if (posix_spawn(&process.pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    process.marks = pipeFds[0];
    return process;
}

// Waits for a mark line starting with `what`; its time after the spawn in ms, or -1 on timeout.
double waitForMark(Process &process, const std::string &what, int timeoutMs = 20000)
{
    const long long deadline = monotonicNs() + timeoutMs * 1000000LL;
    for (;;) {
        for (const auto &entry : process.seen) {
            if (entry.first == what)
                return (entry.second - process.spawned) / 1e6;
        }
        const long long left = (deadline - monotonicNs()) / 1000000LL;
        if (left <= 0)
            return -1;
        pollfd fd = {process.marks, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left)) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = read(process.marks, buffer, sizeof buffer);
        if (n <= 0)
            return -1;
        process.pending.append(buffer, static_cast<size_t>(n));
        size_t end;
        while ((end = process.pending.find('\n')) != std::string::npos) {
            const std::string line = process.pending.substr(0, end);
            process.pending.erase(0, end + 1);
            const size_t space = line.rfind(' ');
            if (space != std::string::npos)
                process.seen.emplace(line.substr(0, space), std::atoll(line.c_str() + space + 1));
        }
    }
}

void stop(Process &process)
{
    kill(process.pid, SIGKILL);
    waitpid(process.pid, nullptr, 0);
    close(process.marks);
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

// utime + stime of the whole process (every thread), in clock ticks.
long long cpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // Fields after the command name start at 3 (state); utime is 14 and stime 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14)
            utime = std::atoll(field.c_str());
        if (n == 15)
            stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0)
        return -1;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Steady {
    long peakKb;
    double cpuPercent;
};

// Runs the program to its mark, lets it settle for a second, then watches it for 10 s.
Steady steady(const std::string &program, const std::string &markLibrary, const std::string &mark)
{
    Process process = start(program, markLibrary);
    Steady result = {-1, -1};
    if (waitForMark(process, mark) < 0) {
        stop(process);
        return result;
    }
    usleep(1000000);
    const long long before = cpuTicks(process.pid);
    const long long from = monotonicNs();
    usleep(10000000);
    const long long after = cpuTicks(process.pid);
    const double seconds = (monotonicNs() - from) / 1e9;
    result.peakKb = statusKb(process.pid, "VmHWM");
    result.cpuPercent = (after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds * 100.0;
    stop(process);
    return result;
}

void row(const std::string &measure, const std::string &value, const std::string &target, bool met)
{
    std::printf("| %s | %s | %s | %s |\n", measure.c_str(), value.c_str(), target.c_str(), met ? "met" : "MISSED");
}

void reference(const std::string &measure, const std::string &value)
{
    std::printf("| %s | %s | (for reference) | |\n", measure.c_str(), value.c_str());
}

std::string format(const char *pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s BASELINE TOOL MARKLIB PRESETS ROUNDS\n", argv[0]);
        return 2;
    }
    const std::string baseline = argv[1];
    const std::string markLibrary = fs::absolute(argv[3]).string();
    const int rounds = std::max(1, std::atoi(argv[5]));
    BenchEnvironment environment;
    const std::string launcher = makeInstallation(environment.makeFolder("launcher"), argv[2], argv[4], true);
    const std::string dialog = makeInstallation(environment.makeFolder("firstrun"), argv[2], argv[4], false);

    struct Kind {
        std::string program;
        std::string mark;
        std::vector<double> ms;
        std::vector<double> dialogShownMs;
    };
    std::vector<Kind> kinds = {{baseline, "expose QMainWindow", {}, {}},
                               {launcher, "expose qptConfigurator", {}, {}},
                               {dialog, "tick", {}, {}}};
    // Round 0 warms the caches (program files, fonts) and is not counted.
    for (int round = 0; round <= rounds; ++round) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            Kind &kind = kinds[(k + round) % kinds.size()];
            Process process = start(kind.program, markLibrary);
            const double ms = waitForMark(process, kind.mark);
            const double dialogShown = kind.mark == "tick" ? waitForMark(process, "expose FormConfig", 0) : -1;
            stop(process);
            if (ms < 0) {
                std::fprintf(stderr, "%s: no \"%s\" within 20 s\n", kind.program.c_str(), kind.mark.c_str());
                return 1;
            }
            if (round > 0) {
                kind.ms.push_back(ms);
                if (dialogShown >= 0)
                    kind.dialogShownMs.push_back(dialogShown);
            }
        }
    }
    const double base = median(kinds[0].ms);
    const double launcherMs = median(kinds[1].ms);
    const double tickMs = median(kinds[2].ms);
    const double shownMs = median(kinds[2].dialogShownMs);
    const std::string of = " (median of " + std::to_string(rounds) + ")";
    reference("start-up: minimal Qt 6 window shown" + of, format("%.1f ms", base));
    row("start-up: launcher window shown" + of, format("%.1f ms", launcherMs) + format(" = %.2f x", launcherMs / base),
        "<= 1.15 x", launcherMs / base <= 1.15);
    reference("start-up: first-run dialog shown" + of, format("%.1f ms", shownMs) + format(" = %.2f x", shownMs / base));
    row("start-up: first-run dialog's first tick" + of, format("%.1f ms", tickMs) + format(" = %.2f x", tickMs / base),
        "<= 1.15 x", tickMs / base <= 1.15);

    const Steady baselineSteady = steady(baseline, markLibrary, "expose QMainWindow");
    const Steady dialogSteady = steady(dialog, markLibrary, "tick");
    const double extraMb = (dialogSteady.peakKb - baselineSteady.peakKb) / 1024.0;
    reference("peak memory (VmHWM): minimal Qt 6 window", format("%.1f MB", baselineSteady.peakKb / 1024.0));
    row("peak memory (VmHWM): dialog open", format("%.1f MB", dialogSteady.peakKb / 1024.0) + format(" = +%.1f MB", extraMb),
        "<= +10 MB", extraMb <= 10.0);
    reference("CPU over 10 s: minimal Qt 6 window", format("%.2f %% of a core", baselineSteady.cpuPercent));
    row("CPU over 10 s: dialog open, no joystick", format("%.2f %% of a core", dialogSteady.cpuPercent), "<= 1 %",
        dialogSteady.cpuPercent >= 0 && dialogSteady.cpuPercent <= 1.0);
    return 0;
}
