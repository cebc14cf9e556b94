// SPDX-License-Identifier: MIT
// The dialog's start when the controllers come back in another order than the one controls.ini
// was saved with: through the real dialog on SDL virtual joysticks, the user asked once in the
// platform's message box (the test answers), the bindings on their devices after Yes, in the model
// and on the monitor; nothing changed after No, and nothing asked with a preset chosen.
#include "controller/ccontroller.h"
#include "platform/standin.h"
#include "tests/support/capturedoutput.h"
#include "tests/support/joystickdialogfixture.h"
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

    // As a user binds them while the wheel is controller 1 and the pedals controller 2: steering on
    // the wheel's X axis, the throttle on the pedals' Z axis, calibrated; then the wheel is
    // plugged in again, so that it comes after the pedals.
    void saveWithWheelThenPedals()
    {
        open();
        ASSERT_EQ(widget<QComboBox>("cmbControllers")->itemText(0), "Test Racing Wheel");
        click("radSteer");
        click("butAssignX");
        widget<QComboBox>("cmbControllers")->setCurrentIndex(1);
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
        ASSERT_NE(cfg("controls.ini").find("[THROTTLE]\r\nJOY=1\r\nAXLE=2\r\n"), std::string::npos);
        ASSERT_TRUE(wheel.reattach());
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
};

TEST_F(ControllerOrder, YesKeepsTheBindingsOnTheirControllersAndTheMonitorShowsThem)
{
    saveWithWheelThenPedals();
    answer = IDYES;
    CapturedOutput output;
    open();
    const std::string printed = output.text();

    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].owner, reinterpret_cast<HWND>(dialog->winId()));
    EXPECT_NE(questions[0].text.find("Test Pedal Set: controller 2 is now controller 1 (throttle)\n"),
              std::string::npos)
        << questions[0].text;
    EXPECT_NE(printed.find("\"Test Pedal Set\" moved from joystick 1 to 0 (THROTTLE); asked, and the bindings kept "
                           "on their controllers: rewritten\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(model().throttle.joy, 0);
    EXPECT_EQ(model().steer.joy, 1);
    EXPECT_EQ(throttleAtHalfPedal(), 50);
    const std::string saved = cfg("controls.ini");
    EXPECT_NE(saved.find("[CONTROLLERS]\r\nCON0=Test Pedal Set\r\nCON1=Test Racing Wheel\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[THROTTLE]\r\nJOY=0\r\nAXLE=2\r\nMIN=-1.000000\r\nMAX=1.000000\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[STEER]\r\nJOY=1\r\nAXLE=0\r\n"), std::string::npos);
}

TEST_F(ControllerOrder, NoChangesNothing)
{
    saveWithWheelThenPedals();
    const std::string before = cfg("controls.ini");
    answer = IDNO;
    open();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(model().throttle.joy, 1);
    EXPECT_EQ(model().steer.joy, 0);
    // The throttle is now read from the wheel's Z axis, which stays where it is.
    EXPECT_EQ(throttleAtHalfPedal(), 0);
    EXPECT_EQ(cfg("controls.ini"), before);
}

// The dialog then holds the preset's bindings, which name places in the list, not devices.
TEST_F(ControllerOrder, NothingIsAskedWithAPresetChosen)
{
    saveWithWheelThenPedals();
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
