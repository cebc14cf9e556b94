// SPDX-License-Identifier: MIT
// The joystick library on the kernel's input path: uinput devices of the tests' own, read by SDL
// through their evdev nodes as a user's wheel, pedals and pad are, and the force feedback the
// library asks for, as the devices receive it.
#include "joystick/zdirectinput.h"
#include "tests/devices/testdevices.h"
#include "tests/faults/forkedchild.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/initialisedmanager.h"

#include <gtest/gtest.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::vector<std::string> namesOf(const ZDirectInput &manager)
{
    std::vector<std::string> names;
    for (ZJoystick *joystick : manager.joysticks)
        names.push_back(joystick->name);
    return names;
}

class DevicesLibrary : public testing::Test {
protected:
    UinputDevice wheel{racingWheel()};
    UinputDevice pedals{pedalSet()};
    UinputDevice pad{xboxStylePad()};
    // Their places in the list, by vendor ID: the pedals' 044f, the pad's 045e, the wheel's 046d.
    static constexpr int pedalsIndex = 0;
    static constexpr int padIndex = 1;
    static constexpr int wheelIndex = 2;

    void SetUp() override { ASSERT_TRUE(wheel.isPlugged() && pedals.isPlugged() && pad.isPlugged()); }
};

TEST_F(DevicesLibrary, ListsTheDevicesByNameInTheOrderOfTheirVendorIdsNotAsTheyWerePlugged)
{
    UinputDevice shifter(hShifter());
    ASSERT_TRUE(shifter.isPlugged());
    std::string output;
    auto manager = initialised(&output);
    EXPECT_EQ(output, "DirectInput initalized\n");
    // SDL names the pad after its layout. It takes no device without an X and a Y axis for a
    // joystick: the shifter of buttons alone is not listed (SDL 2.26).
    EXPECT_EQ(namesOf(*manager),
              (std::vector<std::string>{"Test Pedal Set", "Xbox 360 Controller", "Test Racing Wheel"}));
    ASSERT_EQ(manager->getJoystickCount(), 3);
    EXPECT_EQ(manager->getJoystick(wheelIndex)->axisNames, (std::vector<std::string>{"X", "Y", "Z", "RX"}));
    EXPECT_EQ(manager->getJoystick(pedalsIndex)->axisNames, (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(manager->getJoystick(padIndex)->axisNames, (std::vector<std::string>{"X", "Y", "Z", "RX", "RY", "RZ"}));
}

struct AxisCase {
    int joystick;
    int code;
    int minimum;
    int maximum;
    int axis; // the tool's axis number, as its bindings and the simulator count
};

TEST_F(DevicesLibrary, EachAxisFollowsItsDeviceAcrossItsWholeRange)
{
    auto manager = initialised();
    ASSERT_EQ(manager->getJoystickCount(), 3);
    UinputDevice *devices[3] = {&pedals, &pad, &wheel};
    const AxisCase cases[] = {
        {wheelIndex, ABS_X, 0, 65535, 0},  {wheelIndex, ABS_Y, 0, 255, 1},       {wheelIndex, ABS_Z, 0, 255, 2},
        {wheelIndex, ABS_RZ, 0, 255, 3},   {pedalsIndex, ABS_X, 0, 4095, 0},     {pedalsIndex, ABS_Y, 0, 4095, 1},
        {pedalsIndex, ABS_RZ, 0, 4095, 2}, {padIndex, ABS_X, -32768, 32767, 0},  {padIndex, ABS_Y, -32768, 32767, 1},
        {padIndex, ABS_Z, 0, 255, 2},      {padIndex, ABS_RX, -32768, 32767, 3}, {padIndex, ABS_RY, -32768, 32767, 4},
        {padIndex, ABS_RZ, 0, 255, 5},
    };
    for (const AxisCase &c : cases) {
        const int centre = c.minimum + (c.maximum - c.minimum) / 2;
        // The centre of an even number of steps lies between two of them: half a step off.
        const float step = 2.0f / static_cast<float>(c.maximum - c.minimum);
        const struct {
            int value;
            float expected;
            float tolerance;
        } points[] = {{c.minimum, -1.0f, 1e-4f}, {centre, 0.0f, step}, {c.maximum, 1.0f, 1e-4f}};
        for (const auto &point : points) {
            SCOPED_TRACE("joystick " + std::to_string(c.joystick) + " code " + std::to_string(c.code) + " value " +
                         std::to_string(point.value));
            devices[c.joystick]->setAxis(c.code, point.value);
            devices[c.joystick]->report();
            pollTwice(*manager);
            EXPECT_NEAR(manager->getJoystick(c.joystick)->getAxis(c.axis), point.expected, point.tolerance);
        }
        devices[c.joystick]->setAxis(c.code, centre);
        devices[c.joystick]->report();
    }
}

TEST_F(DevicesLibrary, EachButtonReadsPressedAloneAtItsIndex)
{
    auto manager = initialised();
    ASSERT_EQ(manager->getJoystickCount(), 3);
    const struct {
        int joystick;
        UinputDevice *device;
    } cases[] = {{wheelIndex, &wheel}, {padIndex, &pad}};
    for (const auto &c : cases) {
        // SDL numbers the buttons in the order of their codes, as the descriptions list them.
        const std::vector<int> &codes = c.device->description().buttons;
        for (size_t pressed = 0; pressed < codes.size(); ++pressed) {
            SCOPED_TRACE("joystick " + std::to_string(c.joystick) + " button " + std::to_string(pressed));
            c.device->setButton(codes[pressed], true);
            c.device->report();
            pollTwice(*manager);
            for (size_t button = 0; button < codes.size() + 4; ++button)
                EXPECT_EQ(manager->getJoystick(c.joystick)->isButtonDown(static_cast<int>(button)), button == pressed)
                    << "button " << button;
            c.device->setButton(codes[pressed], false);
            c.device->report();
        }
    }
}

TEST_F(DevicesLibrary, TheHatReadsEachDirectionInHundredthsOfADegree)
{
    auto manager = initialised();
    ASSERT_EQ(manager->getJoystickCount(), 3);
    const struct {
        int x;
        int y;
        DWORD pov;
    } cases[] = {{0, -1, 0},     {1, -1, 4500},  {1, 0, 9000},    {1, 1, 13500},      {0, 1, 18000},
                 {-1, 1, 22500}, {-1, 0, 27000}, {-1, -1, 31500}, {0, 0, 0xFFFFFFFFu}};
    for (const auto &c : cases) {
        SCOPED_TRACE("hat " + std::to_string(c.x) + "," + std::to_string(c.y));
        wheel.setAxis(ABS_HAT0X, c.x);
        wheel.setAxis(ABS_HAT0Y, c.y);
        wheel.report();
        pollTwice(*manager);
        EXPECT_EQ(manager->getJoystick(wheelIndex)->state.rgdwPOV[0], c.pov);
    }
}

TEST_F(DevicesLibrary, TheWheelReceivesTheForceTheLibraryAsksFor)
{
    auto manager = initialised();
    ZJoystick *joystick = manager->getJoystick(wheelIndex);
    ASSERT_NE(joystick, nullptr);
    {
        CapturedOutput output;
        joystick->createFFEffect();
        joystick->setFFForce(5000);
        joystick->setFFForce(-10000);
        EXPECT_EQ(output.text(), "");
    }
    manager.reset();
    // DirectInput's -10000 .. 10000 on the kernel's -32767 .. 32767; length 0 plays until
    // stopped. Closing sets the force to zero and stops it before the effect is erased.
    EXPECT_EQ(wheel.forceFeedbackLog(),
              (Log{"autocenter 0", "upload 0 constant level=0 length=0", "play 0",
                   "update 0 constant level=16383 length=0", "play 0", "update 0 constant level=-32767 length=0",
                   "play 0", "update 0 constant level=0 length=0", "play 0", "stop 0", "stop 0", "erase 0"}));
    EXPECT_EQ(pad.forceFeedbackLog(), Log{});
}

TEST_F(DevicesLibrary, PadVibrationArrivesAsARumbleEffect)
{
    auto manager = initialised();
    EXPECT_EQ(setPadVibration(1.0f, 0.5f), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(setPadVibration(0.0f, 0.0f), static_cast<DWORD>(ERROR_SUCCESS));
    // The left motor is the strong one; no vibration is the same effect, played at zero.
    EXPECT_EQ(pad.forceFeedbackLog(), (Log{"upload 0 rumble strong=65535 weak=32767 length=65535", "play 0",
                                           "update 0 rumble strong=0 weak=0 length=65535", "play 0"}));
    EXPECT_EQ(wheel.forceFeedbackLog(), Log{});
}

TEST_F(DevicesLibrary, ADeviceWithoutForceFeedbackGetsNone)
{
    auto manager = initialised();
    ZJoystick *joystick = manager->getJoystick(pedalsIndex);
    ASSERT_NE(joystick, nullptr);
    CapturedOutput output;
    joystick->createFFEffect();
    joystick->setFFForce(5000);
    manager.reset();
    EXPECT_EQ(output.text(), "Error creating FF effect\n");
    EXPECT_EQ(wheel.forceFeedbackLog(), Log{});
    EXPECT_EQ(pad.forceFeedbackLog(), Log{});
}

// The nodes are root's alone, as the kernel makes them without udev; a desktop session gives its
// user read access to the ones it lets the user have, as the pedals' and the pad's here.
TEST_F(DevicesLibrary, ADeviceTheUserCannotOpenIsLeftOutWithOneLineSayingWhichAndWhy)
{
    ASSERT_EQ(chmod(pedals.eventNode().c_str(), 0644), 0);
    ASSERT_EQ(chmod(pad.eventNode().c_str(), 0644), 0);
    // The unprivileged user's own temporary folder, where it captures the output.
    char folder[] = "/tmp/qpt-user-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ASSERT_EQ(chown(folder, 65534, 65534), 0);
    const ChildResult child = runInChild([&folder](std::string &report) {
        setenv("TMPDIR", folder, 1);
        if (!dropRootPrivileges())
            return 1;
        std::string output;
        auto manager = initialised(&output);
        report = output;
        for (const std::string &name : namesOf(*manager))
            report += "listed " + name + "\n";
        return 0;
    });
    rmdir(folder);
    ASSERT_EQ(child.exitCode, 0) << "signal " << child.signal << ": " << child.report;
    EXPECT_EQ(child.report, "DirectInput initalized\nJoystick \"Test Racing Wheel\" (" + wheel.eventNode() +
                                ") left out: Permission denied\nlisted Test Pedal Set\nlisted Xbox 360 Controller\n");
    EXPECT_EQ(wheel.forceFeedbackLog(), Log{});
}

} // namespace
