// SPDX-License-Identifier: MIT
#pragma once

class QTabWidget;

// The tab bar has the focus when the window opens: it is the first stop of the window's Tab order,
// where the arrow keys change the tab. Ctrl+Tab and Ctrl+PgDown show the next enabled tab, Ctrl+Shift+Tab and Ctrl+PgUp
// the previous one, round from the last to the first, whichever control of the window has the focus. The tab widget
// does this itself only for a key its focused control passes on, and a combo box or a spin box keeps Ctrl+Tab.
void setUpTabKeys(QTabWidget *tabs);
