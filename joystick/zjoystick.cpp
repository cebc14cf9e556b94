// SPDX-License-Identifier: MIT
#include "joystick/zjoystick.h"

#include "joystick/zdirectinput.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns one DirectInput device into normalised axes, button states and a constant force.
// setupDevice must run before the first poll, since it sets the data format and the axis ranges
// that the readouts rely on. poll fills state, and the getters only read that copy, so they change
// nothing until the next poll. createFFEffect makes the effect that startFFEffect and setFFForce
// work on; without it both do nothing. Axis numbers 0 to 7 mean the same in this table, hasAxis,
// axisIds and getAxis.
const char *const axisNameTable[8] = {"X", "Y", "Z", "RX", "RY", "RZ", "Slider0", "Slider1"};

// Relies on the range of -10000 to 10000 that enumObjectsCallback sets: a raw 5000 gives 0.5, and
// -10000 gives -1.0.
float normalised(LONG raw) { return static_cast<float>(raw / 10000.0); }

} // namespace

DWORD setPadVibration(float left, float right)
{
    XINPUT_VIBRATION vibration;
    // Scales to the full 16-bit motor range and drops the fraction: 0.5 gives 32767 and 1.0 gives
    // 65535.
    vibration.wLeftMotorSpeed = static_cast<WORD>(static_cast<int>(left * 65535.0));
    vibration.wRightMotorSpeed = static_cast<WORD>(static_cast<int>(right * 65535.0));
    return XInputSetState(0, &vibration);
}

ZJoystick::ZJoystick(ZDirectInput *owner) : owner(owner), device(nullptr), effect(nullptr), state(), hasAxis() {}

ZJoystick::~ZJoystick()
{
    // Runs for every joystick destroyed, even one without a device, and always addresses pad 0.
    setPadVibration(0.0f, 0.0f);
    if (device) {
        if (effect) {
            // The force goes to zero and the effect is stopped and released while its device still
            // exists; the device follows last.
            setFFForce(0);
            effect->Stop();
            effect->Release();
            effect = nullptr;
        }
        device->Unacquire();
        device->Release();
        device = nullptr;
    }
}

void ZJoystick::setName(const char *newName) { name = newName ? newName : ""; }

void ZJoystick::setupDevice()
{
    // Makes the device report in the DIJOYSTATE2 layout that poll copies into state. DirectInput
    // needs a data format before the device can be acquired.
    device->SetDataFormat(&c_dfDIJoystick2);
    // Force feedback needs exclusive access, and background access keeps the input coming while
    // another window is in front. A failure is only printed and the set-up goes on.
    if (device->SetCooperativeLevel(owner->hWnd, DISCL_EXCLUSIVE | DISCL_BACKGROUND) != 0) {
        printf("Direct input SetCooperativeLevel failed\n");
    }
    // The callback fills hasAxis before this call returns, so the loop below sees the complete
    // set.
    device->EnumObjects(enumObjectsCallback, this, DIDFT_AXIS);
    // Keeps axisNames and axisIds parallel and in axis order, whatever order the device listed its
    // axes in. A device with X, Y and RZ gets the names X, Y, RZ and the ids 0, 1, 5. A second
    // call would append them again.
    for (int axis = 0; axis < 8; ++axis) {
        if (hasAxis[axis]) {
            axisNames.push_back(axisNameTable[axis]);
            axisIds.push_back(axis);
        }
    }
}

BOOL CALLBACK ZJoystick::enumObjectsCallback(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context)
{
    ZJoystick *joystick = static_cast<ZJoystick *>(context);

    DIPROPRANGE range;
    range.diph.dwSize = sizeof(DIPROPRANGE);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    // Addresses just the enumerated axis by its id, so each axis gets the range in its own call.
    range.diph.dwObj = object->dwType;
    range.diph.dwHow = DIPH_BYID;
    range.lMin = -10000;
    range.lMax = 10000;
    joystick->device->SetProperty(DIPROP_RANGE, &range.diph);

    const GUID &type = object->guidType;
    if (IsEqualGUID(type, GUID_XAxis))
        joystick->hasAxis[0] = true;
    else if (IsEqualGUID(type, GUID_YAxis))
        joystick->hasAxis[1] = true;
    else if (IsEqualGUID(type, GUID_ZAxis))
        joystick->hasAxis[2] = true;
    else if (IsEqualGUID(type, GUID_RxAxis))
        joystick->hasAxis[3] = true;
    else if (IsEqualGUID(type, GUID_RyAxis))
        joystick->hasAxis[4] = true;
    else if (IsEqualGUID(type, GUID_RzAxis))
        joystick->hasAxis[5] = true;
    else if (IsEqualGUID(type, GUID_Slider)) {
        // Every slider reports the same object type: the first one seen is slider 0, the next slider 1.
        if (joystick->hasAxis[6])
            joystick->hasAxis[7] = true;
        else
            joystick->hasAxis[6] = true;
    }
    return DIENUM_CONTINUE;
}

void ZJoystick::poll()
{
    HRESULT result = device->Poll();
    // Cleared before the outcome is looked at, so a lost device reads as centred axes and released
    // buttons instead of keeping its last input.
    memset(&state, 0, sizeof(state));
    if (result == DIERR_NOTACQUIRED || result == DIERR_INPUTLOST) {
        // Takes the device back but leaves the state at zero for this round; the next poll can
        // read real values.
        device->Acquire();
        device->Poll();
        return;
    }
    device->GetDeviceState(sizeof(DIJOYSTATE2), &state);
}

