// SPDX-License-Identifier: MIT
#include "platform/standin.h"

namespace {
standin::DisplayModeSource displayModeSource = nullptr;
}

void standin::setDisplayModeSource(DisplayModeSource source) { displayModeSource = source; }

BOOL EnumDisplaySettingsW(LPCWSTR lpszDeviceName, DWORD iModeNum, DEVMODEW *lpDevMode)
{
    // Only the current display device is known here.
    if (lpszDeviceName || !lpDevMode || !displayModeSource)
        return FALSE;
    return displayModeSource(iModeNum, lpDevMode) ? TRUE : FALSE;
}
