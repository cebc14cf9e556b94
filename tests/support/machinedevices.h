// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A test process must never open, move or push force into a device of the machine: a wheel
// plugged in would show up among the test's virtual joysticks, and a haptic test would drive it.
// SDL finds devices in /dev (evdev in /dev/input, joydev, hidraw for its HIDAPI drivers, USB through
// libusb), through udev or by reading the folder itself, and Wine's bus driver opens the same nodes.
// So each test process runs in a mount namespace of its own whose /dev is a private tmpfs holding
// only what programs need that are not input devices (the memory devices, the terminal, pseudo
// terminals of its own, shared memory) and an empty /dev/input for the devices the test makes itself.
// Everything the process starts inherits that /dev. Nothing is written to the machine's file
// systems, so it also works where the root file system is read-only.

// The entries of the machine's /dev that the private /dev takes over, bound from the machine's own.
extern const char *const keptDeviceEntries[];

// Gives this process a private /dev, unless it already has one (from the process that started it).
// As root, a new mount namespace; otherwise a new user namespace with the process's own user and
// group mapped to themselves, whose capabilities are dropped again once /dev is mounted, so that the
// process runs with no more rights than before. Returns an empty string when done, else why not.
// Must be called while the process has a single thread.
std::string hideMachineDevices();

// Starts `program`, this process's own program file named as it was before hideMachineDevices(),
// again from its beginning with the same arguments and environment. The file the process runs was
// opened in the machine's mount namespace, and in a chroot /proc/self/exe names it as the machine
// sees it from outside the chroot, where the tests look for what lies beside their program; opened
// again by its name, it is the new namespace's. Returns only if that fails; the devices stay hidden.
void restartInPrivateNamespace(const std::string &program);

// The line a test process prints when hideMachineDevices() failed for `reason`, before it stops
// rather than start SDL where the machine's devices are in reach.
std::string refusalToRunWithMachineDevices(const std::string &reason);

// True when this process sees the private /dev that hideMachineDevices() makes.
bool machineDevicesHidden();

// The steps of hideMachineDevices(), for the test that shows them at work on a planted /dev.
// enterPrivateMountNamespace(): a mount namespace of this process's own whose mounts do not reach
// the machine's. replaceDevFolder(): a new tmpfs on /dev with keptDeviceEntries from the /dev it
// covers, an empty input folder and the mark that machineDevicesHidden() looks for.
std::string enterPrivateMountNamespace();
std::string replaceDevFolder();
