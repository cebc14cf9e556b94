// SPDX-License-Identifier: MIT
// Joystick-mode readouts through the real joystick library, on SDL virtual joysticks.
#include "controller/ccontroller.h"
#include "joystick/zdirectinput.h"
#include "platform/standin.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/managerinit.h"
#include "tests/support/tempfolder.h"
#include "tests/support/virtualjoystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Moves SDL virtual joysticks, polls the real manager and compares what the model's readouts
// return, from raw axes through calibration to buttons and force feedback. A changed axis or
// button reaches the model only after poll, which setAxis and pressOnly call themselves; code that
// sets a device directly has to call it. Members are declared so that the wheel is attached before
// the pedals, which gives them numbers 0 and 1, and so that the model and the manager are
// destroyed before the devices they use.
class JoystickReadout : public testing::Test {
protected:
    // The wheel is joystick 0, the pedal set joystick 1.
    JoystickReadout() : wheel("Racing Wheel", 8, 32), pedals("Pedal Set", 3, 4) {}

    void SetUp() override
    {
        // Key state is shared by the whole process, so a key left down by one test would change
        // the next one; it is cleared both before and after.
        standin::releaseAllKeys();
        // Created here and not in the constructor's list, after both joysticks are attached, so
        // that initialising it finds them.
        manager = std::make_unique<ZDirectInput>();
        ASSERT_TRUE(initCapturingOutput(*manager).created);
        ASSERT_EQ(manager->getJoystickCount(), 2);
        c.setJoystickManager(manager.get());
        poll();
    }
    void TearDown() override { standin::releaseAllKeys(); }

    // The first poll of a device only acquires it; every later one reads it.
    void poll()
    {
        manager->update();
        manager->update();
    }
    void setAxis(VirtualJoystick &device, int axis, float value)
    {
        // The device takes whole numbers from -10000 to 10000, so -0.5 is sent as -5000. Rounding
        // is needed because a product such as 0.3f * 10000 may fall just under the whole number.
        device.setAxisInRange(axis, std::lround(value * 10000.0f));
        poll();
    }
    void pressOnly(int button)
    {
        // Goes through all 32 buttons so that the one pressed by an earlier call is released
        // again.
        for (int b = 0; b < 32; ++b)
            wheel.setButton(b, b == button);
        poll();
    }

    VirtualJoystick wheel;
    VirtualJoystick pedals;
    std::unique_ptr<ZDirectInput> manager;
    CController c;
};

// Shows what construction alone gives: steering on axis 0 and both gear actions on button 0 of
// joystick 0, with the pedals idle until they have a calibration.
TEST_F(JoystickReadout, FreshModelReadsJoystickZero)
{
    setAxis(wheel, 0, -0.5f);
    EXPECT_FLOAT_EQ(c.getSteer(1.0f), -0.5f);
    // Throttle and brake have no calibrated range yet.
    setAxis(wheel, 0, 0.75f);
    EXPECT_EQ(c.getThrottle(), 0.0f);
    EXPECT_EQ(c.getBrake(), 0.0f);
    EXPECT_EQ(c.getClutch(), 0.0f);
    // Still the start value, since a throttle without a range returns before it records a
    // position.
    EXPECT_EQ(c.throttleLast, -1.0f);
    EXPECT_FALSE(c.getGearUp());
    EXPECT_FALSE(c.getGearDown());
    // One press sets off both gear up and gear down, because the two start out bound to the same
    // button.
    pressOnly(0);
    EXPECT_TRUE(c.getGearUp());
    EXPECT_TRUE(c.getGearDown());
    // Every other button binding names no button.
    EXPECT_FALSE(c.getPaddleUp());
    EXPECT_FALSE(c.getPaddleDown());
    EXPECT_FALSE(c.getBalanceUp());
    EXPECT_FALSE(c.getBalanceDown());
    EXPECT_FALSE(c.getDRS());
    EXPECT_FALSE(c.getKERS());
    EXPECT_FALSE(c.getCButton());
    EXPECT_FALSE(c.getStarter());
}