float ZJoystick::getX() const { return normalised(state.lX); }
float ZJoystick::getY() const { return normalised(state.lY); }
float ZJoystick::getZ() const { return normalised(state.lZ); }
float ZJoystick::getRX() const { return normalised(state.lRx); }
float ZJoystick::getRY() const { return normalised(state.lRy); }
float ZJoystick::getRZ() const { return normalised(state.lRz); }

float ZJoystick::getSlider(int index) const
{
    // A slider index from a settings file may lie outside the state: it reads as centred.
    if (index < 0 || index > 1)
        return 0.0f;
    return normalised(state.rglSlider[index]);
}

float ZJoystick::getAxis(int axis) const
{
    switch (axis) {
    case 0:
        return getX();
    case 1:
        return getY();
    case 2:
        return getZ();
    case 3:
        return getRX();
    case 4:
        return getRY();
    case 5:
        return getRZ();
    case 6:
        return getSlider(0);
    case 7:
        return getSlider(1);
    default:
        return 0.0f;
    }
}

bool ZJoystick::isButtonDown(int button) const
{
    // An unassigned button, -1, reads as released, as does any number from 128 up.
    if (button < 0 || button >= static_cast<int>(sizeof(state.rgbButtons)))
        return false;
    return state.rgbButtons[button] != 0;
}

void ZJoystick::createFFEffect()
{
    // Turns off the device's own centring spring, which would otherwise act on the wheel along
    // with the constant force.
    DIPROPDWORD autoCenter;
    autoCenter.diph.dwSize = sizeof(DIPROPDWORD);
    autoCenter.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    autoCenter.diph.dwObj = 0;
    autoCenter.diph.dwHow = DIPH_DEVICE;
    autoCenter.dwData = DIPROPAUTOCENTER_OFF;
    device->SetProperty(DIPROP_AUTOCENTER, &autoCenter.diph);

    DWORD axes[1] = {DIJOFS_X};
    LONG direction[1] = {1};
    DICONSTANTFORCE constantForce;
    // Starts without any push; setFFForce supplies the magnitude later.
    constantForce.lMagnitude = 0;

    DIEFFECT description;
    memset(&description, 0, sizeof(description));
    description.dwSize = sizeof(DIEFFECT);
    description.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
    // The effect never runs out by itself, so a force holds until it is changed or stopped.
    description.dwDuration = INFINITE;
    description.dwSamplePeriod = 0;
    description.dwGain = DI_FFNOMINALMAX;
    description.dwTriggerButton = DIEB_NOTRIGGER;
    description.dwTriggerRepeatInterval = INFINITE;
    description.cAxes = 1;
    description.rgdwAxes = axes;
    description.rglDirection = direction;
    description.lpEnvelope = nullptr;
    description.cbTypeSpecificParams = sizeof(DICONSTANTFORCE);
    description.lpvTypeSpecificParams = &constantForce;
    description.dwStartDelay = 0;

    if (device->CreateEffect(GUID_ConstantForce, &description, &effect, nullptr) != 0) {
        printf("Error creating FF effect\n");
        fflush(nullptr);
        // A null effect marks a device without usable force feedback, and the other force methods
        // test for it.
        effect = nullptr;
    }
    if (effect)
        effect->Start(INFINITE, 0);
}

void ZJoystick::startFFEffect()
{
    if (effect)
        effect->Start(INFINITE, 0);
}

void ZJoystick::setFFForce(int magnitude)
{
    // Only the direction and the magnitude are sent, as the flags of SetParameters say, so the
    // duration and gain from createFFEffect stay in force. The sign of the magnitude selects the
    // side of the push. DIEP_START also starts the effect again if it had been stopped.
    LONG direction[1] = {1};
    DICONSTANTFORCE constantForce;
    constantForce.lMagnitude = magnitude;

    DIEFFECT description;
    memset(&description, 0, sizeof(description));
    description.dwSize = sizeof(DIEFFECT);
    description.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
    description.cAxes = 1;
    description.rgdwAxes = nullptr;
    description.rglDirection = direction;
    description.lpEnvelope = nullptr;
    description.cbTypeSpecificParams = sizeof(DICONSTANTFORCE);
    description.lpvTypeSpecificParams = &constantForce;
    description.dwStartDelay = 0;

    if (effect)
        effect->SetParameters(&description, DIEP_DIRECTION | DIEP_TYPESPECIFICPARAMS | DIEP_START);
}

HRESULT ZJoystick::sendDeviceEscape(float p1, float p2, float p3)
{
    if (!device)
        return 0;
    // Five 32-bit words, 20 bytes in all: the block's size, the constant 1 and the three values.
    // memcpy keeps the bit pattern of the floats, where an assignment would convert 0.5 to 0.
    DWORD block[5];
    block[0] = sizeof(block);
    block[1] = 1;
    memcpy(&block[2], &p1, sizeof(float));
    memcpy(&block[3], &p2, sizeof(float));
    memcpy(&block[4], &p3, sizeof(float));

    DIEFFESCAPE escape;
    escape.dwSize = sizeof(DIEFFESCAPE);
    escape.dwCommand = 0;
    escape.lpvInBuffer = block;
    escape.cbInBuffer = sizeof(block);
    escape.lpvOutBuffer = nullptr;
    escape.cbOutBuffer = 0;
    return device->Escape(&escape);
}
