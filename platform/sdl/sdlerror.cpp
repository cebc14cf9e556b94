// SPDX-License-Identifier: MIT
#include "platform/sdl/sdlerror.h"

#include <SDL.h>
#include <cstdio>

// Call it before another SDL call can replace the error text.
void reportSdlFailure(const char *call) { std::fprintf(stderr, "%s failed: %s\n", call, SDL_GetError()); }
