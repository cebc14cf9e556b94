// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Points HOME, the XDG folders and TMPDIR of this process into a private folder, so that no test
// or benchmark reaches the real home folder. Called first thing by every test main.
void setUpPrivateEnvironment();

// For the device cases alone, which make their own uinput devices: called before main, it keeps
// the kernel's /dev of this process where that is the throw-away VM of ./test devices (its
// /dev/input holds only what the cases make). Anywhere else the devices are hidden as for every
// test, /dev/uinput with them, and the cases fail rather than see the machine's devices.
void keepKernelDevicesInsideTheDeviceVm();

// The private home folder set up above.
std::string privateHome();

// A new folder below the private home, made with its parents: one user folder or installation.
std::string makePrivateFolder(const std::string &relative);

// The private environment for as long as the object lives; its home goes with everything in it
// when the object goes. For the benchmarks, whose runs leave nothing behind.
class PrivateEnvironment {
public:
    PrivateEnvironment() { setUpPrivateEnvironment(); }
    ~PrivateEnvironment();
    PrivateEnvironment(const PrivateEnvironment &) = delete;
    PrivateEnvironment &operator=(const PrivateEnvironment &) = delete;
};
