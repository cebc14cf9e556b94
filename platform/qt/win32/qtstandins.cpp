// SPDX-License-Identifier: MIT
// Windows itself answers every function the stand-ins stand for elsewhere: the key state, the
// cursor, the message box, the Documents folder and the display modes are the system's.
#include "platform/qt/qtstandins.h"

void installQtStandIns(QApplication &) {}
