// SPDX-License-Identifier: MIT
#pragma once

#include "controller/ccontroller.h"
#include "platform/win32.h"

#include <map>
#include <string>

class ZDirectInput;

// The look at a controls file that the launcher takes before the simulator starts and the dialog
// when it opens: whether a controller it binds now stands at another joystick index than when it
// was saved (ControllerMoves), and if so asking the user once, in a message box, whether to keep
// the bindings on their controllers; Yes rewrites the file with the new indices, as the dialog
// writes it. One line on standard output says what was found and done. Used once.
class ControllerOrderCheck {
public:
    enum class Outcome {
        // Nothing moved, or nothing to compare.
        NothingToAsk,
        // Asked, answered Yes, and the file rewritten.
        Kept,
        // Asked and answered No: the file is as it was.
        Declined,
        // Answered Yes, but the file could not be written (the user is told why): it is as it was.
        NotWritten,
    };

    // Reads the file's CONTROLLERS section and its bindings.
    explicit ControllerOrderCheck(const std::string &controlsPath);

    // Whether there is anything to compare: the file, in joystick mode, binds a controller that its
    // CONTROLLERS section names. Only then are the joysticks needed.
    bool needsJoystickList() const;

    // Compares with the manager's list, asks in a box owned by `owner` when a bound controller
    // moved, and on Yes writes the file.
    Outcome run(ZDirectInput &joysticks, HWND owner);

private:
    void report(const std::string &what) const;

    std::string path;
    std::map<int, std::string> saved;
    CController bindings;
    bool comparable;
};
