// SPDX-License-Identifier: MIT
// The dialog works from the controller model's table of driving actions: every row's widgets are
// on the form, every assignment target binds the rows it stands for and prompts for their kind, and
// every light and bar of a button action follows its readout. An action added to the table is
// tested here with the others.
#include "controller/ccontroller.h"
#include "tests/support/joystickdialogfixture.h"
#include "tests/support/virtualjoystick.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <set>
#include <string>
#include <vector>

namespace {

const QString yellow = "* { background-color: rgb(255,255,100) }";
const QString grey = "* { background-color: rgb(125,125,125) }";

class DialogActions : public JoystickDialogTest {
protected:
    CController &model() { return *dialog->controllerModel(); }
    void click(const char *name) { QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton); }
    template <typename T> bool is(const char *name) const
    {
        return !name || qobject_cast<T *>(dialog->findChild<QWidget *>(QString::fromLatin1(name)));
    }
};

std::vector<ControlBinding> bindingsOf(CController &c)
{
    std::vector<ControlBinding> bindings;
    for (const DrivingAction &action : drivingActions)
        bindings.push_back(c.*action.binding);
    return bindings;
}

TEST_F(DialogActions, EveryWidgetTheTableNamesIsOnTheFormAsItsKind)
{
    open();
    for (const DrivingAction &action : drivingActions) {
        SCOPED_TRACE(action.section);
        EXPECT_TRUE(is<QRadioButton>(action.radio)) << action.radio;
        for (const char *bar : {action.bar, action.mirrorBar, action.leftBar, action.rightBar})
            EXPECT_TRUE(is<QProgressBar>(bar)) << bar;
        EXPECT_TRUE(is<QPushButton>(action.light)) << action.light;
        EXPECT_TRUE(!action.light || action.kind == DrivingAction::Button) << "a light shows a button";
    }
}

// Each target, chosen, takes the chosen joystick's axis or button into every action it stands for,
// of that kind only, and into no other action.
TEST_F(DialogActions, EveryTargetBindsItsActionsAndNoOthers)
{
    VirtualJoystick spare("Spare", 6, 32);
    VirtualJoystick wheel("Wheel", 6, 32);
    open();
    widget<QComboBox>("cmbControllers")->setCurrentIndex(1);
    std::set<std::string> targets;
    for (const DrivingAction &action : drivingActions)
        if (action.radio)
            targets.insert(action.radio);
    // The radio buttons of the Custom Controls tab are the targets, and each is in the table.
    std::set<std::string> onTheTab;
    for (const QRadioButton *radio : widget<QWidget>("tab_2")->findChildren<QRadioButton *>())
        onTheTab.insert(radio->objectName().toStdString());
    ASSERT_EQ(targets, onTheTab);
    for (const std::string &target : targets) {
        SCOPED_TRACE(target);
        click(target.c_str());
        const std::vector<ControlBinding> before = bindingsOf(model());
        click("butAssignRY");
        click("butButton9");
        for (size_t i = 0; i < std::size(drivingActions); ++i) {
            const DrivingAction &action = drivingActions[i];
            const ControlBinding &binding = model().*action.binding;
            if (action.radio && target == action.radio) {
                EXPECT_EQ(binding.joy, 1) << action.section;
                EXPECT_EQ(binding.input, action.kind == DrivingAction::Button ? 9 : 4) << action.section;
            } else {
                EXPECT_EQ(binding.joy, before[i].joy) << action.section;
                EXPECT_EQ(binding.input, before[i].input) << action.section;
            }
        }
    }
}

// Each target, chosen, asks for what it assigns: a button for a button action, else an axis.
TEST_F(DialogActions, EveryTargetPromptsForWhatItAssigns)
{
    const QString axisPrompt = "Use select button to assign one of the axis on the right";
    const QString buttonPrompt = "Click on one of the 24 buttons on the bottom right to assign the control";
    open();
    auto *status = widget<QLabel>("labCustomStatusENG");
    for (const DrivingAction &action : drivingActions) {
        if (!action.radio)
            continue;
        SCOPED_TRACE(action.section);
        status->clear();
        click(action.radio);
        EXPECT_EQ(status->text(), action.kind == DrivingAction::Button ? buttonPrompt : axisPrompt);
    }
}

// Every button action bound to a button of its own: pressing one lights that action's light and
// fills its bar, and only those.
TEST_F(DialogActions, EveryLightAndBarFollowsItsButtonActionsReadout)
{
    VirtualJoystick wheel("Wheel", 6, 32);
    open();
    for (size_t i = 0; i < std::size(drivingActions); ++i)
        if (drivingActions[i].kind == DrivingAction::Button)
            model().*drivingActions[i].binding = {0, static_cast<int>(i), 0.0f, 0.0f};
    size_t shown = 0;
    for (size_t pressed = 0; pressed < std::size(drivingActions); ++pressed) {
        const DrivingAction &action = drivingActions[pressed];
        if (action.kind != DrivingAction::Button || (!action.light && !action.bar))
            continue;
        SCOPED_TRACE(action.section);
        ++shown;
        for (int button = 0; button < 32; ++button)
            wheel.setButton(button, button == static_cast<int>(pressed));
        ticks();
        for (const DrivingAction &other : drivingActions) {
            const bool lit = &other == &action;
            if (other.light)
                EXPECT_EQ(widget<QPushButton>(other.light)->styleSheet(), lit ? yellow : grey) << other.light;
            if (other.bar && other.kind == DrivingAction::Button)
                EXPECT_EQ(widget<QProgressBar>(other.bar)->value(), lit ? 100 : 0) << other.bar;
        }
    }
    // Each light of the Custom Controls tab's action row is an action's.
    size_t lights = 0;
    for (const QPushButton *button : widget<QWidget>("tab_2")->findChildren<QPushButton *>())
        lights += button->objectName().startsWith("butCustom");
    EXPECT_EQ(shown, lights);
}

} // namespace
