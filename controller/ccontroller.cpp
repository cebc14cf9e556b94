// SPDX-License-Identifier: MIT
#include "controller/ccontroller.h"

#include "platform/win32.h"

namespace {
// A button binding that names no button.
const ControlBinding noButton = {0, -1, 0.0f, 0.0f};
} // namespace

// Starts in joystick mode, with no pad layout and no keyboard configuration. An input of -1 in
// noButton makes joystickButton() answer false without asking a device. throttleLast at -1 means
// no readout yet, so the first getThrottle() only records a value and a later, different one arms
// the pedal.
CController::CController()
    : padLayout(0),
      joystickManager(nullptr),
      drs(noButton),
      kers(noButton),
      throttle(),
      steer(),
      brakes(),
      clutch(),
      cButton(noButton),
      gearUp(),
      gearDown(),
      paddleUp(noButton),
      paddleDown(noButton),
      balanceUp(noButton),
      balanceDown(noButton),
      starter(noButton),
      virtualNext(noButton),
      virtualAction(noButton),
      steerCentre(0.0f),
      forceFeedback(false),
      pedalDeadzone(0.05f),
      steerScale(1.0f),
      steerFactor(1.0f),
      glanceButtonLeft(0),
      glanceJoyLeft(0),
      glanceButtonRight(0),
      glanceJoyRight(0),
      glanceWindow(false),
      keyboardConf(-1),
      kbThrottle(0.0f),
      kbBrake(0.0f),
      kbSteer(0.0f),
      kbSteerGain(1.0f),
      throttleArmed(false),
      throttleLast(-1.0f),
      cButtonUse(false),
      // Where the dialog's steering-lock spin box starts.
      steerLock(900.0f),
      mouseSpan(800)
{
    addKeyboardConfs();
}

CController::~CController() {}

void CController::setJoystickManager(ZDirectInput *manager) { joystickManager = manager; }

// Appends without clearing, so a second call would double the list. The position in it is the
// number the controls file stores as TYPE, so reordering changes what saved files select.
void CController::addKeyboardConfs()
{
    // The virtual-key codes of letters equal their ASCII capitals; the Windows headers name no
    // constants for them.
    const int A = 0x41;
    const int Z = 0x5A;
    keyboardConfs.push_back({A, Z, VK_LEFT, VK_RIGHT, VK_SPACE, VK_CONTROL, false, "KEYBOARD CONF 1"});
    keyboardConfs.push_back({A, Z, VK_OEM_COMMA, VK_OEM_PERIOD, VK_SPACE, VK_CONTROL, false, "KEYBOARD CONF 2"});
    keyboardConfs.push_back({A, Z, VK_OEM_COMMA, VK_OEM_PERIOD, VK_SPACE, VK_CONTROL, true, "KEY/MOUSE CONF 3"});
    keyboardConfs.push_back({A, Z, VK_OEM_COMMA, VK_OEM_PERIOD, VK_RBUTTON, VK_LBUTTON, true, "KEY/MOUSE CONF 4"});
}

void CController::nextKeyboardConf()
{
    int next = keyboardConf + 1;
    // With four configurations, 3 steps to 4, which is out of range and becomes -1. A stray 7 from
    // a file also ends at -1.
    keyboardConf = next >= 0 && next < static_cast<int>(keyboardConfs.size()) ? next : -1;
}

CController::InputSource CController::inputSource(SourceOrder order) const
{
    if (order == SourceOrder::PadFirst && padLayout != 0)
        return InputSource::Pad;
    // Tests for -1 and not for a valid index: a number out of range stays keyboard mode and does
    // not fall through to the joystick.
    if (keyboardConf != -1)
        return InputSource::Keyboard;
    if (padLayout != 0)
        return InputSource::Pad;
    return InputSource::Joystick;
}

const KeyboardConf *CController::activeKeyboardConf() const
{
    // readControls() stores the file's TYPE unchecked, so the index is tested here before use.
    if (keyboardConf < 0 || keyboardConf >= static_cast<int>(keyboardConfs.size()))
        return nullptr;
    // Points into the vector; adding a configuration can invalidate it, so callers fetch it anew
    // for each readout.
    return &keyboardConfs[static_cast<size_t>(keyboardConf)];
}
