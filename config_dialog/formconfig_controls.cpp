// SPDX-License-Identifier: MIT
// The Controller and Custom Controls tabs: presets, custom assignment, pedal calibration, and the
// controls files written on OK.
#include "config_dialog/formconfig.h"

#include "config_dialog/accessiblenames.h"
#include "config_dialog/installationpaths.h"
#include "controller/ccontroller.h"
#include "controller/controllerordercheck.h"
#include "platform/asciicase.h"
#include "platform/win32.h"
#include "settings/controltypefile.h"

#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

const char *const customEntry = "CUSTOM..";

// Names in the order of the simulator's platform, which sorts names without regard to case, byte by
// byte: ASCII letters compare as upper case whatever the user's language, every other byte as it
// is. Names equal but for case come in a fixed order all the same.
bool presetNameOrder(const std::string &a, const std::string &b)
{
    const auto byteOrder = [](char left, char right) {
        return static_cast<unsigned char>(asciiUpper(left)) < static_cast<unsigned char>(asciiUpper(right));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byteOrder))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byteOrder))
        return false;
    return a < b;
}

// The name a preset is listed under and saved under in ctype.ini: its file name less the ".ini",
// as bytes.
std::string presetStem(const std::string &fileName) { return fileName.substr(0, fileName.size() - 4); }

// The preset files as the simulator's platform lists "*.ini": the pattern matched in any case,
// names that begin with a dot included, folders skipped; in that platform's name order. The names
// stay bytes, so a file is read by the name it was listed under, whatever that name is.
std::vector<std::string> presetFileNames(const std::string &folder)
{
    std::vector<std::string> files;
    struct _finddata_t found;
    const intptr_t search = _findfirst((folder + "*.ini").c_str(), &found);
    if (search == -1)
        return files;
    do {
        if (found.attrib & _A_SUBDIR)
            continue;
        // A preset shown as the custom entry would be taken for it when saved and reopened.
        if (fromNarrowPath(presetStem(found.name)) == customEntry) {
            std::printf("controls preset %s%s not listed: its name is the custom entry's\n", folder.c_str(),
                        found.name);
            std::fflush(stdout);
            continue;
        }
        files.push_back(found.name);
    } while (_findnext(search, &found) == 0);
    _findclose(search);
    std::sort(files.begin(), files.end(), presetNameOrder);
    return files;
}

// The entry ctype.ini's name stands for, or -1: a preset by its name's bytes, the custom entry
// (the last) by its own. Older versions saved a name as Latin-1 text: that text finds its entry
// when no name's bytes do.
int savedEntry(const std::vector<std::string> &presetFiles, const std::string &saved)
{
    const int customIndex = static_cast<int>(presetFiles.size());
    if (saved == customEntry)
        return customIndex;
    for (int i = 0; i < customIndex; ++i)
        if (presetStem(presetFiles[i]) == saved)
            return i;
    for (int i = 0; i < customIndex; ++i)
        if (fromNarrowPath(presetStem(presetFiles[i])) == QString::fromLatin1(saved.c_str()))
            return i;
    return -1;
}

} // namespace

void FormConfig::fillControlsTab()
{
    presetFiles = presetFileNames(presetsFolder());
    for (const std::string &fileName : presetFiles)
        ui.cmbSteerConfig->addItem(fromNarrowPath(presetStem(fileName)));
    ui.cmbSteerConfig->addItem(customEntry);

    controller->readControls(settingsPath("controls.ini"));

    const std::optional<std::string> stored = ControlTypeFile().load(settingsPath("ctype.ini"));
    int chosen = savedEntry(presetFiles, stored ? *stored : "Keyboard");
    // A saved name that is no longer listed (a removed or renamed preset, a line edited by hand)
    // keeps the saved bindings: applying some other preset would overwrite them on OK.
    if (chosen < 0 && stored)
        chosen = ui.cmbSteerConfig->count() - 1;
    if (chosen >= 0)
        ui.cmbSteerConfig->setCurrentIndex(chosen);

    // The first entry became current while it was still the only one, and so was taken for the
    // custom entry; the dialog must open in the state its current entry stands for. The custom
    // entry, applied before controls.ini was read, is applied again for the lock read from it.
    const int current = ui.cmbSteerConfig->currentIndex();
    if (current != appliedSteerConfig || appliedAsCustom || customEntryChosen())
        applySteerConfig();
}

