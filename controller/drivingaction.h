// SPDX-License-Identifier: MIT
#pragma once

#include "controller/controlbinding.h"

class CController;

// One driving action of the controller model, a row of its table (drivingActions, beside the
// class): the section of the controls file, the kind of input, the member that holds the binding,
// what the action drives in the configuration dialog (object names there; null for none), how its
// present value is read, and its quirks. The file is written, read, assigned and monitored from it.
struct DrivingAction {
    enum Kind {
        // JOY and AXLE, with the steering settings FF, SCALE, FACTOR and LOCK.
        Steering,
        // JOY and AXLE, with the calibration MIN and MAX.
        Pedal,
        // JOY and BUTTON.
        Button,
    };
    enum Quirk : unsigned {
        NoQuirk = 0,
        // Taken from presets, never written back.
        PresetOnly = 1u << 0,
        // USE follows BUTTON, written from cButtonUse and never read: reading clears cButtonUse.
        UseWrittenNeverRead = 1u << 1,
        // The glance settings' section comes before this one, with an empty line after it.
        AfterGlance = 1u << 2,
    };

    const char *section;
    Kind kind;
    ControlBinding CController::*binding;
    // The assignment target that binds it (two actions may share one: a gear and its paddle).
    const char *radio;
    // The readout × 100 (100 while a button is pressed), and a bar that shows what that one shows.
    const char *bar;
    const char *mirrorBar;
    // The readout's part left of the centre, as a positive value, and its part right of it.
    const char *leftBar;
    const char *rightBar;
    // Yellow while the button is pressed, grey otherwise.
    const char *light;
    // The present value: the axis value, or 1 for a pressed button and 0 for a released one.
    float (*readout)(CController &model);
    unsigned quirks;
};
