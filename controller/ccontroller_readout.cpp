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
#include <iterator>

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

// What the pad layouts 1..5 give the actions that differ between them. The triggers are the
// pedals in each of them; Y and A are the brake balance in every layout, also in one the model
// does not have.
struct PadLayout {
    bool rightStickSteers;
    WORD gearUp;
    WORD gearDown;
    WORD starter;
    // The d-pad buttons of getVirtualNext and getVirtualAction; 0 where the layout has none.
    WORD virtualNext;
    WORD virtualAction;
};

const PadLayout padLayouts[] = {
    {true, XINPUT_GAMEPAD_RIGHT_SHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER, XINPUT_GAMEPAD_B, XINPUT_GAMEPAD_DPAD_UP,
     XINPUT_GAMEPAD_DPAD_DOWN},
    {true, XINPUT_GAMEPAD_LEFT_SHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER, XINPUT_GAMEPAD_B, 0, 0},
    {false, XINPUT_GAMEPAD_RIGHT_SHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER, XINPUT_GAMEPAD_B, 0, 0},
    {false, XINPUT_GAMEPAD_LEFT_SHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER, XINPUT_GAMEPAD_B, 0, 0},
    {false, XINPUT_GAMEPAD_B, XINPUT_GAMEPAD_X, XINPUT_GAMEPAD_Y, 0, 0},
};

// Null for a layout number the model does not have: its stick and its own buttons read as at rest.
const PadLayout *padLayoutNumbered(int layout)
{
    if (layout < 1 || layout > static_cast<int>(std::size(padLayouts)))
        return nullptr;
    return &padLayouts[layout - 1];
}

bool padButtonOf(const PadLayout *layout, WORD PadLayout::*button)
{
    return layout && layout->*button != 0 && padButton(layout->*button);
}