// Once the joysticks are listed: the bindings read from controls.ini may name controllers that now
// stand at other indices. With a preset chosen the dialog holds the preset's bindings instead,
// which name positions in the list, not devices.
void FormConfig::keepBindingsOnTheirControllers()
{
    if (!customEntryChosen())
        return;
    ControllerOrderCheck check(settingsPath("controls.ini"));
    if (!check.needsJoystickList())
        return;
    if (check.run(joystickManager, reinterpret_cast<HWND>(winId())) != ControllerOrderCheck::Outcome::Kept)
        return;
    controller->readControls(settingsPath("controls.ini"));
    showSteerLock();
}

bool FormConfig::customEntryChosen() const
{
    return ui.cmbSteerConfig->currentIndex() + 1 == ui.cmbSteerConfig->count();
}

void FormConfig::on_cmbSteerConfig_currentIndexChanged(int) { applySteerConfig(); }

void FormConfig::applySteerConfig()
{
    appliedSteerConfig = ui.cmbSteerConfig->currentIndex();
    appliedAsCustom = customEntryChosen();
    if (appliedAsCustom) {
        // A user edit of the lock starts from the lock in effect.
        showSteerLock();
        ui.tab_2->setEnabled(true);
        return;
    }
    // The file that was listed, whatever the case of its extension.
    if (appliedSteerConfig >= 0 && appliedSteerConfig < static_cast<int>(presetFiles.size()))
        controller->readControls(presetsFolder() + presetFiles[appliedSteerConfig]);
    showSteerLock();
    ui.tab_2->setEnabled(false);
}

// The model's lock, truncated toward zero, within the spin box's range (a lock that is no number
// shows the lower end). Only the user's own edits reach the model.
void FormConfig::showSteerLock()
{
    const float lock = controller->steerLock;
    int shown = ui.numSteerLock->minimum();
    if (lock >= ui.numSteerLock->maximum())
        shown = ui.numSteerLock->maximum();
    else if (lock > shown)
        shown = static_cast<int>(lock);
    const QSignalBlocker quiet(ui.numSteerLock);
    ui.numSteerLock->setValue(shown);
}

void FormConfig::on_numSteerLock_valueChanged(int value)
{
    if (customEntryChosen())
        controller->steerLock = static_cast<float>(value);
}

void FormConfig::assignAxis(int axis) { assign(false, axis); }

void FormConfig::assignButton(int button) { assign(true, button); }

// The chosen target's actions of the kind the widget assigns (an axis or a button) get the chosen
// joystick and that input; a target of the other kind is left as it is.
void FormConfig::assign(bool button, int input)
{
    QStringList targets;
    for (const ActionWidgets &widgets : actionWidgets) {
        if (!widgets.radio || !widgets.radio->isChecked() || (widgets.action->kind == DrivingAction::Button) != button)
            continue;
        ControlBinding &binding = controller->*widgets.action->binding;
        binding.joy = ui.cmbControllers->currentIndex();
        binding.input = input;
        const QString target =
            widgets.radio->accessibleName().isEmpty() ? widgets.radio->text() : widgets.radio->accessibleName();
        if (!targets.contains(target))
            targets << target;
    }
    if (!targets.isEmpty())
        useJoystickMode();
    tellAssignment(button, input, targets);
}

