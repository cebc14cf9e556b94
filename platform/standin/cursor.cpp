// SPDX-License-Identifier: MIT
#include "platform/standin.h"

namespace {
standin::CursorSource cursorSource = nullptr;
POINT fixedCursor = {0, 0};
} // namespace

void standin::setCursorSource(CursorSource source) { cursorSource = source; }

void standin::setCursorPos(LONG x, LONG y)
{
    // A set source wins over the fixed point in GetCursorPos, so it must go here or the new
    // position would never be seen.
    cursorSource = nullptr;
    fixedCursor.x = x;
    fixedCursor.y = y;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    if (cursorSource)
        return cursorSource(lpPoint) ? TRUE : FALSE;
    *lpPoint = fixedCursor;
    return TRUE;
}
