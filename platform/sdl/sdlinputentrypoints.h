// SPDX-License-Identifier: MIT
// What the SDL input module hands to the program: its DirectInput8Create and XInput functions in
// one table, which the program asks the module for by the one name the module exports.
#pragma once

#include "platform/directinput.h"
#include "platform/xinput.h"

struct SdlInputEntryPoints {
    decltype(&DirectInput8Create) directInput8Create;
    decltype(&XInputGetState) xInputGetState;
    decltype(&XInputSetState) xInputSetState;
    decltype(&XInputEnable) xInputEnable;
};

#define QPT_SDL_INPUT_ENTRY_POINTS "qptSdlInputEntryPoints"
extern "C" const SdlInputEntryPoints *qptSdlInputEntryPoints();