// Said by the button that was pressed: what it bound, to which controller, or why nothing.
void FormConfig::tellAssignment(bool button, int input, const QStringList &targets)
{
    auto *pressed = qobject_cast<QWidget *>(sender());
    if (!pressed)
        return;
    if (targets.isEmpty()) {
        describeNow(pressed, button ? QStringLiteral("Nothing assigned: the chosen target takes an axis")
                                    : QStringLiteral("Nothing assigned: the chosen target takes a button"));
        return;
    }
    const QString inputName = button ? QStringLiteral("Button %1").arg(input + 1) : axisName(input);
    const QString joystick =
        ui.cmbControllers->count() ? ui.cmbControllers->currentText() : QStringLiteral("no controller attached");
    describeNow(pressed, QStringLiteral("%1: %2 of %3").arg(targets.join(QStringLiteral(", ")), inputName, joystick));
}

// A joystick assignment means the joystick is the source: after a keyboard or pad preset the model
// would otherwise keep reading the keyboard or the pad, and the new binding would have no effect.
void FormConfig::useJoystickMode()
{
    controller->keyboardConf = -1;
    controller->padLayout = 0;
}

void FormConfig::calibrate(bool throttlePedal, bool setMax)
{
    joystickManager.update();
    ControlBinding &pedal = throttlePedal ? controller->throttle : controller->brakes;
    const ZJoystick *joystick = joystickManager.getJoystick(pedal.joy);
    if (joystick)
        (setMax ? pedal.max : pedal.min) = joystick->getAxis(pedal.input);
    tellCalibration(throttlePedal, setMax, joystick != nullptr);
}

void FormConfig::tellCalibration(bool throttlePedal, bool setMax, bool set)
{
    auto *pressed = qobject_cast<QWidget *>(sender());
    if (!pressed)
        return;
    const ControlBinding &pedal = throttlePedal ? controller->throttle : controller->brakes;
    const QString name = (throttlePedal ? ui.radGas : ui.radBrake)->text();
    if (!set) {
        describeNow(pressed, QStringLiteral("Nothing set: %1 has no controller axis").arg(name));
        return;
    }
    describeNow(pressed, QStringLiteral("%1 %2 set to %3")
                             .arg(name, setMax ? QStringLiteral("max") : QStringLiteral("min"))
                             .arg(setMax ? pedal.max : pedal.min));
}

// Every target prompts for what it assigns, an axis or a button. The first targets have slots named
// after them; a target of the actions' table without one is connected here.
void FormConfig::connectTargetPrompts()
{
    QSet<QRadioButton *> connected;
    for (const ActionWidgets &widgets : actionWidgets) {
        QRadioButton *radio = widgets.radio;
        if (!radio || connected.contains(radio) ||
            metaObject()->indexOfSlot(("on_" + radio->objectName().toLatin1() + "_clicked()").constData()) >= 0)
            continue;
        connected.insert(radio);
        const bool button = widgets.action->kind == DrivingAction::Button;
        connect(radio, &QRadioButton::clicked, this,
                button ? &FormConfig::showButtonPrompt : &FormConfig::showAxisPrompt);
    }
}

void FormConfig::showAxisPrompt()
{
    ui.labCustomStatusITA->setText("Clicca sul pulsante select per selezionare uno degli assi sulla destra");
    ui.labCustomStatusENG->setText("Use select button to assign one of the axis on the right");
    ui.labCustomStatusGER->setText(QString::fromUtf8("Klicke auf Select, um eine der Achsen rechts auszuwählen"));
    tellPrompt();
}

void FormConfig::showButtonPrompt()
{
    ui.labCustomStatusITA->setText("Clicca su uno dei 24 pulsanti sulla destra in basso per assegnare il controllo");
    ui.labCustomStatusENG->setText("Click on one of the 24 buttons on the bottom right to assign the control");
    ui.labCustomStatusGER->setText("Klicke die 24 Buttons an, um die Tastenbelegung zu ändern");
    tellPrompt();
}

// The prompt, in the order the lines stand, is said by the target just chosen: the screen reader
// reads no label that nobody is on.
void FormConfig::tellPrompt()
{
    const QString prompt =
        QStringList{ui.labCustomStatusENG->text(), ui.labCustomStatusITA->text(), ui.labCustomStatusGER->text()}.join(
            QStringLiteral(" / "));
    for (const ActionWidgets &widgets : actionWidgets)
        if (widgets.radio && widgets.radio->isChecked()) {
            describeNow(widgets.radio, prompt);
            return;
        }
}