// Each axis gets a different value, so two swapped axes would be noticed. Numbers outside the
// range must read 0 and not reach past the end: 8 is the first axis too many, and 2 the first
// joystick too many.
TEST_F(JoystickReadout, JoyAxisByAxisNumber)
{
    const float values[8] = {-1.0f, -0.75f, -0.5f, -0.25f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int axis = 0; axis < 8; ++axis)
        wheel.setAxisInRange(axis, std::lround(values[axis] * 10000.0f));
    pedals.setAxisInRange(2, 3000);
    poll();
    for (int axis = 0; axis < 8; ++axis)
        EXPECT_FLOAT_EQ(c.getJoyAxis(0, axis), values[axis]) << "axis " << axis;
    EXPECT_FLOAT_EQ(c.getJoyAxis(1, 2), 0.3f);
    for (int axis : {-1, 8, 100})
        EXPECT_EQ(c.getJoyAxis(0, axis), 0.0f) << "axis " << axis;
    for (int joy : {-1, 2, 1000})
        EXPECT_EQ(c.getJoyAxis(joy, 0), 0.0f) << "joy " << joy;
}

// Ctrl stores the negated axis position, which is then added to each later reading. Pressed at
// 0.25, it stores -0.25, so an axis at 0.5 steers 0.25 and one at -0.75 steers -1.
TEST_F(JoystickReadout, CtrlMakesThePresentPositionTheCentre)
{
    c.steer = {0, 3, 0.0f, 0.0f};
    setAxis(wheel, 3, 0.25f);
    EXPECT_FLOAT_EQ(c.getSteer(1.0f), 0.25f);
    standin::setKeyDown(VK_CONTROL, true);
    // The readout itself takes over the centre, so getSteer has to be called while the key is
    // still down.
    EXPECT_EQ(c.getSteer(1.0f), 0.0f);
    standin::setKeyDown(VK_CONTROL, false);
    const struct {
        float axis;
        float steer;
    } after[] = {{0.25f, 0.0f}, {0.5f, 0.25f}, {-0.75f, -1.0f}, {1.0f, 0.75f}};
    for (const auto &step : after) {
        setAxis(wheel, 3, step.axis);
        EXPECT_FLOAT_EQ(c.getSteer(1.0f), step.steer) << "axis " << step.axis;
    }
    EXPECT_FLOAT_EQ(c.steerCentre, -0.25f);
    // Speed plays no part, and nothing limits the joystick steering.
    EXPECT_FLOAT_EQ(c.getSteer(60.0f), 0.75f);
}

TEST_F(JoystickReadout, ThrottleArmsOnTheFirstChange)
{
    c.throttle = {1, 0, 0.0f, 1.0f};
    const struct {
        float axis;
        float throttle;
    } steps[] = {{0.3f, 0.0f},
                 {0.3f, 0.0f},
                 {0.5f, 0.0f},
                 {0.6f, 0.6f},
                 // Armed: dead zone below 0.05, full above 1.0.
                 {0.04f, 0.0f},
                 {0.3f, 0.3f},
                 {-0.5f, 0.0f}};
    for (const auto &step : steps) {
        setAxis(pedals, 0, step.axis);
        EXPECT_FLOAT_EQ(c.getThrottle(), step.throttle) << "axis " << step.axis;
    }
    EXPECT_TRUE(c.throttleArmed);
    c.throttle.max = 0.5f;
    // With the range now 0 to 0.5, an axis at 0.75 gives 1.5, which is limited to 1.
    setAxis(pedals, 0, 0.75f);
    EXPECT_EQ(c.getThrottle(), 1.0f);
    // A calibration without range reads 0 even when armed.
    c.throttle.max = c.throttle.min;
    EXPECT_EQ(c.getThrottle(), 0.0f);
}

// The axis does move, from 0.3 to 0.6, but min equals max. The readout must then return 0 before
// dividing by the range, and without touching the arming state.
TEST_F(JoystickReadout, ThrottleWithoutRangeDoesNotArm)
{
    setAxis(pedals, 0, 0.3f);
    c.throttle = {1, 0, 0.5f, 0.5f};
    EXPECT_EQ(c.getThrottle(), 0.0f);
    setAxis(pedals, 0, 0.6f);
    EXPECT_EQ(c.getThrottle(), 0.0f);
    EXPECT_FALSE(c.throttleArmed);
    EXPECT_EQ(c.throttleLast, -1.0f);
}

