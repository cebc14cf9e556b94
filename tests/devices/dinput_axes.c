// SPDX-License-Identifier: MIT
// A Windows program of the tests, as the simulator reads its controllers: DirectInput 8 game
// controllers in enumeration order, read through c_dfDIJoystick2. Prints "device N NAME" and
// "path N PATH" (the device path Wine gives it) for each, then answers each "poll" on its input
// with "state N X Y Z RX RY RZ S0 S1" per device and "end".
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>

#include <dinput.h>
#include <stdio.h>
#include <string.h>

#define MAX_DEVICES 16

static LPDIRECTINPUT8A directInput;
static LPDIRECTINPUTDEVICE8A devices[MAX_DEVICES];
static int deviceCount;

static void printPath(int index, LPDIRECTINPUTDEVICE8A device)
{
    DIPROPGUIDANDPATH property;
    memset(&property, 0, sizeof(property));
    property.diph.dwSize = sizeof(property);
    property.diph.dwHeaderSize = sizeof(property.diph);
    property.diph.dwHow = DIPH_DEVICE;
    if (FAILED(IDirectInputDevice8_GetProperty(device, DIPROP_GUIDANDPATH, &property.diph)))
        return;
    printf("path %d %ls\n", index, property.wszPath);
}

static BOOL CALLBACK onDevice(LPCDIDEVICEINSTANCEA instance, LPVOID context)
{
    LPDIRECTINPUTDEVICE8A device;
    (void)context;
    if (deviceCount == MAX_DEVICES)
        return DIENUM_STOP;
    if (FAILED(IDirectInput8_CreateDevice(directInput, &instance->guidInstance, &device, NULL))) {
        printf("failed %s\n", instance->tszProductName);
        return DIENUM_CONTINUE;
    }
    IDirectInputDevice8_SetDataFormat(device, &c_dfDIJoystick2);
    IDirectInputDevice8_Acquire(device);
    printf("device %d %s\n", deviceCount, instance->tszProductName);
    printPath(deviceCount, device);
    devices[deviceCount++] = device;
    return DIENUM_CONTINUE;
}

static void printState(int index)
{
    DIJOYSTATE2 state;
    memset(&state, 0, sizeof(state));
    IDirectInputDevice8_Poll(devices[index]);
    if (FAILED(IDirectInputDevice8_GetDeviceState(devices[index], sizeof(state), &state))) {
        IDirectInputDevice8_Acquire(devices[index]);
        printf("lost %d\n", index);
        return;
    }
    printf("state %d %ld %ld %ld %ld %ld %ld %ld %ld\n", index, state.lX, state.lY, state.lZ, state.lRx, state.lRy,
           state.lRz, state.rglSlider[0], state.rglSlider[1]);
}

int main(void)
{
    char line[64];
    setvbuf(stdout, NULL, _IONBF, 0);
    if (FAILED(DirectInput8Create(GetModuleHandleA(NULL), DIRECTINPUT_VERSION, &IID_IDirectInput8A,
                                  (void **)&directInput, NULL))) {
        printf("DirectInput8Create failed\n");
        return 1;
    }
    IDirectInput8_EnumDevices(directInput, DI8DEVCLASS_GAMECTRL, onDevice, NULL, DIEDFL_ATTACHEDONLY);
    printf("ready\n");
    while (fgets(line, sizeof(line), stdin)) {
        if (strncmp(line, "poll", 4) != 0)
            break;
        for (int index = 0; index < deviceCount; ++index)
            printState(index);
        printf("end\n");
    }
    return 0;
}