bool FormConfig::saveControls(QStringList &failures)
{
    std::string error;
    if (controller->writeControls(settingsPath("controls.ini"), &error))
        return true;
    failures << saveFailure("controls.ini", error);
    return false;
}

bool FormConfig::saveControlType(QStringList &failures)
{
    // The preset's own name as bytes, whatever script it is in: the simulator finds the file by it.
    const int current = ui.cmbSteerConfig->currentIndex();
    const bool preset = current >= 0 && current < static_cast<int>(presetFiles.size());
    const std::string entry = preset ? presetStem(presetFiles[current]) : customEntry;
    std::string error;
    if (ControlTypeFile().save(settingsPath("ctype.ini"), entry, &error))
        return true;
    failures << saveFailure("ctype.ini", error);
    return false;
}

void FormConfig::on_butAssignX_clicked() { assignAxis(0); }
void FormConfig::on_butAssignY_clicked() { assignAxis(1); }
void FormConfig::on_butAssignZ_clicked() { assignAxis(2); }
void FormConfig::on_butAssignRX_clicked() { assignAxis(3); }
void FormConfig::on_butAssignRY_clicked() { assignAxis(4); }
void FormConfig::on_butAssignRZ_clicked() { assignAxis(5); }
void FormConfig::on_butAssignS0_clicked() { assignAxis(6); }
void FormConfig::on_butAssignS1_clicked() { assignAxis(7); }

void FormConfig::on_butGasMin_clicked() { calibrate(true, false); }
void FormConfig::on_butGasMax_clicked() { calibrate(true, true); }
void FormConfig::on_butBrakeMin_clicked() { calibrate(false, false); }
void FormConfig::on_butBrakeMax_clicked() { calibrate(false, true); }

void FormConfig::on_butButton0_clicked() { assignButton(0); }
void FormConfig::on_butButton1_clicked() { assignButton(1); }
void FormConfig::on_butButton2_clicked() { assignButton(2); }
void FormConfig::on_butButton3_clicked() { assignButton(3); }
void FormConfig::on_butButton4_clicked() { assignButton(4); }
void FormConfig::on_butButton5_clicked() { assignButton(5); }
void FormConfig::on_butButton6_clicked() { assignButton(6); }
void FormConfig::on_butButton7_clicked() { assignButton(7); }
void FormConfig::on_butButton8_clicked() { assignButton(8); }
void FormConfig::on_butButton9_clicked() { assignButton(9); }
void FormConfig::on_butButton10_clicked() { assignButton(10); }
void FormConfig::on_butButton11_clicked() { assignButton(11); }
void FormConfig::on_butButton12_clicked() { assignButton(12); }
void FormConfig::on_butButton13_clicked() { assignButton(13); }
void FormConfig::on_butButton14_clicked() { assignButton(14); }
void FormConfig::on_butButton15_clicked() { assignButton(15); }
void FormConfig::on_butButton16_clicked() { assignButton(16); }
void FormConfig::on_butButton17_clicked() { assignButton(17); }
void FormConfig::on_butButton18_clicked() { assignButton(18); }
void FormConfig::on_butButton19_clicked() { assignButton(19); }
void FormConfig::on_butButton20_clicked() { assignButton(20); }
void FormConfig::on_butButton21_clicked() { assignButton(21); }
void FormConfig::on_butButton22_clicked() { assignButton(22); }
void FormConfig::on_butButton23_clicked() { assignButton(23); }

void FormConfig::on_radGas_clicked() { showAxisPrompt(); }
void FormConfig::on_radSteer_clicked() { showAxisPrompt(); }
void FormConfig::on_radBrake_clicked() { showAxisPrompt(); }
void FormConfig::on_radGearDN_clicked() { showButtonPrompt(); }
void FormConfig::on_radGearUP_clicked() { showButtonPrompt(); }
