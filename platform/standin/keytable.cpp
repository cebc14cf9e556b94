// SPDX-License-Identifier: MIT
// GetAsyncKeyState over a table of virtual-key codes that the GUI's event filter or a test fills;
// on Windows the tests' seam answers from the same table once a test has set a key.
#include "platform/standin.h"

namespace {
struct KeyEntry {
    bool held = false;
    bool pressedSinceQuery = false;
};
KeyEntry keys[256];
bool tableInUse = false;

bool validKey(int vKey) { return vKey >= 0 && vKey < 256; }
} // namespace

void standin::setKeyDown(int vKey, bool down)
{
    tableInUse = true;
    if (!validKey(vKey))
        return;
    if (down && !keys[vKey].held)
        keys[vKey].pressedSinceQuery = true;
    keys[vKey].held = down;
}

void standin::releaseAllKeys()
{
    tableInUse = true;
    for (KeyEntry &key : keys)
        key = KeyEntry();
}

bool standin::keyTableInUse() { return tableInUse; }

SHORT standin::keyTableState(int vKey)
{
    if (!validKey(vKey))
        return 0;
    KeyEntry &key = keys[vKey];
    // Most significant bit: held now; least significant bit: pressed since the previous query.
    unsigned result = (key.held ? 0x8000u : 0u) | (key.pressedSinceQuery ? 0x0001u : 0u);
    key.pressedSinceQuery = false;
    return static_cast<SHORT>(result);
}

#ifndef _WIN32
SHORT GetAsyncKeyState(int vKey) { return standin::keyTableState(vKey); }
#endif
