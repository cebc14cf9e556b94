// SPDX-License-Identifier: MIT
#include "joystick/zdirectinput.h"

#include <cstdint>
#include <cstdio>

// Opens DirectInput and owns one ZJoystick for each attached game controller whose device could be
// created. init must come first: it stores the window, creates the DirectInput object and
// enumerates the controllers, and the callback fills joystickList. After that update polls the
// joysticks, and callers reach them by index or through joysticks, a reference to the same list.
ZDirectInput::ZDirectInput() : directInput(nullptr), joysticks(joystickList), hWnd(nullptr), hInstance(nullptr) {}

ZDirectInput::~ZDirectInput()
{
    // The joysticks go before the DirectInput object that created their devices is released.
    for (ZJoystick *joystick : joystickList)
        delete joystick;
    joystickList.clear();
    if (directInput) {
        directInput->Release();
        directInput = nullptr;
    }
}

bool ZDirectInput::init(HINSTANCE instance, HWND window)
{
    hWnd = window;
    hInstance = instance;
    HRESULT result = DirectInput8Create(hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                        reinterpret_cast<LPVOID *>(&directInput), nullptr);
    if (FAILED(result)) {
        directInput = nullptr;
        // The whole handle: a 64-bit handle would be cut short by %d.
        char text[128];
        snprintf(text, sizeof(text), "Can't create DirectInput object hInstance=%lld",
                 static_cast<long long>(reinterpret_cast<intptr_t>(hInstance)));
        MessageBoxA(nullptr, text, "Halvex PRO", MB_OK);
        return false;
    }
    printf("DirectInput initalized\n");
    // Also when the launcher's OK replaces the process with the simulator right after.
    fflush(stdout);
    // EnumDevices runs the callback before it returns, so hWnd and directInput must be set by now.
    // Finding no controller still counts as success.
    directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, enumDevicesCallback, this, DIEDFL_ATTACHEDONLY);
    return true;
}

// A controller that fails takes no index and does not stop the search: if the second of three
// fails, the third gets index 1.
BOOL CALLBACK ZDirectInput::enumDevicesCallback(LPCDIDEVICEINSTANCEA device, LPVOID context)
{
    ZDirectInput *manager = static_cast<ZDirectInput *>(context);
    ZJoystick *joystick = new ZJoystick(manager);
    if (FAILED(manager->directInput->CreateDevice(device->guidInstance, &joystick->device, nullptr))) {
        printf("Joystick found but creation failed\n");
        // The device pointer may hold whatever the failed call left there.
        joystick->device = nullptr;
        delete joystick;
        return DIENUM_CONTINUE;
    }
    joystick->setName(device->tszProductName);
    manager->joystickList.push_back(joystick);
    joystick->setupDevice();
    return DIENUM_CONTINUE;
}

void ZDirectInput::update()
{
    for (ZJoystick *joystick : joystickList)
        joystick->poll();
}

int ZDirectInput::getJoystickCount() const { return static_cast<int>(joystickList.size()); }

ZJoystick *ZDirectInput::getJoystick(int index) const
{
    // With two joysticks, 0 and 1 are valid; -1 and 2 give null. The manager keeps ownership of
    // the joystick returned.
    if (index < 0 || index >= getJoystickCount())
        return nullptr;
    return joystickList[index];
}
