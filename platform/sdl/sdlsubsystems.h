// SPDX-License-Identifier: MIT
// SDL's joystick, game-controller and haptic subsystems, shared by the DirectInput and XInput
// stand-ins: started on the first reference and stopped with the last, never with video and
// never with SDL's signal handlers (the GUI owns the process's signals).
#pragma once

class SdlSubsystems {
public:
    // False when SDL's joystick subsystem cannot start; nothing is held then.
    static bool acquire();
    static void release();
    static bool hapticAvailable();
    // Lets SDL see new device states and hot-plugged or removed devices; drops the events SDL
    // queues for them, which nobody here reads.
    static void pump();
};
