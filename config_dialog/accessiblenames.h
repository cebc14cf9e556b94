// SPDX-License-Identifier: MIT
#pragma once

#include "ui_formconfig.h"

#include <QString>

class QComboBox;
class QPushButton;
class QWidget;

// Gives every control of the dialog a name a screen reader can say, taken from the caption
// beside it where there is one (the captions carry their three languages side by side, and so do
// the names); a qualifier after a comma tells apart the controls that one caption stands for.
// Controls a label names are also its buddies, set in the form.
void nameFormConfigControls(Ui_FormConfigClass &ui);

// The name of joystick axis number `axis` (0 to 7) as the dialog shows it.
QString axisName(int axis);

// A button of the joystick's button grid, by its number from 1 and whether it is held.
void nameButtonLight(QPushButton *light, int number, bool pressed);

// Tells a screen reader what a control now says of itself, beyond its name: what a press did,
// what to do next. Told even where the text is the one it had, so a second press is heard too.
void describeNow(QWidget *control, const QString &description);

// The controller list says so when no controller is attached; otherwise its caption.
void describeControllerList(QComboBox *list);
