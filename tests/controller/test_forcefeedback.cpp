// SPDX-License-Identifier: MIT
// Force feedback and the device escape of the steering joystick, on DirectInput fakes: SDL's
// virtual joysticks have neither.
#include "controller/ccontroller.h"
#include "joystick/zdirectinput.h"
#include "platform/sdl/directinputhook.h"
#include "tests/support/fakedirectinput.h"
#include "tests/support/managerinit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using testing::ElementsAre;

namespace {

// Drives a CController whose joystick manager sits on fake DirectInput devices, and checks which
// device calls come out. SetUp installs the fake create function before the manager initialises,
// binds steering to joystick 1, the wheel, and then clears the shared log so that it holds just
// the test's own calls. The fakes write to that log, which is why it is declared before them.
// TearDown destroys the manager while the fakes and the hook are still in place.
class ForceFeedback : public testing::Test {
protected:
    void SetUp() override
    {
        fakeDirectInput = &directInput;
        fakeCreateResult = DI_OK;
        standin::setDirectInput8Create(fakeDirectInput8Create);
        directInput.devices.push_back({"Pedal Set", &pedals});
        directInput.devices.push_back({"Racing Wheel", &wheel});
        wheel.axes = {{GUID_XAxis, 0x102}};
        wheel.effectToCreate = &effect;
        wheel.escapeResult = static_cast<HRESULT>(0x80040301L);
        manager = std::make_unique<ZDirectInput>();
        ASSERT_TRUE(initCapturingOutput(*manager).created);
        c.setJoystickManager(manager.get());
        c.steer = {1, 0, 0.0f, 0.0f};
        c.forceFeedback = true;
        log.calls.clear();
    }
    void TearDown() override
    {
        manager.reset();
        standin::setDirectInput8Create(nullptr);
        fakeDirectInput = nullptr;
    }

    FakeLog log;
    FakeDirectInput directInput{log};
    FakeDevice pedals{log, "pedals"};
    FakeDevice wheel{log, "wheel"};
    FakeEffect effect{log};
    std::unique_ptr<ZDirectInput> manager;
    CController c;
};

TEST_F(ForceFeedback, StartCreatesAndStartsTheEffectOnTheSteeringJoystick)
{
    c.startForceFeedback();
    EXPECT_THAT(log.calls,
                ElementsAre("wheel SetProperty autocenter", "wheel CreateEffect", "effect Start", "effect Start"));
}

// Joysticks 0 and 1 exist, so 2 is the first number past the end and -1 lies before the start.
TEST_F(ForceFeedback, NothingStartsWithoutForceFeedbackOrJoystick)
{
    c.forceFeedback = false;
    c.startForceFeedback();
    c.forceFeedback = true;
    c.steer.joy = 2;
    c.startForceFeedback();
    c.steer.joy = -1;
    c.startForceFeedback();
    EXPECT_TRUE(log.calls.empty());
}

// Forces are limited to -10000 to 10000: 10001 becomes 10000 and -30000 becomes -10000. The
// largest int is included because arithmetic on it before the limit could overflow.
TEST_F(ForceFeedback, SetForcePassesTheClampedMagnitude)
{
    c.startForceFeedback();
    for (int force : {5000, -10000, 0, 10000, 10001, 20000, -30000, 2147483647})
        c.setForce(force);
    EXPECT_THAT(effect.magnitudes, ElementsAre(5000, -10000, 0, 10000, 10000, 10000, -10000, 10000));
}

TEST_F(ForceFeedback, SetForceNeedsJoystickModeAndForceFeedback)
{
    c.startForceFeedback();
    c.forceFeedback = false;
    c.setForce(5000);
    c.forceFeedback = true;
    c.keyboardConf = 0;
    c.setForce(5000);
    c.keyboardConf = -1;
    // In pad mode the force goes to the pad's motors instead.
    c.padLayout = 5;
    c.setForce(5000);
    c.padLayout = 0;
    c.steer.joy = 3;
    c.setForce(5000);
    EXPECT_TRUE(effect.magnitudes.empty());
    c.steer.joy = 1;
    // The same effect still takes a force once the conditions hold, so the empty list above is due
    // to the conditions and not to a dead effect.
    c.setForce(-2500);
    EXPECT_THAT(effect.magnitudes, ElementsAre(-2500));
}

TEST_F(ForceFeedback, SteerEscapePassesTheNumbersInOrderAndTheResultBack)
{
    // The result has its top bit set and is negative as an int, so it must come back unchanged and
    // not be reduced to success or failure.
    EXPECT_EQ(c.sendSteerEscape(0.5f, -1.25f, 3.0f), static_cast<int>(0x80040301L));
    EXPECT_EQ(wheel.escapeBlock[0], 20u);
    const float expected[3] = {0.5f, -1.25f, 3.0f};
    for (int i = 0; i < 3; ++i) {
        float sent;
        // Copies the bits instead of converting the element's value. The three floats lie in
        // elements 2 to 4, in argument order.
        std::memcpy(&sent, &wheel.escapeBlock[2 + i], sizeof(sent));
        EXPECT_EQ(sent, expected[i]) << i;
    }
    // Nothing is sent in pad mode, in keyboard mode, or without a steering joystick.
    log.calls.clear();
    c.padLayout = 1;
    EXPECT_EQ(c.sendSteerEscape(1.0f, 1.0f, 1.0f), 0);
    c.padLayout = 0;
    c.keyboardConf = 2;
    EXPECT_EQ(c.sendSteerEscape(1.0f, 1.0f, 1.0f), 0);
    c.keyboardConf = -1;
    c.steer.joy = 5;
    EXPECT_EQ(c.sendSteerEscape(1.0f, 1.0f, 1.0f), 0);
    EXPECT_TRUE(log.calls.empty());
}

} // namespace
