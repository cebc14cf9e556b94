// SPDX-License-Identifier: MIT
// Device names in the controls file's [CONTROLLERS] list, through the real joystick library on SDL
// virtual joysticks and the real writer and reader: whatever a device calls itself, its line leaves
// every other section of the file as the model wrote it.
#include "controller/ccontroller.h"
#include "joystick/zdirectinput.h"
#include "tests/support/managerinit.h"
#include "tests/support/tempfolder.h"
#include "tests/support/virtualjoystick.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct NameCase {
    const char *test;
    const char *name;
    // What the device's CON line holds after the equals sign.
    const char *written;
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << c.test; }

// Bindings that differ from everything the hostile names below try to plant.
void fillBindings(CController &c)
{
    c.keyboardConf = -1;
    c.steer = {0, 1, 0.0f, 0.0f};
    c.forceFeedback = false;
    c.steerScale = 0.5f;
    c.steerFactor = 0.25f;
    c.steerLock = 540.0f;
    c.throttle = {1, 2, -0.5f, 0.75f};
    c.brakes = {1, 3, 0.25f, -0.75f};
    c.gearUp = {0, 4, 0.0f, 0.0f};
    c.drs = {0, 6, 0.0f, 0.0f};
}

std::string section(const std::string &text, const std::string &header, const std::string &next)
{
    const std::string::size_type start = text.find(header);
    const std::string::size_type end = text.find(next, start);
    if (start == std::string::npos || end == std::string::npos)
        return std::string();
    return text.substr(start + header.size(), end - start - header.size());
}

class DeviceNames : public testing::TestWithParam<NameCase> {};

TEST_P(DeviceNames, CannotChangeAnyOtherSection)
{
    // The wheel first in the list, by its lower vendor ID.
    VirtualJoystick wheel("Racing Wheel", {0x0001, 0x0001}, 6, 32);
    VirtualJoystick hostile(GetParam().name, {0x0002, 0x0001}, 6, 32);
    ZDirectInput manager;
    initCapturingOutput(manager);
    ASSERT_EQ(manager.getJoystickCount(), 2);
    ASSERT_EQ(manager.getJoystick(1)->name, GetParam().name);

    TempFolder folder;
    CController written;
    written.setJoystickManager(&manager);
    fillBindings(written);
    ASSERT_TRUE(written.writeControls(folder.file("controls.ini")));
    const std::string text = folder.read("controls.ini");
    EXPECT_EQ(section(text, "[CONTROLLERS]\r\n", "\r\n[STEER]\r\n"),
              "CON0=Racing Wheel\r\nCON1=" + std::string(GetParam().written) + "\r\n");
    // And the section read back for comparing gives each line's text, which is the writer's form of
    // the device's name.
    const std::map<int, std::string> names = CController::readControllerNames(text);
    EXPECT_EQ(names, (std::map<int, std::string>{{0, "Racing Wheel"}, {1, GetParam().written}}));
    EXPECT_EQ(CController::controllerLineName(GetParam().name), GetParam().written);

    // The same model written without any device: everything after the list is the same text.
    CController alone;
    fillBindings(alone);
    ASSERT_TRUE(alone.writeControls(folder.file("alone.ini")));
    const std::string reference = folder.read("alone.ini");
    EXPECT_EQ(text.substr(text.find("\r\n[STEER]\r\n")), reference.substr(reference.find("\r\n[STEER]\r\n")));

    // Read back and written again, the file is unchanged: each section was read from its own header.
    CController read;
    read.setJoystickManager(&manager);
    read.readControls(folder.file("controls.ini"));
    EXPECT_EQ(read.steer.joy, 0);
    EXPECT_EQ(read.steer.input, 1);
    EXPECT_FALSE(read.forceFeedback);
    EXPECT_FLOAT_EQ(read.steerLock, 540.0f);
    EXPECT_FLOAT_EQ(read.throttle.max, 0.75f);
    ASSERT_TRUE(read.writeControls(folder.file("again.ini")));
    EXPECT_EQ(folder.read("again.ini"), text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceNames,
    testing::Values(
        NameCase{
            "LineBreaksAndHeaders",
            "Evil Wheel\r\n\r\n[STEER]\r\nJOY=7\r\nAXLE=5\r\nFF=1\r\nLOCK=90\r\n\r\n[THROTTLE]\r\nJOY=6\r\nMAX=0\r\n",
            "Evil Wheel    (STEER)  JOY=7  AXLE=5  FF=1  LOCK=90    (THROTTLE)  JOY=6  MAX=0  "},
        NameCase{"HeaderOnOneLine", "Pad [STEER]JOY=7 AXLE=5 [BRAKES]", "Pad (STEER)JOY=7 AXLE=5 (BRAKES)"},
        NameCase{"HeaderOfAnUnknownSection", "Wheel [USB]", "Wheel (USB)"},
        NameCase{"LineFeedBetweenBrackets", "Box [GEAR\nUP]JOY=9", "Box (GEAR UP)JOY=9"},
        NameCase{"OtherControlCharacters", "Stick\tPro\x1b\x7f\rX", "Stick Pro   X"},
        NameCase{"OpeningBracketAlone", "Wheel [rev 2", "Wheel [rev 2"},
        NameCase{"ClosingBeforeOpening", "Wheel ] [", "Wheel ] ["}),
    [](const testing::TestParamInfo<NameCase> &info) { return std::string(info.param.test); });

} // namespace
