// SPDX-License-Identifier: MIT
// The dialog's start when the controllers are listed in another order than the one controls.ini
// was saved with: through the real dialog on SDL virtual joysticks, the user asked once in the
// platform's message box (the test answers), the bindings on their devices after Yes, in the model
// and on the monitor; nothing changed after No, and nothing asked with a preset chosen.
#include "controller/ccontroller.h"
#include "platform/standin.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/joystickdialogfixture.h"
#include "tests/support/otherorder.h"
#include "tests/support/virtualjoystick.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QProgressBar>
#include <QTest>
#include <string>
#include <vector>

namespace {

struct Question {
    HWND owner;
    std::string text;
};
std::vector<Question> questions;
int answer = IDNO;

int answerQuestion(HWND owner, const char *text, const char *, UINT type)
{
    questions.push_back({owner, text});
    return (type & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
}

class ControllerOrder : public JoystickDialogTest {
protected:
    ControllerOrder() : wheel("Test Racing Wheel", 4, 12), pedals("Test Pedal Set", 3, 0) {}

    void SetUp() override
    {
        JoystickDialogTest::SetUp();
        questions.clear();
        standin::setMessageBoxHandler(answerQuestion);
    }
    void TearDown() override
    {
        standin::setMessageBoxHandler(nullptr);
        JoystickDialogTest::TearDown();
    }

    void click(const char *name) { QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton); }
    CController &model() { return *dialog->controllerModel(); }

    // As a user binds them: steering on the wheel's X axis, the throttle on the pedals' Z axis,
    // calibrated; then the file is changed to what it would have been had the platform listed the
    // two the other way round.
    void saveInTheOtherOrder()
    {
        open();
        QComboBox *controllers = widget<QComboBox>("cmbControllers");
        wheelIndex = controllers->findText("Test Racing Wheel");
        pedalsIndex = controllers->findText("Test Pedal Set");
        ASSERT_EQ(wheelIndex + pedalsIndex, 1);
        controllers->setCurrentIndex(wheelIndex);
        click("radSteer");
        click("butAssignX");
        controllers->setCurrentIndex(pedalsIndex);
        click("radGas");
        click("butAssignZ");
        pedals.setAxisInRange(2, -10000);
        ticks();
        click("butGasMin");
        pedals.setAxisInRange(2, 10000);
        ticks();
        click("butGasMax");
        pedals.setAxisInRange(2, -10000);
        click("butOK");
        dialog.reset();
        const std::string saved = cfg("controls.ini");
        ASSERT_NE(saved.find("[THROTTLE]\r\nJOY=" + std::to_string(pedalsIndex) + "\r\nAXLE=2\r\n"), std::string::npos);
        writeCfg("controls.ini", listedTheOtherWayRound(saved));
        EXPECT_TRUE(questions.empty());
    }

    // The throttle bar once the pedal has moved to the middle of its travel (the throttle counts
    // only once it has been seen to move).
    int throttleAtHalfPedal()
    {
        pedals.setAxisInRange(2, -10000);
        ticks();
        pedals.setAxisInRange(2, 0);
        ticks();
        return widget<QProgressBar>("prgGas")->value();
    }

    VirtualJoystick wheel;
    VirtualJoystick pedals;
    int wheelIndex = -1;
    int pedalsIndex = -1;
};

TEST_F(ControllerOrder, YesKeepsTheBindingsOnTheirControllersAndTheMonitorShowsThem)
{
    saveInTheOtherOrder();
    answer = IDYES;
    CapturedOutput output;
    open();
    const std::string printed = output.text();

    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].owner, reinterpret_cast<HWND>(dialog->winId()));
    const std::string moved = "Test Pedal Set: controller " + std::to_string(2 - pedalsIndex) + " is now controller " +
                              std::to_string(pedalsIndex + 1) + " (throttle";
    EXPECT_NE(questions[0].text.find(moved), std::string::npos) << questions[0].text;
    EXPECT_NE(printed.find("\"Test Pedal Set\" moved from joystick " + std::to_string(1 - pedalsIndex) + " to " +
                           std::to_string(pedalsIndex) + " (THROTTLE"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("; asked, and the bindings kept on their controllers: rewritten\n"), std::string::npos)
        << printed;
    EXPECT_EQ(model().throttle.joy, pedalsIndex);
    EXPECT_EQ(model().steer.joy, wheelIndex);
    EXPECT_EQ(throttleAtHalfPedal(), 50);
    const std::string saved = cfg("controls.ini");
    EXPECT_NE(saved.find("\r\nCON" + std::to_string(pedalsIndex) + "=Test Pedal Set\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[THROTTLE]\r\nJOY=" + std::to_string(pedalsIndex) +
                         "\r\nAXLE=2\r\nMIN=-1.000000\r\nMAX=1.000000\r\n"),
              std::string::npos);
    EXPECT_NE(saved.find("[STEER]\r\nJOY=" + std::to_string(wheelIndex) + "\r\nAXLE=0\r\n"), std::string::npos);
}

TEST_F(ControllerOrder, NoChangesNothing)
{
    saveInTheOtherOrder();
    const std::string before = cfg("controls.ini");
    answer = IDNO;
    open();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(model().throttle.joy, wheelIndex);
    EXPECT_EQ(model().steer.joy, pedalsIndex);
    // The throttle is now read from the wheel's Z axis, which stays where it is.
    EXPECT_EQ(throttleAtHalfPedal(), 0);
    EXPECT_EQ(cfg("controls.ini"), before);
}

// The dialog then holds the preset's bindings, which name places in the list, not devices.
TEST_F(ControllerOrder, NothingIsAskedWithAPresetChosen)
{
    saveInTheOtherOrder();
    writePreset("Wheel.ini", "[CONFIG]\r\nTYPE=-1\r\n\r\n[STEER]\r\nJOY=0\r\nAXLE=0\r\nLOCK=900\r\n");
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=Wheel\r\n");
    const std::string before = cfg("controls.ini");
    answer = IDYES;
    open();
    EXPECT_EQ(presetList()->currentText(), "Wheel");
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(cfg("controls.ini"), before);
}

} // namespace
