// SPDX-License-Identifier: MIT
// No test process can reach a device of the machine: it sees a /dev of its own, in a mount
// namespace of its own, with no input device but those the test makes; and a process that cannot
// be given one stops before SDL starts.
#include "tests/support/machinedevices.h"

#include <SDL.h>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The nodes a private /dev may hold: the memory devices, the terminal and the pseudo terminals of
// its own devpts.
bool keptNode(dev_t node)
{
    const unsigned kind = major(node);
    const unsigned number = minor(node);
    if (kind == 1)
        return number == 3 || number == 5 || number == 7 || number == 8 || number == 9;
    if (kind == 5)
        return number == 0 || number == 2;
    return kind >= 136 && kind <= 143;
}

// Every device node under /dev that is not one of those, with its numbers.
std::vector<std::string> machineNodesInReach()
{
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator entry("/dev", fs::directory_options::skip_permission_denied, error), end;
         !error && entry != end; entry.increment(error)) {
        struct stat status;
        if (lstat(entry->path().c_str(), &status) != 0 || !(S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)))
            continue;
        if (!keptNode(status.st_rdev))
            found.push_back(entry->path().string() + " " + std::to_string(major(status.st_rdev)) + ":" +
                            std::to_string(minor(status.st_rdev)));
    }
    return found;
}

// The fields of the topmost mount on /dev in /proc/self/mountinfo: its propagation and file system.
struct DevMount {
    std::string propagation;
    std::string type;
};

DevMount topmostDevMount()
{
    std::ifstream mounts("/proc/self/mountinfo");
    DevMount found;
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string id, parent, numbers, root, point, options, field;
        fields >> id >> parent >> numbers >> root >> point >> options;
        if (point != "/dev")
            continue;
        found = {};
        while (fields >> field && field != "-")
            found.propagation += field + " ";
        fields >> found.type;
    }
    return found;
}

TEST(MachineDevices, ThisProcessHasAPrivateDevFolderOfItsOwn)
{
    EXPECT_TRUE(machineDevicesHidden());
    const DevMount dev = topmostDevMount();
    EXPECT_EQ(dev.type, "tmpfs");
    // Shared, a mount would reach the machine's namespace, or the machine's would reach this one.
    EXPECT_EQ(dev.propagation.find("shared:"), std::string::npos) << dev.propagation;
}

TEST(MachineDevices, NoDeviceNodeOfTheMachineIsInReach)
{
    EXPECT_EQ(machineNodesInReach(), std::vector<std::string>());
    std::set<std::string> allowed = {"input", "pts", "ptmx", ".qpt-private-dev"};
    for (const char *const *name = keptDeviceEntries; *name; ++name)
        allowed.insert(*name);
    for (const auto &entry : fs::directory_iterator("/dev"))
        EXPECT_EQ(allowed.count(entry.path().filename().string()), 1u) << entry.path();
    EXPECT_TRUE(fs::is_directory("/dev/input"));
    std::error_code error;
    EXPECT_TRUE(fs::is_empty("/dev/input", error)) << error.message();
}

// Where the tests run in a chroot, a program started before its namespace was made would find its
// own path, and what lies beside it, as the machine outside the chroot names them.
TEST(MachineDevices, TheProgramFindsItsOwnFileByTheNameItReads)
{
    const fs::path self = fs::read_symlink("/proc/self/exe");
    struct stat named, running;
    ASSERT_EQ(stat(self.c_str(), &named), 0) << self;
    ASSERT_EQ(stat("/proc/self/exe", &running), 0);
    EXPECT_EQ(named.st_dev, running.st_dev);
    EXPECT_EQ(named.st_ino, running.st_ino);
}

TEST(MachineDevices, SdlListsOnlyTheJoystickTheTestMade)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC), 0) << SDL_GetError();
    EXPECT_EQ(SDL_NumJoysticks(), 0);
    EXPECT_EQ(SDL_NumHaptics(), 0);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_WHEEL, 4, 12, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    EXPECT_EQ(SDL_NumJoysticks(), 1);
    EXPECT_TRUE(SDL_JoystickIsVirtual(index));
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC);
}

