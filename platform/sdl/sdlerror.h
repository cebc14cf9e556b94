// SPDX-License-Identifier: MIT
#pragma once

// Puts why an SDL call failed on standard error, as "<call> failed: <SDL_GetError()>", so that the
// user can see why a device or its force feedback is missing. Standard output carries only the
// program's own lines.
void reportSdlFailure(const char *call);
