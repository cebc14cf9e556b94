// SPDX-License-Identifier: MIT
// The readout of every driving action from the joystick bindings, the first pad, or the active
// keyboard configuration with its process-wide ramp clocks.
#include "controller/ccontroller.h"

#include "controller/readoutstate.h"
#include "joystick/zdirectinput.h"
#include "joystick/zjoystick.h"
#include "platform/win32.h"
#include "platform/xinput.h"

#include <cstring>

namespace {

bool keyDown(int vKey) { return GetAsyncKeyState(vKey) != 0; }

// A missing pad reads as at rest: the state is zeroed and XInput's result is not looked at.
XINPUT_GAMEPAD padState()
{
    XINPUT_STATE state;
    std::memset(&state, 0, sizeof(state));
    XInputGetState(0, &state);
    return state.Gamepad;
}

bool padButton(WORD mask) { return (padState().wButtons & mask) != 0; }

// Seconds since the previous readout of the axis whose clock this is; the unsigned difference
// stays right across a wrap of the tick count.
double elapsedSeconds(uint32_t &last)
{
    const uint32_t now = GetTickCount();
    const double dt = static_cast<uint32_t>(now - last) / 1000.0;
    last = GetTickCount();
    return dt;
}

// A keyboard pedal rises while its key is held and falls otherwise, per second since its last
// readout, and stays within 0..1.
float rampKeyboardPedal(float &value, bool held, double rise, double fall, uint32_t &clock)
{
    const double dt = elapsedSeconds(clock);
    value = static_cast<float>(held ? value + rise * dt : value - fall * dt);
    if (value > 1.0f)
        value = 1.0f;
    if (value <= 0.0f)
        value = 0.0f;
    return value;
}

float sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

float signedSquare(float v) { return sign(v) * v * v; }

// The gear buttons of pad layouts 1..5.
WORD padGearUpButton(int layout)
{
    switch (layout) {
    case 1:
    case 3:
        return XINPUT_GAMEPAD_RIGHT_SHOULDER;
    case 2:
    case 4:
        return XINPUT_GAMEPAD_LEFT_SHOULDER;
    default:
        return XINPUT_GAMEPAD_B;
    }
}

WORD padGearDownButton(int layout)
{
    switch (layout) {
    case 1:
    case 3:
        return XINPUT_GAMEPAD_LEFT_SHOULDER;
    case 2:
    case 4:
        return XINPUT_GAMEPAD_RIGHT_SHOULDER;
    default:
        return XINPUT_GAMEPAD_X;
    }
}

} // namespace

bool CController::joystickButton(const ControlBinding &binding) const
{
    if (binding.input == -1 || !joystickManager)
        return false;
    const ZJoystick *joystick = joystickManager->getJoystick(binding.joy);
    return joystick && joystick->isButtonDown(binding.input);
}

float CController::pedalValue(const ControlBinding &binding)
{
    const float range = binding.max - binding.min;
    if (range == 0.0f)
        return 0.0f;
    return (getJoyAxis(binding.joy, binding.input) - binding.min) / range;
}

float CController::getJoyAxis(int joy, int axis)
{
    // The joystick's own axis-number lookup: 0.0 for a number that names no axis.
    const ZJoystick *joystick = joystickManager ? joystickManager->getJoystick(joy) : nullptr;
    return joystick ? joystick->getAxis(axis) : 0.0f;
}

