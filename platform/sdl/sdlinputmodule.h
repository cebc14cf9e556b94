// SPDX-License-Identifier: MIT
// The SDL-backed DirectInput and XInput stand-ins as the program has them: a module beside the
// program, loaded on the first call into DirectInput or XInput, as Windows loads dinput8.dll, so
// that SDL and the libraries it needs stay out of a process that never makes a joystick manager.
// The program's DirectInput8Create and XInput functions pass every call on to the module's.
#pragma once

#include "platform/sdl/sdlinputentrypoints.h"

class SdlInputModule {
public:
    // The module's functions, the module loaded on the first call; null when it cannot be loaded.
    static const SdlInputEntryPoints *entryPoints();
};
