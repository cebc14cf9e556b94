// SPDX-License-Identifier: MIT
#include "config_dialog/monitoraccessibility.h"

#include <QAccessibleEvent>
#include <QProgressBar>

namespace {

// The handler before ours, null for Qt's own delivery to the platform's accessibility bridge.
QAccessible::UpdateHandler passedOn = nullptr;

void passOnWhatReachesScreenReader(QAccessibleEvent *event)
{
    if (!MonitorAccessibility::reachesScreenReader(event))
        return;
    if (passedOn) {
        passedOn(event);
        return;
    }
    // Qt delivers an event itself only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(passOnWhatReachesScreenReader);
}

} // namespace

MonitorAccessibility::MonitorAccessibility(std::vector<Stop> bars)
    : bars(std::move(bars)),
      previousHandler(QAccessible::installUpdateHandler(passOnWhatReachesScreenReader))
{
    passedOn = previousHandler;
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

MonitorAccessibility::~MonitorAccessibility()
{
    QAccessible::removeActivationObserver(this);
    QAccessible::installUpdateHandler(previousHandler);
    passedOn = nullptr;
}

// Without a screen reader a bar that takes the focus would only hide it: the style draws no
// focus on a bar. Qt places only a widget that takes the focus in the Tab order.
void MonitorAccessibility::accessibilityActiveChanged(bool active)
{
    for (const Stop &stop : bars) {
        stop.bar->setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
        if (active)
            QWidget::setTabOrder(stop.after, stop.bar);
    }
}

bool MonitorAccessibility::reachesScreenReader(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::ValueChanged)
        return true;
    const auto *bar = qobject_cast<const QProgressBar *>(event->object());
    return !bar || bar->hasFocus();
}
