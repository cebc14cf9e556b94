// SPDX-License-Identifier: MIT
// The look at controls.ini before it is used, through the real joystick library on SDL virtual
// joysticks and the platform's message box with the test's answers: a file saved with the wheel
// before the pedals, read while the pedals come first, is asked about once; Yes writes it as the
// dialog writes it with the new indices, No leaves its bytes, and where there is nothing to
// compare nothing is asked.
#include "controller/ccontroller.h"
#include "controller/controllerordercheck.h"
#include "joystick/zdirectinput.h"
#include "platform/standin.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/initialisedmanager.h"
#include "tests/support/tempfolder.h"
#include "tests/support/virtualjoystick.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Box {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

// The boxes shown, and the answer the next question gets.
std::vector<Box> boxes;
int answer = IDNO;

int answerBox(HWND owner, const char *text, const char *caption, UINT type)
{
    boxes.push_back({owner, text, caption, type});
    return (type & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
}

const HWND owner = reinterpret_cast<HWND>(static_cast<intptr_t>(0x51));

class ControllerOrderCheckTest : public testing::Test {
protected:
    ControllerOrderCheckTest() : wheel("Test Racing Wheel", 4, 12), pedals("Test Pedal Set", 3, 0) {}

    void SetUp() override
    {
        boxes.clear();
        standin::setMessageBoxHandler(answerBox);
        path = folder.file("controls.ini");
    }
    void TearDown() override { standin::setMessageBoxHandler(nullptr); }

    // Saved while the wheel is joystick 0 and the pedals joystick 1: steering and gear up on the
    // wheel, throttle and brake on the pedals; then the wheel is plugged in again, after the pedals.
    void saveWithWheelThenPedals(const std::function<void(CController &)> &change = nullptr)
    {
        {
            auto manager = initialised();
            ASSERT_GE(manager->getJoystickCount(), 2);
            ASSERT_EQ(manager->getJoystick(0)->name, "Test Racing Wheel");
            CController model;
            model.setJoystickManager(manager.get());
            model.steer = {0, 0, 0.0f, 0.0f};
            model.gearUp = {0, 5, 0.0f, 0.0f};
            model.throttle = {1, 2, -1.0f, 1.0f};
            model.brakes = {1, 1, 1.0f, -1.0f};
            model.steerLock = 540.0f;
            if (change)
                change(model);
            ASSERT_TRUE(model.writeControls(path));
        }
        ASSERT_TRUE(wheel.reattach());
    }

    // Runs the check as the launcher does; what it printed is kept in `output` (the manager's own
    // lines stay out of it).
    ControllerOrderCheck::Outcome check()
    {
        CapturedOutput captured;
        ControllerOrderCheck orderCheck(path);
        ControllerOrderCheck::Outcome outcome = ControllerOrderCheck::Outcome::NothingToAsk;
        listed = orderCheck.needsJoystickList();
        if (listed) {
            auto manager = initialised();
            outcome = orderCheck.run(*manager, owner);
        }
        output = captured.text();
        return outcome;
    }

    // What the dialog writes for the file's bindings taken to the new indices.
    std::string writtenWithNewIndices()
    {
        auto manager = initialised();
        CController model;
        model.readControls(path);
        model.setJoystickManager(manager.get());
        // The clutch and gear down keep the model's defaults: the wheel's X axis and first button.
        model.steer.joy = 1;
        model.clutch.joy = 1;
        model.gearUp.joy = 1;
        model.gearDown.joy = 1;
        model.throttle.joy = 0;
        model.brakes.joy = 0;
        EXPECT_TRUE(model.writeControls(folder.file("expected.ini")));
        return folder.read("expected.ini");
    }

    VirtualJoystick wheel;
    VirtualJoystick pedals;
    TempFolder folder;
    std::string path;
    std::string output;
    bool listed = false;
};

const std::string foundMoves = "\"Test Racing Wheel\" moved from joystick 0 to 1 (STEER CLUTCH GEARUP GEARDN), "
                               "\"Test Pedal Set\" moved from joystick 1 to 0 (THROTTLE BRAKES)";

TEST_F(ControllerOrderCheckTest, YesWritesTheBindingsWithTheirControllersNewIndices)
{
    saveWithWheelThenPedals();
    const std::string expected = writtenWithNewIndices();
    answer = IDYES;
    EXPECT_EQ(check(), ControllerOrderCheck::Outcome::Kept);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].caption, "Controllers moved");
    EXPECT_NE(boxes[0].text.find("Test Pedal Set: controller 2 is now controller 1 (throttle, brake)\n"),
              std::string::npos)
        << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(
                  "Test Racing Wheel: controller 1 is now controller 2 (steering, clutch, gear up, gear down)\n"),
              std::string::npos)
        << boxes[0].text;

    const std::string written = folder.read("controls.ini");
    EXPECT_EQ(written, expected);
    EXPECT_NE(written.find("[CONTROLLERS]\r\nCON0=Test Pedal Set\r\nCON1=Test Racing Wheel\r\n"), std::string::npos);
    EXPECT_NE(written.find("[THROTTLE]\r\nJOY=0\r\nAXLE=2\r\nMIN=-1.000000\r\nMAX=1.000000\r\n"), std::string::npos);
    EXPECT_EQ(output, "controllers of " + path + ": " + foundMoves +
                          "; asked, and the bindings kept on their controllers: rewritten\n");

    // Saved against the list as it is now, the file asks nothing more.
    EXPECT_EQ(check(), ControllerOrderCheck::Outcome::NothingToAsk);
    EXPECT_TRUE(listed);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(output, "");
}

