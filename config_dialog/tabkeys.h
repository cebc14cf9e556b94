// SPDX-License-Identifier: MIT
#pragma once

class QTabWidget;

// The tab bar has the focus when the window opens: it is the first stop of the window's Tab order,
// where the arrow keys change the tab. Ctrl+Tab and Ctrl+PgDown show the next enabled tab, Ctrl+Shift+Tab and Ctrl+PgUp
// the previous one, round from the last to the first, whichever control of the window has the focus. The tab widget
// does this itself only for a key its focused control passes on, and a combo box or a spin box keeps Ctrl+Tab.
// Pressed on a control of the page, the keys take the focus straight to the control it last had on
// the new page, or else to the page's first stop, by way of no control in between.
void setUpTabKeys(QTabWidget *tabs);

class QWidget;

// Tab enters a group of radio buttons on its checked button. Qt lets only the button that last had
// the focus be a group's Tab stop, and before any has had it every button is one, so Tab would land
// on the first of the group whichever is checked. Call once the buttons are checked as loaded.
void makeCheckedButtonsTheTabStops(QWidget *window);
