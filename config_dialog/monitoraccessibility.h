// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <vector>

class QAccessibleEvent;
class QProgressBar;
class QWidget;

// What a screen reader gets of the live monitor's bars. While one listens (Qt's accessibility is
// active) Tab stops at each bar too, in reading order, and the bar reads its name and value; a bar
// tells of a new value only while it has the focus, so that the 20 readouts a second of the bars
// nobody is on never reach the screen reader. One per dialog, for the dialog's lifetime.
class MonitorAccessibility : public QAccessible::ActivationObserver {
public:
    // Each bar with the control it follows in Tab order: the one before it in reading order.
    struct Stop {
        QWidget *after;
        QProgressBar *bar;
    };
    explicit MonitorAccessibility(std::vector<Stop> bars);
    ~MonitorAccessibility() override;
    MonitorAccessibility(const MonitorAccessibility &) = delete;
    MonitorAccessibility &operator=(const MonitorAccessibility &) = delete;

    void accessibilityActiveChanged(bool active) override;

    // Whether Qt passes the event on to the screen reader: all but a new value of a monitor bar
    // without the focus.
    static bool reachesScreenReader(QAccessibleEvent *event);

private:
    std::vector<Stop> bars;
    QAccessible::UpdateHandler previousHandler;
};
