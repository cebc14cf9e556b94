// SPDX-License-Identifier: MIT
// The joystick manager: the process's DirectInput 8 object and the game controllers that were
// attached when it was initialised, in DirectInput's enumeration order (the joystick index).
#pragma once

#include "joystick/zjoystick.h"
#include "platform/directinput.h"

#include <vector>

class ZDirectInput {
public:
    ZDirectInput();
    virtual ~ZDirectInput();

    ZDirectInput(const ZDirectInput &) = delete;
    ZDirectInput &operator=(const ZDirectInput &) = delete;

    bool init(HINSTANCE instance, HWND window);
    void update();
    int getJoystickCount() const;
    ZJoystick *getJoystick(int index) const;

private:
    static BOOL CALLBACK enumDevicesCallback(LPCDIDEVICEINSTANCEA device, LPVOID context);

    IDirectInput8A *directInput;
    std::vector<ZJoystick *> joystickList;

public:
    // The list in joystick-index order; only init fills it.
    const std::vector<ZJoystick *> &joysticks;
    // Every joystick's cooperative-level window.
    HWND hWnd;

private:
    HINSTANCE hInstance;
};
