// SPDX-License-Identifier: MIT
// Pad-mode readouts through the XInput stand-in, on an SDL virtual game controller.
#include "controller/ccontroller.h"
#include "controller/readoutstate.h"
#include "joystick/zdirectinput.h"
#include "platform/standin.h"
#include "platform/xinput.h"
#ifndef _WIN32
#include "tests/support/managerinit.h"
#include "tests/support/virtualjoystick.h"
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// On Windows only the case without a pad: the others run on SDL virtual game controllers.
#ifndef _WIN32

// The buttons and axes of a virtual game controller are SDL's standard layout, in its order.
enum PadButton {
    // The enum is unscoped, so its names convert to int and serve both as button indexes for the
    // virtual pad and as cells in the tables below.
    A = SDL_CONTROLLER_BUTTON_A,
    B = SDL_CONTROLLER_BUTTON_B,
    X = SDL_CONTROLLER_BUTTON_X,
    Y = SDL_CONTROLLER_BUTTON_Y,
    LB = SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    RB = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    Up = SDL_CONTROLLER_BUTTON_DPAD_UP,
    Down = SDL_CONTROLLER_BUTTON_DPAD_DOWN,
};

// A test changes the virtual pad, lets SDL take the change in, and then calls a getter, which sees
// it through XInput. Each helper ends with the update, because a change that has not been taken in
// would leave the getter reading the old state.
class PadReadout : public testing::Test {
protected:
    PadReadout() : pad("Virtual Pad", 0, 0, 0, true) {}

    void SetUp() override
    {
        standin::releaseAllKeys();
        // The latches are program-wide and outlast a test. One left set would hide the first press
        // of the next test, or report a release that never took place.
        readoutState().virtualNextLatch = false;
        readoutState().virtualActionLatch = false;
        c.setJoystickManager(&manager);
        c.padLayout = 5;
        // The game-controller API reads a trigger's -32768 as released.
        pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        VirtualJoystick::update();
    }
    void TearDown() override { standin::releaseAllKeys(); }

    // Sets all eight buttons before a single update, so that no readout can meet a state with the
    // old and the new button down together.
    void pressOnly(int button)
    {
        for (int b : {A, B, X, Y, LB, RB, Up, Down})
            pad.setButton(b, b == button);
        VirtualJoystick::update();
    }
    // Leaves the other buttons as they are, unlike pressOnly, so that presses can overlap.
    void setButton(int button, bool down)
    {
        pad.setButton(button, down);
        VirtualJoystick::update();
    }
    void setAxis(int axis, Sint16 value)
    {
        pad.setAxis(axis, value);
        VirtualJoystick::update();
    }

    VirtualJoystick pad;
    // Never initialised: the pad is read through XInput, not DirectInput.
    ZDirectInput manager;
    CController c;
};

// The sticks are in the same position for every layout, so the expected value tells which of them
// was read.
struct SteerCase {
    int layout;
    float expected;
};

class PadSteer : public PadReadout, public testing::WithParamInterface<SteerCase> {};

// The thumb value is divided by 32767 and squared with its sign kept: 16384 gives 0.5000153² =
// 0.2500153. The right stick at -32768 goes slightly past -1, to -1.0000610, as nothing clamps it.
// The second readout shows that speed plays no part on a pad.
TEST_P(PadSteer, ThumbXSquared)
{
    c.padLayout = GetParam().layout;
    setAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    setAxis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    EXPECT_FLOAT_EQ(c.getSteer(1.0f), GetParam().expected);
    EXPECT_FLOAT_EQ(c.getSteer(60.0f), GetParam().expected);
}

// Layouts 1 and 2 steer with the right stick and 3 to 5 with the left. A number outside 1 to 5
// reads 0.
INSTANTIATE_TEST_SUITE_P(Table, PadSteer,
                         testing::Values(SteerCase{1, -1.0000610f}, SteerCase{2, -1.0000610f}, SteerCase{3, 0.2500153f},
                                         SteerCase{4, 0.2500153f}, SteerCase{5, 0.2500153f}, SteerCase{6, 0.0f},
                                         SteerCase{-1, 0.0f}),
                         [](const testing::TestParamInfo<SteerCase> &info) {
                             const int layout = info.param.layout;
                             return layout < 0 ? std::string("LayoutMinus1") : "Layout" + std::to_string(layout);
                         });

// Both signs are tried because a plain square would lose the direction: -16384 must give
// -0.2500153.
TEST_F(PadReadout, SteeringFollowsTheStick)
{
    const struct {
        Sint16 thumb;
        float steer;
    } cases[] = {{0, 0.0f}, {16384, 0.2500153f}, {-16384, -0.2500153f}, {32767, 1.0f}, {-32768, -1.0000610f}};
    for (const auto &cs : cases) {
        setAxis(SDL_CONTROLLER_AXIS_LEFTX, cs.thumb);
        EXPECT_FLOAT_EQ(c.getSteer(1.0f), cs.steer) << cs.thumb;
    }
}

