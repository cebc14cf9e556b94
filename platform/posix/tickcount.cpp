// SPDX-License-Identifier: MIT
#include "platform/standin.h"

#include <ctime>

namespace {
standin::TickSource tickSource = nullptr;
}

void standin::setTickSource(TickSource source) { tickSource = source; }

DWORD GetTickCount()
{
    if (tickSource)
        return tickSource();
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Milliseconds since boot, wrapping at 2^32 as Windows' count does.
    return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                              static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}