float CController::getSteer(float speed)
{
    if (padMode()) {
        const XINPUT_GAMEPAD pad = padState();
        float v = 0.0f;
        if (padLayout == 1 || padLayout == 2)
            v = static_cast<float>(pad.sThumbRX / 32767.0);
        else if (padLayout >= 3 && padLayout <= 5)
            v = static_cast<float>(pad.sThumbLX / 32767.0);
        return signedSquare(v);
    }

    if (keyboardConf == -1) {
        const float v = getJoyAxis(steer.joy, steer.input);
        if (keyDown(VK_CONTROL))
            steerCentre = -v;
        return v + steerCentre;
    }

    const KeyboardConf *conf = activeKeyboardConf();
    if (!conf)
        return 0.0f;

    if (conf->mouseSteering) {
        POINT cursor = {0, 0};
        GetCursorPos(&cursor);
        const int d = cursor.x - mouseSpan / 2;
        const float v = static_cast<float>(d / (mouseSpan * 0.5));
        return signedSquare(v);
    }

    float rate = 2.0f * kbSteerGain;
    float limit = 1.0f;
    if (speed > 10.0f) {
        // Faster cars steer slower and through a narrower range.
        const float k = 0.9f;
        rate = rate * k + (rate / (speed / 10.0f)) * (1.0f - k);
        limit = 1.0f / (speed / 30.0f);
    }
    const double step = elapsedSeconds(readoutState().steerTime) * rate;

    const bool left = keyDown(conf->leftKey);
    const bool right = keyDown(conf->rightKey);
    if (left || right) {
        kbSteer = static_cast<float>(right ? kbSteer + step : kbSteer - step);
    } else if (step > (kbSteer < 0.0f ? -kbSteer : kbSteer)) {
        kbSteer = 0.0f;
    } else {
        kbSteer = static_cast<float>(kbSteer > 0.0f ? kbSteer - step : kbSteer + step);
    }

    if (kbSteer >= limit)
        kbSteer = limit;
    if (kbSteer <= -limit)
        kbSteer = -limit;
    return kbSteer;
}

float CController::getThrottle()
{
    if (keyboardConf != -1) {
        const KeyboardConf *conf = activeKeyboardConf();
        if (!conf)
            return 0.0f;
        return rampKeyboardPedal(kbThrottle, keyDown(conf->throttleKey), 2.0, 2.5, readoutState().throttleTime);
    }

    if (padLayoutInUse())
        return static_cast<float>(padState().bRightTrigger / 255.0);

    const float range = throttle.max - throttle.min;
    if (range == 0.0f)
        return 0.0f;
    float v = pedalValue(throttle);
    if (!throttleArmed) {
        if (v != throttleLast && throttleLast != -1.0f)
            throttleArmed = true;
        throttleLast = v;
        return 0.0f;
    }
    if (v < pedalDeadzone)
        v = 0.0f;
    if (v > 1.0f)
        v = 1.0f;
    return v;
}

float CController::getBrake()
{
    if (keyboardConf != -1) {
        const KeyboardConf *conf = activeKeyboardConf();
        if (!conf)
            return 0.0f;
        return rampKeyboardPedal(kbBrake, keyDown(conf->brakeKey), 2.5, 2.5, readoutState().brakeTime);
    }

    if (padLayoutInUse())
        return static_cast<float>(padState().bLeftTrigger / 255.0);

    float v = pedalValue(brakes);
    if (v < pedalDeadzone)
        v = 0.0f;
    if (v > 1.0f)
        v = 1.0f;
    return v;
}

float CController::getClutch()
{
    float v = pedalValue(clutch);
    if (v < pedalDeadzone)
        v = 0.0f;
    // Beyond 80 % of its travel the clutch is fully pressed.
    if (v > 0.8f)
        v = 1.0f;
    return v;
}

bool CController::getGearUp()
{
    if (padLayoutInUse())
        return padButton(padGearUpButton(padLayout));
    if (keyboardConf != -1) {
        const KeyboardConf *conf = activeKeyboardConf();
        return conf && keyDown(conf->gearUpKey);
    }
    return joystickButton(gearUp);
}

bool CController::getGearDown()
{
    if (padLayoutInUse())
        return padButton(padGearDownButton(padLayout));
    if (keyboardConf != -1) {
        const KeyboardConf *conf = activeKeyboardConf();
        return conf && keyDown(conf->gearDownKey);
    }
    return joystickButton(gearDown);
}

