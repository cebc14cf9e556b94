// SPDX-License-Identifier: MIT
#pragma once

#include "joystick/zdirectinput.h"
#include "tests/support/capturedoutput.h"

#include <string>

// What initialising a joystick manager returned and printed.
struct ManagerInit {
    bool created;
    std::string output;
};

// Initialises the manager with standard output captured: the lines it prints on every start stay
// out of the test's log, and a test that checks them finds them here.
inline ManagerInit initCapturingOutput(ZDirectInput &manager, HINSTANCE instance = nullptr, HWND window = nullptr)
{
    CapturedOutput output;
    const bool created = manager.init(instance, window);
    return {created, output.text()};
}
