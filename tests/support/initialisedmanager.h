// SPDX-License-Identifier: MIT
#pragma once

#include "joystick/zdirectinput.h"
#include "tests/support/managerinit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

// The cooperative-level window a test's joysticks are set up with; the stand-ins keep no window.
inline HWND testWindow() { return reinterpret_cast<HWND>(static_cast<intptr_t>(0x42)); }

// A manager initialised on the devices attached at that moment, with standard output captured.
inline std::unique_ptr<ZDirectInput> initialised(std::string *output = nullptr)
{
    auto manager = std::make_unique<ZDirectInput>();
    const ManagerInit init = initCapturingOutput(*manager, nullptr, testWindow());
    EXPECT_TRUE(init.created);
    if (output)
        *output = init.output;
    return manager;
}

// The first poll acquires each device and reads zero; the second reads what it holds.
inline void pollTwice(ZDirectInput &manager)
{
    manager.update();
    manager.update();
}
