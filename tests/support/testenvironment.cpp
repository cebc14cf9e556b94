// SPDX-License-Identifier: MIT
#include "tests/support/testenvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#ifdef _WIN32
#include <process.h>
#else
#include "tests/support/machinedevices.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
std::string home;

std::string makeFolder(const std::string &path)
{
    std::filesystem::create_directories(path);
    return path;
}
} // namespace

#ifdef _WIN32

// Windows finds the user's and the temporary folders through these variables.
void setUpPrivateEnvironment()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error)
        std::abort();
    // create_directory says false for a folder that is there already: the name is ours alone.
    for (int attempt = 0; home.empty(); ++attempt) {
        if (attempt == 1000)
            std::abort();
        fs::path candidate = base / ("qpt-home-" + std::to_string(_getpid()) + "-" + std::to_string(attempt));
        if (fs::create_directory(candidate, error))
            home = candidate.string();
    }
    _putenv_s("HOME", home.c_str());
    _putenv_s("USERPROFILE", home.c_str());
    _putenv_s("APPDATA", makeFolder(home + "\\AppData\\Roaming").c_str());
    _putenv_s("LOCALAPPDATA", makeFolder(home + "\\AppData\\Local").c_str());
    const std::string temporary = makeFolder(home + "\\tmp");
    _putenv_s("TMP", temporary.c_str());
    _putenv_s("TEMP", temporary.c_str());
}

#else

namespace {
bool keepKernelDevices = false;

// The VM's kernel is started with the run folder on its command line; no machine's is.
bool insideTheDeviceVm()
{
    std::ifstream commandLine("/proc/cmdline");
    std::string text;
    std::getline(commandLine, text);
    return text.find(" qpt.run=") != std::string::npos;
}

// First of all, while the process has one thread: no test may reach a device of the machine, and
// one that cannot be kept from them stops before it starts SDL.
void hideDevicesOrStop()
{
    if (machineDevicesHidden() || (keepKernelDevices && insideTheDeviceVm()))
        return;
    std::error_code unread;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", unread).string();
    const std::string error = hideMachineDevices();
    if (error.empty()) {
        restartInPrivateNamespace(program);
        return;
    }
    std::printf("%s\n", refusalToRunWithMachineDevices(error).c_str());
    std::fflush(stdout);
    std::_Exit(1);
}
} // namespace

void keepKernelDevicesInsideTheDeviceVm() { keepKernelDevices = true; }

void setUpPrivateEnvironment()
{
    hideDevicesOrStop();
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qpt-home-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    home = pattern;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", makeFolder(home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", makeFolder(home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", makeFolder(home + "/.cache").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", makeFolder(home + "/Documents").c_str(), 1);
    std::string runtime = makeFolder(home + "/runtime");
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TMPDIR", makeFolder(home + "/tmp").c_str(), 1);
    // SDL must never take a real controller of the machine into a test. The private /dev holds
    // none; without udev SDL reads that /dev itself, and its HIDAPI drivers and any extra device
    // paths a user has set stay off as well.
    setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 1);
    setenv("SDL_JOYSTICK_HIDAPI", "0", 1);
    unsetenv("SDL_JOYSTICK_DEVICE");
#ifdef QPT_TEST_LOCPATH
    // Holds a locale whose decimal point is a comma, for the tests that prove the files ignore it.
    setenv("LOCPATH", QPT_TEST_LOCPATH, 1);
#endif
}

#endif

#ifdef QPT_LSAN_HEADER
#include QPT_LSAN_HEADER

// Sanitizer runs: leaks inside the libraries the tool is built on are theirs, never ours.
extern "C" const char *__lsan_default_suppressions() { return lsanSuppressions; }
#endif

extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

std::string privateHome() { return home; }

std::string makePrivateFolder(const std::string &relative) { return makeFolder(home + "/" + relative); }

PrivateEnvironment::~PrivateEnvironment()
{
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
