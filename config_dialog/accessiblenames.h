// SPDX-License-Identifier: MIT
#pragma once

#include "ui_formconfig.h"

// Gives every control of the dialog a name a screen reader can say, taken from the caption
// beside it where there is one (the captions carry their three languages side by side, and so do
// the names); a qualifier after a comma tells apart the controls that one caption stands for.
// Controls a label names are also its buddies, set in the form.
void nameFormConfigControls(Ui_FormConfigClass &ui);
