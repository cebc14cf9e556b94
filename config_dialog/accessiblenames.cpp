// SPDX-License-Identifier: MIT
#include "config_dialog/accessiblenames.h"

#include "controller/ccontroller.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEvent>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <iterator>
#include <utility>

namespace {

QString captionOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return widget->accessibleName();
}

void nameAfter(QWidget *control, const QWidget *caption, const QString &qualifier = QString())
{
    const QString text = captionOf(caption);
    control->setAccessibleName(qualifier.isEmpty() ? text : text + QStringLiteral(", ") + qualifier);
}

// On Linux and macOS Qt gives a list's current entry as its name, and a screen reader reads the
// caption from the label tied to it; Qt ties only a label of the same parent. A list whose caption
// sits elsewhere (or that has none) carries it as its description there. On Windows the name is
// the caption, and the description would repeat it.
// There the current entry is also told only by a change of the list's selection, which a closed
// list has no interface for, so a screen reader drops it: each new entry is told as the name it is.
void nameList(QComboBox *list, const QString &caption)
{
    list->setAccessibleName(caption);
#ifdef Q_OS_UNIX
    list->setAccessibleDescription(caption);
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [list] {
        QAccessibleEvent changed(list, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    });
#endif
}

const char *const controllerListCaption = "Controller / Controllo / Controller";

const char *const axisNames[] = {"Axis X", "Axis Y", "Axis Z", "Axis RX", "Axis RY", "Axis RZ", "Slider 0", "Slider 1"};

// The tab widget's pages are read out under their tab's title.
void namePages(QTabWidget *tabs)
{
    for (int i = 0; i < tabs->count(); ++i)
        tabs->widget(i)->setAccessibleName(tabs->tabText(i));
}

void nameControllerTab(Ui_FormConfigClass &ui)
{
    nameList(ui.cmbSteerConfig, ui.label_7->text());
    nameAfter(ui.prgSteerLeft, ui.label_3, QStringLiteral("left"));
    nameAfter(ui.prgSteerRight, ui.label_3, QStringLiteral("right"));
    nameAfter(ui.prgGas, ui.label_4);
    nameAfter(ui.prgBrake, ui.label_5);
    nameAfter(ui.prgGearDn, ui.label_6, QStringLiteral("down"));
    nameAfter(ui.prgGearUp, ui.label_6, QStringLiteral("up"));
    nameAfter(ui.prgDRS, ui.label_11);
    nameAfter(ui.prgKers, ui.label_12);
}

// Each axis bar by the axis it shows, and the "select" button beside it by the axis it assigns.
void nameAxisRows(Ui_FormConfigClass &ui)
{
    const struct {
        QProgressBar *bar;
        QPushButton *select;
    } rows[] = {
        {ui.prgAxisX, ui.butAssignX},   {ui.prgAxisY, ui.butAssignY},   {ui.prgAxisZ, ui.butAssignZ},
        {ui.prgAxisRX, ui.butAssignRX}, {ui.prgAxisRY, ui.butAssignRY}, {ui.prgAxisRZ, ui.butAssignRZ},
        {ui.prgAxisS0, ui.butAssignS0}, {ui.prgAxisS1, ui.butAssignS1},
    };
    for (int axis = 0; axis < static_cast<int>(std::size(rows)); ++axis) {
        rows[axis].bar->setAccessibleName(axisName(axis));
        rows[axis].select->setAccessibleName(rows[axis].select->text() + QLatin1Char(' ') + axisName(axis));
    }
}

// The "+" and "-" targets by the heading above them.
void nameTargetsAfterHeadings(Ui_FormConfigClass &ui)
{
    const std::pair<QAbstractButton *, const QLabel *> targets[] = {
        {ui.radGearUP, ui.label_9},
        {ui.radGearDN, ui.label_9},
        {ui.radBrakeBalanceUP, ui.label_10},
        {ui.radBrakeBalanceDN, ui.label_10},
    };
    for (const auto &[target, heading] : targets)
        target->setAccessibleName(heading->text() + QLatin1Char(' ') + target->text());
}

// Each action light of the controller model's table by the target it lights for.
void nameActionLights(QWidget *dialog)
{
    for (const DrivingAction &action : drivingActions) {
        auto *light = action.light ? dialog->findChild<QPushButton *>(QLatin1String(action.light)) : nullptr;
        auto *target = action.radio ? dialog->findChild<QAbstractButton *>(QLatin1String(action.radio)) : nullptr;
        if (!light || !target)
            continue;
        const QString name = target->accessibleName().isEmpty() ? target->text() : target->accessibleName();
        light->setAccessibleName(name + QStringLiteral(", light"));
    }
}

void nameCustomControlsTab(Ui_FormConfigClass &ui)
{
    // The list of game controllers, in the words the Controller tab uses for them.
    nameList(ui.cmbControllers, QLatin1String(controllerListCaption));
    nameAxisRows(ui);
    nameAfter(ui.prgCustomSteer, ui.radSteer);
    nameAfter(ui.numSteerLock, ui.label_8);
    nameAfter(ui.prgCustomGas, ui.radGas);
    nameAfter(ui.butGasMin, ui.butGasMin, ui.radGas->text());
    nameAfter(ui.butGasMax, ui.butGasMax, ui.radGas->text());
    nameAfter(ui.prgCustomBrake, ui.radBrake);
    nameAfter(ui.butBrakeMin, ui.butBrakeMin, ui.radBrake->text());
    nameAfter(ui.butBrakeMax, ui.butBrakeMax, ui.radBrake->text());
    nameTargetsAfterHeadings(ui);
    nameActionLights(ui.tabWidget->window());
    for (int n = 0; n < 24; ++n)
        if (auto *light = ui.tabWidget->window()->findChild<QPushButton *>(QStringLiteral("butButton%1").arg(n)))
            nameButtonLight(light, n + 1, false);
}

} // namespace

void nameFormConfigControls(Ui_FormConfigClass &ui)
{
    namePages(ui.tabWidget);
    nameAfter(ui.cmbResolutions, ui.label);
    nameAfter(ui.cmbAntialias, ui.label_2);
    nameControllerTab(ui);
    nameCustomControlsTab(ui);
}

QString axisName(int axis)
{
    return axis >= 0 && axis < static_cast<int>(std::size(axisNames)) ? QLatin1String(axisNames[axis]) : QString();
}

void nameButtonLight(QPushButton *light, int number, bool pressed)
{
    const QString name = QStringLiteral("Button %1, %2").arg(number).arg(pressed ? "pressed" : "not pressed");
    // Qt tells of every name set, also of one that has not changed.
    if (light->accessibleName() != name)
        light->setAccessibleName(name);
}

// Qt 6.4 tells of no description set, so the change is told here.
void describeNow(QWidget *control, const QString &description)
{
    control->setAccessibleDescription(description);
    QAccessibleEvent told(control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&told);
}

void describeControllerList(QComboBox *list)
{
    if (list->count() == 0)
        list->setAccessibleDescription(
            QStringLiteral("No controller attached / Nessun controller collegato / Kein Controller angeschlossen"));
#ifdef Q_OS_UNIX
    else
        list->setAccessibleDescription(QLatin1String(controllerListCaption));
#else
    else
        list->setAccessibleDescription(QString());
#endif
}
