// SPDX-License-Identifier: MIT
// The 50 ms monitor through the real joystick library on SDL virtual joysticks.
#include "controller/ccontroller.h"
#include "tests/support/joystickdialogfixture.h"
#include "tests/support/virtualjoystick.h"

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <cstdlib>

namespace {

// The tests compare whole style sheets as strings, so the text must match the dialog's character
// for character. Yellow marks a held button and grey a released one. A button the monitor has not
// styled yet has an empty sheet, which equals neither.
const QString yellow = "* { background-color: rgb(255,255,100) }";
const QString grey = "* { background-color: rgb(125,125,125) }";

class Monitor : public JoystickDialogTest {
protected:
    int bar(const char *name) { return widget<QProgressBar>(name)->value(); }
    QString style(const char *name) { return widget<QPushButton>(name)->styleSheet(); }
};

TEST_F(Monitor, ChoosingAnotherJoystickMovesTheAxisBarsAndButtonsButNotTheActions)
{
    VirtualJoystick wheel("Wheel", 8, 32);
    VirtualJoystick pedals("Pedals", 8, 32);
    // Raw axis values show as hundredths of a percent: 5000 reads 50 on the bar, -2000 reads -20
    // and 10000 reads 100.
    wheel.setAxisInRange(0, 5000);
    wheel.setAxisInRange(6, -2000);
    wheel.setButton(2, true);
    pedals.setAxisInRange(0, -3000);
    pedals.setAxisInRange(7, 10000);
    pedals.setButton(4, true);
    // Both devices exist before the dialog opens, and the list is expected in the order they were
    // created.
    open();
    auto *controllers = widget<QComboBox>("cmbControllers");
    ASSERT_EQ(controllers->count(), 2);
    EXPECT_EQ(controllers->itemText(0), "Wheel");
    EXPECT_EQ(controllers->itemText(1), "Pedals");
    EXPECT_EQ(controllers->currentIndex(), 0);

    ticks();
    EXPECT_EQ(bar("prgAxisX"), 50);
    // Axis 6 belongs to the S0 bar and axis 7 to S1. Wheel moves only the first and Pedals only
    // the second, so each bar shows which device is being read.
    EXPECT_EQ(bar("prgAxisS0"), -20);
    EXPECT_EQ(style("butButton2"), yellow);
    EXPECT_EQ(style("butButton4"), grey);
    // A fresh model steers with joystick 0's X axis.
    EXPECT_EQ(bar("prgCustomSteer"), 50);
    EXPECT_EQ(bar("prgSteerRight"), 50);

    // From here the axis bars and the button row read Pedals: -3000 gives -30, and S0 falls back
    // to 0 because axis 6 of Pedals was not moved. The steering stays bound to joystick 0. Had it
    // followed the selection, prgCustomSteer would read -30 and prgSteerRight would no longer read
    // 50.
    controllers->setCurrentIndex(1);
    tick();
    EXPECT_EQ(bar("prgAxisX"), -30);
    EXPECT_EQ(bar("prgAxisS1"), 100);
    EXPECT_EQ(bar("prgAxisS0"), 0);
    EXPECT_EQ(style("butButton2"), grey);
    EXPECT_EQ(style("butButton4"), yellow);
    EXPECT_EQ(bar("prgCustomSteer"), 50);
    EXPECT_EQ(bar("prgSteerRight"), 50);
}

TEST_F(Monitor, Button23LightsOnlyTheLastWidgetAndButton24Nothing)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    wheel.setButton(23, true);
    // Two neighbouring buttons are held, but the row has widgets 0 to 23 only. Button 24 must not
    // wrap round or light another widget, so the loop checks all 24 and expects yellow on the last
    // one alone.
    wheel.setButton(24, true);
    open();
    ticks();
    for (int n = 0; n < 24; ++n) {
        const std::string name = "butButton" + std::to_string(n);
        EXPECT_EQ(style(name.c_str()), n == 23 ? yellow : grey) << name;
    }
    wheel.setButton(23, false);
    ticks(1);
    EXPECT_EQ(style("butButton23"), grey);
}

