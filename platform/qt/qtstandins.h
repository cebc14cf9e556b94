// SPDX-License-Identifier: MIT
#pragma once

class QApplication;

// Installs the Qt forms of the stand-ins: the key table fed from the application's key and mouse
// button events, the cursor position, the message box and the display modes.
void installQtStandIns(QApplication &application);
