// SPDX-License-Identifier: MIT
#include "tests/support/virtualjoystick.h"

#include <cmath>

// Emulates a game device through SDL's virtual joystick API. The constructors end in one that
// starts SDL's joystick subsystems and attaches the device; the setters then store values on the
// open handle, and update() makes SDL take them. Rumble travels the other way, from SDL through a
// callback into the object. The handle is null while the device is detached, and the setters then
// do nothing.
VirtualJoystick::VirtualJoystick(const std::string &name, int axes, int buttons, int hats, bool gameController)
    : VirtualJoystick(name, Ids{0, 0}, axes, buttons, hats, gameController)
{
}

VirtualJoystick::VirtualJoystick(const std::string &name, Ids ids, int axes, int buttons)
    : VirtualJoystick(name, ids, axes, buttons, 0, false)
{
}

VirtualJoystick::VirtualJoystick(const std::string &name, Ids ids, int axes, int buttons, int hats, bool gameController)
    : name(name),
      ids(ids),
      axes(axes),
      buttons(buttons),
      hats(hats),
      gameController(gameController),
      joystick(nullptr),
      rumble{0, 0},
      rumbles(0)
{
    // Must come before SDL starts, or SDL would catch SIGINT and SIGTERM itself and turn them into
    // quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    attach();
}

VirtualJoystick::~VirtualJoystick()
{
    // The handle has to be closed while the subsystem still runs. SDL counts the starts, so other
    // live joysticks keep theirs.
    detach();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

int VirtualJoystick::onRumble(void *userdata, Uint16 low, Uint16 high)
{
    VirtualJoystick *self = static_cast<VirtualJoystick *>(userdata);
    self->rumble = {low, high};
    ++self->rumbles;
    return 0;
}

bool VirtualJoystick::attach()
{
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = gameController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = static_cast<Uint16>(gameController ? SDL_CONTROLLER_AXIS_MAX : axes);
    desc.nbuttons = static_cast<Uint16>(gameController ? SDL_CONTROLLER_BUTTON_MAX : buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.vendor_id = ids.vendor;
    desc.product_id = ids.product;
    desc.name = name.c_str();
    // SDL hands this pointer back to onRumble, so the object must stay at its address while
    // attached.
    desc.userdata = this;
    desc.Rumble = onRumble;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0)
        return false;
    joystick = SDL_JoystickOpen(index);
    return joystick != nullptr;
}

// Looks the index up afresh through the instance ID, because indexes shift as devices come and go;
// -1 when SDL no longer lists the device.
int VirtualJoystick::deviceIndex() const
{
    SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance)
            return index;
    }
    return -1;
}

void VirtualJoystick::detach()
{
    if (!joystick)
        return;
    int index = deviceIndex();
    if (index >= 0)
        SDL_JoystickDetachVirtual(index);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    update();
}

bool VirtualJoystick::reattach()
{
    detach();
    return attach();
}

void VirtualJoystick::setAxis(int axis, Sint16 raw)
{
    if (joystick)
        SDL_JoystickSetVirtualAxis(joystick, axis, raw);
}

void VirtualJoystick::setAxisInRange(int axis, long value, long low, long high)
{
    // Maps low to -32768 and high to 32767. With -10000 .. 10000, 0 gives -0.5, which lround takes
    // to -1. low and high must differ, and value must lie between them to fit Sint16.
    double raw = (static_cast<double>(value) - low) * 65535.0 / (static_cast<double>(high) - low) - 32768.0;
    setAxis(axis, static_cast<Sint16>(std::lround(raw)));
}

void VirtualJoystick::setButton(int button, bool down)
{
    if (joystick)
        SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualJoystick::setHat(int hat, Uint8 value)
{
    if (joystick)
        SDL_JoystickSetVirtualHat(joystick, hat, value);
}

void VirtualJoystick::update()
{
    SDL_JoystickUpdate();
    // The range spans the joystick and game controller events, so queued ones, device arrivals and
    // removals included, are dropped.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYAXISMOTION + 0xFF);
}
