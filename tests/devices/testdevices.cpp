// SPDX-License-Identifier: MIT
#include "tests/devices/testdevices.h"

#include <linux/input.h>

namespace {

std::vector<int> buttonRange(int first, int count)
{
    std::vector<int> buttons;
    for (int code = first; code < first + count; ++code)
        buttons.push_back(code);
    return buttons;
}

} // namespace

// As a Logitech G29 on hid-logitech: a 16-bit wheel, three 8-bit pedals, a hat, 20 buttons and a
// force-feedback motor that takes a constant force, a spring, the gain and autocentre.
DeviceDescription racingWheel()
{
    std::vector<int> buttons = buttonRange(BTN_TRIGGER, 12);
    buttons.push_back(BTN_DEAD);
    for (int code : buttonRange(BTN_TRIGGER_HAPPY1, 7))
        buttons.push_back(code);
    return {
        "Test Racing Wheel",
        BUS_USB,
        0x046d,
        0xc24f,
        0x0111,
        {{ABS_X, 0, 65535}, {ABS_Y, 0, 255}, {ABS_Z, 0, 255}, {ABS_RZ, 0, 255}, {ABS_HAT0X, -1, 1}, {ABS_HAT0Y, -1, 1}},
        buttons,
        {FF_CONSTANT, FF_SPRING, FF_AUTOCENTER, FF_GAIN}};
}

// As a USB load-cell pedal set on hid-generic: throttle, brake and clutch of 12 bits, no buttons,
// no force feedback.
DeviceDescription pedalSet()
{
    return {"Test Pedal Set",
            BUS_USB,
            0x044f,
            0xb68f,
            0x0100,
            {{ABS_X, 0, 4095}, {ABS_Y, 0, 4095}, {ABS_RZ, 0, 4095}},
            {},
            {}};
}

// As a USB H-pattern shifter on hid-generic: six gears and reverse, buttons only.
DeviceDescription hShifter()
{
    return {"Test H-Shifter", BUS_USB, 0x046d, 0xc294, 0x0100, {}, buttonRange(BTN_TRIGGER, 7), {}};
}

// As xpad reports a Microsoft Xbox 360 pad: two sticks, two triggers, the d-pad as a hat, eleven
// buttons and the two rumble motors.
DeviceDescription xboxStylePad()
{
    return {"Test Xbox 360 Pad",
            BUS_USB,
            0x045e,
            0x028e,
            0x0110,
            {{ABS_X, -32768, 32767},
             {ABS_Y, -32768, 32767},
             {ABS_Z, 0, 255},
             {ABS_RX, -32768, 32767},
             {ABS_RY, -32768, 32767},
             {ABS_RZ, 0, 255},
             {ABS_HAT0X, -1, 1},
             {ABS_HAT0Y, -1, 1}},
            {BTN_A, BTN_B, BTN_X, BTN_Y, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR},
            {FF_RUMBLE}};
}
