// SPDX-License-Identifier: MIT
#include "controller/ccontroller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks a binding that has a joystick and an input but no range yet, with both limits at 0.
void expectBinding(const ControlBinding &b, int joy, int input)
{
    EXPECT_EQ(b.joy, joy);
    EXPECT_EQ(b.input, input);
    EXPECT_EQ(b.min, 0.0f);
    EXPECT_EQ(b.max, 0.0f);
}

TEST(CController, StartValues)
{
    CController c;
    EXPECT_EQ(c.padLayout, 0);
    EXPECT_EQ(c.joystickManager, nullptr);
    // -1 stands for no keyboard configuration. Together with padLayout 0 it makes a new model read
    // the joystick, as the input source test below shows.
    EXPECT_EQ(c.keyboardConf, -1);
    for (const ControlBinding *axis : {&c.throttle, &c.steer, &c.brakes, &c.clutch})
        expectBinding(*axis, 0, 0);
    // The two gear bindings start on input 0 like the axes, while the other buttons start on -1,
    // so they cannot share the loop below.
    expectBinding(c.gearUp, 0, 0);
    expectBinding(c.gearDown, 0, 0);
    for (const ControlBinding *button : {&c.drs, &c.kers, &c.cButton, &c.paddleUp, &c.paddleDown, &c.balanceUp,
                                         &c.balanceDown, &c.starter, &c.virtualNext, &c.virtualAction})
        expectBinding(*button, 0, -1);
    EXPECT_EQ(c.steerCentre, 0.0f);
    EXPECT_FALSE(c.forceFeedback);
    // The comparison is exact and needs the f suffix: 0.05 as a double is not equal to the float
    // value.
    EXPECT_EQ(c.pedalDeadzone, 0.05f);
    EXPECT_EQ(c.steerScale, 1.0f);
    EXPECT_EQ(c.steerFactor, 1.0f);
    EXPECT_EQ(c.glanceButtonLeft, 0);
    EXPECT_EQ(c.glanceJoyLeft, 0);
    EXPECT_EQ(c.glanceButtonRight, 0);
    EXPECT_EQ(c.glanceJoyRight, 0);
    EXPECT_FALSE(c.glanceWindow);
    EXPECT_EQ(c.kbThrottle, 0.0f);
    EXPECT_EQ(c.kbBrake, 0.0f);
    EXPECT_EQ(c.kbSteer, 0.0f);
    EXPECT_EQ(c.kbSteerGain, 1.0f);
    // The throttle starts unarmed.
    EXPECT_FALSE(c.throttleArmed);
    EXPECT_EQ(c.throttleLast, -1.0f);
    EXPECT_FALSE(c.cButtonUse);
    EXPECT_EQ(c.steerLock, 900.0f);
    EXPECT_EQ(c.mouseSpan, 800);
}

TEST(CController, BuiltInKeyboardConfigurations)
{
    struct Expected {
        const char *title;
        int throttle, brake, left, right, gearUp, gearDown;
        bool mouse;
    };
    // Neighbouring rows differ in one respect each: the second has other left and right keys than
    // the first, the third adds mouse steering, and the fourth changes the two gear keys.
    const Expected expected[] = {
        {"KEYBOARD CONF 1", 0x41, 0x5A, 0x25, 0x27, 0x20, 0x11, false},
        {"KEYBOARD CONF 2", 0x41, 0x5A, 0xBC, 0xBE, 0x20, 0x11, false},
        {"KEY/MOUSE CONF 3", 0x41, 0x5A, 0xBC, 0xBE, 0x20, 0x11, true},
        {"KEY/MOUSE CONF 4", 0x41, 0x5A, 0xBC, 0xBE, 0x02, 0x01, true},
    };
    CController c;
    // An assertion that ends the test, because the loop indexes four entries and would run past
    // the end of a shorter list.
    ASSERT_EQ(c.keyboardConfs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Adds the row number to a failure message, which would otherwise not tell which
        // configuration was wrong.
        SCOPED_TRACE(i);
        const KeyboardConf &k = c.keyboardConfs[i];
        EXPECT_EQ(k.title, expected[i].title);
        EXPECT_EQ(k.throttleKey, expected[i].throttle);
        EXPECT_EQ(k.brakeKey, expected[i].brake);
        EXPECT_EQ(k.leftKey, expected[i].left);
        EXPECT_EQ(k.rightKey, expected[i].right);
        EXPECT_EQ(k.gearUpKey, expected[i].gearUp);
        EXPECT_EQ(k.gearDownKey, expected[i].gearDown);
        EXPECT_EQ(k.mouseSteering, expected[i].mouse);
    }
}