// The value is (axis - min) / (max - min), which also works for a falling axis. With 0.2 and -0.8,
// an axis at -0.3 gives -0.5 / -1 = 0.5. At 0.16 the result is 0.04, inside the dead zone, and
// reads 0; at -1 it is 1.2 and reads 1.
TEST_F(JoystickReadout, InvertedBrakePedal)
{
    c.brakes = {1, 2, 0.2f, -0.8f};
    const struct {
        float axis;
        float brake;
    } steps[] = {{-0.3f, 0.5f}, {0.25f, 0.0f}, {0.16f, 0.0f}, {0.1f, 0.1f}, {-1.0f, 1.0f}, {0.2f, 0.0f}};
    for (const auto &step : steps) {
        setAxis(pedals, 2, step.axis);
        // A tolerance is used because the subtraction leaves small rounding errors, for example in
        // 0.1 - 0.2.
        EXPECT_NEAR(c.getBrake(), step.brake, 1e-6) << "axis " << step.axis;
    }
    // The brake needs no arming: its first readout already counts.
    CController fresh;
    fresh.setJoystickManager(manager.get());
    fresh.brakes = c.brakes;
    setAxis(pedals, 2, -0.3f);
    EXPECT_FLOAT_EQ(fresh.getBrake(), 0.5f);
}

// The upper limit applies strictly above 0.8: 0.8 itself reads 0.8, while 0.81 jumps to 1. The
// dead zone ends at 0.05, which still reads as it is, whereas 0.04 gives 0.
TEST_F(JoystickReadout, ClutchIsFullBeyondEightyPercent)
{
    c.clutch = {1, 1, 0.0f, 1.0f};
    const struct {
        float axis;
        float clutch;
    } steps[] = {{0.8f, 0.8f}, {0.81f, 1.0f}, {0.04f, 0.0f}, {0.05f, 0.05f}, {0.5f, 0.5f}, {-1.0f, 0.0f}};
    for (const auto &step : steps) {
        setAxis(pedals, 1, step.axis);
        EXPECT_FLOAT_EQ(c.getClutch(), step.clutch) << "axis " << step.axis;
    }
    // The clutch reads its joystick in every mode.
    setAxis(pedals, 1, 0.5f);
    c.keyboardConf = 1;
    EXPECT_FLOAT_EQ(c.getClutch(), 0.5f);
    c.keyboardConf = -1;
    c.padLayout = 5;
    EXPECT_FLOAT_EQ(c.getClutch(), 0.5f);
}

// Ties a binding to the getter that should read it, so that the tests below can go through the
// button actions in a loop. inKeyboardMode tells whether the getter still reads the joystick
// button when a keyboard configuration is selected.
struct ButtonReadout {
    const char *name;
    ControlBinding CController::*binding;
    std::function<bool(CController &)> read;
    bool inKeyboardMode;
};

const ButtonReadout buttonReadouts[] = {
    {"gearUp", &CController::gearUp, [](CController &m) { return m.getGearUp(); }, false},
    {"gearDown", &CController::gearDown, [](CController &m) { return m.getGearDown(); }, false},
    {"paddleUp", &CController::paddleUp, [](CController &m) { return m.getPaddleUp(); }, false},
    {"paddleDown", &CController::paddleDown, [](CController &m) { return m.getPaddleDown(); }, false},
    {"balanceUp", &CController::balanceUp, [](CController &m) { return m.getBalanceUp(); }, false},
    {"balanceDown", &CController::balanceDown, [](CController &m) { return m.getBalanceDown(); }, false},
    {"drs", &CController::drs, [](CController &m) { return m.getDRS(); }, false},
    {"kers", &CController::kers, [](CController &m) { return m.getKERS(); }, false},
    {"cButton", &CController::cButton, [](CController &m) { return m.getCButton(); }, true},
    {"starter", &CController::starter, [](CController &m) { return m.getStarter(); }, true},
};

