// SPDX-License-Identifier: MIT
// Start-up, peak memory and idle CPU of the real program against a Qt 6 window of the launcher's
// kind and against a peer tool, measured in the same run and the same way for every program, from
// outside it (WindowWatch): the time from just before the process is spawned until its window is
// mapped, and until the program first paints into it. Each round starts every program once, in a
// rotating order, each as a fresh process: the baseline, the launcher (its user folder has
// cfg/video.ini, so no dialog opens), the first-run dialog (no video.ini; its window is the
// dialog's), the peer, and the launcher clicked on Configure twice (from the click to the dialog's
// first paint, the first and the second dialog of one process). Every one of them runs once
// without a session bus and once with a private one (dbus-daemon --session for the run). Then
// each runs 10 s for its peak memory and its idle CPU.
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

// The environment of one kind of start: this process's, without a session bus or with the one
// given.
class Environment {
public:
    explicit Environment(const std::string &busAddress)
    {
        for (char **entry = environ; *entry; ++entry)
            if (std::strncmp(*entry, "DBUS_SESSION_BUS_ADDRESS=", 25) != 0)
                entries.push_back(*entry);
        if (!busAddress.empty())
            entries.push_back("DBUS_SESSION_BUS_ADDRESS=" + busAddress);
    }
    std::vector<char *> pointers()
    {
        std::vector<char *> list;
        for (std::string &entry : entries)
            list.push_back(entry.data());
        list.push_back(nullptr);
        return list;
    }

private:
    std::vector<std::string> entries;
};

