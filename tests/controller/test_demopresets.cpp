// SPDX-License-Identifier: MIT
// The sample presets that ./run puts into the demo installation read as the source they stand for.
#include "controller/ccontroller.h"
#include "joystick/zdirectinput.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Loads three preset files from the folder named by the QPT_DEMO_PRESETS macro into new models and
// checks the input mode and bindings they select. No joystick manager is involved, as reading
// needs none.
std::string demoPreset(const char *name) { return std::string(QPT_DEMO_PRESETS) + "/" + name; }

TEST(DemoPresets, KeyboardSelectsTheFirstKeyboardConfiguration)
{
    CController model;
    model.readControls(demoPreset("Keyboard.ini"));
    EXPECT_EQ(model.keyboardConf, 0);
    EXPECT_EQ(model.padLayout, 0);
}

TEST(DemoPresets, GamepadSelectsThePadLayout)
{
    CController model;
    model.readControls(demoPreset("Gamepad.ini"));
    // The pad's type code must leave the keyboard off; the reader then picks layout 5 by itself.
    EXPECT_EQ(model.keyboardConf, -1);
    EXPECT_EQ(model.padLayout, 5);
}

TEST(DemoPresets, WheelAndPedalsBindsTwoJoysticks)
{
    CController model;
    model.readControls(demoPreset("Wheel and pedals.ini"));
    EXPECT_EQ(model.keyboardConf, -1);
    EXPECT_EQ(model.padLayout, 0);
    EXPECT_EQ(model.steer.joy, 0);
    EXPECT_EQ(model.throttle.joy, 1);
    EXPECT_EQ(model.throttle.input, 1);
    // Min above max means an inverted pedal: the throttle grows as the axis falls from 1 to -1.
    EXPECT_FLOAT_EQ(model.throttle.min, 1.0f);
    EXPECT_FLOAT_EQ(model.throttle.max, -1.0f);
    EXPECT_EQ(model.brakes.input, 2);
    EXPECT_EQ(model.gearUp.input, 5);
    EXPECT_EQ(model.paddleDown.input, 4);
    EXPECT_EQ(model.starter.input, 6);
    EXPECT_TRUE(model.forceFeedback);
    EXPECT_FLOAT_EQ(model.steerLock, 900.0f);
}

} // namespace
