// SPDX-License-Identifier: MIT
#pragma once

// Where one driving action comes from on a joystick: the joystick index in the joystick manager's
// list and the axis or button number on it, with the calibration of a pedal axis.
struct ControlBinding {
    // Position in the joystick manager's list; an index the manager has no joystick for reads as
    // released or 0.
    int joy = 0;
    // Axis number (0 X .. 5 RZ, 6 and 7 the sliders) or button number (0..127, -1 none).
    int input = 0;
    // Axis values of the released and of the fully pressed pedal; max may lie below min.
    float min = 0.0f;
    float max = 0.0f;
};