TEST_F(PadReadout, TriggersArePedals)
{
    EXPECT_EQ(c.getThrottle(), 0.0f);
    EXPECT_EQ(c.getBrake(), 0.0f);
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(c.getThrottle(), 1.0f);
    EXPECT_EQ(c.getBrake(), 0.0f);
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_EQ(c.getBrake(), 1.0f);
    // The loop leaves the triggers pressed and covers the remaining layouts; layout 5 was checked
    // above.
    for (int layout = 1; layout <= 4; ++layout) {
        c.padLayout = layout;
        EXPECT_EQ(c.getThrottle(), 1.0f) << layout;
        EXPECT_EQ(c.getBrake(), 1.0f) << layout;
    }
    // A trigger half down reads its byte value.
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    // The expected byte is taken from XInput itself, so the test does not depend on how an axis
    // value is rounded to a byte. Axis 0 is mid-travel, as released is -32768. The last check
    // keeps the comparison from passing with both sides at 0.
    XINPUT_STATE state = {};
    XInputGetState(0, &state);
    EXPECT_FLOAT_EQ(c.getThrottle(), state.Gamepad.bRightTrigger / 255.0f);
    EXPECT_GT(state.Gamepad.bRightTrigger, 0);
}

// The pad's button of an action in a layout, or this: the action's joystick binding answers.
const int Bound = -1;

// The button expected for each function; brake balance is not listed because it is on Y and A in
// every layout tested.
struct LayoutCase {
    int layout;
    int gearUp;
    int gearDown;
    int starter;
};

// Beside the pad, a button box with two axes that the gear, starter and pedal bindings name: it
// shows which actions a layout gives the pad and which it leaves to the joystick bindings.
class PadLayoutButtons : public PadReadout, public testing::WithParamInterface<LayoutCase> {
protected:
    PadLayoutButtons() : box("Button Box", 2, 8) {}

    void SetUp() override
    {
        PadReadout::SetUp();
        boxManager = std::make_unique<ZDirectInput>();
        ASSERT_TRUE(initCapturingOutput(*boxManager).created);
        int index = 0;
        while (index < boxManager->getJoystickCount() && boxManager->getJoystick(index)->name != "Button Box")
            ++index;
        ASSERT_LT(index, boxManager->getJoystickCount());
        c.setJoystickManager(boxManager.get());
        c.gearUp = {index, 0, 0.0f, 0.0f};
        c.gearDown = {index, 1, 0.0f, 0.0f};
        c.starter = {index, 2, 0.0f, 0.0f};
        c.throttle = {index, 0, 0.0f, 1.0f};
        c.brakes = {index, 1, 0.0f, 1.0f};
        c.throttleArmed = true;
    }

    void holdBox(bool down, float throttle, float brake)
    {
        for (int b = 0; b < 3; ++b)
            box.setButton(b, down);
        box.setAxisInRange(0, std::lround(throttle * 10000.0f));
        box.setAxisInRange(1, std::lround(brake * 10000.0f));
        boxManager->update();
        boxManager->update();
    }

    VirtualJoystick box;
    std::unique_ptr<ZDirectInput> boxManager;
};

TEST_P(PadLayoutButtons, EachButtonAlone)
{
    const LayoutCase &p = GetParam();
    c.padLayout = p.layout;
    holdBox(true, 0.5f, 0.75f);
    for (int button : {A, B, X, Y, LB, RB, Up, Down}) {
        SCOPED_TRACE("button " + std::to_string(button));
        pressOnly(button);
        EXPECT_EQ(c.getGearUp(), p.gearUp == Bound || button == p.gearUp);
        EXPECT_EQ(c.getGearDown(), p.gearDown == Bound || button == p.gearDown);
        EXPECT_EQ(c.getBalanceUp(), button == Y);
        EXPECT_EQ(c.getBalanceDown(), button == A);
        EXPECT_EQ(c.getStarter(), p.starter == Bound || button == p.starter);
        EXPECT_FALSE(c.getDRS());
        EXPECT_FALSE(c.getKERS());
        EXPECT_FALSE(c.getPaddleUp());
        EXPECT_FALSE(c.getPaddleDown());
        EXPECT_FALSE(c.getCButton());
    }
    // The triggers, both fully pressed, are the pedals where the layout has the pad's gears.
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    const bool padPedals = p.gearUp != Bound;
    EXPECT_FLOAT_EQ(c.getThrottle(), padPedals ? 1.0f : 0.5f);
    EXPECT_FLOAT_EQ(c.getBrake(), padPedals ? 1.0f : 0.75f);
    // Released on the box, the bound actions read released.
    holdBox(false, 0.0f, 0.0f);
    pressOnly(Down);
    EXPECT_FALSE(c.getGearUp());
    EXPECT_FALSE(c.getGearDown());
    EXPECT_FALSE(c.getStarter());
    EXPECT_FLOAT_EQ(c.getThrottle(), padPedals ? 1.0f : 0.0f);
}