// One steering position and its expected bars. Both parameterized suites below use it; the
// readability suite takes raw and left and ignores right and custom.
struct SteerCase {
    const char *name;
    long raw;
    // Left and right are magnitudes, with at least one of them 0, while custom keeps the sign. A
    // raw value of -2570 is -25.7 percent and is cut towards zero: left 25, right 0, custom -25.
    // Rounding would give 26.
    int left, right, custom;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the bytes of the
// struct.
void PrintTo(const SteerCase &c, std::ostream *os) { *os << c.name; }

class MonitorSteering : public Monitor, public testing::WithParamInterface<SteerCase> {};

TEST_P(MonitorSteering, SplitsTheSteeringOverThePairedBars)
{
    const SteerCase &c = GetParam();
    VirtualJoystick wheel("Wheel", 6, 32);
    wheel.setAxisInRange(0, c.raw);
    open();
    ticks();
    EXPECT_EQ(bar("prgSteerLeft"), c.left);
    EXPECT_EQ(bar("prgSteerRight"), c.right);
    EXPECT_EQ(bar("prgCustomSteer"), c.custom);
}

// The lambda turns the name field into the test's suffix, so names must be unique within a suite
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, MonitorSteering,
                         testing::Values(SteerCase{"Centre", 0, 0, 0, 0}, SteerCase{"LeftTruncated", -2570, 25, 0, -25},
                                         SteerCase{"Right", 7500, 0, 75, 75},
                                         SteerCase{"FullLeft", -10000, 100, 0, -100}),
                         [](const testing::TestParamInfo<SteerCase> &info) { return std::string(info.param.name); });

// Pixels of the bar's text that stand out from what the bar shows beneath them: the bar drawn
// with its text, against the same bar drawn without it.
int readableTextPixels(QProgressBar *bar)
{
    // A fixed RGB32 format lets both images be read pixel by pixel in the same way. No tick runs
    // between the two grabs, so the bar's value is the same in both and only the text differs.
    const QImage withText = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    bar->setTextVisible(false);
    const QImage without = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The text is switched on again because the widget belongs to the dialog and stays in use
    // after the measurement.
    bar->setTextVisible(true);
    int readable = 0;
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width(); ++x) {
            const int ink = qGray(withText.pixel(x, y));
            const int ground = qGray(without.pixel(x, y));
            // The absolute difference accepts dark text on a light ground and the reverse. On the
            // 0 to 255 grey scale, ink 0 on ground 125 differs by 125 and counts; ink 200 on the
            // same ground differs by 75 and does not.
            if (std::abs(ink - ground) >= 96)
                ++readable;
        }
    return readable;
}

class MonitorSteeringText : public Monitor, public testing::WithParamInterface<SteerCase> {};

TEST_P(MonitorSteeringText, BothSteeringBarsShowTheirTextReadably)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    wheel.setAxisInRange(0, GetParam().raw);
    open();
    ticks();
    // This stops the test if the bar is not filled as the case intends, since readability at
    // another fill would prove nothing about this one.
    ASSERT_EQ(bar("prgSteerLeft"), GetParam().left);
    // Both bars are measured in each case, so the empty one must show its text as well as the
    // filled one.
    for (const char *name : {"prgSteerLeft", "prgSteerRight"})
        EXPECT_GE(readableTextPixels(widget<QProgressBar>(name)), 12) << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitorSteeringText,
                         testing::Values(SteerCase{"Centre", 0, 0, 0, 0}, SteerCase{"HalfLeft", -5000, 50, 0, -50},
                                         SteerCase{"FullLeft", -10000, 100, 0, -100},
                                         SteerCase{"HalfRight", 5000, 0, 50, 50},
                                         SteerCase{"FullRight", 10000, 0, 100, 100}),
                         [](const testing::TestParamInfo<SteerCase> &info) { return std::string(info.param.name); });

TEST_F(Monitor, ThrottleReadsAfterArmingAndTruncates)
{
    VirtualJoystick pedals("Pedals", 6, 32);
    // The files must be in place before open(), which builds the dialog from them. Throttle is
    // bound to axis 1 and brakes to axis 2 of joystick 0, each over the range 0 to 1.
    writeCfg("controls.ini", "[CONFIG]\r\nTYPE=-1\r\n\r\n[STEER]\r\nLOCK=900\r\n\r\n[THROTTLE]\r\nJOY=0\r\nAXLE=1\r\n"
                             "MIN=0.000000\r\nMAX=1.000000\r\n\r\n[BRAKES]\r\nJOY=0\r\nAXLE=2\r\nMIN=0.000000\r\n"
                             "MAX=1.000000\r\n");
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    open();
    ticks();
    EXPECT_EQ(bar("prgGas"), 0);
    // 9990 is 99.9 percent, chosen so that cutting gives 99 where rounding would give 100.
    pedals.setAxisInRange(1, 9990);
    pedals.setAxisInRange(2, 5000);
    // Exactly one tick, because the arming lasts for a single readout and a second tick would
    // already show 99. The brake has no such step and reads 50 at once.
    ticks(1);
    // The readout that sees the pedal move arms the throttle and still reads 0.
    EXPECT_EQ(bar("prgGas"), 0);
    EXPECT_EQ(bar("prgBrake"), 50);
    ticks(1);
    EXPECT_EQ(bar("prgGas"), 99);
    EXPECT_EQ(bar("prgCustomGas"), 99);
    EXPECT_EQ(bar("prgCustomBrake"), 50);
}

