// SPDX-License-Identifier: MIT
// The joystick library through the SDL input module, loaded from beside the program as the tool
// loads it, on SDL virtual joysticks: the module and this test share the one SDL of the process.
#include "joystick/zdirectinput.h"
#include "platform/xinput.h"
#include "tests/support/virtualjoystick.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

bool moduleMapped()
{
    std::ifstream maps("/proc/self/maps");
    const std::string module = "/libqptsdlinput.so";
    for (std::string line; std::getline(maps, line);) {
        if (line.size() >= module.size() && line.compare(line.size() - module.size(), module.size(), module) == 0)
            return true;
    }
    return false;
}

TEST(SdlInputModule, IsLoadedByTheFirstCallIntoXInput)
{
    VirtualJoystick stick("Plain Stick", 2, 2);
    EXPECT_FALSE(moduleMapped());
    XINPUT_STATE state;
    EXPECT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_TRUE(moduleMapped());
}

TEST(SdlInputModule, IsLoadedByTheFirstJoystickManager)
{
    VirtualJoystick wheel("Racing Wheel", 3, 16);
    VirtualJoystick pedals("Pedal Set", 3, 0);
    EXPECT_FALSE(moduleMapped());
    ZDirectInput manager;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(manager.init(nullptr, reinterpret_cast<HWND>(static_cast<intptr_t>(0x42))));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DirectInput initalized\n");
    EXPECT_TRUE(moduleMapped());

    ASSERT_EQ(manager.getJoystickCount(), 2);
    EXPECT_EQ(manager.getJoystick(0)->name, "Racing Wheel");
    EXPECT_EQ(manager.getJoystick(1)->name, "Pedal Set");
    wheel.setAxisInRange(0, -2500);
    wheel.setButton(7, true);
    manager.update();
    manager.update();
    EXPECT_FLOAT_EQ(manager.getJoystick(0)->getX(), -0.25f);
    EXPECT_TRUE(manager.getJoystick(0)->isButtonDown(7));
    EXPECT_FALSE(manager.getJoystick(1)->isButtonDown(7));
}

TEST(SdlInputModule, ReadsAndRumblesTheFirstPad)
{
    VirtualJoystick pad("Virtual Pad", 0, 0, 0, true);
    XINPUT_STATE state;
    // SDL takes the first value it sees of a pad's trigger as its rest position.
    ASSERT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_SUCCESS));
    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 12345);
    ASSERT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_A);
    EXPECT_EQ(state.Gamepad.sThumbLX, 12345);

    XINPUT_VIBRATION vibration = {1000, 2000};
    ASSERT_EQ(XInputSetState(0, &vibration), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(pad.rumbleCount(), 1);
    EXPECT_EQ(pad.lastRumble().low, 1000);
    EXPECT_EQ(pad.lastRumble().high, 2000);
    // Disabled, it stops the motors and reports the pad at rest.
    XInputEnable(FALSE);
    ASSERT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(state.Gamepad.wButtons, 0);
    EXPECT_EQ(pad.lastRumble().low, 0);
    XInputEnable(TRUE);
}

} // namespace
