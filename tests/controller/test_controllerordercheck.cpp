// SPDX-License-Identifier: MIT
// The look at controls.ini before it is used, through the real joystick library on SDL virtual
// joysticks and the platform's message box with the test's answers: a file saved while the wheel
// and the pedals were listed the other way round is asked about once; Yes writes it as the dialog
// writes it with the new indices, No leaves its bytes, and where there is nothing to compare
// nothing is asked.
#include "controller/ccontroller.h"
#include "controller/controllerordercheck.h"
#include "joystick/zdirectinput.h"
#include "platform/standin.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/initialisedmanager.h"
#include "tests/support/otherorder.h"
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
        auto manager = initialised();
        ASSERT_EQ(manager->getJoystickCount(), 2);
        for (int i = 0; i < 2; ++i)
            listed.push_back(manager->getJoystick(i)->name);
    }
    void TearDown() override { standin::setMessageBoxHandler(nullptr); }

    int indexOf(const std::string &name) const { return name == listed[0] ? 0 : 1; }

    // Written from the list as it is now: steering and the gears on the wheel, throttle and brake
    // on the pedals, nothing else bound (kept in `original`); changed as `change` says first.
    void save(const std::function<void(CController &)> &change = nullptr)
    {
        auto manager = initialised();
        CController model;
        model.setJoystickManager(manager.get());
        for (const DrivingAction &action : drivingActions)
            model.*action.binding = {-1, -1, 0.0f, 0.0f};
        const int onWheel = indexOf("Test Racing Wheel");
        const int onPedals = indexOf("Test Pedal Set");
        model.steer = {onWheel, 0, 0.0f, 0.0f};
        model.gearUp = {onWheel, 5, 0.0f, 0.0f};
        model.gearDown = {onWheel, 4, 0.0f, 0.0f};
        model.throttle = {onPedals, 2, -1.0f, 1.0f};
        model.brakes = {onPedals, 1, 1.0f, -1.0f};
        model.steerLock = 540.0f;
        if (change)
            change(model);
        ASSERT_TRUE(model.writeControls(path));
        original = folder.read("controls.ini");
    }

    // As saved while the platform listed the two the other way round.
    void saveInTheOtherOrder(const std::function<void(CController &)> &change = nullptr)
    {
        save(change);
        folder.write("controls.ini", listedTheOtherWayRound(original));
    }

    // Runs the check as the launcher does; what it printed is kept in `output` (the manager's own
    // lines stay out of it).
    ControllerOrderCheck::Outcome check()
    {
        CapturedOutput captured;
        ControllerOrderCheck orderCheck(path);
        ControllerOrderCheck::Outcome outcome = ControllerOrderCheck::Outcome::NothingToAsk;
        needed = orderCheck.needsJoystickList();
        if (needed) {
            auto manager = initialised();
            outcome = orderCheck.run(*manager, owner);
        }
        output = captured.text();
        return outcome;
    }

    // What the check finds in a file saved in the other order: each moved from the other index.
    std::string foundMoves() const
    {
        std::string found;
        for (int saved = 0; saved < 2; ++saved) {
            const std::string &name = listed[1 - saved];
            found += (saved ? ", \"" : "\"") + name + "\" moved from joystick " + std::to_string(saved) + " to " +
                     std::to_string(1 - saved) +
                     (name == "Test Racing Wheel" ? " (STEER GEARUP GEARDN)" : " (THROTTLE BRAKES)");
        }
        return found;
    }
    std::string moveLine(const std::string &name, const std::string &actions) const
    {
        const int now = indexOf(name);
        return name + ": controller " + std::to_string(2 - now) + " is now controller " + std::to_string(now + 1) +
               " (" + actions + ")\n";
    }

    VirtualJoystick wheel;
    VirtualJoystick pedals;
    TempFolder folder;
    std::vector<std::string> listed;
    std::string path;
    std::string original;
    std::string output;
    bool needed = false;
};

TEST_F(ControllerOrderCheckTest, YesWritesTheBindingsWithTheirControllersNewIndices)
{
    saveInTheOtherOrder();
    answer = IDYES;
    EXPECT_EQ(check(), ControllerOrderCheck::Outcome::Kept);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].caption, "Controllers moved");
    EXPECT_NE(boxes[0].text.find(moveLine("Test Pedal Set", "throttle, brake")), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(moveLine("Test Racing Wheel", "steering, gear up, gear down")), std::string::npos)
        << boxes[0].text;

    // As the dialog writes the bindings on the devices as they are listed now.
    EXPECT_EQ(folder.read("controls.ini"), original);
    EXPECT_NE(original.find("[THROTTLE]\r\nJOY=" + std::to_string(indexOf("Test Pedal Set")) +
                            "\r\nAXLE=2\r\nMIN=-1.000000\r\nMAX=1.000000\r\n"),
              std::string::npos);
    EXPECT_EQ(output, "controllers of " + path + ": " + foundMoves() +
                          "; asked, and the bindings kept on their controllers: rewritten\n");

    // Saved against the list as it is now, the file asks nothing more.
    EXPECT_EQ(check(), ControllerOrderCheck::Outcome::NothingToAsk);
    EXPECT_TRUE(needed);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(output, "");
}

TEST_F(ControllerOrderCheckTest, NoLeavesTheFileAsItWas)
{
    saveInTheOtherOrder();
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
    EXPECT_EQ(output, "controllers of " + path + ": " + foundMoves() + "; asked, and left as they are\n");
    // And the next look asks again.
    EXPECT_EQ(check(), ControllerOrderCheck::Outcome::Declined);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ControllerOrderCheckTest, AFileThatCannotBeReplacedIsSaidAndStaysAsItWas)
{
    saveInTheOtherOrder();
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
    EXPECT_EQ(output,
              "controllers of " + path + ": " + foundMoves() + "; asked, but not rewritten: Permission denied\n");
}

TEST_F(ControllerOrderCheckTest, AMissingControllerIsSaidWhenNothingMovedButNotAsked)
{
    // Saved while a shifter was attached too, the third, with KERS on it.
    save([](CController &model) { model.kers = {2, 3, 0.0f, 0.0f}; });
    const std::string::size_type section = original.find("\r\n\r\n[STEER]");
    ASSERT_NE(section, std::string::npos);
    folder.write("controls.ini", original.substr(0, section) + "\r\nCON2=Test Shifter" + original.substr(section));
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
        saveInTheOtherOrder(GetParam().change);
    if (GetParam().withoutSection) {
        const std::string lines = "CON0=" + listed[1] + "\r\nCON1=" + listed[0] + "\r\n";
        std::string text = folder.read("controls.ini");
        ASSERT_NE(text.find(lines), std::string::npos);
        text.erase(text.find(lines), lines.size());
        folder.write("controls.ini", text);
    }
    const std::string before = GetParam().change ? folder.read("controls.ini") : "";
    answer = IDYES;
    EXPECT_EQ(check(), ControllerOrderCheck::Outcome::NothingToAsk);
    EXPECT_FALSE(needed);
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
