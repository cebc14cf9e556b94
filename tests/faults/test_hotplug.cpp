// SPDX-License-Identifier: MIT
// Devices unplugged and plugged in again, 100 times, while the dialog's monitor runs and while the
// user calibrates a pedal: nothing crashes, an unplugged device reads zero, and a device that is
// back reads again at its own joystick index.
#include "controller/ccontroller.h"
#include "tests/support/joystickdialogfixture.h"
#include "tests/support/virtualjoystick.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

const int rounds = 100;

class HotPlug : public JoystickDialogTest {
protected:
    void SetUp() override
    {
        JoystickDialogTest::SetUp();
        // Steering on the wheel's X axis, the throttle on the pedals' Y axis, assigned by hand.
        writeCfg("controls.ini", "[CONFIG]\r\nTYPE=-1\r\n\r\n[STEER]\r\nJOY=0\r\nAXLE=0\r\nLOCK=900\r\n\r\n"
                                 "[THROTTLE]\r\nJOY=1\r\nAXLE=1\r\nMIN=-1.000000\r\nMAX=1.000000\r\n");
        writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    }

    int bar(const char *name) { return widget<QProgressBar>(name)->value(); }
    float axis(int joy, int number) { return dialog->joysticks().getJoystick(joy)->getAxis(number); }
    void click(const char *name) { QTest::mouseClick(widget<QPushButton>(name), Qt::LeftButton); }

    void expectSameDevices()
    {
        ASSERT_EQ(dialog->joysticks().getJoystickCount(), 2);
        EXPECT_EQ(dialog->joysticks().getJoystick(0)->name, "Wheel");
        EXPECT_EQ(dialog->joysticks().getJoystick(1)->name, "Pedals");
    }
};

TEST_F(HotPlug, TheMonitorReadsZeroWhileUnpluggedAndTheDeviceAgainAtItsIndex)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    VirtualJoystick pedals("Pedals", 6, 32);
    open();
    widget<QComboBox>("cmbControllers")->setCurrentIndex(1);

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Values that differ from round to round, so an old reading cannot pass for a new one.
        const long steer = (round % 19 - 9) * 1000;
        const long pedal = (round % 17 - 8) * 1000;
        const bool unplugWheel = round % 3 != 1;
        const bool unplugPedals = round % 3 != 0;

        wheel.setAxisInRange(0, steer);
        pedals.setAxisInRange(1, pedal);
        ticks(2);
        ASSERT_NEAR(bar("prgCustomSteer"), steer / 100, 1);
        ASSERT_NEAR(bar("prgAxisY"), pedal / 100, 1);

        if (unplugWheel)
            wheel.detach();
        if (unplugPedals)
            pedals.detach();
        ticks(2);
        // An unplugged device reads exactly zero; one that stays reads on, within the rounding of
        // SDL's raw values.
        if (unplugWheel) {
            EXPECT_EQ(bar("prgCustomSteer"), 0);
            EXPECT_EQ(axis(0, 0), 0.0f);
        } else {
            EXPECT_NEAR(bar("prgCustomSteer"), steer / 100, 1);
            EXPECT_NEAR(axis(0, 0), steer / 10000.0f, 1e-3f);
        }
        if (unplugPedals) {
            EXPECT_EQ(bar("prgAxisY"), 0);
            EXPECT_EQ(axis(1, 1), 0.0f);
        } else {
            EXPECT_NEAR(bar("prgAxisY"), pedal / 100, 1);
            EXPECT_NEAR(axis(1, 1), pedal / 10000.0f, 1e-3f);
        }

        // When both were out, the pedals come back first and take SDL's first place.
        if (unplugPedals) {
            ASSERT_TRUE(pedals.reattach());
        }
        if (unplugWheel) {
            ASSERT_TRUE(wheel.reattach());
        }
        wheel.setAxisInRange(0, -steer);
        pedals.setAxisInRange(1, -pedal);
        ticks(3);
        expectSameDevices();
        EXPECT_NEAR(bar("prgCustomSteer"), -steer / 100, 1);
        EXPECT_NEAR(bar("prgAxisY"), -pedal / 100, 1);
        EXPECT_NEAR(axis(0, 0), -steer / 10000.0f, 1e-3f);
        EXPECT_NEAR(axis(1, 1), -pedal / 10000.0f, 1e-3f);
    }
}

TEST_F(HotPlug, CalibrationReadsZeroWhileUnpluggedAndThePedalAgainWhenBack)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    VirtualJoystick pedals("Pedals", 6, 32);
    open();
    CController &model = *dialog->controllerModel();

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const long released = -9000 + (round % 10) * 100;
        const long pressed = 9000 - (round % 7) * 100;

        pedals.setAxisInRange(1, released);
        ticks(1);
        click("butGasMin");
        EXPECT_NEAR(model.throttle.min, released / 10000.0f, 1e-3f);

        pedals.detach();
        ticks(1);
        click("butGasMax");
        EXPECT_EQ(model.throttle.max, 0.0f) << "an unplugged pedal reads zero";
        click("butGasMin");
        EXPECT_EQ(model.throttle.min, 0.0f);

        ASSERT_TRUE(pedals.reattach());
        pedals.setAxisInRange(1, released);
        ticks(2);
        click("butGasMin");
        pedals.setAxisInRange(1, pressed);
        VirtualJoystick::update();
        click("butGasMax");
        EXPECT_NEAR(model.throttle.min, released / 10000.0f, 1e-3f);
        EXPECT_NEAR(model.throttle.max, pressed / 10000.0f, 1e-3f);
        EXPECT_EQ(model.throttle.joy, 1);
        expectSameDevices();

        // Half way between the two calibrated ends reads half throttle.
        pedals.setAxisInRange(1, (released + pressed) / 2);
        ticks(2);
        EXPECT_NEAR(bar("prgGas"), 50, 1);
        EXPECT_NEAR(bar("prgCustomGas"), 50, 1);
    }
}

} // namespace
