// SPDX-License-Identifier: MIT
#pragma once

// Feeds EnumDisplaySettingsW from the display that the Qt application runs on: on X11 the
// RandR mode list of the primary output, elsewhere each Qt screen's current mode. Needs the
// application object to exist when the modes are asked for.
void installQtDisplayModes();
