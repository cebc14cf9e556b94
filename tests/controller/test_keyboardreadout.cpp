// SPDX-License-Identifier: MIT
// Keyboard and mouse readouts, on a test clock and the stand-in key table.
#include "controller/ccontroller.h"
#include "controller/readoutstate.h"
#include "joystick/zdirectinput.h"
#include "platform/standin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The virtual-key codes of letters equal their capital ASCII codes, and Windows defines no VK_
// names for them, so they are spelled out here.
const int keyA = 0x41;
const int keyZ = 0x5A;

// Kept at file scope so that a plain function can hand it out as the tick source. It is 32 bits
// wide and wraps as the Windows tick count does.
DWORD testNow = 0;
DWORD testClock() { return testNow; }

// Each test sets key states, moves testNow by hand and then calls a getter. The keyboard getters
// work from the time since the previous readout of the same kind, so expected values are exact:
// 100 ms at 2.0 a second gives 0.2.
class KeyboardReadout : public testing::Test {
protected:
    void SetUp() override
    {
        standin::setTickSource(testClock);
        standin::releaseAllKeys();
        standin::setCursorPos(0, 0);
        testNow = 100000;
        // The three clocks are program-wide and outlast a test. Setting them to testNow makes the
        // first interval exactly what the test adds; a leftover value would stretch it.
        readoutState().steerTime = testNow;
        readoutState().throttleTime = testNow;
        readoutState().brakeTime = testNow;
        c.setJoystickManager(&manager);
        c.keyboardConf = 0;
    }
    void TearDown() override
    {
        // The tick source, the keys and the cursor are shared by the whole process, so they are
        // put back before the next test runs.
        standin::setTickSource(nullptr);
        standin::releaseAllKeys();
        standin::setCursorPos(0, 0);
    }

    // Declared before c, so it is destroyed after the controller that was given its address.
    ZDirectInput manager;
    CController c;
};

struct Step {
    bool held;
    float expected;
};

// The getter is wrapped in a std::function so that one test body serves throttle, brake and
// steering at several speeds. The name becomes the test's suffix, so it must be unique and hold
// only letters, digits or underscores.
struct RampCase {
    const char *name;
    int conf;
    int key;
    std::function<float(CController &)> readout;
    std::vector<Step> steps;
};

// Builds the expected readouts by the same clamped adding that the getters are held to. The value
// v stays in 0..1 and the sign is applied only on output. With (0.1, 12, 0.125, 9) it climbs to
// 1.0, holds there for the spare ticks, falls to 0.875, 0.75 and so on, and stays at 0 on the
// ninth tick.
std::vector<Step> ramp(float perTickUp, int ticksHeld, float perTickDown, int ticksReleased, float sign = 1.0f)
{
    std::vector<Step> steps;
    float v = 0.0f;
    for (int i = 0; i < ticksHeld; ++i) {
        v = std::min(1.0f, v + perTickUp);
        steps.push_back({true, sign * v});
    }
    for (int i = 0; i < ticksReleased; ++i) {
        v = std::max(0.0f, v - perTickDown);
        steps.push_back({false, sign * v});
    }
    return steps;
}

class KeyboardRamp : public KeyboardReadout, public testing::WithParamInterface<RampCase> {};

// One readout every 50 ms, as the dialog's monitor makes them.
TEST_P(KeyboardRamp, FiftyMillisecondSteps)
{
    const RampCase &p = GetParam();
    c.keyboardConf = p.conf;
    // The key is set before the clock moves, and the readout applies the state it finds to the
    // whole interval. After the loop the clock stands still, so one more readout covers 0 ms and
    // must repeat the last value.
    for (size_t i = 0; i < p.steps.size(); ++i) {
        SCOPED_TRACE(i);
        standin::setKeyDown(p.key, p.steps[i].held);
        testNow += 50;
        EXPECT_NEAR(p.readout(c), p.steps[i].expected, 1e-5);
    }
    // The ramps end exactly at their limits, not near them.
    EXPECT_EQ(p.readout(c), p.steps.back().expected);
}