TEST_F(ControllerOrderCheckTest, NoLeavesTheFileAsItWas)
{
    saveWithWheelThenPedals();
    const std::string before = folder.read("controls.ini");
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    answer = IDNO;
    EXPECT_EQ(check(), ControllerOrderCheck::Outcome::Declined);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(folder.read("controls.ini"), before);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, status.st_ino);
    EXPECT_EQ(output, "controllers of " + path + ": " + foundMoves + "; asked, and left as they are\n");
    // And the next look asks again.
    EXPECT_EQ(check(), ControllerOrderCheck::Outcome::Declined);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ControllerOrderCheckTest, AFileThatCannotBeReplacedIsSaidAndStaysAsItWas)
{
    saveWithWheelThenPedals();
    const std::string before = folder.read("controls.ini");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    answer = IDYES;
    EXPECT_EQ(check(), ControllerOrderCheck::Outcome::NotWritten);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].owner, owner);
    EXPECT_EQ(boxes[1].type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(boxes[1].text,
              "The controls could not be saved with the new controller numbers:\n\n" + path + ": Permission denied");
    EXPECT_EQ(folder.read("controls.ini"), before);
    EXPECT_EQ(output, "controllers of " + path + ": " + foundMoves + "; asked, but not rewritten: Permission denied\n");
}

TEST_F(ControllerOrderCheckTest, AMissingControllerIsSaidWhenNothingMovedButNotAsked)
{
    {
        VirtualJoystick shifter("Test Shifter", 2, 8);
        saveWithWheelThenPedals([](CController &model) { model.kers = {2, 3, 0.0f, 0.0f}; });
        // The wheel again as it was, before the pedals.
        ASSERT_TRUE(pedals.reattach());
    }
    EXPECT_EQ(check(), ControllerOrderCheck::Outcome::NothingToAsk);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(output, "controllers of " + path +
                          ": \"Test Shifter\" (joystick 2) not attached (KERS); nothing asked, as none moved\n");
}

struct QuietCase {
    const char *test;
    // What the file holds instead of the case's usual bindings; null for no file.
    std::function<void(CController &)> change;
    // Whether the CONTROLLERS lines are taken out of the file.
    bool withoutSection;
};

void PrintTo(const QuietCase &c, std::ostream *os) { *os << c.test; }

class NothingToCompare : public ControllerOrderCheckTest, public testing::WithParamInterface<QuietCase> {};

// The joysticks are not even listed: the launcher makes no joystick manager for these.
TEST_P(NothingToCompare, AsksNothingAndListsNoJoystick)
{
    if (GetParam().change)
        saveWithWheelThenPedals(GetParam().change);
    if (GetParam().withoutSection) {
        std::string text = folder.read("controls.ini");
        const std::string lines = "CON0=Test Racing Wheel\r\nCON1=Test Pedal Set\r\n";
        ASSERT_NE(text.find(lines), std::string::npos);
        text.erase(text.find(lines), lines.size());
        folder.write("controls.ini", text);
    }
    const std::string before = GetParam().change ? folder.read("controls.ini") : "";
    answer = IDYES;
    EXPECT_EQ(check(), ControllerOrderCheck::Outcome::NothingToAsk);
    EXPECT_FALSE(listed);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(output, "");
    if (GetParam().change)
        EXPECT_EQ(folder.read("controls.ini"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingToCompare,
    testing::Values(QuietCase{"NoFile", nullptr, false}, QuietCase{"NoSection", [](CController &) {}, true},
                    QuietCase{"KeyboardChosen", [](CController &model) { model.keyboardConf = 1; }, false},
                    QuietCase{"PadChosen", [](CController &model) { model.padLayout = 5; }, false},
                    QuietCase{"NoJoystickBinding",
                              [](CController &model) {
                                  for (const DrivingAction &action : drivingActions)
                                      model.*action.binding = {-1, 0, 0.0f, 0.0f};
                              },
                              false},
                    QuietCase{
                        "BindingsToNoInput",
                        [](CController &model) {
                            for (const DrivingAction &action : drivingActions)
                                model.*action.binding = {0, action.kind == DrivingAction::Button ? -1 : 8, 0.0f, 0.0f};
                        },
                        false}),
    [](const testing::TestParamInfo<QuietCase> &info) { return std::string(info.param.test); });

} // namespace