// The source of the pedals, the gears and the starter: the pad only in a layout of the table; in
// another one they are read as without a pad, from the keyboard or the joystick bindings.
CController::InputSource layoutSource(const CController &c, CController::SourceOrder order)
{
    const CController::InputSource source = c.inputSource(order);
    if (source != CController::InputSource::Pad || padLayoutNumbered(c.padLayout))
        return source;
    return c.keyboardConf != -1 ? CController::InputSource::Keyboard : CController::InputSource::Joystick;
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
    const InputSource source = inputSource();
    if (source == InputSource::Pad) {
        const PadLayout *layout = padLayoutNumbered(padLayout);
        if (!layout)
            return 0.0f;
        const XINPUT_GAMEPAD pad = padState();
        return signedSquare(static_cast<float>((layout->rightStickSteers ? pad.sThumbRX : pad.sThumbLX) / 32767.0));
    }

    if (source == InputSource::Joystick) {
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
    switch (layoutSource(*this, SourceOrder::KeyboardFirst)) {
    case InputSource::Keyboard: {
        const KeyboardConf *conf = activeKeyboardConf();
        if (!conf)
            return 0.0f;
        return rampKeyboardPedal(kbThrottle, keyDown(conf->throttleKey), 2.0, 2.5, readoutState().throttleTime);
    }
    case InputSource::Pad:
        return static_cast<float>(padState().bRightTrigger / 255.0);
    case InputSource::Joystick:
        break;
    }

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
    switch (layoutSource(*this, SourceOrder::KeyboardFirst)) {
    case InputSource::Keyboard: {
        const KeyboardConf *conf = activeKeyboardConf();
        if (!conf)
            return 0.0f;
        return rampKeyboardPedal(kbBrake, keyDown(conf->brakeKey), 2.5, 2.5, readoutState().brakeTime);
    }
    case InputSource::Pad:
        return static_cast<float>(padState().bLeftTrigger / 255.0);
    case InputSource::Joystick:
        break;
    }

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
    switch (layoutSource(*this, SourceOrder::PadFirst)) {
    case InputSource::Pad:
        return padButtonOf(padLayoutNumbered(padLayout), &PadLayout::gearUp);
    case InputSource::Keyboard: {
        const KeyboardConf *conf = activeKeyboardConf();
        return conf && keyDown(conf->gearUpKey);
    }
    case InputSource::Joystick:
        break;
    }
    return joystickButton(gearUp);
}

bool CController::getGearDown()
{
    switch (layoutSource(*this, SourceOrder::PadFirst)) {
    case InputSource::Pad:
        return padButtonOf(padLayoutNumbered(padLayout), &PadLayout::gearDown);
    case InputSource::Keyboard: {
        const KeyboardConf *conf = activeKeyboardConf();
        return conf && keyDown(conf->gearDownKey);
    }
    case InputSource::Joystick:
        break;
    }
    return joystickButton(gearDown);
}

bool CController::getBalanceUp() { return balanceButton(XINPUT_GAMEPAD_Y, balanceUp); }

bool CController::getBalanceDown() { return balanceButton(XINPUT_GAMEPAD_A, balanceDown); }

// The keyboard configurations have no brake-balance keys; every pad layout has the same buttons.
bool CController::balanceButton(WORD padMask, const ControlBinding &binding) const
{
    switch (inputSource()) {
    case InputSource::Keyboard:
        return false;
    case InputSource::Pad:
        return padButton(padMask);
    case InputSource::Joystick:
        break;
    }
    return joystickButton(binding);
}

bool CController::getDRS() { return joystickButtonOutsideKeyboardMode(drs); }

bool CController::getKERS() { return joystickButtonOutsideKeyboardMode(kers); }

bool CController::joystickButtonOutsideKeyboardMode(const ControlBinding &binding) const
{
    return inputSource() != InputSource::Keyboard && joystickButton(binding);
}

bool CController::getCButton() { return joystickButton(cButton); }

bool CController::getPaddleUp()
{
    if (inputSource() == InputSource::Keyboard) {
        // The throttle is read only while Space is held, and that readout moves its ramp.
        return activeKeyboardConf() && keyDown(VK_SPACE) && getThrottle() != 0.0f;
    }
    return joystickButton(paddleUp);
}

bool CController::getPaddleDown()
{
    if (inputSource() == InputSource::Keyboard)
        return activeKeyboardConf() && keyDown(VK_SPACE) && getThrottle() == 0.0f;
    return joystickButton(paddleDown);
}

// In keyboard mode too the starter is its joystick button.
bool CController::getStarter()
{
    if (layoutSource(*this, SourceOrder::PadFirst) == InputSource::Pad)
        return padButtonOf(padLayoutNumbered(padLayout), &PadLayout::starter);
    return joystickButton(starter);
}

bool CController::getVirtualNext()
{
    if (inputSource(SourceOrder::PadFirst) != InputSource::Pad)
        return false;
    bool &latch = readoutState().virtualNextLatch;
    const bool pressed = padButtonOf(padLayoutNumbered(padLayout), &PadLayout::virtualNext);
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
    if (inputSource(SourceOrder::PadFirst) != InputSource::Pad)
        return 0;
    bool &latch = readoutState().virtualActionLatch;
    const bool pressed = padButtonOf(padLayoutNumbered(padLayout), &PadLayout::virtualAction);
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

    const InputSource source = inputSource();
    if (source == InputSource::Pad) {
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

    if (!forceFeedback || source != InputSource::Joystick || !joystickManager)
        return;
    if (ZJoystick *joystick = joystickManager->getJoystick(steer.joy))
        joystick->setFFForce(force);
}

int CController::sendSteerEscape(float p1, float p2, float p3)
{
    if (inputSource() != InputSource::Joystick || !joystickManager)
        return 0;
    ZJoystick *joystick = joystickManager->getJoystick(steer.joy);
    if (!joystick)
        return 0;
    return joystick->sendDeviceEscape(p1, p2, p3);
}
