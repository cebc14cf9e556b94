// SPDX-License-Identifier: MIT
#include "controller/readoutstate.h"

// Builds the shared state on the first call, all zero.
ReadoutState &readoutState()
{
    static ReadoutState state;
    return state;
}
