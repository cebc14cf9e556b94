// SPDX-License-Identifier: MIT
// XInput over SDL's game controllers: user index n is the n-th attached game controller in SDL's
// device order, read through SDL's standard controller layout.
#include "platform/xinput.h"

#include "platform/sdl/sdlerror.h"
#include "platform/sdl/sdlsubsystems.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Answers XInput calls by finding the SDL controller for a user index, opening it on demand and
// converting its readings. XInputGetState and XInputSetState both check the index and then go
// through padFor, which starts SDL on first use, refreshes the device list and keeps the opened
// controller in pads. The last reported state and packet number stay in the same slot, so callers
// can tell whether anything changed. The enabled flag gates both readings and rumble.
struct Pad {
    SDL_GameController *controller;
    XINPUT_GAMEPAD last;
    DWORD packet;
};

// Indexed by user index and zeroed at start, so a slot begins with no controller, a resting state
// and packet 0.
Pad pads[XUSER_MAX_COUNT];
bool started = false;
bool enabled = true;

// Controllers are closed before the subsystem reference is given up, because closing them needs
// SDL still running.
void stop()
{
    for (Pad &pad : pads) {
        if (pad.controller)
            SDL_GameControllerClose(pad.controller);
        pad.controller = nullptr;
    }
    SdlSubsystems::release();
    started = false;
}

// The pad of a user index, opened when needed; null when fewer game controllers are attached.
SDL_GameController *padFor(DWORD userIndex)
{
    // A failed start leaves started false, so the next call tries again. The exit handler is
    // registered only once a reference is held.
    if (!started) {
        if (!SdlSubsystems::acquire())
            return nullptr;
        started = true;
        atexit(stop);
    }
    SdlSubsystems::pump();
    // Counts down over game controllers only. With a plain joystick, pad A and pad B attached,
    // user index 1 skips the joystick, uses up its count on A and stops at B.
    int wanted = static_cast<int>(userIndex);
    int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        if (!SDL_IsGameController(index))
            continue;
        if (wanted-- > 0)
            continue;
        // The caller must have checked userIndex against XUSER_MAX_COUNT, as nothing here does.
        Pad &pad = pads[userIndex];
        SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
        // The instance ID tells whether the slot still holds this very device: after an
        // unplugging, the same user index can fall to another controller, and the old one is then
        // closed and replaced.
        if (pad.controller && SDL_GameControllerGetAttached(pad.controller) &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller)) == instance)
            return pad.controller;
        if (pad.controller)
            SDL_GameControllerClose(pad.controller);
        pad.controller = SDL_GameControllerOpen(index);
        if (!pad.controller)
            reportSdlFailure("SDL_GameControllerOpen");
        return pad.controller;
    }
    return nullptr;
}

SHORT stick(Sint16 value) { return static_cast<SHORT>(value); }

// SDL's stick Y grows downwards, XInput's upwards.
SHORT invertedStick(Sint16 value) { return static_cast<SHORT>(std::min(-static_cast<int>(value), 32767)); }

// Scales 0..32767 to 0..255, rounding to the nearest step: 32767 gives 255, 16384 gives 128, and
// 64 still gives 0. Negative readings count as released.
BYTE trigger(Sint16 value)
{
    int positive = std::max<int>(value, 0);
    return static_cast<BYTE>((positive * 255 + 16383) / 32767);
}

WORD buttons(SDL_GameController *controller)
{
    static const struct {
        SDL_GameControllerButton button;
        WORD mask;
    } table[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
        {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
        {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
        {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
        {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
        {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
    };
    // Buttons missing from the table, such as the guide button, are never reported.
    WORD mask = 0;
    for (const auto &entry : table) {
        if (SDL_GameControllerGetButton(controller, entry.button))
            mask |= entry.mask;
    }
    return mask;
}

} // namespace

DWORD WINAPI XInputGetState(DWORD dwUserIndex, XINPUT_STATE *pState)
{
    if (dwUserIndex >= XUSER_MAX_COUNT || !pState)
        return ERROR_BAD_ARGUMENTS;
    SDL_GameController *controller = padFor(dwUserIndex);
    if (!controller)
        return ERROR_DEVICE_NOT_CONNECTED;
    XINPUT_GAMEPAD gamepad;
    // Zeroed so that a disabled XInput has a resting state to report and the memcmp below compares
    // only defined bytes.
    memset(&gamepad, 0, sizeof(gamepad));
    // A disabled XInput reports a connected pad at rest.
    if (enabled) {
        gamepad.wButtons = buttons(controller);
        gamepad.bLeftTrigger = trigger(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        gamepad.bRightTrigger = trigger(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        gamepad.sThumbLX = stick(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
        gamepad.sThumbLY = invertedStick(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
        gamepad.sThumbRX = stick(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX));
        gamepad.sThumbRY = invertedStick(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
    }
    Pad &pad = pads[dwUserIndex];
    // The packet number grows only when the reported state differs from the last one. Disabling
    // XInput while a button is held therefore counts as a change, and repeated reads at rest do
    // not.
    if (memcmp(&gamepad, &pad.last, sizeof(gamepad)) != 0) {
        pad.last = gamepad;
        ++pad.packet;
    }
    pState->dwPacketNumber = pad.packet;
    pState->Gamepad = gamepad;
    return ERROR_SUCCESS;
}

// While XInput is disabled the speeds are not passed on, yet a connected pad still returns
// success.
DWORD WINAPI XInputSetState(DWORD dwUserIndex, XINPUT_VIBRATION *pVibration)
{
    if (dwUserIndex >= XUSER_MAX_COUNT || !pVibration)
        return ERROR_BAD_ARGUMENTS;
    SDL_GameController *controller = padFor(dwUserIndex);
    if (!controller)
        return ERROR_DEVICE_NOT_CONNECTED;
    // XInput's vibration lasts until it is changed; SDL's longest rumble is what comes nearest.
    if (enabled)
        SDL_GameControllerRumble(controller, pVibration->wLeftMotorSpeed, pVibration->wRightMotorSpeed, 0xFFFF);
    return ERROR_SUCCESS;
}

void WINAPI XInputEnable(BOOL enable)
{
    enabled = enable != FALSE;
    if (enabled)
        return;
    // Zero speeds end any rumble still running. Only controllers already opened are visited, so
    // this call never starts SDL.
    for (Pad &pad : pads) {
        if (pad.controller)
            SDL_GameControllerRumble(pad.controller, 0, 0, 0);
    }
}