// The ten actions get buttons 10 to 19, and one button is held at a time. Each getter must be true
// for its own button and false for the other nine, which catches a getter that reads a neighbour's
// binding.
TEST_F(JoystickReadout, EveryButtonReadsItsOwnBinding)
{
    for (size_t i = 0; i < std::size(buttonReadouts); ++i)
        (c.*buttonReadouts[i].binding) = {0, static_cast<int>(10 + i), 0.0f, 0.0f};
    for (size_t pressed = 0; pressed < std::size(buttonReadouts); ++pressed) {
        pressOnly(static_cast<int>(10 + pressed));
        for (size_t i = 0; i < std::size(buttonReadouts); ++i)
            EXPECT_EQ(buttonReadouts[i].read(c), i == pressed)
                << buttonReadouts[i].name << " while " << buttonReadouts[pressed].name << " is pressed";
    }
}

// With all 32 buttons held, a released readout can be due to nothing but the binding. The three
// bindings are no button, a joystick past the end and a negative joystick.
TEST_F(JoystickReadout, ButtonsOfMissingJoysticksOrNoButtonAreReleased)
{
    for (int button = 0; button < 32; ++button)
        wheel.setButton(button, true);
    poll();
    for (const ButtonReadout &r : buttonReadouts) {
        for (const ControlBinding &binding :
             {ControlBinding{0, -1, 0.0f, 0.0f}, ControlBinding{2, 3, 0.0f, 0.0f}, ControlBinding{-1, 3, 0.0f, 0.0f}}) {
            c.*r.binding = binding;
            EXPECT_FALSE(r.read(c)) << r.name << " joy " << binding.joy << " button " << binding.input;
        }
        // The counter-check: the same getter with a valid binding reads pressed, so it is not
        // simply always false.
        c.*r.binding = {0, 3, 0.0f, 0.0f};
        EXPECT_TRUE(r.read(c)) << r.name;
        c.*r.binding = {0, -1, 0.0f, 0.0f};
    }
}

// In keyboard mode brake balance, DRS and KERS always read released; the C button and the starter
// still read their joystick buttons.
TEST_F(JoystickReadout, KeyboardModeReadsNoJoystickButtonsButTheCButtonAndStarter)
{
    for (int button = 0; button < 32; ++button)
        wheel.setButton(button, true);
    poll();
    // Covers the four keyboard configurations, 0 to 3. The binding used below points at a button
    // that is held, so an action reading released has ignored the joystick.
    for (int conf = 0; conf < 4; ++conf) {
        c.keyboardConf = conf;
        for (const ButtonReadout &r : buttonReadouts) {
            if (r.binding == &CController::gearUp || r.binding == &CController::gearDown ||
                r.binding == &CController::paddleUp || r.binding == &CController::paddleDown)
                continue; // keyboard keys; no key is held
            c.*r.binding = {0, 4, 0.0f, 0.0f};
            EXPECT_EQ(r.read(c), r.inKeyboardMode) << r.name << " in keyboard configuration " << conf;
        }
        EXPECT_FALSE(c.getGearUp());
        EXPECT_FALSE(c.getPaddleUp());
    }
}

// A controls file whose TYPE names no keyboard configuration of the model (7, or -3) still selects
// the keyboard, whose keys are then never held: every action the keyboard drives reads released,
// brake balance, DRS and KERS too; the C button and the starter read their joystick buttons.
TEST_F(JoystickReadout, AKeyboardConfigurationTheModelDoesNotHaveReadsAsKeysReleased)
{
    for (int button = 0; button < 32; ++button)
        wheel.setButton(button, true);
    poll();
    // One number lies past the end of the list and one below its start, so neither may be used as
    // an index. -3 must also not be mistaken for -1, which is joystick mode. Unlike in the test
    // above, gears and paddles are included here, because no key can count as held.
    for (int conf : {7, -3}) {
        c.keyboardConf = conf;
        for (const ButtonReadout &r : buttonReadouts) {
            c.*r.binding = {0, 4, 0.0f, 0.0f};
            EXPECT_EQ(r.read(c), r.inKeyboardMode) << r.name << " with keyboard configuration " << conf;
        }
        EXPECT_EQ(c.getThrottle(), 0.0f);
        EXPECT_EQ(c.getBrake(), 0.0f);
        EXPECT_EQ(c.getSteer(1.0f), 0.0f);
    }
}