// A node of the planted /dev: the device itself where the process may make nodes, else a file of
// its name, which the private /dev must leave out just the same.
void plant(const std::string &path, unsigned kind, unsigned number)
{
    fs::create_directories(fs::path(path).parent_path());
    if (mknod(path.c_str(), S_IFCHR | 0600, makedev(kind, number)) != 0)
        std::ofstream(path) << "planted";
}

// A /dev as a machine with a wheel, a joystick, a HID device, uinput and a USB device has it, over
// this process's own in a further mount namespace; its "null" is a file, to be told from any other.
std::string plantMachineDevFolder()
{
    std::string error = enterPrivateMountNamespace();
    if (!error.empty())
        return error;
    if (mount("tmpfs", "/dev", "tmpfs", 0, "mode=0755") != 0)
        return std::string("planting: ") + std::strerror(errno);
    plant("/dev/input/event64", 13, 64);
    plant("/dev/input/js0", 13, 0);
    plant("/dev/hidraw0", 240, 0);
    plant("/dev/uinput", 10, 223);
    plant("/dev/bus/usb/001/002", 189, 1);
    std::ofstream("/dev/null") << "the planted null";
    return {};
}

const char *const plantedNodes[] = {"/dev/input/event64", "/dev/input/js0", "/dev/hidraw0", "/dev/uinput", "/dev/bus"};

// What the private /dev made over the planted one lets a process reach, one line per fault.
std::string faultsOverPlantedDevFolder()
{
    std::string faults = plantMachineDevFolder();
    if (!faults.empty())
        return "planting failed: " + faults + "\n";
    const std::string error = replaceDevFolder();
    if (!error.empty())
        return "replaceDevFolder: " + error + "\n";
    for (const char *path : plantedNodes) {
        struct stat status;
        if (lstat(path, &status) == 0)
            faults += std::string(path) + " in reach\n";
    }
    std::string null;
    std::getline(std::ifstream("/dev/null"), null);
    if (null != "the planted null")
        faults += "/dev/null is not the covered /dev's: \"" + null + "\"\n";
    if (!fs::is_directory("/dev/input") || !fs::is_empty("/dev/input"))
        faults += "/dev/input is not an empty folder\n";
    if (!machineDevicesHidden())
        faults += "the private /dev is not recognised\n";
    return faults;
}

// Runs `work` in a child process and returns the text it writes to its standard output and its
// exit status.
template <typename Work> std::pair<std::string, int> inChild(Work work)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {"no pipe", -1};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
        work();
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(MachineDevices, PlantedDevicesOfTheMachineStayOutOfReach)
{
    const auto [faults, status] = inChild([] {
        const std::string found = faultsOverPlantedDevFolder();
        (void)!write(STDOUT_FILENO, found.data(), found.size());
    });
    EXPECT_EQ(faults, "");
    EXPECT_EQ(status, 0);
}

// A machine where no mount or user namespace can be made, as a kernel or a security module may
// have it: unshare fails.
bool forbidNamespaces()
{
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_unshare, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof rules / sizeof rules[0]), rules};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Starts `program` where the planted devices of the machine are in reach and no namespace can
// hide them.
std::pair<std::string, int> startWhereNothingCanBeHidden(std::vector<std::string> program)
{
    return inChild([&program] {
        if (!plantMachineDevFolder().empty() || !forbidNamespaces()) {
            std::printf("no machine to plant\n");
            std::fflush(stdout);
            _exit(2);
        }
        std::vector<char *> arguments;
        for (std::string &argument : program)
            arguments.push_back(argument.data());
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    });
}

TEST(MachineDevices, AProgramUnderTheLauncherDoesNotStartWhereTheyCannotBeHidden)
{
    const auto [output, status] =
        startWhereNothingCanBeHidden({QPT_WITHOUT_MACHINE_DEVICES, "/bin/sh", "-c", "echo started"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output.find("started"), std::string::npos) << output;
    EXPECT_EQ(output.rfind("The machine's input devices cannot be hidden from this test process (no user namespace", 0),
              0u)
        << output;
}

TEST(MachineDevices, ATestProcessDoesNotStartWhereTheyCannotBeHidden)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const auto [output, status] = startWhereNothingCanBeHidden({self, "--gtest_list_tests"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output.find("MachineDevices."), std::string::npos) << output;
    EXPECT_EQ(output.rfind("The machine's input devices cannot be hidden from this test process", 0), 0u) << output;
}

} // namespace
