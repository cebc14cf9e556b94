// SPDX-License-Identifier: MIT
#include "tests/support/machinedevices.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <linux/magic.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

extern char **environ;

// No input device among them: the memory devices, the controlling terminal, POSIX shared memory
// and message queues, and the links to this process's own descriptors.
const char *const keptDeviceEntries[] = {"null",   "zero", "full",  "random", "urandom", "tty",  "shm",
                                         "mqueue", "fd",   "stdin", "stdout", "stderr",  nullptr};

namespace {

// Lies in the private /dev only; a process started by one that has it finds it and keeps that /dev.
const char privateMark[] = "/dev/.qpt-private-dev";

std::string failure(const std::string &what) { return what + ": " + std::strerror(errno); }

bool writeWhole(const char *path, const std::string &text)
{
    const int file = open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(file);
    return written;
}

std::string mapOntoItself(unsigned id) { return std::to_string(id) + " " + std::to_string(id) + " 1\n"; }

// For a user without the right to make a mount namespace: a user namespace gives it that right in a
// namespace of its own, where the process keeps the user and group it has.
std::string enterUserNamespace()
{
    const uid_t user = geteuid();
    const gid_t group = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return failure("no user namespace (unshare CLONE_NEWUSER)");
    // The kernel takes a group mapping from an unprivileged process only once it may not set groups.
    if (!writeWhole("/proc/self/setgroups", "deny"))
        return failure("/proc/self/setgroups");
    if (!writeWhole("/proc/self/uid_map", mapOntoItself(user)))
        return failure("/proc/self/uid_map");
    if (!writeWhole("/proc/self/gid_map", mapOntoItself(group)))
        return failure("/proc/self/gid_map");
    return {};
}

// The capabilities a new user namespace gives would let a test write where its user may not, and
// the tests of unwritable folders rely on the user's own rights.
bool dropCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return syscall(SYS_capset, &header, none) == 0;
}

// Takes the entry `name` of the covered /dev (the working folder) into the new one: a link as a
// link, anything else bound, so that a node stays the machine's node and a folder keeps its mounts.
std::string keep(int covered, const char *name)
{
    struct stat status;
    if (fstatat(covered, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    const std::string target = std::string("/dev/") + name;
    if (S_ISLNK(status.st_mode)) {
        char link[4096];
        const ssize_t length = readlinkat(covered, name, link, sizeof link - 1);
        if (length < 0)
            return failure(target);
        link[length] = '\0';
        return symlink(link, target.c_str()) == 0 ? std::string() : failure(target);
    }
    if (S_ISDIR(status.st_mode)) {
        if (mkdir(target.c_str(), status.st_mode & 07777) != 0)
            return failure(target);
    } else {
        const int placeholder = open(target.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (placeholder < 0)
            return failure(target);
        close(placeholder);
    }
    if (mount(name, target.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
        return failure("binding " + target);
    return {};
}

// Pseudo terminals of a devpts of the process's own (Python's pty, a test's terminal), which holds
// none of the machine's terminals. Bound from the machine, /dev/ptmx would find no devpts beside it.
// Without them a test needing one fails by itself; that is no reason to stop every test.
void mountOwnPseudoTerminals()
{
    if (mkdir("/dev/pts", 0755) == 0 &&
        mount("devpts", "/dev/pts", "devpts", MS_NOSUID | MS_NOEXEC, "newinstance,ptmxmode=0666,mode=0620") == 0)
        (void)!symlink("pts/ptmx", "/dev/ptmx");
}

std::string fillDevFolder(int covered)
{
    for (const char *const *name = keptDeviceEntries; *name; ++name) {
        std::string error = keep(covered, *name);
        if (!error.empty())
            return error;
    }
    mountOwnPseudoTerminals();
    if (mkdir("/dev/input", 0755) != 0)
        return failure("/dev/input");
    const int mark = open(privateMark, O_CREAT | O_WRONLY | O_CLOEXEC, 0444);
    if (mark < 0)
        return failure(privateMark);
    close(mark);
    return {};
}

} // namespace

std::string enterPrivateMountNamespace()
{
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) {
        std::string error = enterUserNamespace();
        if (!error.empty())
            return error;
    }
    // A mount namespace starts with copies of the machine's mounts, and a shared one would carry the
    // new /dev back to the machine. Where / is no mount point (a chroot), /dev's own will do.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 &&
        mount(nullptr, "/dev", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failure("neither / nor /dev could be made a private mount");
    return {};
}

std::string replaceDevFolder()
{
    const int here = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int covered = open("/dev", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (here < 0 || covered < 0)
        return failure("/dev");
    // From inside the covered /dev, its entries are still reachable by relative paths once the new
    // tmpfs lies over it: the bind mounts take them from there.
    std::string error;
    if (fchdir(covered) != 0)
        error = failure("/dev");
    else if (mount("tmpfs", "/dev", "tmpfs", MS_NOSUID, "mode=0755,size=1m") != 0)
        error = failure("mounting a tmpfs on /dev");
    else
        error = fillDevFolder(covered);
    if (fchdir(here) != 0 && error.empty())
        error = failure("back to the working folder");
    close(covered);
    close(here);
    return error;
}

bool machineDevicesHidden()
{
    struct statfs dev;
    return statfs("/dev", &dev) == 0 && dev.f_type == TMPFS_MAGIC && access(privateMark, F_OK) == 0;
}

std::string hideMachineDevices()
{
    if (machineDevicesHidden())
        return {};
    std::string error = enterPrivateMountNamespace();
    if (error.empty())
        error = replaceDevFolder();
    if (error.empty() && geteuid() != 0 && !dropCapabilities())
        error = failure("dropping the user namespace's capabilities");
    return error;
}

std::string refusalToRunWithMachineDevices(const std::string &reason)
{
    return "The machine's input devices cannot be hidden from this test process (" + reason +
           "), so it does not run: run the tests as root, or as a user allowed to make user namespaces "
           "(sysctl user.max_user_namespaces above 0; kernel.unprivileged_userns_clone=1 and "
           "kernel.apparmor_restrict_unprivileged_userns=0 where the kernel has them).";
}

void restartInPrivateNamespace(const std::string &program)
{
    std::string line;
    {
        std::ifstream file("/proc/self/cmdline", std::ios::binary);
        line.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::vector<char *> arguments;
    for (size_t start = 0; start < line.size(); start = line.find('\0', start) + 1)
        arguments.push_back(&line[start]);
    arguments.push_back(nullptr);
    if (arguments.size() > 1)
        execve(program.c_str(), arguments.data(), environ);
}
