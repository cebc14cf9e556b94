// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/dialogfixture.h"
#include "tests/support/virtualjoystick.h"

// The dialog of DialogTest on SDL virtual joysticks.
class JoystickDialogTest : public DialogTest {
protected:
    // Ticks of the dialog's monitor on what the virtual joysticks hold now. The first poll of a
    // joystick, or of one plugged in again, acquires it and reads zero; the next ones read it.
    void ticks(int count = 2)
    {
        VirtualJoystick::update();
        for (int i = 0; i < count; ++i)
            tick();
    }
};
