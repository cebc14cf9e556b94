// SPDX-License-Identifier: MIT
// Built into the SDL input module only, beside the stand-ins it hands out.
#include "platform/sdl/sdlinputentrypoints.h"

extern "C" const SdlInputEntryPoints *qptSdlInputEntryPoints()
{
    static const SdlInputEntryPoints entryPoints = {DirectInput8Create, XInputGetState, XInputSetState, XInputEnable};
    return &entryPoints;
}
