// SPDX-License-Identifier: MIT
// The tool's configuration dialog, offscreen, on the devices attached when it starts, for the
// scripts that compare its joystick list with a Windows program's under Wine.
//   qpt_tool_joysticks
// Prints "controller N NAME" for each entry of the Custom Controls controller list, then "ready",
// and reads one command a line: "poll" answers "state N X Y Z RX RY RZ S0 S1" per joystick (each
// axis in thousandths, -1000 .. 1000) and "end"; "throttle N AXIS" binds the throttle as a user
// does, choosing controller N and the "select" button of axis number AXIS, presses OK, prints the
// controls file the dialog wrote and "end", and ends.
#include "config_dialog/formconfig.h"
#include "platform/qt/dialogfont.h"
#include "platform/qt/qtstandins.h"
#include "tests/support/testenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const char *const selectButtons[] = {"butAssignX",  "butAssignY",  "butAssignZ",  "butAssignRX",
                                     "butAssignRY", "butAssignRZ", "butAssignS0", "butAssignS1"};

template <typename T> T *widget(FormConfig &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no widget %s\n", name);
        std::exit(1);
    }
    return found;
}

void printStates(FormConfig &dialog)
{
    ZDirectInput &joysticks = dialog.joysticks();
    joysticks.update();
    for (int index = 0; index < joysticks.getJoystickCount(); ++index) {
        std::cout << "state " << index;
        for (int axis = 0; axis < 8; ++axis)
            std::cout << " " << std::lround(joysticks.getJoystick(index)->getAxis(axis) * 1000.0f);
        std::cout << "\n";
    }
    std::cout << "end" << std::endl;
}

void bindThrottle(FormConfig &dialog, const QString &userFolder, int controller, int axis)
{
    widget<QComboBox>(dialog, "cmbControllers")->setCurrentIndex(controller);
    widget<QAbstractButton>(dialog, "radGas")->click();
    widget<QAbstractButton>(dialog, selectButtons[axis])->click();
    widget<QAbstractButton>(dialog, "butOK")->click();
    QFile controls(userFolder + "/cfg/controls.ini");
    if (!controls.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no controls file\n");
        std::exit(1);
    }
    std::cout << controls.readAll().toStdString() << "\nend" << std::endl;
}

} // namespace

int main(int argc, char **argv)
{
    // A private home, and only the devices the VM's cases make.
    setUpPrivateEnvironment();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    installDialogFont(application);
    installQtStandIns(application);
    const QString userFolder = QString::fromLocal8Bit(std::getenv("HOME")) + "/Quellport";
    QDir().mkpath(userFolder + "/cfg");

    // Without presets the dialog chooses "CUSTOM..", so the Custom Controls tab takes bindings.
    FormConfig dialog(nullptr, userFolder);
    dialog.show();
    if (!QTest::qWaitFor([&dialog] { return dialog.joysticksStarted(); }, 120000)) {
        std::fprintf(stderr, "the joystick manager did not start\n");
        return 1;
    }
    auto *controllers = widget<QComboBox>(dialog, "cmbControllers");
    for (int index = 0; index < controllers->count(); ++index)
        std::cout << "controller " << index << " " << controllers->itemText(index).toStdString() << "\n";
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string command;
        int controller = -1;
        int axis = -1;
        words >> command;
        if (command == "poll") {
            printStates(dialog);
        } else if (command == "throttle" && words >> controller >> axis && axis >= 0 && axis < 8) {
            bindThrottle(dialog, userFolder, controller, axis);
            return 0;
        } else {
            std::cout << "error " << line << std::endl;
        }
    }
    return 0;
}
