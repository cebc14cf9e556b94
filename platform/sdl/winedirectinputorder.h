// SPDX-License-Identifier: MIT
// The order in which Wine's DirectInput lists game controllers, so that a joystick index of the
// tool names the same device in a Windows program under Wine.
#pragma once

#include <cstdint>
#include <vector>

// What Wine's device path holds of an SDL device: SDL reads the same device for Wine's bus.
struct WineDeviceIds {
    uint16_t vendor;
    uint16_t product;
    uint16_t version;
    uint8_t sdlGuid[16];
};

// The positions of `devices` (given in SDL's device order, each at its place in SDL's list) in
// the order Wine's DirectInput enumerates them.
std::vector<int> wineDirectInputOrder(const std::vector<WineDeviceIds> &devices);