TEST_F(Monitor, ActionButtonsLightWhileTheirBindingIsHeld)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    writeCfg("controls.ini",
             "[CONFIG]\r\nTYPE=-1\r\n\r\n[GEARUP]\r\nJOY=0\r\nBUTTON=1\r\n\r\n[GEARDN]\r\nJOY=0\r\n"
             "BUTTON=2\r\n\r\n[BALANCEUP]\r\nJOY=0\r\nBUTTON=3\r\n\r\n[BALANCEDN]\r\nJOY=0\r\nBUTTON=4\r\n"
             "\r\n[DRS]\r\nJOY=0\r\nBUTTON=5\r\n\r\n[KERS]\r\nJOY=0\r\nBUTTON=6\r\n");
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    open();
    // One button of each pair is held: gear up, balance down and KERS. If two bindings of a pair
    // were swapped, the wrong light would turn yellow.
    wheel.setButton(1, true);
    wheel.setButton(4, true);
    wheel.setButton(6, true);
    ticks();
    EXPECT_EQ(style("butCustomGearUP"), yellow);
    EXPECT_EQ(style("butCustomGearDN"), grey);
    EXPECT_EQ(style("butCustomBB_UP"), grey);
    EXPECT_EQ(style("butCustomBB_DN"), yellow);
    EXPECT_EQ(style("butCustomDRS"), grey);
    EXPECT_EQ(style("butCustomKers"), yellow);
    EXPECT_EQ(bar("prgGearUp"), 100);
    EXPECT_EQ(bar("prgGearDn"), 0);
    EXPECT_EQ(bar("prgKers"), 100);
    EXPECT_EQ(bar("prgDRS"), 0);
}

// The joysticks cooperate with the dialog's own native window.
TEST_F(Monitor, TheJoystickManagerGetsTheDialogsNativeWindow)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    open();
    ASSERT_EQ(dialog->joysticks().getJoystickCount(), 1);
    // Checked apart from the comparison below, which two null handles would also satisfy.
    EXPECT_NE(dialog->joysticks().hWnd, nullptr);
    EXPECT_EQ(dialog->joysticks().hWnd, reinterpret_cast<HWND>(dialog->winId()));
}

TEST_F(Monitor, NoJoystickLeavesTheAxisBarsAndTheButtonRowAlone)
{
    open();
    EXPECT_EQ(widget<QComboBox>("cmbControllers")->count(), 0);
    ticks(3);
    for (const char *axis :
         {"prgAxisX", "prgAxisY", "prgAxisZ", "prgAxisRX", "prgAxisRY", "prgAxisRZ", "prgAxisS0", "prgAxisS1"})
        EXPECT_EQ(bar(axis), 0) << axis;
    // With no device the button row is never styled, so its sheets stay empty rather than grey.
    // The action lights below are still refreshed and do turn grey.
    for (int n = 0; n < 24; ++n)
        EXPECT_EQ(style(("butButton" + std::to_string(n)).c_str()), QString()) << n;
    // An action may have no light of its own; its pointer is then null and the row is skipped.
    for (const DrivingAction &action : drivingActions)
        if (action.light) {
            EXPECT_EQ(style(action.light), grey) << action.light;
        }
}

TEST_F(Monitor, AnUnpluggedDeviceReadsCentredAndReadsAgainWhenBack)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    wheel.setAxisInRange(0, 4000);
    open();
    ticks();
    EXPECT_EQ(bar("prgAxisX"), 40);
    wheel.detach();
    // The bar must drop to 0 and not hold the last reading of 40.
    ticks(2);
    EXPECT_EQ(bar("prgAxisX"), 0);
    ASSERT_TRUE(wheel.reattach());
    // A value other than the earlier 4000, so a reading kept from before the unplugging cannot
    // pass for a new one.
    wheel.setAxisInRange(0, 6000);
    ticks(3);
    EXPECT_EQ(bar("prgAxisX"), 60);
}

} // namespace
