// SPDX-License-Identifier: MIT
// What the dialog tells a screen reader beyond its controls' names: where Tab enters a group, what
// a list, a light, a prompt and a press of an assigning button say, and which bar values reach it.
#include "config_dialog/accessiblenames.h"
#include "config_dialog/monitoraccessibility.h"
#include "tests/support/joystickdialogfixture.h"
#include "tests/support/virtualjoystick.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QAccessibleInterface>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <string>

namespace {

QString spoken(QWidget *w, QAccessible::Text text)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(text) : QString();
}

class ScreenReader : public JoystickDialogTest {
protected:
    FormConfig &openActive()
    {
        FormConfig &form = open();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }
    void showTab(const char *page)
    {
        auto *tabs = widget<QTabWidget>("tabWidget");
        tabs->setCurrentWidget(widget<QWidget>(page));
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
    }
    QWidget *pressTab()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    }
    void click(const char *name) { QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton); }
    QString description(const char *name) { return spoken(widget<QWidget>(name), QAccessible::Description); }
};

struct LanguageCase {
    const char *file;
    const char *checked;
};

class LanguageTabStop : public ScreenReader, public testing::WithParamInterface<LanguageCase> {};

// Tab from the tab bar enters the language group on the language that is checked, and from there
// goes on out of the group; Shift+Tab comes back to it.
TEST_P(LanguageTabStop, TabEntersTheGroupOnItsCheckedButton)
{
    if (*GetParam().file)
        writeCfg("lang.ini", GetParam().file);
    openActive();
    showTab("tab");
    EXPECT_EQ(pressTab()->objectName(), QString(GetParam().checked));
    EXPECT_EQ(pressTab()->objectName(), QString("butOK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString(GetParam().checked));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTabStop,
                         testing::Values(LanguageCase{"", "radEnglish"},
                                         LanguageCase{"[LANGUAGE]\r\nENGLISH=0\r\n", "radItaliano"},
                                         LanguageCase{"[LANGUAGE]\r\nENGLISH=1\r\n", "radEnglish"},
                                         LanguageCase{"[LANGUAGE]\r\nENGLISH=2\r\n", "radGerman"}));

TEST_F(ScreenReader, AnEmptyControllerListSaysNoControllerIsAttached)
{
    open();
    QWidget *list = widget<QWidget>("cmbControllers");
    EXPECT_EQ(spoken(list, QAccessible::Name), QString("Controller / Controllo / Controller"));
    EXPECT_EQ(description("cmbControllers"),
              QString("No controller attached / Nessun controller collegato / Kein Controller angeschlossen"));
}

TEST_F(ScreenReader, AListWithAControllerNamesItAndItsCaption)
{
    VirtualJoystick wheel("Test Wheel", 6, 32);
    open();
    QWidget *list = widget<QWidget>("cmbControllers");
#ifdef Q_OS_UNIX
    EXPECT_EQ(spoken(list, QAccessible::Name), QString("Test Wheel"));
    EXPECT_EQ(description("cmbControllers"), QString("Controller / Controllo / Controller"));
#endif
    EXPECT_EQ(spoken(list, QAccessible::Value), QString("Test Wheel"));
}

// A light of the button grid says whether the joystick's button is held, and changes as it does.
TEST_F(ScreenReader, ButtonLightsSayWhetherTheButtonIsHeld)
{
    VirtualJoystick wheel("Test Wheel", 6, 32);
    open();
    QWidget *first = widget<QWidget>("butButton0");
    QWidget *fifth = widget<QWidget>("butButton4");
    wheel.setButton(4, true);
    ticks(2);
    EXPECT_EQ(spoken(first, QAccessible::Name), QString("Button 1, not pressed"));
    EXPECT_EQ(spoken(fifth, QAccessible::Name), QString("Button 5, pressed"));
    wheel.setButton(4, false);
    ticks(2);
    EXPECT_EQ(spoken(fifth, QAccessible::Name), QString("Button 5, not pressed"));
}

// The prompt a target shows is said by the target chosen; each press of an assigning or
// calibrating button says what it did.
TEST_F(ScreenReader, PromptsAndPressesAreSaidByTheControlPressed)
{
    VirtualJoystick wheel("Test Wheel", 6, 32);
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    open();
    click("radGas");
    EXPECT_EQ(description("radGas"), QString("Use select button to assign one of the axis on the right / Clicca sul "
                                             "pulsante select per selezionare uno degli assi sulla destra / Klicke "
                                             "auf Select, um eine der Achsen rechts auszuwählen"));
    click("butAssignZ");
    EXPECT_EQ(description("butAssignZ"), QString("Throttle / Acceleratore / Gaspedal: Axis Z of Test Wheel"));
    click("butButton3");
    EXPECT_EQ(description("butButton3"), QString("Nothing assigned: the chosen target takes an axis"));

    wheel.setAxisInRange(2, -10000);
    ticks(2);
    click("butGasMin");
    EXPECT_EQ(description("butGasMin"), QString("Throttle / Acceleratore / Gaspedal min set to -1"));

    click("radGearUP");
    EXPECT_TRUE(description("radGearUP").startsWith("Click on one of the 24 buttons on the bottom right"));
    click("butButton3");
    EXPECT_EQ(description("butButton3"), QString("Gear / Cambio / Gang +: Button 4 of Test Wheel"));
}

// While a screen reader listens, Tab stops at each bar in reading order, and only the focused bar's
// new values reach it.
TEST_F(ScreenReader, BarsAreStopsAndQuietUnlessFocused)
{
    writeCfg("ctype.ini", "[CONFIG]\r\nFILE=CUSTOM..\r\n");
    openActive();
    auto *left = widget<QProgressBar>("prgSteerLeft");
    auto *right = widget<QProgressBar>("prgSteerRight");
    MonitorAccessibility listening({{widget<QWidget>("cmbSteerConfig"), left}, {left, right}});
    listening.accessibilityActiveChanged(true);
    showTab("ControllerTab");
    EXPECT_EQ(pressTab()->objectName(), QString("cmbSteerConfig"));
    EXPECT_EQ(pressTab(), left);
    EXPECT_EQ(spoken(left, QAccessible::Name), QString("Steer / Sterzo / Lenkung, left"));
    ASSERT_NE(QAccessible::queryAccessibleInterface(left)->valueInterface(), nullptr);

    QAccessibleValueChangeEvent focusedValue(left, 40);
    QAccessibleValueChangeEvent otherValue(right, 40);
    QAccessibleEvent otherName(right, QAccessible::NameChanged);
    EXPECT_TRUE(MonitorAccessibility::reachesScreenReader(&focusedValue));
    EXPECT_FALSE(MonitorAccessibility::reachesScreenReader(&otherValue));
    EXPECT_TRUE(MonitorAccessibility::reachesScreenReader(&otherName));

    EXPECT_EQ(pressTab(), right);
    listening.accessibilityActiveChanged(false);
    EXPECT_EQ(left->focusPolicy(), Qt::NoFocus);
}

} // namespace
