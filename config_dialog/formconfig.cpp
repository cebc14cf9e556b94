// SPDX-License-Identifier: MIT
// The dialog's construction and teardown, the video and language tabs, and the 50 ms monitor.
#include "config_dialog/formconfig.h"

#include "config_dialog/accessiblenames.h"
#include "config_dialog/displaymodelist.h"
#include "config_dialog/installationpaths.h"
#include "config_dialog/monitoraccessibility.h"
#include "config_dialog/tabkeys.h"
#include "controller/ccontroller.h"
#include "platform/win32.h"
#include "settings/languagesettingsfile.h"
#include "settings/videosettingsfile.h"

#include <QHash>
#include <QIcon>
#include <QMessageBox>
#include <QMetaObject>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <climits>
#include <cmath>

namespace {

const QString pressedStyle = QStringLiteral("* { background-color: rgb(255,255,100) }");
const QString releasedStyle = QStringLiteral("* { background-color: rgb(125,125,125) }");

// A readout times 100, truncated toward zero. A value no int can hold cannot lie in any bar's
// range, so it maps to one that leaves the bar as it was.
int barValue(double readout)
{
    const double scaled = readout * 100.0;
    if (!(scaled > INT_MIN && scaled < INT_MAX))
        return INT_MIN;
    return static_cast<int>(scaled);
}

// A progress bar whose text changes repaints itself at once inside setValue(), a full paint and
// flush of the window for each of the up to 19 bars a tick moves. With the bar's updates off
// during the change it is repainted with the others in the window's next paint instead.
void setBarValue(QProgressBar *bar, int value)
{
    if (bar->value() == value)
        return;
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
}

// Qt's Fusion style swaps the two text colours of a left-to-right bar with inverted appearance:
// over its empty part the text comes in the highlighted-text colour, white on white at 0 %.
// With the plain text colour in both roles the text stays dark wherever it lands.
void keepBarTextReadable(QProgressBar *bar)
{
    QPalette palette = bar->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    bar->setPalette(palette);
}

// Setting a style sheet re-polishes the widget, so only a change is passed on.
bool setStyleSheetIfChanged(QWidget *widget, const QString &style)
{
    if (widget->styleSheet() == style)
        return false;
    widget->setStyleSheet(style);
    return true;
}

} // namespace

FormConfig::FormConfig(QWidget *parent, QString userFolder)
    : QDialog(parent),
      displayModes(nullptr),
      pollTimer(nullptr),
      controller(nullptr),
      buttonRow(),
      monitorAccessibility(nullptr),
      appliedSteerConfig(-1),
      appliedAsCustom(false),
      joystickStart(JoystickStart::afterFirstFrame)
{
    ui.setupUi(this);
    useLauncherIcon(parent);
    keepBarTextReadable(ui.prgSteerLeft);
    nameFormConfigControls(ui);
    setUpTabKeys(ui.tabWidget);
    this->userFolder = userFolder;
    fillVideoTab();
    loadVideoSettings();
    loadLanguageSettings();
    // The joystick manager starts after the first frame (paintEvent); the model reads the
    // joysticks only through it, by index, so it can be linked to it before.
    controller = new CController();
    controller->setJoystickManager(&joystickManager);
    fillControlsTab();

    pollTimer = new QTimer(this);
    connect(pollTimer, &QTimer::timeout, this, &FormConfig::updateTimer1);
    pollTimer->start(50);

    for (int n = 0; n < 24; ++n)
        buttonRow[n] = findChild<QPushButton *>(QStringLiteral("butButton%1").arg(n));
    findActionWidgets();
    connectTargetPrompts();
    makeCheckedButtonsTheTabStops(this);
    monitorAccessibility = new MonitorAccessibility({{ui.cmbSteerConfig, ui.prgSteerLeft},
                                                     {ui.prgSteerLeft, ui.prgSteerRight},
                                                     {ui.prgSteerRight, ui.prgGas},
                                                     {ui.prgGas, ui.prgBrake},
                                                     {ui.prgBrake, ui.prgGearDn},
                                                     {ui.prgGearDn, ui.prgGearUp},
                                                     {ui.prgGearUp, ui.prgDRS},
                                                     {ui.prgDRS, ui.prgKers},
                                                     {ui.radSteer, ui.prgCustomSteer},
                                                     {ui.radGas, ui.prgCustomGas},
                                                     {ui.radBrake, ui.prgCustomBrake},
                                                     {ui.butAssignX, ui.prgAxisX},
                                                     {ui.butAssignY, ui.prgAxisY},
                                                     {ui.butAssignZ, ui.prgAxisZ},
                                                     {ui.butAssignRX, ui.prgAxisRX},
                                                     {ui.butAssignRY, ui.prgAxisRY},
                                                     {ui.butAssignRZ, ui.prgAxisRZ},
                                                     {ui.butAssignS0, ui.prgAxisS0},
                                                     {ui.butAssignS1, ui.prgAxisS1}});
}