bool CController::getBalanceUp()
{
    // The keyboard configurations have no brake-balance keys.
    if (keyboardConf >= 0)
        return false;
    if (padLayout != 0)
        return padButton(XINPUT_GAMEPAD_Y);
    return joystickButton(balanceUp);
}

bool CController::getBalanceDown()
{
    if (keyboardConf >= 0)
        return false;
    if (padLayout != 0)
        return padButton(XINPUT_GAMEPAD_A);
    return joystickButton(balanceDown);
}

bool CController::getDRS()
{
    if (keyboardConf != -1)
        return false;
    return joystickButton(drs);
}

bool CController::getKERS()
{
    if (keyboardConf != -1)
        return false;
    return joystickButton(kers);
}

bool CController::getCButton() { return joystickButton(cButton); }

bool CController::getPaddleUp()
{
    if (keyboardConf != -1) {
        // The throttle is read only while Space is held, and that readout moves its ramp.
        return activeKeyboardConf() && keyDown(VK_SPACE) && getThrottle() != 0.0f;
    }
    return joystickButton(paddleUp);
}

bool CController::getPaddleDown()
{
    if (keyboardConf != -1)
        return activeKeyboardConf() && keyDown(VK_SPACE) && getThrottle() == 0.0f;
    return joystickButton(paddleDown);
}

bool CController::getStarter()
{
    if (padLayout >= 1 && padLayout <= 4)
        return padButton(XINPUT_GAMEPAD_B);
    if (padLayout == 5)
        return padButton(XINPUT_GAMEPAD_Y);
    return joystickButton(starter);
}

bool CController::getVirtualNext()
{
    if (padLayout == 0)
        return false;
    bool &latch = readoutState().virtualNextLatch;
    const bool pressed = padLayout == 1 && padButton(XINPUT_GAMEPAD_DPAD_UP);
    if (!pressed) {
        latch = false;
        return false;
    }
    if (latch)
        return false;
    latch = true;
    return true;
}

int CController::getVirtualAction()
{
    if (padLayout == 0)
        return 0;
    bool &latch = readoutState().virtualActionLatch;
    const bool pressed = padLayout == 1 && padButton(XINPUT_GAMEPAD_DPAD_DOWN);
    if (pressed && !latch) {
        latch = true;
        return 1;
    }
    if (!pressed && latch) {
        latch = false;
        return -1;
    }
    return 0;
}

void CController::startForceFeedback()
{
    if (!forceFeedback || !joystickManager)
        return;
    ZJoystick *joystick = joystickManager->getJoystick(steer.joy);
    if (!joystick)
        return;
    joystick->createFFEffect();
    joystick->startFFEffect();
}

void CController::setForce(int force)
{
    // Out-of-range forces are clamped so that no motor speed wraps around.
    if (force > 10000)
        force = 10000;
    if (force < -10000)
        force = -10000;

    if (padMode()) {
        XInputEnable(TRUE);
        const float f = static_cast<float>(force / 10000.0);
        XINPUT_VIBRATION vibration;
        if (force > 0) {
            vibration.wLeftMotorSpeed = 0;
            vibration.wRightMotorSpeed = static_cast<WORD>(f * 65535);
        } else {
            vibration.wRightMotorSpeed = 0;
            vibration.wLeftMotorSpeed = static_cast<WORD>(-f * 65535);
        }
        XInputSetState(0, &vibration);
        return;
    }

    if (!forceFeedback || keyboardConf != -1 || !joystickManager)
        return;
    if (ZJoystick *joystick = joystickManager->getJoystick(steer.joy))
        joystick->setFFForce(force);
}

int CController::sendSteerEscape(float p1, float p2, float p3)
{
    if (padLayout != 0 || keyboardConf != -1 || !joystickManager)
        return 0;
    ZJoystick *joystick = joystickManager->getJoystick(steer.joy);
    if (!joystick)
        return 0;
    return joystick->sendDeviceEscape(p1, p2, p3);
}
