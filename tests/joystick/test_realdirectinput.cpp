// SPDX-License-Identifier: MIT
// The joystick library and the pad readouts on the system's own DirectInput 8 and XInput 1.3, on a
// machine with no game controller attached (the test run's Wine prefix).
#include "controller/ccontroller.h"
#include "joystick/zdirectinput.h"
#include "joystick/zjoystick.h"
#include "platform/directinput.h"
#include "platform/win32.h"
#include "platform/xinput.h"
#include "tests/support/managerinit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

HINSTANCE thisModule() { return GetModuleHandleA(nullptr); }

BOOL CALLBACK collectDevice(LPCDIDEVICEINSTANCEA device, LPVOID context)
{
    static_cast<std::vector<DWORD> *>(context)->push_back(GET_DIDEVICE_TYPE(device->dwDevType));
    return DIENUM_CONTINUE;
}

TEST(RealDirectInput, InitCreatesTheObjectAndListsNoJoystick)
{
    ZDirectInput manager;
    const ManagerInit init = initCapturingOutput(manager, thisModule());
    ASSERT_TRUE(init.created);
    EXPECT_EQ(init.output, "DirectInput initalized\n");
    EXPECT_EQ(manager.getJoystickCount(), 0);
    EXPECT_TRUE(manager.joysticks.empty());
    for (int index : {0, 1, -1})
        EXPECT_EQ(manager.getJoystick(index), nullptr) << "joystick " << index;
    // Nothing to poll; must not touch a device that is not there.
    manager.update();
    EXPECT_EQ(manager.getJoystickCount(), 0);
}

// The empty list is the system's answer for game controllers, not a DirectInput object that lists
// nothing at all: the same object reports the keyboard and the mouse.
TEST(RealDirectInput, SystemObjectListsKeyboardAndMouseButNoGameController)
{
    IDirectInput8A *directInput = nullptr;
    ASSERT_EQ(DirectInput8Create(thisModule(), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                 reinterpret_cast<LPVOID *>(&directInput), nullptr),
              DI_OK);
    ASSERT_NE(directInput, nullptr);
    std::vector<DWORD> controllers;
    std::vector<DWORD> all;
    EXPECT_EQ(directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, collectDevice, &controllers, DIEDFL_ATTACHEDONLY), DI_OK);
    EXPECT_EQ(directInput->EnumDevices(DI8DEVCLASS_ALL, collectDevice, &all, DIEDFL_ATTACHEDONLY), DI_OK);
    directInput->Release();
    EXPECT_TRUE(controllers.empty());
    EXPECT_NE(std::find(all.begin(), all.end(), DWORD(DI8DEVTYPE_KEYBOARD)), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), DWORD(DI8DEVTYPE_MOUSE)), all.end());
}

TEST(RealXInput, NoPadIsConnected)
{
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
        XINPUT_STATE state = {};
        EXPECT_EQ(XInputGetState(user, &state), DWORD(ERROR_DEVICE_NOT_CONNECTED)) << "user " << user;
    }
    EXPECT_EQ(setPadVibration(0.5f, 1.0f), DWORD(ERROR_DEVICE_NOT_CONNECTED));
}

// Every pad layout reads centred sticks, released triggers and no buttons, and the force goes to
// a pad that is not there without harm.
TEST(RealXInput, PadReadoutsReadAtRestWithoutAPad)
{
    ZDirectInput manager;
    ASSERT_TRUE(initCapturingOutput(manager, thisModule()).created);
    CController c;
    c.setJoystickManager(&manager);
    for (int layout = 1; layout <= 5; ++layout) {
        SCOPED_TRACE("pad layout " + std::to_string(layout));
        c.padLayout = layout;
        c.keyboardConf = -1;
        EXPECT_EQ(c.getSteer(1.0f), 0.0f);
        EXPECT_EQ(c.getThrottle(), 0.0f);
        EXPECT_EQ(c.getBrake(), 0.0f);
        EXPECT_FALSE(c.getGearUp());
        EXPECT_FALSE(c.getGearDown());
        EXPECT_FALSE(c.getPaddleUp());
        EXPECT_FALSE(c.getPaddleDown());
        EXPECT_FALSE(c.getBalanceUp());
        EXPECT_FALSE(c.getBalanceDown());
        EXPECT_FALSE(c.getStarter());
        EXPECT_FALSE(c.getVirtualNext());
        EXPECT_EQ(c.getVirtualAction(), 0);
        c.setForce(10000);
    }
}

} // namespace
