// SPDX-License-Identifier: MIT
#include "platform/sdl/sdlsubsystems.h"

#include "platform/sdl/sdlerror.h"

#include <SDL.h>

namespace {
// Counts the holders of SDL's subsystems, so that only the first acquire starts them and only the
// last release stops them. A successful acquire needs one matching release.
int references = 0;
bool haptic = false;
} // namespace

bool SdlSubsystems::acquire()
{
    if (references > 0) {
        ++references;
        return true;
    }
    // Set before the first subsystem starts, since SDL reads the hint while starting.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        reportSdlFailure("SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER)");
        return false;
    }
    // Haptic is optional: without it a device simply has no force feedback.
    haptic = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (!haptic)
        reportSdlFailure("SDL_InitSubSystem(SDL_INIT_HAPTIC)");
    // Counted only after the joystick start succeeded, so a failed acquire can be tried again.
    references = 1;
    return true;
}

void SdlSubsystems::release()
{
    if (references == 0 || --references > 0)
        return;
    if (haptic)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    haptic = false;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

bool SdlSubsystems::hapticAvailable() { return haptic; }

void SdlSubsystems::pump()
{
    SDL_JoystickUpdate();
    // The range 0x600 to 0x6FF takes in the game-controller events as well.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYAXISMOTION + 0xFF);
}
