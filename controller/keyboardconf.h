// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// One built-in keyboard (or keyboard and mouse) configuration; the keys are Windows virtual-key codes.
struct KeyboardConf {
    int throttleKey = 0;
    int brakeKey = 0;
    int leftKey = 0;
    int rightKey = 0;
    int gearUpKey = 0;
    int gearDownKey = 0;
    // The steering follows the horizontal cursor position; leftKey and rightKey are then unused.
    bool mouseSteering = false;
    std::string title;
};