// Ten steps of 0.1f can stop a rounding error short of the limit, so the 0.1 ramps run at least
// one tick longer to let the clamp make the end exact. The steering cases use speeds 0, 1 and 10,
// which all share the rate of 2.0 a second.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyboardRamp,
    testing::Values(
        // Throttle: 0.5 s up to full (0.1 a tick), 0.4 s back (0.125 a tick).
        RampCase{"Throttle", 0, keyA, [](CController &m) { return m.getThrottle(); }, ramp(0.1f, 12, 0.125f, 9)},
        // Brake: 0.4 s both ways.
        RampCase{"Brake", 1, keyZ, [](CController &m) { return m.getBrake(); }, ramp(0.125f, 9, 0.125f, 9)},
        // Steering at speed 1: 0.5 s from centre to full lock and 0.5 s back.
        RampCase{"SteerRight", 0, VK_RIGHT, [](CController &m) { return m.getSteer(1.0f); }, ramp(0.1f, 11, 0.1f, 11)},
        RampCase{"SteerLeft", 0, VK_LEFT, [](CController &m) { return m.getSteer(1.0f); },
                 ramp(0.1f, 11, 0.1f, 11, -1.0f)},
        RampCase{"SteerRightConf2", 1, VK_OEM_PERIOD, [](CController &m) { return m.getSteer(10.0f); },
                 ramp(0.1f, 11, 0.1f, 11)},
        RampCase{"SteerLeftConf2", 1, VK_OEM_COMMA, [](CController &m) { return m.getSteer(0.0f); },
                 ramp(0.1f, 11, 0.1f, 11, -1.0f)}),
    [](const testing::TestParamInfo<RampCase> &info) { return std::string(info.param.name); });

// The throttle moves at 2.0 a second and the brake at 2.5. The throttle is read after 100 ms and
// again 100 ms later (0.2, then 0.4), while the brake is read once, after 200 ms (0.5). Steering
// is not read, so its clock stays at the start value.
TEST_F(KeyboardReadout, ThrottleAndBrakeKeepTheirOwnClocks)
{
    standin::setKeyDown(keyA, true);
    standin::setKeyDown(keyZ, true);
    testNow += 100;
    EXPECT_NEAR(c.getThrottle(), 0.2f, 1e-6);
    testNow += 100;
    // The brake sees the whole 200 ms since its own previous readout.
    EXPECT_NEAR(c.getBrake(), 0.5f, 1e-6);
    EXPECT_NEAR(c.getThrottle(), 0.4f, 1e-6);
    EXPECT_EQ(readoutState().throttleTime, testNow);
    EXPECT_EQ(readoutState().brakeTime, testNow);
    EXPECT_EQ(readoutState().steerTime, 100000u);
}

TEST_F(KeyboardReadout, ClockShared)
{
    // The clocks belong to the program, not to the model: a second model's readout moves them.
    CController other;
    other.keyboardConf = 0;
    standin::setKeyDown(keyA, true);
    testNow += 100;
    EXPECT_NEAR(other.getThrottle(), 0.2f, 1e-6);
    // The other model's readout has used up the 100 ms, so this one finds no time passed and stays
    // at 0 although the key is held.
    EXPECT_EQ(c.getThrottle(), 0.0f);
}

// Unsigned subtraction carries the interval across the wrap: 0x10 ms up to zero plus 0x22 ms after
// it is 16 + 34 = 50 ms, one ordinary step of 0.1.
TEST_F(KeyboardReadout, TickCountWrap)
{
    readoutState().throttleTime = 0xFFFFFFF0u;
    testNow = 0x22u; // 50 ms later
    standin::setKeyDown(keyA, true);
    EXPECT_NEAR(c.getThrottle(), 0.1f, 1e-6);
}

