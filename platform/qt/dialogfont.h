// SPDX-License-Identifier: MIT
#pragma once

class QApplication;

// Gives the application the font its fixed-size windows were laid out for: Tahoma's metrics at
// 11 pixels, the 8-point dialog font of Windows at 96 DPI. The font comes from a file of the
// system's (Wine's Tahoma-metric font), loaded for this process only; on Windows from the copy in
// the program's own folder, as neither a fresh Wine prefix nor Windows has these metrics. A platform theme that sets a
// font of its own (qt6ct's) keeps its palette and style, but the dialog font stays. Returns false, with a line on
// standard output, when the file cannot be loaded: Qt's default font then stays and some captions may not fit their
// widgets.
bool installDialogFont(QApplication &application);
