// SPDX-License-Identifier: MIT
// The joystick library on the SDL stand-in, driven by SDL virtual joysticks.
#include "joystick/zdirectinput.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/initialisedmanager.h"
#include "tests/support/virtualjoystick.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test plugs virtual SDL joysticks, builds a manager with initialised(), moves axes, buttons
// or hats on the virtual device, polls, and reads the result back through ZJoystick. A device has
// to exist before initialised() runs, because the list is made there and later arrivals do not
// join it. The tests that check live values poll twice, since the first poll reads zero. Pad
// vibration takes a separate route through setPadVibration, which needs no manager, though
// destroying the manager stops the motors.
TEST(JoystickSdl, NoDeviceGivesAnEmptyListAfterASuccessfulInit)
{
    std::string output;
    auto manager = initialised(&output);
    // The whole text is compared, spelling and newline included, so a change to the message has to
    // be made here too.
    EXPECT_EQ(output, "DirectInput initalized\n");
    EXPECT_EQ(manager->getJoystickCount(), 0);
    EXPECT_EQ(manager->getJoystick(0), nullptr);
    EXPECT_EQ(manager->getJoystick(-1), nullptr);
    // Polling an empty list has to work as well; there is nothing to check but that the call
    // returns.
    manager->update();
}

TEST(JoystickSdl, ListsEveryDeviceByItsName)
{
    // USB IDs that rise in plugging order, so the list keeps it.
    VirtualJoystick wheel("Racing Wheel", {0x0001, 0x0001}, 3, 16);
    // The two pedal sets agree in name and IDs, yet both must be listed: neither may be dropped as
    // a duplicate of the other.
    VirtualJoystick pedalsA("Pedal Set", {0x0002, 0x0001}, 3, 0);
    VirtualJoystick pedalsB("Pedal Set", {0x0002, 0x0001}, 3, 0);
    VirtualJoystick stick("Flight Stick", {0x0003, 0x0001}, 4, 12);
    auto manager = initialised();

    ASSERT_EQ(manager->getJoystickCount(), 4);
    std::vector<std::string> names;
    for (ZJoystick *joystick : manager->joysticks)
        names.push_back(joystick->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Racing Wheel", "Pedal Set", "Pedal Set", "Flight Stick"}));
    EXPECT_EQ(manager->getJoystick(4), nullptr);
    EXPECT_EQ(manager->getJoystick(-1), nullptr);
    // getJoystick hands out the very pointer held in the list, not a second object for the same
    // device.
    EXPECT_EQ(manager->getJoystick(1), manager->joysticks[1]);
}

// Devices with their USB IDs, as a user plugs them in.
struct Plugged {
    const char *name;
    VirtualJoystick::Ids ids;
};
const Plugged wheel{"Racing Wheel", {0x046d, 0xc24f}};
const Plugged pedals{"Pedal Set", {0x044f, 0xb68f}};
// Its vendor ID 0x0416 is below the 0x044f of the pedals and the 0x046d of the wheel, so it sorts
// ahead of both.
const Plugged lowPedals{"Low Pedal Set", {0x0416, 0xa0f8}};
// It shares vendor 0x044f with the pedals, so the product ID decides: 0xb10a is below 0xb68f and
// the stick comes first.
const Plugged stick{"Flight Stick", {0x044f, 0xb10a}};
// IDs of zero are sorted like any other number, which puts this device before the wheel.
const Plugged noIds{"Homemade Box", {0x0000, 0x0000}};
// The same IDs as `pedals` under another name: SDL's GUID holds a checksum of the name, and
// this one's comes first.
const Plugged pedalsRenamed{"Pedal Set II", {0x044f, 0xb68f}};

// One plugging order and the list it must lead to. With wheel, pedals, pedals plugged, listed is
// {1, 2, 0}: both pedal sets in their plugging order, then the wheel.
struct PlugOrderCase {
    std::vector<Plugged> plugged;
    std::vector<int> listed; // the plugged devices, by their place in `plugged`, in list order
};

// Every case plugs its devices afresh, marks each one through its X axis, and walks the manager's
// list comparing name and axis with the device expected at that index. The name alone could not
// tell two identical pedal sets apart.
TEST(JoystickSdl, ListsTheDevicesByVendorThenProductIdWhateverTheOrderTheyWerePluggedIn)
{
    const PlugOrderCase cases[] = {
        {{wheel}, {0}},
        {{pedals, wheel}, {0, 1}},
        {{wheel, pedals}, {1, 0}},
        // Two identical pedal sets keep the order SDL gives them, wherever they are plugged.
        {{wheel, pedals, pedals}, {1, 2, 0}},
        {{pedals, wheel, pedals}, {0, 2, 1}},
        // A lower vendor ID plugged last is listed first.
        {{wheel, pedals, pedals, lowPedals}, {3, 1, 2, 0}},
        {{pedals, stick}, {1, 0}},
        {{wheel, noIds}, {1, 0}},
        {{pedals, pedalsRenamed, wheel}, {1, 0, 2}},
    };
    for (const PlugOrderCase &c : cases) {
        std::string order;
        for (const Plugged &device : c.plugged)
            order += std::string(device.name) + "; ";
        SCOPED_TRACE("plugged: " + order);
        // Each device tells itself apart by where its X axis stands.
        std::vector<std::unique_ptr<VirtualJoystick>> devices;
        for (size_t n = 0; n < c.plugged.size(); ++n) {
            devices.push_back(std::make_unique<VirtualJoystick>(c.plugged[n].name, c.plugged[n].ids, 3, 4));
            // Device 0 stands at -5000, device 1 at -4000 and so on, which getX reads as -0.5,
            // -0.4 and so on; the check below computes the same value from n.
            devices.back()->setAxisInRange(0, 1000 * static_cast<long>(n) - 5000);
        }
        // Declared after the devices, the manager is destroyed before them at the end of each
        // case, and the next case gets a new one with its own list.
        auto manager = initialised();
        pollTwice(*manager);
        // The count has to match before the loop, which uses the pointers from getJoystick without
        // a null check.
        ASSERT_EQ(manager->getJoystickCount(), static_cast<int>(c.listed.size()));
        for (size_t index = 0; index < c.listed.size(); ++index) {
            const int n = c.listed[index];
            ZJoystick *joystick = manager->getJoystick(static_cast<int>(index));
            EXPECT_EQ(joystick->name, c.plugged[static_cast<size_t>(n)].name) << "index " << index;
            EXPECT_FLOAT_EQ(joystick->getX(), 0.1f * static_cast<float>(n) - 0.5f) << "index " << index;
        }
    }
}

// Vendor order lists the pedal sets at 0 and 1 and the wheel at 2. When the first set is plugged
// in again, SDL's order of the two identical sets is reversed, but each ZJoystick must go on
// reading its own device.
TEST(JoystickSdl, AnIdenticalDeviceThatReturnsKeepsItsPlaceInTheList)
{
    VirtualJoystick racingWheel(wheel.name, wheel.ids, 3, 4);
    VirtualJoystick first(pedals.name, pedals.ids, 3, 4);
    VirtualJoystick second(pedals.name, pedals.ids, 3, 4);
    auto manager = initialised();
    ASSERT_EQ(manager->getJoystickCount(), 3);
    ZJoystick *returning = manager->getJoystick(0);
    ASSERT_EQ(returning->name, pedals.name);

    // Plugged in again, the first pedal set comes last in SDL's order, behind the other one.
    ASSERT_TRUE(first.reattach());
    // The two sets get different positions, so a swap would show: index 0 must read 0.25 and index
    // 1 must read -0.75.
    first.setAxisInRange(0, 2500);
    second.setAxisInRange(0, -7500);
    pollTwice(*manager);
    EXPECT_EQ(manager->getJoystick(0), returning);
    EXPECT_FLOAT_EQ(returning->getX(), 0.25f);
    EXPECT_FLOAT_EQ(manager->getJoystick(1)->getX(), -0.75f);
    EXPECT_EQ(manager->getJoystick(2)->name, wheel.name);
}

TEST(JoystickSdl, AxisListFollowsTheSdlAxes)
{
    VirtualJoystick three("Three Axes", {0x0001, 0x0001}, 3, 4);
    // Created with ten axes, so two are left over once the eight names are given out. The product
    // ID 2 keeps it behind the other device in the list.
    VirtualJoystick eight("Eight Axes", {0x0001, 0x0002}, 10, 4);
    auto manager = initialised();
    ASSERT_EQ(manager->getJoystickCount(), 2);
    EXPECT_EQ(manager->getJoystick(0)->axisNames, (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(manager->getJoystick(0)->axisIds, (std::vector<int>{0, 1, 2}));
    // Axes past the eighth have no place in the joystick state.
    EXPECT_EQ(manager->getJoystick(1)->axisNames,
              (std::vector<std::string>{"X", "Y", "Z", "RX", "RY", "RZ", "Slider0", "Slider1"}));
    EXPECT_EQ(manager->getJoystick(1)->axisIds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// The state keeps the raw number and getX divides it by 10000, so -2500 stays -2500 in lX and
// reads as -0.25. The raw value is compared exactly, so the way through SDL may not shift it even
// by one.
TEST(JoystickSdl, RawAxisValuesAreNormalisedByTenThousand)
{
    VirtualJoystick wheel("Wheel", 1, 1);
    auto manager = initialised();
    ZJoystick *joystick = manager->getJoystick(0);
    ASSERT_NE(joystick, nullptr);
    const struct {
        long raw;
        float expected;
    } cases[] = {{-10000, -1.0f}, {0, 0.0f}, {5000, 0.5f}, {10000, 1.0f}, {-2500, -0.25f}};
    for (const auto &c : cases) {
        wheel.setAxisInRange(0, c.raw);
        pollTwice(*manager);
        EXPECT_EQ(joystick->state.lX, c.raw) << "raw " << c.raw;
        EXPECT_FLOAT_EQ(joystick->getX(), c.expected) << "raw " << c.raw;
    }
}

TEST(JoystickSdl, GetAxisEqualsTheNamedReaderOfEveryAxisNumber)
{
    VirtualJoystick stick("Stick", 8, 1);
    auto manager = initialised();
    ZJoystick *joystick = manager->getJoystick(0);
    ASSERT_NE(joystick, nullptr);
    // Eight different values, none of them zero, so that an axis read from the wrong place or not
    // read at all cannot pass.
    const long raw[8] = {-10000, -7500, -5000, -2500, 2500, 5000, 7500, 10000};
    for (int axis = 0; axis < 8; ++axis)
        stick.setAxisInRange(axis, raw[axis]);
    pollTwice(*manager);
    const float named[8] = {joystick->getX(),  joystick->getY(),  joystick->getZ(),       joystick->getRX(),
                            joystick->getRY(), joystick->getRZ(), joystick->getSlider(0), joystick->getSlider(1)};
    for (int axis = 0; axis < 8; ++axis) {
        EXPECT_FLOAT_EQ(named[axis], raw[axis] / 10000.0f) << "axis " << axis;
        // Compared exactly, not within float tolerance: getAxis has to give the same value as the
        // named reader.
        EXPECT_EQ(joystick->getAxis(axis), named[axis]) << "axis " << axis;
    }
    // Numbers just outside the axes 0 to 7 and the sliders 0 and 1 read as zero, even with every
    // axis of the device deflected.
    EXPECT_EQ(joystick->getAxis(-1), 0.0f);
    EXPECT_EQ(joystick->getAxis(8), 0.0f);
    EXPECT_EQ(joystick->getSlider(2), 0.0f);
    EXPECT_EQ(joystick->getSlider(-1), 0.0f);
}

TEST(JoystickSdl, ButtonsReadPressedOnlyWhileHeld)
{
    VirtualJoystick pad("Button Box", 2, 128);
    auto manager = initialised();
    ZJoystick *joystick = manager->getJoystick(0);
    ASSERT_NE(joystick, nullptr);
    for (int button : {0, 3, 23, 100, 127}) {
        pad.setButton(button, true);
        pollTwice(*manager);
        EXPECT_TRUE(joystick->isButtonDown(button)) << "button " << button;
        EXPECT_EQ(joystick->state.rgbButtons[button], 0x80) << "button " << button;
        // The list holds the neighbours of the tested buttons, such as 22 and 24 around 23, so a
        // press that lands one place off is noticed.
        for (int other : {0, 2, 3, 4, 22, 23, 24, 99, 100, 101, 126, 127}) {
            if (other != button) {
                EXPECT_FALSE(joystick->isButtonDown(other)) << "button " << other << " while " << button;
            }
        }
        // Without this release the button would still be down in the next round, where it is among
        // those that must read as released.
        pad.setButton(button, false);
        pollTwice(*manager);
        EXPECT_FALSE(joystick->isButtonDown(button)) << "button " << button << " released";
    }
    // One button is held while numbers outside 0 to 127 are asked for, so the false answers do not
    // come merely from an idle device.
    pad.setButton(5, true);
    pollTwice(*manager);
    EXPECT_FALSE(joystick->isButtonDown(-1));
    EXPECT_FALSE(joystick->isButtonDown(128));
    EXPECT_FALSE(joystick->isButtonDown(-2));
}

// Angles run clockwise from up, so right is 9000 and right-down 13500, while a centred hat reads
// 0xFFFFFFFF. Only the second hat moves; the first must stay centred, which shows that the two are
// kept apart.
TEST(JoystickSdl, HatsReadInHundredthsOfADegree)
{
    VirtualJoystick stick("Hat Stick", 2, 2, 2);
    auto manager = initialised();
    ZJoystick *joystick = manager->getJoystick(0);
    ASSERT_NE(joystick, nullptr);
    const struct {
        Uint8 hat;
        DWORD pov;
    } cases[] = {{SDL_HAT_CENTERED, 0xFFFFFFFFu}, {SDL_HAT_UP, 0},       {SDL_HAT_RIGHT, 9000},
                 {SDL_HAT_RIGHTDOWN, 13500},      {SDL_HAT_LEFT, 27000}, {SDL_HAT_LEFTUP, 31500}};
    for (const auto &c : cases) {
        stick.setHat(1, c.hat);
        pollTwice(*manager);
        EXPECT_EQ(joystick->state.rgdwPOV[1], c.pov) << "hat " << int(c.hat);
        EXPECT_EQ(joystick->state.rgdwPOV[0], 0xFFFFFFFFu);
    }
}

// The device is already deflected before the manager exists, and still the first update reports
// everything at rest. Tests that need live values rely on pollTwice for this reason.
TEST(JoystickSdl, FirstPollReadsZeroAndTheSecondTheRealState)
{
    VirtualJoystick wheel("Wheel", 3, 4);
    wheel.setAxisInRange(0, 5000);
    wheel.setAxisInRange(1, -10000);
    wheel.setAxisInRange(2, 10000);
    wheel.setButton(1, true);
    auto manager = initialised();
    ZJoystick *joystick = manager->getJoystick(0);
    ASSERT_NE(joystick, nullptr);

    manager->update();
    EXPECT_EQ(joystick->getX(), 0.0f);
    EXPECT_EQ(joystick->getY(), 0.0f);
    EXPECT_EQ(joystick->getZ(), 0.0f);
    EXPECT_FALSE(joystick->isButtonDown(1));

    manager->update();
    EXPECT_FLOAT_EQ(joystick->getX(), 0.5f);
    EXPECT_FLOAT_EQ(joystick->getY(), -1.0f);
    EXPECT_FLOAT_EQ(joystick->getZ(), 1.0f);
    EXPECT_TRUE(joystick->isButtonDown(1));
}

// The IDs sort the list as first, second, wheel, although the wheel was plugged in between the
// pedal sets. That makes index 1 the set that is pulled out and index 0 its identical twin, which
// must read on undisturbed.
TEST(JoystickSdl, UnpluggedDeviceReadsZeroUntilItReturnsAtTheSameIndex)
{
    VirtualJoystick first("Pedal Set", {0x044f, 0xb68f}, 3, 4);
    VirtualJoystick wheel("Wheel", {0x046d, 0xc24f}, 3, 4);
    VirtualJoystick second("Pedal Set", {0x044f, 0xb68f}, 3, 4);
    auto manager = initialised();
    ASSERT_EQ(manager->getJoystickCount(), 3);
    ZJoystick *unplugged = manager->getJoystick(1);
    ZJoystick *other = manager->getJoystick(0);
    first.setAxisInRange(0, -5000);
    second.setAxisInRange(0, 7500);
    second.setButton(2, true);
    pollTwice(*manager);
    ASSERT_FLOAT_EQ(unplugged->getX(), 0.75f);

    second.detach();
    // Several polls, so that neither the old 0.75 nor the held button comes back later, and the
    // twin's values never slip into the unplugged device.
    for (int poll = 0; poll < 4; ++poll) {
        manager->update();
        EXPECT_EQ(unplugged->getX(), 0.0f) << "poll " << poll;
        EXPECT_FALSE(unplugged->isButtonDown(2)) << "poll " << poll;
        EXPECT_FLOAT_EQ(other->getX(), -0.5f) << "poll " << poll;
    }
    // The list neither shrinks nor moves, so an index or pointer taken before the unplugging still
    // means the same device.
    EXPECT_EQ(manager->getJoystickCount(), 3);
    EXPECT_EQ(manager->getJoystick(1), unplugged);

    // The same model plugged in again is this device, not the other pedal set that is still read.
    ASSERT_TRUE(second.reattach());
    second.setAxisInRange(0, 2500);
    second.setButton(2, true);
    pollTwice(*manager);
    EXPECT_FLOAT_EQ(unplugged->getX(), 0.25f);
    EXPECT_TRUE(unplugged->isButtonDown(2));
    EXPECT_FLOAT_EQ(other->getX(), -0.5f);
}

TEST(JoystickSdl, DeviceAttachedAfterInitIsNotListed)
{
    VirtualJoystick wheel("Wheel", 3, 4);
    auto manager = initialised();
    VirtualJoystick late("Late Pedals", 3, 4);
    // Full deflection on the late device: if its input were taken for the wheel's, getX below
    // would read 1.0 instead of 0.
    late.setAxisInRange(0, 10000);
    pollTwice(*manager);
    ASSERT_EQ(manager->getJoystickCount(), 1);
    EXPECT_EQ(manager->getJoystick(0)->name, "Wheel");
    EXPECT_EQ(manager->getJoystick(0)->getX(), 0.0f);
    EXPECT_EQ(manager->getJoystick(1), nullptr);
}

// The plain stick comes first but is no game controller, so it is passed over and only the first
// pad rumbles. Left drives the low motor and right the high one, each scaled by 65535 and cut to a
// whole number: 0.5 gives 32767.5 and so 32767.
TEST(JoystickSdl, PadVibrationReachesTheFirstGameControllersRumble)
{
    VirtualJoystick stick("Plain Stick", 2, 2);
    VirtualJoystick pad("Virtual Pad", 0, 0, 0, true);
    VirtualJoystick secondPad("Second Pad", 0, 0, 0, true);
    const struct {
        float left;
        float right;
        Uint16 low;
        Uint16 high;
    } cases[] = {{1.0f, 0.5f, 65535, 32767}, {0.25f, 0.75f, 16383, 49151}, {0.0f, 0.0f, 0, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(setPadVibration(c.left, c.right), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(pad.lastRumble().low, c.low) << c.left;
        EXPECT_EQ(pad.lastRumble().high, c.high) << c.right;
    }
    // At least one rumble for each call, the one with zero strength included; more are allowed.
    EXPECT_GE(pad.rumbleCount(), 3);
    EXPECT_EQ(secondPad.rumbleCount(), 0);
    EXPECT_EQ(stick.rumbleCount(), 0);
}

TEST(JoystickSdl, DestroyingAJoystickStopsThePadVibration)
{
    VirtualJoystick wheel("Wheel", 3, 4);
    VirtualJoystick pad("Virtual Pad", 0, 0, 0, true);
    auto manager = initialised();
    ASSERT_EQ(manager->getJoystickCount(), 2);
    setPadVibration(1.0f, 1.0f);
    // The motor has to be running first, or the zero after the reset would prove nothing.
    ASSERT_EQ(pad.lastRumble().low, 65535);
    manager.reset();
    EXPECT_EQ(pad.lastRumble().low, 0);
    EXPECT_EQ(pad.lastRumble().high, 0);
}

// The wheel is attached but is no game controller, so it does not count as a pad. The call is made
// before any manager exists and still gives a proper error code.
TEST(JoystickSdl, PadVibrationWithoutAPadReportsItNotConnected)
{
    VirtualJoystick wheel("Wheel", 3, 4);
    EXPECT_EQ(setPadVibration(0.5f, 0.5f), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    auto manager = initialised();
    // The destructor's stop of the vibration ignores that no pad is there.
    manager.reset();
}

// Creating the effect fails and leaves effect null; setting the force and starting it afterwards
// must then do nothing. The single line of output shows that neither prints an error of its own,
// and the device can still be polled.
TEST(JoystickSdl, DeviceWithoutHapticCannotCreateTheEffect)
{
    VirtualJoystick wheel("Wheel", 3, 4);
    auto manager = initialised();
    ZJoystick *joystick = manager->getJoystick(0);
    ASSERT_NE(joystick, nullptr);
    // Capturing starts only after the manager's init, so its success message is not part of the
    // text compared below.
    CapturedOutput output;
    joystick->createFFEffect();
    joystick->setFFForce(5000);
    joystick->startFFEffect();
    EXPECT_EQ(output.text(), "Error creating FF effect\n");
    EXPECT_EQ(joystick->effect, nullptr);
    pollTwice(*manager);
    EXPECT_EQ(joystick->getX(), 0.0f);
}

// The escape call reports DIERR_UNSUPPORTED even for a device that is attached and listed.
TEST(JoystickSdl, EscapeIsUnsupportedOnSdl)
{
    VirtualJoystick wheel("Wheel", 3, 4);
    auto manager = initialised();
    ASSERT_NE(manager->getJoystick(0), nullptr);
    EXPECT_EQ(manager->getJoystick(0)->sendDeviceEscape(1.0f, 2.0f, 3.0f), DIERR_UNSUPPORTED);
}

} // namespace