// With a fresh state the first interval is far longer than the 500 ms a full ramp takes, so a held
// key jumps straight to 1.0. Brake and steering have no key held, and the same long interval
// leaves them at 0.
TEST_F(KeyboardReadout, FirstReadoutAfterStartSeesTheUptime)
{
    readoutState() = ReadoutState();
    testNow = 123456;
    standin::setKeyDown(keyA, true);
    EXPECT_EQ(c.getThrottle(), 1.0f);
    EXPECT_EQ(c.getBrake(), 0.0f);
    EXPECT_EQ(c.getSteer(1.0f), 0.0f);
}

TEST_F(KeyboardReadout, NothingMovesBetweenReadouts)
{
    standin::setKeyDown(keyA, true);
    testNow += 50;
    EXPECT_NEAR(c.getThrottle(), 0.1f, 1e-6);
    standin::setKeyDown(keyA, false);
    testNow += 10000;
    // Read from the field on purpose: the getter would count the 10 seconds with the key up and
    // bring the value down to 0.
    EXPECT_NEAR(c.kbThrottle, 0.1f, 1e-6);
}

// The two keys do not cancel out: the right one wins and moves at its full rate, 2.0 a second for
// 100 ms.
TEST_F(KeyboardReadout, BothSteeringKeysMoveRight)
{
    standin::setKeyDown(VK_LEFT, true);
    standin::setKeyDown(VK_RIGHT, true);
    testNow += 100;
    EXPECT_NEAR(c.getSteer(1.0f), 0.2f, 1e-6);
}

TEST_F(KeyboardReadout, SteeringReturnsToCentreWithoutOvershoot)
{
    c.kbSteer = 0.25f;
    // The third step of 0.1 is larger than the 0.05 left, so it must stop at 0 instead of crossing
    // to -0.05. The second loop checks the same from the left side.
    const float expected[] = {0.15f, 0.05f, 0.0f, 0.0f};
    for (float e : expected) {
        testNow += 50;
        EXPECT_NEAR(c.getSteer(1.0f), e, 1e-6);
    }
    c.kbSteer = -0.25f;
    for (float e : expected) {
        testNow += 50;
        EXPECT_NEAR(c.getSteer(1.0f), -e, 1e-6);
    }
    EXPECT_EQ(c.kbSteer, 0.0f);
}

// The rate is in steering units a second, and the limit is the largest absolute value. The limit
// may exceed 1: the table expects 1.5 at speed 20.
struct SpeedCase {
    float speed;
    float rate;
    float limit;
};

class KeyboardSteerSpeed : public KeyboardReadout, public testing::WithParamInterface<SpeedCase> {};

// Faster cars steer slower and through a narrower range; at speed 10 or less nothing changes.
TEST_P(KeyboardSteerSpeed, RateAndLimit)
{
    const SpeedCase &p = GetParam();
    standin::setKeyDown(VK_RIGHT, true);
    testNow += 100;
    EXPECT_NEAR(c.getSteer(p.speed), p.rate * 0.1f, 1e-6);
    // Ten seconds outlast the longest swing in the table, from 1.5 to -1.5 at 1.9 a second (about
    // 1.6 s), so both readouts must sit exactly on the limit.
    testNow += 10000;
    EXPECT_EQ(c.getSteer(p.speed), p.limit);
    standin::setKeyDown(VK_RIGHT, false);
    standin::setKeyDown(VK_LEFT, true);
    testNow += 10000;
    EXPECT_EQ(c.getSteer(p.speed), -p.limit);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyboardSteerSpeed,
                         testing::Values(SpeedCase{1.0f, 2.0f, 1.0f}, SpeedCase{10.0f, 2.0f, 1.0f},
                                         SpeedCase{20.0f, 1.9f, 1.5f}, SpeedCase{60.0f, 1.8333333f, 0.5f}),
                         [](const testing::TestParamInfo<SpeedCase> &info) {
                             // The cast drops the decimals, because a dot is not allowed in a test
                             // name. Two speeds with the same whole part would clash.
                             return "Speed" + std::to_string(static_cast<int>(info.param.speed));
                         });