FormConfig::~FormConfig()
{
    delete pollTimer;
    pollTimer = nullptr;
    delete monitorAccessibility;
    monitorAccessibility = nullptr;
    delete displayModes;
    displayModes = nullptr;
    delete controller;
    controller = nullptr;
    // The joystick manager goes next, as a member, then the widgets with the QDialog base.
}

std::string FormConfig::settingsPath(const char *file) const { return toNarrowPath(userFolder + "/cfg/" + file); }

QString FormConfig::saveFailure(const char *file, const std::string &error) const
{
    return QStringLiteral("%1: %2").arg(fullPath(userFolder + "/cfg/" + QLatin1String(file)),
                                        QString::fromLocal8Bit(error.c_str()));
}

// The launcher has decoded the icon's images already; the dialog shares them. A dialog of its own
// (tests, benchmarks) reads them itself.
void FormConfig::useLauncherIcon(QWidget *launcher)
{
    if (launcher && !launcher->window()->windowIcon().isNull())
        setWindowIcon(launcher->window()->windowIcon());
    else
        setWindowIcon(QIcon(QStringLiteral(":/qptConfigurator/QPT ico.ico")));
}

void FormConfig::fillVideoTab()
{
    displayModes = new DisplayModeList();
    for (int i = 0; i < displayModes->count(); ++i)
        ui.cmbResolutions->addItem(displayModeText(displayModes->at(i)));
}

void FormConfig::loadVideoSettings()
{
    std::optional<VideoSettings> stored = VideoSettingsFile().load(settingsPath("video.ini"));
    if (!stored)
        return;
    int index = displayModes->find(stored->width, stored->height, stored->bpp, stored->refresh);
    if (index >= 0)
        ui.cmbResolutions->setCurrentIndex(index);
    ui.chkFullscreen->setChecked(stored->fullscreen != 0);
    ui.cmbAntialias->setCurrentIndex(stored->antialias);
    ui.chkReflections->setChecked(stored->disableReflections == 0);
}

void FormConfig::loadLanguageSettings()
{
    std::optional<int> code = LanguageSettingsFile().load(settingsPath("lang.ini"));
    if (!code) {
        ui.radEnglish->setChecked(true);
        return;
    }
    switch (*code) {
    case 0:
        ui.radItaliano->setChecked(true);
        break;
    case 1:
        ui.radEnglish->setChecked(true);
        break;
    case 2:
        ui.radGerman->setChecked(true);
        break;
    default:
        break;
    }
}

void FormConfig::initJoysticks()
{
    // Asking for the native handle creates the native window the joysticks cooperate with.
    HWND window = reinterpret_cast<HWND>(winId());
    joystickManager.init(GetModuleHandleA(nullptr), window);
    for (const ZJoystick *joystick : joystickManager.joysticks)
        ui.cmbControllers->addItem(QString::fromLocal8Bit(joystick->name.c_str()));
    describeControllerList(ui.cmbControllers);
}

// One pass over the dialog's widgets, rather than a search of them all for every name.
void FormConfig::findActionWidgets()
{
    QHash<QString, QWidget *> named;
    for (QWidget *widget : findChildren<QWidget *>())
        named.insert(widget->objectName(), widget);
    auto find = [&named](const char *name) { return name ? named.value(QLatin1String(name)) : nullptr; };
    for (const DrivingAction &action : drivingActions)
        actionWidgets.push_back(
            {&action, qobject_cast<QRadioButton *>(find(action.radio)), qobject_cast<QProgressBar *>(find(action.bar)),
             qobject_cast<QProgressBar *>(find(action.mirrorBar)), qobject_cast<QProgressBar *>(find(action.leftBar)),
             qobject_cast<QProgressBar *>(find(action.rightBar)), qobject_cast<QPushButton *>(find(action.light))});
}

void FormConfig::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (joystickStart != JoystickStart::afterFirstFrame)
        return;
    // Queued, so that the frame being painted reaches the screen first.
    joystickStart = JoystickStart::queued;
    QMetaObject::invokeMethod(this, &FormConfig::startJoysticks, Qt::QueuedConnection);
}

