// SPDX-License-Identifier: MIT
// The joystick module of the end-to-end tests: the tool's own DirectInput and XInput stand-ins
// over SDL2, with SDL virtual joysticks attached as DirectInput starts, so that the real tool lists
// devices without any of the machine's. QPT_E2E_JOYSTICKS names them in their order,
// "NAME:AXES:BUTTONS" separated by ";"; each gets the USB vendor ID of its place (1, 2, ...), so
// that the list holds them in that order whether it follows the order in which they were attached
// or their IDs. A test puts it beside the tool in the installation it makes, in place of
// libqptsdlinput.so; it is built into the test folder only and never installed.
#include "platform/sdl/sdlinputentrypoints.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void attach(const std::string &description, Uint16 place)
{
    std::istringstream fields(description);
    std::string name;
    std::string axes;
    std::string buttons;
    std::getline(fields, name, ':');
    std::getline(fields, axes, ':');
    std::getline(fields, buttons, ':');
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = static_cast<Uint16>(std::atoi(axes.c_str()));
    desc.nbuttons = static_cast<Uint16>(std::atoi(buttons.c_str()));
    desc.vendor_id = place;
    desc.product_id = 1;
    desc.name = name.c_str();
    if (SDL_JoystickAttachVirtualEx(&desc) < 0)
        std::fprintf(stderr, "virtual joystick %s not attached: %s\n", name.c_str(), SDL_GetError());
}

// Once per start of SDL's joystick subsystem, which detaches them again when it quits.
void attachOnce()
{
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickIsVirtual(i))
            return;
    const char *joysticks = std::getenv("QPT_E2E_JOYSTICKS");
    std::istringstream list(joysticks ? joysticks : "");
    Uint16 place = 1;
    for (std::string description; std::getline(list, description, ';');)
        if (!description.empty())
            attach(description, place++);
}

HRESULT WINAPI directInput8CreateWithVirtualJoysticks(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID *ppvOut,
                                                      LPUNKNOWN punkOuter)
{
    const HRESULT result = DirectInput8Create(hinst, dwVersion, riidltf, ppvOut, punkOuter);
    if (SUCCEEDED(result))
        attachOnce();
    return result;
}

} // namespace

extern "C" const SdlInputEntryPoints *qptSdlInputEntryPoints()
{
    static const SdlInputEntryPoints entryPoints = {directInput8CreateWithVirtualJoysticks, XInputGetState,
                                                    XInputSetState, XInputEnable};
    return &entryPoints;
}