// The gain multiplies the rate: 100 ms gives 2.5 times the usual 0.2.
TEST_F(KeyboardReadout, SteerGainScalesTheRate)
{
    c.kbSteerGain = 2.5f;
    standin::setKeyDown(VK_RIGHT, true);
    testNow += 100;
    EXPECT_NEAR(c.getSteer(1.0f), 0.5f, 1e-6);
}

struct MouseCase {
    int conf;
    int span;
    LONG x;
    float expected;
};

class MouseSteer : public KeyboardReadout, public testing::WithParamInterface<MouseCase> {};

// Steering is the cursor's offset from the middle, divided by half the span and squared with its
// sign kept. At span 800, x = 600 gives (200 / 400)² = 0.25. Nothing clamps it, so x = 1200 gives
// 4.0. For the odd span 801 the middle is the whole number 400 but the divisor is 400.5, hence
// -0.9975 at x = 0.
TEST_P(MouseSteer, CursorPosition)
{
    const MouseCase &p = GetParam();
    c.keyboardConf = p.conf;
    c.mouseSpan = p.span;
    // The steering keys play no part.
    standin::setKeyDown(VK_OEM_PERIOD, true);
    standin::setCursorPos(p.x, 300);
    testNow += 1000;
    EXPECT_FLOAT_EQ(c.getSteer(1.0f), p.expected);
    // The position is absolute, so neither the stored key steering nor its clock may move, even
    // after a full second.
    EXPECT_EQ(c.kbSteer, 0.0f);
    EXPECT_EQ(readoutState().steerTime, 100000u);
}

INSTANTIATE_TEST_SUITE_P(Table, MouseSteer,
                         testing::Values(MouseCase{2, 800, 0, -1.0f}, MouseCase{2, 800, 400, 0.0f},
                                         MouseCase{2, 800, 600, 0.25f}, MouseCase{2, 800, 1200, 4.0f},
                                         MouseCase{3, 800, 200, -0.25f}, MouseCase{3, 800, 1200, 4.0f},
                                         MouseCase{2, 1000, 750, 0.25f}, MouseCase{2, 801, 0, -0.9975047f}),
                         [](const testing::TestParamInfo<MouseCase> &info) {
                             return "Conf" + std::to_string(info.param.conf) + "Span" +
                                    std::to_string(info.param.span) + "X" + std::to_string(info.param.x);
                         });

// Both flags false means that the key must do nothing in that configuration.
struct ButtonCase {
    int conf;
    int key;
    bool gearUp;
    bool gearDown;
};

class KeyboardGears : public KeyboardReadout, public testing::WithParamInterface<ButtonCase> {};

TEST_P(KeyboardGears, GearKeys)
{
    const ButtonCase &p = GetParam();
    c.keyboardConf = p.conf;
    // Asked before any key goes down, so that a true answer below can come only from the key under
    // test.
    EXPECT_FALSE(c.getGearUp());
    EXPECT_FALSE(c.getGearDown());
    standin::setKeyDown(p.key, true);
    EXPECT_EQ(c.getGearUp(), p.gearUp);
    EXPECT_EQ(c.getGearDown(), p.gearDown);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyboardGears,
                         testing::Values(ButtonCase{0, VK_SPACE, true, false}, ButtonCase{0, VK_CONTROL, false, true},
                                         ButtonCase{2, VK_SPACE, true, false}, ButtonCase{2, VK_CONTROL, false, true},
                                         ButtonCase{3, VK_RBUTTON, true, false}, ButtonCase{3, VK_LBUTTON, false, true},
                                         ButtonCase{3, VK_SPACE, false, false},
                                         ButtonCase{1, VK_LBUTTON, false, false}),
                         [](const testing::TestParamInfo<ButtonCase> &info) {
                             return "Conf" + std::to_string(info.param.conf) + "Key" + std::to_string(info.param.key);
                         });