pid_t start(const std::vector<std::string> &command, Environment &environment, int outputFd = -1)
{
    std::vector<std::string> arguments = command;
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The programs' diagnostics are not part of the table.
    if (outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    std::vector<char *> envp = environment.pointers();
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

pid_t start(const std::string &program, Environment &environment)
{
    return start(std::vector<std::string>{program}, environment);
}

// A session bus of the run's own; its address is empty when it could not start.
struct PrivateBus {
    pid_t pid = -1;
    std::string address;

    PrivateBus()
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        Environment environment("");
        pid = start({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, environment, out[1]);
        ::close(out[1]);
        char text[512];
        const ssize_t got = read(out[0], text, sizeof text - 1);
        ::close(out[0]);
        if (got > 0)
            address.assign(text, static_cast<size_t>(got));
        while (!address.empty() && (address.back() == '\n' || address.back() == '\r'))
            address.pop_back();
    }
    ~PrivateBus()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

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

enum class Run { start, configureTwice };

struct Program {
    std::string name;
    std::string path;
    std::string title; // of the window that counts; empty: the first one mapped
    Run run = Run::start;
    Environment *environment = nullptr;
    std::vector<double> mappedMs;
    std::vector<double> paintedMs;
    // Configure clicked, to the dialog's first paint: the first and the second dialog of a process.
    std::vector<double> firstClickMs;
    std::vector<double> secondClickMs;
    double peakMb = -1;
    double idlePercent = -1;
};

const char *const dialogTitle = "Quellport Configurator";
// The centre of the launcher's Configure button (200, 360, 191 x 31).
const int configureX = 295;
const int configureY = 375;

// One start of the program until its window is painted; false when that does not come in 20 s.
bool timeStart(WindowWatch &watch, Program &program)
{
    const long long spawned = monotonicNs();
    const pid_t pid = start(program.path, *program.environment);
    const WindowWatch::Shown shown = watch.waitForWindow(pid, program.title, spawned + 20000000000LL);
    stop(pid);
    if (shown.paintedNs < 0)
        return false;
    program.mappedMs.push_back((shown.mappedNs - spawned) / 1e6);
    program.paintedMs.push_back((shown.paintedNs - spawned) / 1e6);
    return true;
}

// A click on Configure until the dialog has painted, then its close box; the time to the paint.
double timeConfigure(WindowWatch &watch, pid_t pid, xcb_window_t launcher)
{
    const long long clicked = watch.click(launcher, configureX, configureY);
    if (clicked < 0)
        return -1;
    const WindowWatch::Shown shown = watch.waitForWindow(pid, dialogTitle, clicked + 20000000000LL);
    if (shown.paintedNs < 0)
        return -1;
    if (getenv("QPT_BENCH_VERBOSE"))
        std::fprintf(stderr, "Configure: dialog mapped %.2f ms after the click\n", (shown.mappedNs - clicked) / 1e6);
    const xcb_window_t dialog = watch.window();
    watch.close(dialog);
    if (!watch.waitUntilGone(dialog, monotonicNs() + 20000000000LL))
        return -1;
    return (shown.paintedNs - clicked) / 1e6;
}

// The launcher started, settled, and clicked on Configure twice.
bool timeConfigureTwice(WindowWatch &watch, Program &program)
{
    const pid_t pid = start(program.path, *program.environment);
    const WindowWatch::Shown shown = watch.waitForWindow(pid, "", monotonicNs() + 20000000000LL);
    const xcb_window_t launcher = watch.window();
    // The clicks find the launcher idle, as a user's would.
    usleep(200000);
    const double first = shown.paintedNs < 0 ? -1 : timeConfigure(watch, pid, launcher);
    const double second = first < 0 ? -1 : timeConfigure(watch, pid, launcher);
    stop(pid);
    if (second < 0)
        return false;
    program.firstClickMs.push_back(first);
    program.secondClickMs.push_back(second);
    return true;
}

bool timeRound(WindowWatch &watch, Program &program)
{
    return program.run == Run::start ? timeStart(watch, program) : timeConfigureTwice(watch, program);
}

// Starts the program, lets it settle for a second once it has painted, then watches it for 10 s.
void measureSteady(WindowWatch &watch, Program &program)
{
    const pid_t pid = start(program.path, *program.environment);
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

// The programs of one kind of start, in the order: baseline, launcher, first-run dialog,
// Configure clicks, and the peer when there is one.
std::vector<Program> programsOf(const std::string &bus, Environment &environment, char **argv, int argc,
                                const fs::path &tool)
{
    const std::string suffix = bus.empty() ? "" : "-bus";
    const fs::path configured = makeInstallation(makePrivateFolder("launcher" + suffix), tool, argv[3], true);
    std::vector<Program> programs;
    auto add = [&](const char *name, const std::string &path, const char *title, Run run) {
        Program program;
        program.name = name;
        program.path = path;
        program.title = title;
        program.run = run;
        program.environment = &environment;
        programs.push_back(program);
    };
    add("Qt 6 window, three text buttons and a label (600 x 400)", argv[1], "", Run::start);
    add("the launcher (video.ini present)", configured, "", Run::start);
    add("first start: the dialog", makeInstallation(makePrivateFolder("firstrun" + suffix), tool, argv[3], false),
        dialogTitle, Run::start);
    add("Configure clicked, to the dialog's first paint", configured, "", Run::configureTwice);
    if (argc == 6)
        add("jstest-gtk (peer)", argv[5], "", Run::start);
    return programs;
}

void printPrograms(const std::vector<Program> &programs, const char *bus)
{
    const Program &base = programs[0];
    const double baseMapped = median(base.mappedMs);
    const double basePainted = median(base.paintedMs);
    for (const Program &program : programs) {
        if (program.run == Run::configureTwice) {
            std::printf("| %s, first click | %s | | %.1f | | |\n", program.name.c_str(), bus,
                        median(program.firstClickMs));
            std::printf("| %s, second click | %s | | %.1f | | |\n", program.name.c_str(), bus,
                        median(program.secondClickMs));
            continue;
        }
        std::printf("| %s | %s | %s | %s | %.1f | %.2f |\n", program.name.c_str(), bus,
                    ratio(median(program.mappedMs), baseMapped).c_str(),
                    ratio(median(program.paintedMs), basePainted).c_str(), program.peakMb, program.idlePercent);
    }
}

void printGoals(const std::vector<Program> &programs, const std::string &bus)
{
    const Program &base = programs[0];
    const Program &launcher = programs[1];
    const Program &dialog = programs[2];
    const Program &configure = programs[3];
    const double basePainted = median(base.paintedMs);
    const std::string where = ", " + bus;
    const double launcherPaint = median(launcher.paintedMs) / basePainted;
    goal("launcher first paint <= 1.05 x the baseline" + where, format("%.2f x", launcherPaint), launcherPaint <= 1.05);
    if (programs.size() > 4) {
        const double peer = median(programs[4].paintedMs);
        goal("launcher first paint below jstest-gtk's" + where,
             format("%.1f ms against %.1f ms", median(launcher.paintedMs), peer), median(launcher.paintedMs) < peer);
    }
    const double extraMb = launcher.peakMb - base.peakMb;
    goal("launcher peak memory <= baseline + 2 MB" + where, format("%+.1f MB", extraMb),
         launcher.peakMb >= 0 && extraMb <= 2.0);
    const double dialogPaint = median(dialog.paintedMs) / basePainted;
    goal("first-start dialog first paint <= 1.3 x the baseline" + where, format("%.2f x", dialogPaint),
         dialogPaint <= 1.3);
    const double click = median(configure.firstClickMs);
    goal("first Configure click to the dialog's first paint <= 10 ms" + where, format("%.1f ms", click),
         click >= 0 && click <= 10.0);
    goal("dialog idle CPU <= 0.2 % of a core" + where, format("%.2f %%", dialog.idlePercent),
         dialog.idlePercent >= 0 && dialog.idlePercent <= 0.2);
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
    PrivateBus bus;
    if (bus.address.empty()) {
        std::fprintf(stderr, "dbus-daemon --session did not start\n");
        return 1;
    }
    Environment withoutBus("");
    Environment withBus(bus.address);
    std::vector<Program> noBusPrograms = programsOf("", withoutBus, argv, argc, tool);
    std::vector<Program> busPrograms = programsOf(bus.address, withBus, argv, argc, tool);
    std::vector<Program *> all;
    for (size_t k = 0; k < noBusPrograms.size(); ++k) {
        all.push_back(&noBusPrograms[k]);
        all.push_back(&busPrograms[k]);
    }

    // One connection for the whole run, which also keeps the X server from resetting itself each
    // time a program ends.
    WindowWatch watch;
    if (!watch.error().empty()) {
        std::fprintf(stderr, "%s\n", watch.error().c_str());
        return 1;
    }
    // Round 0 warms the caches (program files, fonts) and is not counted.
    for (int round = 0; round <= rounds; ++round) {
        for (size_t k = 0; k < all.size(); ++k) {
            Program &program = *all[(k + round) % all.size()];
            // A start that shows nothing within 20 s (a peer waiting for a bus it autolaunches, on a
            // busy machine) gets one more try before the run fails.
            if (!timeRound(watch, program) && !timeRound(watch, program)) {
                std::fprintf(stderr, "%s: no window painted within 20 s, twice\n", program.name.c_str());
                return 1;
            }
            if (round == 0) {
                program.mappedMs.clear();
                program.paintedMs.clear();
                program.firstClickMs.clear();
                program.secondClickMs.clear();
            }
        }
    }
    for (Program *program : all)
        if (program->run == Run::start)
            measureSteady(watch, *program);

    std::printf("| program | session bus | to map, ms (ratio) | to first paint, ms (ratio) | peak memory MB | idle "
                "CPU, %% of a core |\n");
    std::printf("|---|---|---|---|---|---|\n");
    printPrograms(noBusPrograms, "none");
    printPrograms(busPrograms, "private");
    std::printf("\nMedians of %d rounds; ratios to the baseline with the same bus; idle CPU over 10 s after the "
                "first paint, every thread of the process.\n\n",
                rounds);
    std::printf("| goal | measured | result |\n|---|---|---|\n");
    printGoals(noBusPrograms, "no session bus");
    printGoals(busPrograms, "private session bus");
    return 0;
}