// A layout outside 1..5 (none the controls file gives): the stick and the layout's own buttons at
// rest, the pedals, gears and starter from their joystick bindings, brake balance from Y and A.
INSTANTIATE_TEST_SUITE_P(Table, PadLayoutButtons,
                         testing::Values(LayoutCase{1, RB, LB, B}, LayoutCase{2, LB, RB, B}, LayoutCase{3, RB, LB, B},
                                         LayoutCase{4, LB, RB, B}, LayoutCase{5, B, X, Y},
                                         LayoutCase{6, Bound, Bound, Bound}, LayoutCase{-1, Bound, Bound, Bound},
                                         LayoutCase{1000, Bound, Bound, Bound}),
                         [](const testing::TestParamInfo<LayoutCase> &info) {
                             const int layout = info.param.layout;
                             return layout < 0 ? std::string("LayoutMinus1") : "Layout" + std::to_string(layout);
                         });

// The latch remembers that the button was down at the last readout, so a held button answers true
// once and must be seen released before it can answer again.
TEST_F(PadReadout, VirtualNextOncePerPress)
{
    c.padLayout = 1;
    setButton(Up, true);
    EXPECT_TRUE(c.getVirtualNext());
    EXPECT_FALSE(c.getVirtualNext());
    EXPECT_FALSE(c.getVirtualNext());
    setButton(Up, false);
    EXPECT_FALSE(c.getVirtualNext());
    setButton(Up, true);
    EXPECT_TRUE(c.getVirtualNext());

    // Without a pad the latch stays as it is: the press is not seen again.
    c.padLayout = 0;
    setButton(Up, false);
    EXPECT_FALSE(c.getVirtualNext());
    EXPECT_TRUE(readoutState().virtualNextLatch);
    setButton(Up, true);
    c.padLayout = 1;
    EXPECT_FALSE(c.getVirtualNext());

    // Only layout 1 has the button; the others read it as released and clear the latch.
    for (int layout = 2; layout <= 5; ++layout) {
        // Up is still held here, so the false answer and the cleared latch come from the layout
        // alone.
        c.padLayout = layout;
        EXPECT_FALSE(c.getVirtualNext()) << layout;
    }
    EXPECT_FALSE(readoutState().virtualNextLatch);
}

// Returns 1 on the readout that first sees the button down, -1 on the one that first sees it up,
// and 0 while nothing changes.
TEST_F(PadReadout, VirtualActionPressAndRelease)
{
    c.padLayout = 1;
    const struct {
        bool held;
        int code;
    } steps[] = {{false, 0}, {true, 1}, {true, 0}, {true, 0}, {false, -1}, {false, 0}, {true, 1}, {false, -1}};
    for (const auto &step : steps) {
        setButton(Down, step.held);
        EXPECT_EQ(c.getVirtualAction(), step.code);
    }
    // Down stays held from here on and only the layout changes. Layout 0 leaves the latch alone,
    // layout 3 reads the button as released, and layout 1 then reports a new press. Moving on to
    // layout 5 gives -1, although the button has not been let go.
    setButton(Down, true);
    c.padLayout = 0;
    EXPECT_EQ(c.getVirtualAction(), 0);
    EXPECT_FALSE(readoutState().virtualActionLatch);
    c.padLayout = 3;
    EXPECT_EQ(c.getVirtualAction(), 0);
    c.padLayout = 1;
    EXPECT_EQ(c.getVirtualAction(), 1);
    c.padLayout = 5;
    EXPECT_EQ(c.getVirtualAction(), -1);
    // The d-pad up and down latches are separate.
    setButton(Up, true);
    c.padLayout = 1;
    EXPECT_TRUE(c.getVirtualNext());
    EXPECT_EQ(c.getVirtualAction(), 1);
}

struct ForceCase {
    int force;
    Uint16 low;
    Uint16 high;
};

class PadForce : public PadReadout, public testing::WithParamInterface<ForceCase> {};

// The left motor (SDL's low-frequency rumble) pushes one way, the right motor the other.
TEST_P(PadForce, MotorSpeeds)
{
    const ForceCase &p = GetParam();
    // Starts from a different force, so that the one new rumble command and its speeds can come
    // only from the call under test. The stop case starts from 7000 for the same reason.
    c.setForce(p.force == 0 ? 7000 : 0);
    const int before = pad.rumbleCount();
    c.setForce(p.force);
    EXPECT_EQ(pad.rumbleCount(), before + 1);
    EXPECT_EQ(pad.lastRumble().low, p.low);
    EXPECT_EQ(pad.lastRumble().high, p.high);
}