// A tap that starts and ends between two readouts is still reported, but once only: the first
// query uses up the mark.
TEST_F(KeyboardReadout, KeyPressedSinceTheLastQueryCounts)
{
    standin::setKeyDown(VK_SPACE, true);
    standin::setKeyDown(VK_SPACE, false);
    EXPECT_TRUE(c.getGearUp());
    EXPECT_FALSE(c.getGearUp());
}

TEST_F(KeyboardReadout, PaddlesFollowSpaceAndTheThrottle)
{
    // Without Space the throttle is not read, so its clock stays.
    testNow += 50;
    EXPECT_FALSE(c.getPaddleUp());
    EXPECT_FALSE(c.getPaddleDown());
    EXPECT_EQ(readoutState().throttleTime, 100000u);

    // With Space held, the throttle picks the paddle: down at 0, up above 0. Each of these queries
    // is also a throttle readout, so it moves the clock and the ramp; two queries 50 ms apart take
    // the value from 0.1 to 0.2.
    standin::setKeyDown(VK_SPACE, true);
    EXPECT_FALSE(c.getPaddleUp());
    EXPECT_EQ(readoutState().throttleTime, testNow);
    testNow += 50;
    EXPECT_TRUE(c.getPaddleDown());

    standin::setKeyDown(keyA, true);
    testNow += 50;
    EXPECT_TRUE(c.getPaddleUp());
    EXPECT_NEAR(c.kbThrottle, 0.1f, 1e-6);
    testNow += 50;
    EXPECT_FALSE(c.getPaddleDown());
    EXPECT_NEAR(c.kbThrottle, 0.2f, 1e-6);
}

// Only a controls file with an unknown input type code gets here; the keyboard then reads at rest.
class InvalidKeyboardConf : public KeyboardReadout, public testing::WithParamInterface<int> {};

TEST_P(InvalidKeyboardConf, ReadsAtRest)
{
    c.keyboardConf = GetParam();
    // Values away from rest, so that a 0 below shows the getter returning rest and not merely an
    // untouched field.
    c.kbThrottle = 0.5f;
    c.kbBrake = 0.5f;
    c.kbSteer = 0.5f;
    for (int key :
         {keyA, keyZ, VK_LEFT, VK_RIGHT, VK_OEM_COMMA, VK_OEM_PERIOD, VK_SPACE, VK_CONTROL, VK_LBUTTON, VK_RBUTTON})
        standin::setKeyDown(key, true);
    standin::setCursorPos(1200, 0);
    testNow += 500;
    EXPECT_EQ(c.getThrottle(), 0.0f);
    EXPECT_EQ(c.getBrake(), 0.0f);
    EXPECT_EQ(c.getSteer(1.0f), 0.0f);
    EXPECT_EQ(c.getSteer(60.0f), 0.0f);
    EXPECT_FALSE(c.getGearUp());
    EXPECT_FALSE(c.getGearDown());
    EXPECT_FALSE(c.getPaddleUp());
    EXPECT_FALSE(c.getPaddleDown());
    EXPECT_FALSE(c.getDRS());
    EXPECT_FALSE(c.getKERS());
    EXPECT_EQ(readoutState().throttleTime, 100000u);
    EXPECT_EQ(readoutState().brakeTime, 100000u);
    EXPECT_EQ(readoutState().steerTime, 100000u);
    // Looking up an unknown configuration must not add an entry to the table.
    EXPECT_EQ(c.keyboardConfs.size(), 4u);
}

// The value 4 is the first index past the four entries. The smallest int is written as a
// subtraction because 2147483648 does not fit in an int.
INSTANTIATE_TEST_SUITE_P(Table, InvalidKeyboardConf, testing::Values(4, 7, 1000, -2, -3, -2147483647 - 1),
                         [](const testing::TestParamInfo<int> &info) {
                             // Widened first, since negating the smallest int would overflow. The
                             // sign is spelled out because a test name cannot hold a minus.
                             const long long v = info.param;
                             return (v < 0 ? "Minus" : "") + std::to_string(v < 0 ? -v : v);
                         });

} // namespace
