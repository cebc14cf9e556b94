// SPDX-License-Identifier: MIT
// Runs a program where the machine's devices are out of reach (machinedevices.h), for the tests that
// are not GoogleTest binaries of ours: the end-to-end runs of the real tool, the memory check and
// Wine's runs, whose SDL and bus drivers would otherwise find the user's wheel.
//   without-machine-devices PROGRAM [ARGUMENT...]
//   without-machine-devices --hidden    exits 0 when this process already has the private /dev
#include "tests/support/machinedevices.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::printf("usage: without-machine-devices PROGRAM [ARGUMENT...] | --hidden\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--hidden") == 0)
        return machineDevicesHidden() ? 0 : 1;
    const std::string error = hideMachineDevices();
    if (!error.empty()) {
        std::printf("%s\n", refusalToRunWithMachineDevices(error).c_str());
        return 1;
    }
    execvp(argv[1], argv + 1);
    std::printf("without-machine-devices: %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
