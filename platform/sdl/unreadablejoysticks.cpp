// SPDX-License-Identifier: MIT
#include "platform/sdl/unreadablejoysticks.h"

#ifdef __linux__

#include <dirent.h>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Looks for joysticks that the user has no permission to open and names them on standard output.
// Each event node is opened as a trial; on a permission error, sysfs supplies the capabilities and
// name that the node itself would not give. A sysfs file that cannot be read yields an empty line,
// which hasBit treats as no bits set, so that device is passed over.
std::string firstLine(const std::string &path)
{
    std::string line;
    if (FILE *file = std::fopen(path.c_str(), "r")) {
        char buffer[1024];
        if (std::fgets(buffer, sizeof(buffer), file))
            line = buffer;
        std::fclose(file);
    }
    line.erase(std::find(line.begin(), line.end(), '\n'), line.end());
    return line;
}

// A capability bitmap of sysfs: hexadecimal words of the kernel's long, the highest first.
bool hasBit(const std::string &bitmap, int bit)
{
    std::vector<unsigned long> words;
    const char *cursor = bitmap.c_str();
    // strtoul skips the blanks between words; when it reads no digits, end stays at cursor and the
    // list is complete.
    for (char *end = nullptr;; cursor = end) {
        const unsigned long word = std::strtoul(cursor, &end, 16);
        if (end == cursor)
            break;
        words.push_back(word);
    }
    const size_t bitsPerWord = 8 * sizeof(unsigned long);
    // Counted from the last word, which holds bit 0. With 64-bit words, bit 288 is bit 32 of the
    // fifth word from the end. A bitmap too short for the bit means the bit is clear.
    const size_t fromEnd = static_cast<size_t>(bit) / bitsPerWord;
    if (fromEnd >= words.size())
        return false;
    return (words[words.size() - 1 - fromEnd] >> (static_cast<size_t>(bit) % bitsPerWord)) & 1;
}

// What SDL takes for a joystick: X and Y axes, and joystick or pad buttons or a further axis of
// a stick, wheel or pedal.
bool describesJoystick(const std::string &capabilities)
{
    const std::string abs = firstLine(capabilities + "/abs");
    const std::string key = firstLine(capabilities + "/key");
    if (!hasBit(abs, ABS_X) || !hasBit(abs, ABS_Y))
        return false;
    // The range covers the joystick and gamepad button blocks and stops before the digitizer
    // tools, so tablets do not match by their pen buttons.
    for (int button = BTN_JOYSTICK; button < BTN_DIGI; ++button) {
        if (hasBit(key, button))
            return true;
    }
    for (int axis = ABS_RX; axis <= ABS_BRAKE; ++axis) {
        if (hasBit(abs, axis))
            return true;
    }
    return false;
}

std::vector<std::string> eventNodes()
{
    std::vector<std::string> names;
    if (DIR *folder = opendir("/dev/input")) {
        while (dirent *entry = readdir(folder)) {
            if (std::strncmp(entry->d_name, "event", 5) == 0)
                names.push_back(entry->d_name);
        }
        closedir(folder);
    }
    // readdir gives no fixed order, so sorting keeps the report steady. The order is by text:
    // event10 comes before event2.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

void reportUnreadableJoysticks()
{
    for (const std::string &name : eventNodes()) {
        const std::string node = "/dev/input/" + name;
        const int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            continue;
        }
        // Saved at once, since the file calls that follow can overwrite errno before strerror
        // needs it.
        const int error = errno;
        // Other failures, such as a node that has just vanished, are not a matter of permissions
        // and go unreported.
        if (error != EACCES && error != EPERM)
            continue;
        const std::string device = "/sys/class/input/" + name + "/device";
        if (!describesJoystick(device + "/capabilities"))
            continue;
        std::printf("Joystick \"%s\" (%s) left out: %s\n", firstLine(device + "/name").c_str(), node.c_str(),
                    std::strerror(error));
    }
}

#else

// Does nothing elsewhere, as the search relies on Linux's /dev/input and sysfs.
void reportUnreadableJoysticks() {}

#endif
