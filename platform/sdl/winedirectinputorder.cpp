// SPDX-License-Identifier: MIT
#include "platform/sdl/winedirectinputorder.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

namespace {

// The part of Wine's device instance id after the vendor and product: the product version in
// decimal, then the serial number Wine's SDL bus makes up from SDL's GUID (as SDL prints it, in
// lower-case hexadecimal) and the device's place in SDL's list. Wine compares it as text, so
// version 1000 comes before version 999, and with eleven devices or more place 10 before place 2.
std::string instanceIdText(const WineDeviceIds &ids, size_t sdlIndex)
{
    std::string text = std::to_string(ids.version) + "&";
    for (uint8_t byte : ids.sdlGuid) {
        char hex[3];
        std::snprintf(hex, sizeof(hex), "%02x", byte);
        text += hex;
    }
    return text + "." + std::to_string(sdlIndex);
}

} // namespace

// Measured on Debian's Wine 8.0 (8.0~repack-4) with SDL 2.26, through Wine's SDL bus: DirectInput
// lists the HID devices in ascending order of their device paths,
// \\?\hid#vid_VVVV&pid_PPPP#VERSION&GUID.N&..., that is by vendor ID, then product ID, then the
// text of the product version, SDL's GUID and N, the device's place in SDL's list, which Wine's
// bus takes from SDL as the tool's SDL counts: devices alike in all IDs keep SDL's order. The
// order in which the devices were plugged in does not count. A Wine that orders otherwise is a
// change here.
std::vector<int> wineDirectInputOrder(const std::vector<WineDeviceIds> &devices)
{
    std::vector<std::string> instanceIds;
    for (size_t index = 0; index < devices.size(); ++index)
        instanceIds.push_back(instanceIdText(devices[index], index));
    std::vector<int> order(devices.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
        const WineDeviceIds &a = devices[static_cast<size_t>(left)];
        const WineDeviceIds &b = devices[static_cast<size_t>(right)];
        if (a.vendor != b.vendor)
            return a.vendor < b.vendor;
        if (a.product != b.product)
            return a.product < b.product;
        return instanceIds[static_cast<size_t>(left)] < instanceIds[static_cast<size_t>(right)];
    });
    return order;
}