// Once per dialog: after its first frame, or on OK when that comes first. A dialog closed before
// then does not start the joysticks.
void FormConfig::startJoysticks()
{
    if (joystickStart == JoystickStart::starting || joystickStart == JoystickStart::started)
        return;
    // Hidden since its first frame: the next frame, if one comes, starts them.
    if (joystickStart == JoystickStart::queued && !isVisible()) {
        joystickStart = JoystickStart::afterFirstFrame;
        return;
    }
    // A manager that cannot start says so in a message box, whose event loop may paint and tick.
    joystickStart = JoystickStart::starting;
    initJoysticks();
    keepBindingsOnTheirControllers();
    joystickStart = JoystickStart::started;
}

void FormConfig::updateTimer1()
{
    // The joysticks and the pad are read through libraries that start with the joystick manager.
    if (!joysticksStarted())
        return;
    joystickManager.update();

    // Each action is read once a tick, for its bars and its light alike.
    for (const ActionWidgets &widgets : actionWidgets) {
        if (!widgets.bar && !widgets.light)
            continue;
        const float value = widgets.action->readout(*controller);
        if (widgets.bar)
            showReadout(widgets, value);
        if (widgets.light)
            showActionLight(widgets.light, value != 0.0f);
    }

    const int chosen = ui.cmbControllers->currentIndex();
    if (const ZJoystick *joystick = chosen >= 0 ? joystickManager.getJoystick(chosen) : nullptr) {
        setBarValue(ui.prgAxisX, barValue(joystick->getX()));
        setBarValue(ui.prgAxisY, barValue(joystick->getY()));
        setBarValue(ui.prgAxisZ, barValue(joystick->getZ()));
        setBarValue(ui.prgAxisRX, barValue(joystick->getRX()));
        setBarValue(ui.prgAxisRY, barValue(joystick->getRY()));
        setBarValue(ui.prgAxisRZ, barValue(joystick->getRZ()));
        setBarValue(ui.prgAxisS0, barValue(joystick->getSlider(0)));
        setBarValue(ui.prgAxisS1, barValue(joystick->getSlider(1)));
        for (int n = 0; n < 24; ++n) {
            const bool pressed = joystick->isButtonDown(n);
            if (showActionLight(buttonRow[n], pressed))
                nameButtonLight(buttonRow[n], n + 1, pressed);
        }
    }
}

void FormConfig::showReadout(const ActionWidgets &widgets, float value)
{
    if (widgets.action->kind == DrivingAction::Button)
        setBarValue(widgets.bar, value != 0.0f ? 100 : 0);
    else
        setBarValue(widgets.bar, barValue(value));
    if (widgets.mirrorBar)
        setBarValue(widgets.mirrorBar, widgets.bar->value());
    if (widgets.leftBar)
        setBarValue(widgets.leftBar, value < 0 ? barValue(-value) : 0);
    if (widgets.rightBar)
        setBarValue(widgets.rightBar, value < 0 ? 0 : barValue(value));
}

bool FormConfig::showActionLight(QPushButton *button, bool active)
{
    return setStyleSheetIfChanged(button, active ? pressedStyle : releasedStyle);
}

bool FormConfig::saveVideoSettings(QStringList &failures)
{
    VideoSettings values;
    const int chosen = ui.cmbResolutions->currentIndex();
    if (chosen >= 0 && chosen < displayModes->count()) {
        const DisplayMode &mode = displayModes->at(chosen);
        values.width = mode.width;
        values.height = mode.height;
        values.bpp = mode.bpp;
        values.refresh = mode.refresh;
    }
    values.fullscreen = ui.chkFullscreen->isChecked() ? 1 : 0;
    values.antialias = ui.cmbAntialias->currentIndex();
    values.disableReflections = ui.chkReflections->isChecked() ? 0 : 1;
    std::string error;
    if (VideoSettingsFile().save(settingsPath("video.ini"), values, &error))
        return true;
    failures << saveFailure("video.ini", error);
    return false;
}

bool FormConfig::saveLanguageSettings(QStringList &failures)
{
    // Tested in the order Italian, English, German, as the file has always been written.
    int code = 1;
    if (ui.radItaliano->isChecked())
        code = 0;
    else if (ui.radEnglish->isChecked())
        code = 1;
    else if (ui.radGerman->isChecked())
        code = 2;
    std::string error;
    if (LanguageSettingsFile().save(settingsPath("lang.ini"), code, &error))
        return true;
    failures << saveFailure("lang.ini", error);
    return false;
}

void FormConfig::on_butOK_clicked()
{
    // controls.ini names the attached controllers.
    startJoysticks();
    // Every file is attempted even when an earlier one failed, so nothing that can be saved is lost.
    QStringList failures;
    saveVideoSettings(failures);
    saveLanguageSettings(failures);
    saveControls(failures);
    saveControlType(failures);
    if (failures.isEmpty()) {
        close();
        return;
    }
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("These settings could not be saved:\n\n%1").arg(failures.join('\n')));
}
