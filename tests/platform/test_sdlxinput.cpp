// SPDX-License-Identifier: MIT
// XInput's stand-in: pad 0 is the first SDL game controller.
#include "platform/xinput.h"
#include "tests/support/virtualjoystick.h"

#include <gtest/gtest.h>

namespace {

// Drives the XInput calls against virtual SDL joysticks and checks the return codes, the converted
// pad values and the rumble that arrives. A test creates its joysticks, sets their axes and
// buttons, and reads the outcome through XInputGetState or, for vibration, from the joystick
// itself. XInputEnable takes no pad and acts on all later calls, so the test that switches it off
// also switches it on again.
TEST(XInputSdl, NoGameControllerIsNotConnected)
{
    VirtualJoystick stick("Plain Stick", 2, 2);
    XINPUT_STATE state;
    EXPECT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    XINPUT_VIBRATION vibration = {100, 200};
    EXPECT_EQ(XInputSetState(0, &vibration), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_EQ(stick.rumbleCount(), 0);
    EXPECT_EQ(XInputGetState(XUSER_MAX_COUNT, &state), static_cast<DWORD>(ERROR_BAD_ARGUMENTS));
}

TEST(XInputSdl, SticksTriggersAndButtonsOfTheFirstPad)
{
    // Created ahead of the pad, so that pad 0 has to be the first game controller and not merely
    // the first joystick.
    VirtualJoystick stick("Plain Stick", 2, 2);
    VirtualJoystick pad("Virtual Pad", 0, 0, 0, true);
    XINPUT_STATE state;
    // SDL takes the first value it sees of a pad's trigger as its rest position.
    ASSERT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(state.Gamepad.bLeftTrigger, 0);
    EXPECT_EQ(state.Gamepad.wButtons, 0);
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, -20000); // pushed away from the player
    pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTX, 12345);
    pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);   // fully pressed
    pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768); // released
    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    pad.setButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.setButton(SDL_CONTROLLER_BUTTON_BACK, true);

    ASSERT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(state.Gamepad.sThumbLX, -32768);
    // SDL counts downwards as positive and XInput upwards, so the sign of the Y axes turns: -20000
    // becomes 20000, and 32767 below becomes -32767.
    EXPECT_EQ(state.Gamepad.sThumbLY, 20000);
    EXPECT_EQ(state.Gamepad.sThumbRX, 12345);
    EXPECT_EQ(state.Gamepad.sThumbRY, -32767);
    EXPECT_EQ(state.Gamepad.bLeftTrigger, 255);
    EXPECT_EQ(state.Gamepad.bRightTrigger, 0);
    EXPECT_EQ(state.Gamepad.wButtons,
              XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_RIGHT_SHOULDER | XINPUT_GAMEPAD_DPAD_LEFT | XINPUT_GAMEPAD_BACK);
    DWORD packet = state.dwPacketNumber;

    pad.setButton(SDL_CONTROLLER_BUTTON_A, false);
    pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0); // half way
    ASSERT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(state.Gamepad.wButtons & XINPUT_GAMEPAD_A, 0);
    // Raw 0 is the middle of -32768 to 32767, so about 128 of 255; the margin of 1 leaves the
    // rounding open.
    EXPECT_NEAR(state.Gamepad.bLeftTrigger, 128, 1);
    EXPECT_NE(state.dwPacketNumber, packet);
}

TEST(XInputSdl, DisabledXInputReadsAtRestAndSendsNoVibration)
{
    VirtualJoystick pad("Virtual Pad", 0, 0, 0, true);
    pad.setButton(SDL_CONTROLLER_BUTTON_Y, true);
    XINPUT_VIBRATION vibration = {1000, 2000};
    ASSERT_EQ(XInputSetState(0, &vibration), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(pad.lastRumble().low, 1000);
    EXPECT_EQ(pad.lastRumble().high, 2000);

    XInputEnable(FALSE);
    // Switching off stops the running motors by itself, with no XInputSetState in between.
    EXPECT_EQ(pad.lastRumble().low, 0);
    XINPUT_STATE state;
    EXPECT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(state.Gamepad.wButtons, 0);
    int rumbles = pad.rumbleCount();
    EXPECT_EQ(XInputSetState(0, &vibration), static_cast<DWORD>(ERROR_SUCCESS));
    // The call above reports success although nothing reaches the pad.
    EXPECT_EQ(pad.rumbleCount(), rumbles);

    XInputEnable(TRUE);
    EXPECT_EQ(XInputGetState(0, &state), static_cast<DWORD>(ERROR_SUCCESS));
    // Y was held down all along, so it shows again without a new press.
    EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_Y);
}

} // namespace
