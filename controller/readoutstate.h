// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Running state of the readouts that belongs to the whole program rather than to one controller
// model: when each keyboard axis was last read, and the latches of the pad's edge readouts. It is
// all zero at program start, so the first keyboard readout sees the whole uptime as elapsed time.
struct ReadoutState {
    // GetTickCount() at the previous keyboard readout of each axis.
    uint32_t steerTime = 0;
    uint32_t throttleTime = 0;
    uint32_t brakeTime = 0;
    // Set while the pad button of getVirtualNext / getVirtualAction is held after its press was seen.
    bool virtualNextLatch = false;
    bool virtualActionLatch = false;
};

// The one instance, shared by every controller model.
ReadoutState &readoutState();