// The force is scaled by 65535 / 10000 and the fraction dropped: 5000 gives 32767 and 1 gives 6.
// Positive forces drive the high-frequency motor, negative ones the low. Without the clamp, 10001
// would scale to 65541 and wrap to 5 in 16 bits, almost no force instead of full.
INSTANTIATE_TEST_SUITE_P(Table, PadForce,
                         testing::Values(ForceCase{5000, 0, 32767}, ForceCase{-10000, 65535, 0}, ForceCase{0, 0, 0},
                                         ForceCase{10000, 0, 65535}, ForceCase{-5000, 32767, 0}, ForceCase{1, 0, 6},
                                         ForceCase{-1, 6, 0},
                                         // Clamped first, so no speed wraps.
                                         ForceCase{10001, 0, 65535}, ForceCase{20000, 0, 65535},
                                         ForceCase{-30000, 65535, 0}, ForceCase{2147483647, 0, 65535},
                                         ForceCase{-2147483647 - 1, 65535, 0}),
                         [](const testing::TestParamInfo<ForceCase> &info) {
                             const long long f = info.param.force;
                             return (f < 0 ? "Minus" : "") + std::to_string(f < 0 ? -f : f);
                         });

// XInput holds the motors still while it is disabled, so setForce has to enable it again for the
// speed to arrive.
TEST_F(PadReadout, SetForceEnablesXInput)
{
    XInputEnable(FALSE);
    c.setForce(-10000);
    EXPECT_EQ(pad.lastRumble().low, 65535);
    // The enable switch is process-wide, so it is left on, with the motors stopped, for later
    // tests.
    XInputEnable(TRUE);
    c.setForce(0);
}

TEST_F(PadReadout, NoForceOutsidePadMode)
{
    c.setForce(0);
    const int before = pad.rumbleCount();
    // Switched on so that a cleared setting cannot be the reason for the missing rumble. Layout 0
    // is tried first, then a pad layout with a keyboard configuration beside it; neither may send
    // a command.
    c.forceFeedback = true;
    c.padLayout = 0;
    c.setForce(5000);
    c.padLayout = 5;
    c.keyboardConf = 1;
    c.setForce(5000);
    EXPECT_EQ(pad.rumbleCount(), before);
    EXPECT_EQ(c.sendSteerEscape(1.0f, 2.0f, 3.0f), 0);
}

// No controls file gives both a pad layout and a keyboard configuration; each readout then
// follows its own order of sources.
TEST_F(PadReadout, PadLayoutAndKeyboardConfTogether)
{
    c.padLayout = 5;
    c.keyboardConf = 0;
    // Pedals and stick go to full travel, so a 0 below can only mean that the pad was passed over.
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pressOnly(B);
    // Pedals and steering: the keyboard first, and no key is held.
    EXPECT_EQ(c.getThrottle(), 0.0f);
    EXPECT_EQ(c.getBrake(), 0.0f);
    EXPECT_EQ(c.getSteer(1.0f), 0.0f);
    // Gears and starter: the pad first. Brake balance: never with a keyboard configuration.
    EXPECT_TRUE(c.getGearUp());
    EXPECT_FALSE(c.getStarter());
    // In layout 5 Y normally means both starter and balance up. With a keyboard configuration set,
    // only the starter still answers.
    pressOnly(Y);
    EXPECT_TRUE(c.getStarter());
    EXPECT_FALSE(c.getBalanceUp());
    EXPECT_FALSE(c.getGearUp());
}

#endif

// Uses no fixture, since PadReadout would plug in a virtual pad. With nothing connected every
// getter must return its rest value, and setForce only has to return.
TEST(PadReadoutWithoutPad, ReadsAtRest)
{
    ZDirectInput manager;
    CController c;
    c.setJoystickManager(&manager);
    for (int layout = 1; layout <= 5; ++layout) {
        c.padLayout = layout;
        EXPECT_EQ(c.getSteer(1.0f), 0.0f);
        EXPECT_EQ(c.getThrottle(), 0.0f);
        EXPECT_EQ(c.getBrake(), 0.0f);
        EXPECT_FALSE(c.getGearUp());
        EXPECT_FALSE(c.getGearDown());
        EXPECT_FALSE(c.getBalanceUp());
        EXPECT_FALSE(c.getBalanceDown());
        EXPECT_FALSE(c.getStarter());
        EXPECT_FALSE(c.getVirtualNext());
        EXPECT_EQ(c.getVirtualAction(), 0);
        c.setForce(5000);
    }
}

} // namespace
