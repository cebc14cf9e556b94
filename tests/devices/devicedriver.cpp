// SPDX-License-Identifier: MIT
// Plugs in the tests' own uinput devices and moves them on command, for the scripts that drive
// the real tool or a Windows program with them.
//   qpt_device_driver [--logs FOLDER] DEVICE...     DEVICE: KIND[@VERSION][=NAME]
// KIND is wheel, pedals, shifter or pad; VERSION (hexadecimal) and NAME stand for the product
// version and the name the kind reports, for another release of the same product.
// Prints "ready" once every device is plugged in, then reads one command a line and answers "ok"
// (or "error ..."): "axis N CODE VALUE", "button N CODE 0|1", "unplug N", "plug N", "node N",
// "log N" (the force-feedback log, one line each, then "end"). N counts the devices given, from 0.
// At the end of its input, each device's log goes to FOLDER/N.log.
#include "tests/devices/testdevices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool describeKind(const std::string &name, DeviceDescription *description)
{
    if (name == "wheel")
        *description = racingWheel();
    else if (name == "pedals")
        *description = pedalSet();
    else if (name == "shifter")
        *description = hShifter();
    else if (name == "pad")
        *description = xboxStylePad();
    else
        return false;
    return true;
}

bool describe(const std::string &device, DeviceDescription *description)
{
    std::string kind = device;
    const std::string::size_type named = kind.find('=');
    std::string name;
    if (named != std::string::npos) {
        name = kind.substr(named + 1);
        kind.erase(named);
    }
    const std::string::size_type versioned = kind.find('@');
    std::string version;
    if (versioned != std::string::npos) {
        version = kind.substr(versioned + 1);
        kind.erase(versioned);
    }
    if (!describeKind(kind, description))
        return false;
    if (!name.empty())
        description->name = name;
    if (!version.empty()) {
        char *end = nullptr;
        const unsigned long number = std::strtoul(version.c_str(), &end, 16);
        if (*end != '\0' || number > 0xffff)
            return false;
        description->version = static_cast<int>(number);
    }
    return true;
}

std::string run(std::vector<std::unique_ptr<UinputDevice>> &devices, const std::string &line)
{
    std::istringstream words(line);
    std::string command;
    size_t index = 0;
    words >> command >> index;
    if (!words || index >= devices.size())
        return "error no such device";
    UinputDevice &device = *devices[index];
    int code = 0;
    int value = 0;
    if (command == "axis" && words >> code >> value) {
        device.setAxis(code, value);
        device.report();
    } else if (command == "button" && words >> code >> value) {
        device.setButton(code, value != 0);
        device.report();
    } else if (command == "unplug") {
        device.unplug();
    } else if (command == "plug") {
        if (!device.plug())
            return "error plug failed";
    } else if (command == "node") {
        return device.eventNode() + "\nok";
    } else if (command == "log") {
        std::string text;
        for (const std::string &entry : device.forceFeedbackLog())
            text += entry + "\n";
        return text + "end";
    } else {
        return "error unknown command";
    }
    return "ok";
}

} // namespace

int main(int argc, char **argv)
{
    std::string logs;
    std::vector<std::unique_ptr<UinputDevice>> devices;
    for (int arg = 1; arg < argc; ++arg) {
        if (std::strcmp(argv[arg], "--logs") == 0 && arg + 1 < argc) {
            logs = argv[++arg];
            continue;
        }
        DeviceDescription description;
        if (!describe(argv[arg], &description)) {
            std::fprintf(stderr, "no device %s (wheel, pedals, shifter, pad, each with @VERSION and =NAME)\n",
                         argv[arg]);
            return 2;
        }
        devices.push_back(std::make_unique<UinputDevice>(description));
        if (!devices.back()->isPlugged()) {
            std::perror("/dev/uinput");
            return 1;
        }
    }
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        std::cout << run(devices, line) << std::endl;
    for (size_t index = 0; !logs.empty() && index < devices.size(); ++index) {
        std::ofstream file(logs + "/" + std::to_string(index) + ".log");
        for (const std::string &entry : devices[index]->forceFeedbackLog())
            file << entry << "\n";
    }
    return 0;
}
