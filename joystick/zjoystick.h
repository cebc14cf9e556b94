// SPDX-License-Identifier: MIT
// One DirectInput game controller (joystick, wheel, pedal set or pad): its set-up, its polled
// state with axes normalised to -1.0 .. +1.0, and one constant-force effect on its X axis.
#pragma once

#include "platform/directinput.h"
#include "platform/xinput.h"

#include <string>
#include <vector>

class ZDirectInput;

// Vibration of XInput pad 0; left and right are motor speeds in 0.0 .. 1.0. Returns XInput's result.
DWORD setPadVibration(float left, float right);

class ZJoystick {
public:
    explicit ZJoystick(ZDirectInput *owner);
    virtual ~ZJoystick();

    ZJoystick(const ZJoystick &) = delete;
    ZJoystick &operator=(const ZJoystick &) = delete;

    void setName(const char *newName);
    void setupDevice();
    void poll();

    float getX() const;
    float getY() const;
    float getZ() const;
    float getRX() const;
    float getRY() const;
    float getRZ() const;
    float getSlider(int index) const;
    float getAxis(int axis) const;
    bool isButtonDown(int button) const;

    void createFFEffect();
    void startFFEffect();
    void setFFForce(int magnitude);
    HRESULT sendDeviceEscape(float p1, float p2, float p3);

private:
    static BOOL CALLBACK enumObjectsCallback(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context);

    ZDirectInput *owner;

public:
    IDirectInputDevice8A *device;
    IDirectInputEffect *effect;
    DIJOYSTATE2 state;

private:
    bool hasAxis[8];

public:
    std::vector<std::string> axisNames;
    std::vector<int> axisIds;
    std::string name;
};