TEST(CController, NextKeyboardConfCycles)
{
    CController c;
    // The comma operator steps first and reads afterwards. From the initial -1 the values run 0,
    // 1, 2, 3, then -1 again, so having no keyboard configuration is one stop in the cycle.
    for (int expected : {0, 1, 2, 3, -1, 0})
        EXPECT_EQ((c.nextKeyboardConf(), c.keyboardConf), expected);
    // An index outside the list is not stepped from but reset: 7 gives -1 and not 8, and -5 gives
    // -1 and not -4.
    c.keyboardConf = 7;
    c.nextKeyboardConf();
    EXPECT_EQ(c.keyboardConf, -1);
    c.keyboardConf = -5;
    c.nextKeyboardConf();
    EXPECT_EQ(c.keyboardConf, -1);
    EXPECT_EQ(c.keyboardConfs.size(), 4u);
}

// The three modes a controls file gives, what a file with another TYPE gives (a keyboard
// configuration the model does not have), and a pad layout beside a keyboard configuration, which
// only an assignment of both members makes.
TEST(CController, OneAnswerToWhichSourceDrivesTheReadouts)
{
    using Source = CController::InputSource;
    using Order = CController::SourceOrder;
    // Any keyboardConf other than -1 counts as keyboard, even 7 or -3, which have no entry in the
    // list. The order matters only when both members are set: {5, 0} is Keyboard when the keyboard
    // is asked first and Pad when the pad is.
    const struct {
        int padLayout;
        int keyboardConf;
        Source keyboardFirst;
        Source padFirst;
    } cases[] = {{0, -1, Source::Joystick, Source::Joystick}, {0, 0, Source::Keyboard, Source::Keyboard},
                 {0, 3, Source::Keyboard, Source::Keyboard},  {0, 7, Source::Keyboard, Source::Keyboard},
                 {0, -3, Source::Keyboard, Source::Keyboard}, {5, -1, Source::Pad, Source::Pad},
                 {1, -1, Source::Pad, Source::Pad},           {6, -1, Source::Pad, Source::Pad},
                 {5, 0, Source::Keyboard, Source::Pad},       {3, 2, Source::Keyboard, Source::Pad}};
    for (const auto &cs : cases) {
        CController c;
        c.padLayout = cs.padLayout;
        c.keyboardConf = cs.keyboardConf;
        // The call without an argument must agree with KeyboardFirst, which is thus the default
        // order.
        EXPECT_EQ(c.inputSource(), cs.keyboardFirst) << cs.padLayout << " " << cs.keyboardConf;
        EXPECT_EQ(c.inputSource(Order::KeyboardFirst), cs.keyboardFirst) << cs.padLayout << " " << cs.keyboardConf;
        EXPECT_EQ(c.inputSource(Order::PadFirst), cs.padFirst) << cs.padLayout << " " << cs.keyboardConf;
    }
}

// One row for each action: its own section of the file and its own member.
TEST(CController, TheActionsTableHasOneRowPerSectionAndMember)
{
    // insert() reports false for a value already in the set, so a section or member used by two
    // rows fails at the second one.
    std::set<std::string> sections;
    std::set<const ControlBinding *> bindings;
    // One model serves all rows, since the member addresses can only be compared within the same
    // object.
    CController c;
    for (const DrivingAction &action : drivingActions) {
        EXPECT_TRUE(sections.insert(action.section).second) << action.section;
        // The row holds a pointer to member; applied to c it gives the binding whose address
        // identifies the member.
        EXPECT_TRUE(bindings.insert(&(c.*action.binding)).second) << action.section;
        // Each action needs a readout.
        EXPECT_NE(action.readout, nullptr) << action.section;
    }
    // The inserts above find repeated sections and this list finds missing ones, as the count in a
    // set is either 0 or 1.
    for (const char *section :
         {"STEER", "THROTTLE", "BRAKES", "CLUTCH", "CBUTTON", "BALANCEUP", "BALANCEDN", "GEARUP", "GEARDN", "PADDLEUP",
          "PADDLEDN", "DRS", "KERS", "STARTER", "VIRTUALNEXT", "VIRTUALACTION"})
        EXPECT_EQ(sections.count(section), 1u) << section;
}

} // namespace
