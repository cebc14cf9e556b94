// SPDX-License-Identifier: MIT
// Lets a test put its own function behind DirectInput8Create, for what SDL cannot produce
// (a DirectInput object that cannot be created, a device that fails, an effect that plays).
#pragma once

#include "platform/directinput.h"

namespace standin {

typedef HRESULT (*DirectInput8CreateFunction)(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID *ppvOut,
                                              LPUNKNOWN punkOuter);
// Null restores the SDL stand-in.
void setDirectInput8Create(DirectInput8CreateFunction function);

} // namespace standin