// Joysticks 0 and 1 are attached, so both attempts reach a device and fail there; with feedback
// off, or with joystick 2 or -1, nothing is attempted and nothing is printed.
TEST_F(JoystickReadout, ForceFeedbackGoesToTheSteeringJoystickOnly)
{
    // A virtual joystick has no force feedback, so creating the effect reports its failure.
    const struct {
        bool wanted;
        int joy;
        const char *output;
    } cases[] = {{true, 0, "Error creating FF effect\n"},
                 {true, 1, "Error creating FF effect\n"},
                 {false, 0, ""},
                 {true, 2, ""},
                 {true, -1, ""}};
    for (const auto &cs : cases) {
        c.forceFeedback = cs.wanted;
        c.steer.joy = cs.joy;
        // A new capture for each case. The two setForce calls must add nothing to the single
        // message, so a failed effect has to make them do nothing quietly.
        CapturedOutput output;
        c.startForceFeedback();
        c.setForce(5000);
        c.setForce(-20000);
        EXPECT_EQ(output.text(), cs.output) << "joy " << cs.joy;
    }
    // The force must not end up as rumble on the wheel either.
    EXPECT_EQ(wheel.rumbleCount(), 0);
}

TEST_F(JoystickReadout, SteerEscapeGoesToTheSteeringJoystickInJoystickModeOnly)
{
    c.steer.joy = 1;
    // Asks the joystick directly for its answer instead of writing down a code. It has to differ
    // from 0, because 0 is what the model returns when it sends nothing, and the two could not be
    // told apart otherwise.
    const int expected = manager->getJoystick(1)->sendDeviceEscape(1.0f, 2.0f, 3.0f);
    ASSERT_NE(expected, 0);
    EXPECT_EQ(c.sendSteerEscape(1.0f, 2.0f, 3.0f), expected);
    c.steer.joy = 2;
    EXPECT_EQ(c.sendSteerEscape(1.0f, 2.0f, 3.0f), 0);
    c.steer.joy = 1;
    c.keyboardConf = 0;
    EXPECT_EQ(c.sendSteerEscape(1.0f, 2.0f, 3.0f), 0);
    c.keyboardConf = -1;
    c.padLayout = 1;
    EXPECT_EQ(c.sendSteerEscape(1.0f, 2.0f, 3.0f), 0);
}

// Uses a manager of its own, since the fixture's was initialised before the third joystick was
// attached. The names must follow the joystick numbers, because a binding refers to a device by
// that number.
TEST_F(JoystickReadout, ControlsFileListsTheJoysticksByIndex)
{
    VirtualJoystick third("Button Box", 0, 24);
    ZDirectInput three;
    initCapturingOutput(three);
    ASSERT_EQ(three.getJoystickCount(), 3);
    TempFolder folder;
    // The model now points at a local manager that is destroyed before it, so the model must not
    // be used after this test's body; TearDown only releases keys.
    c.setJoystickManager(&three);
    ASSERT_TRUE(c.writeControls(folder.file("controls.ini")));
    const std::string text = folder.read("controls.ini");
    // Searches for the whole stretch from the blank lines before the list to the next header, so
    // an extra or reordered entry would fail too.
    EXPECT_NE(text.find("\r\n\r\n\r\n[CONTROLLERS]\r\nCON0=Racing Wheel\r\nCON1=Pedal Set\r\nCON2=Button Box\r\n"
                        "\r\n[STEER]\r\n"),
              std::string::npos)
        << text;
    // The reader takes nothing from the list.
    CController read;
    read.readControls(folder.file("controls.ini"));
    EXPECT_EQ(read.steer.joy, 0);
    EXPECT_EQ(read.keyboardConf, -1);
}

} // namespace
