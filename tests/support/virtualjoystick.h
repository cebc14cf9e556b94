// SPDX-License-Identifier: MIT
// An SDL virtual joystick for tests: a wheel, pedal set, stick or pad that SDL lists like a real
// device, with axes, buttons and hats set by the test and the rumble that reaches it recorded.
#pragma once

#include <SDL.h>

#include <string>

class VirtualJoystick {
public:
    struct Rumble {
        Uint16 low;
        Uint16 high;
    };
    // The USB vendor and product IDs the device reports (0 and 0 unless given).
    struct Ids {
        Uint16 vendor;
        Uint16 product;
    };

    // Attaches at once. A game controller has SDL's standard layout (six axes, 21 buttons) and
    // ignores axes and buttons.
    explicit VirtualJoystick(const std::string &name, int axes = 6, int buttons = 32, int hats = 0,
                             bool gameController = false);
    VirtualJoystick(const std::string &name, Ids ids, int axes = 6, int buttons = 32);
    ~VirtualJoystick();

    VirtualJoystick(const VirtualJoystick &) = delete;
    VirtualJoystick &operator=(const VirtualJoystick &) = delete;

    bool isAttached() const { return joystick != nullptr; }
    // Unplugs the device; plugging it in again makes a new SDL instance of the same device.
    void detach();
    bool reattach();

    void setAxis(int axis, Sint16 raw);
    // The raw SDL value that reads as `value` on a DirectInput axis with the range low .. high.
    void setAxisInRange(int axis, long value, long low = -10000, long high = 10000);
    void setButton(int button, bool down);
    void setHat(int hat, Uint8 value);

    // Rumble requests that reached the device, and how many.
    Rumble lastRumble() const { return rumble; }
    int rumbleCount() const { return rumbles; }

    // Makes SDL take the values just set (virtual values are seen only after a joystick update).
    static void update();

private:
    VirtualJoystick(const std::string &name, Ids ids, int axes, int buttons, int hats, bool gameController);

    static int onRumble(void *userdata, Uint16 low, Uint16 high);
    bool attach();
    int deviceIndex() const;

    std::string name;
    Ids ids;
    int axes;
    int buttons;
    int hats;
    bool gameController;
    SDL_Joystick *joystick;
    Rumble rumble;
    int rumbles;
};
