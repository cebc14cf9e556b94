// SPDX-License-Identifier: MIT
// The tests' own input devices, each described as the kernel's driver of a real one of its kind
// reports it: the wheel with its pedals on one device, a separate pedal set, an H-shifter of
// buttons only, and a pad with the evdev layout of an Xbox 360 pad.
#pragma once

#include "tests/devices/uinputdevice.h"

DeviceDescription racingWheel();
DeviceDescription pedalSet();
DeviceDescription hShifter();
DeviceDescription xboxStylePad();
