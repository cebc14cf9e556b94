// SPDX-License-Identifier: MIT
#pragma once

#include "joystick/zdirectinput.h"
#include "ui_formconfig.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class CController;
class DisplayModeList;
class MonitorAccessibility;
class QPushButton;
class QPaintEvent;
class QProgressBar;
class QRadioButton;
class QTimer;
struct DrivingAction;

// The configuration dialog: language, video mode, controls preset or custom assignment with pedal
// calibration, and a live monitor of the chosen joystick and of every driving action, 20 times a
// second. It writes the settings files only when the user confirms it with OK.
class FormConfig : public QDialog {
    Q_OBJECT

public:
    FormConfig(QWidget *parent, QString userFolder);
    ~FormConfig() override;

    // For tests and benchmarks, which drive the dialog as a user would and look at what it holds.
    CController *controllerModel() const { return controller; }
    ZDirectInput &joysticks() { return joystickManager; }
    const DisplayModeList *displayModeList() const { return displayModes; }
    // Whether the joystick manager has started and the joystick list is filled.
    bool joysticksStarted() const { return joystickStart == JoystickStart::started; }

protected:
    // The first frame goes out before the joystick manager starts: loading and starting the
    // joystick libraries takes longer than building the whole dialog.
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_butOK_clicked();
    void updateTimer1();
    void on_cmbSteerConfig_currentIndexChanged(int);
    void on_butAssignX_clicked();
    void on_butAssignY_clicked();
    void on_butAssignZ_clicked();
    void on_butAssignRX_clicked();
    void on_butAssignRY_clicked();
    void on_butAssignRZ_clicked();
    void on_butAssignS0_clicked();
    void on_butAssignS1_clicked();
    void on_butGasMin_clicked();
    void on_butGasMax_clicked();
    void on_butBrakeMin_clicked();
    void on_butBrakeMax_clicked();
    void on_butButton0_clicked();
    void on_butButton1_clicked();
    void on_butButton2_clicked();
    void on_butButton3_clicked();
    void on_butButton4_clicked();
    void on_butButton5_clicked();
    void on_butButton6_clicked();
    void on_butButton7_clicked();
    void on_butButton8_clicked();
    void on_butButton9_clicked();
    void on_butButton10_clicked();
    void on_butButton11_clicked();
    void on_butButton12_clicked();
    void on_butButton13_clicked();
    void on_butButton14_clicked();
    void on_butButton15_clicked();
    void on_butButton16_clicked();
    void on_butButton17_clicked();
    void on_butButton18_clicked();
    void on_butButton19_clicked();
    void on_butButton20_clicked();
    void on_butButton21_clicked();
    void on_butButton22_clicked();
    void on_butButton23_clicked();
    void on_radGas_clicked();
    void on_radSteer_clicked();
    void on_radBrake_clicked();
    void on_radGearDN_clicked();
    void on_radGearUP_clicked();
    // While "CUSTOM.." is chosen, the user's lock is the one that is saved.
    void on_numSteerLock_valueChanged(int value);

private:
    void fillVideoTab();
    void loadVideoSettings();
    void loadLanguageSettings();
    void initJoysticks();
    void startJoysticks();
    void useLauncherIcon(QWidget *launcher);
    void fillControlsTab();
    void applySteerConfig();
    void keepBindingsOnTheirControllers();
    void showSteerLock();
    bool customEntryChosen() const;

    // The widgets an action of the controller model's table drives, found once by their names.
    struct ActionWidgets {
        const DrivingAction *action;
        QRadioButton *radio;
        QProgressBar *bar;
        QProgressBar *mirrorBar;
        QProgressBar *leftBar;
        QProgressBar *rightBar;
        QPushButton *light;
    };
    void findActionWidgets();
    void connectTargetPrompts();
    void showReadout(const ActionWidgets &widgets, float value);

    void assignAxis(int axis);
    void assignButton(int button);
    void assign(bool button, int input);
    void useJoystickMode();
    void calibrate(bool throttlePedal, bool setMax);
    void showAxisPrompt();
    void showButtonPrompt();
    // What the prompt and a press of an assigning or calibrating button say, for a screen reader.
    void tellPrompt();
    void tellAssignment(bool button, int input, const QStringList &targets);
    void tellCalibration(bool throttlePedal, bool setMax, bool set);

    bool saveVideoSettings(QStringList &failures);
    bool saveLanguageSettings(QStringList &failures);
    bool saveControls(QStringList &failures);
    bool saveControlType(QStringList &failures);

    // Whether the light changed.
    bool showActionLight(QPushButton *button, bool active);
    std::string settingsPath(const char *file) const;
    // The warning's line for a settings file that could not be saved: the file and why not.
    QString saveFailure(const char *file, const std::string &error) const;

    DisplayModeList *displayModes;
    Ui_FormConfigClass ui;
    QString userFolder;
    ZDirectInput joystickManager;
    QTimer *pollTimer;
    CController *controller;
    QPushButton *buttonRow[24];
    std::vector<ActionWidgets> actionWidgets;
    MonitorAccessibility *monitorAccessibility;
    // The names of the preset files behind the entries of the preset list, in its order, as bytes.
    std::vector<std::string> presetFiles;

    // Which entry the preset handler last applied, so construction can tell whether the entry it
    // leaves current has been applied.
    int appliedSteerConfig;
    bool appliedAsCustom;

    enum class JoystickStart { afterFirstFrame, queued, starting, started };
    JoystickStart joystickStart;
};
