// SPDX-License-Identifier: MIT
// XInput from the first of its libraries the system has: 1.3, the simulator's, which the DirectX
// run-time installs and Wine has; else 1.4 (Windows 8 and later) or 9.1.0 (Windows Vista and
// later). Linked against xinput1_3 alone, the tool would not start on a Windows without the
// DirectX run-time.
#include "platform/xinput.h"

#include <initializer_list>

namespace {

HMODULE xinputLibrary()
{
    static const HMODULE library = [] {
        for (const char *name : {"xinput1_3.dll", "xinput1_4.dll", "xinput9_1_0.dll"})
            if (HMODULE module = LoadLibraryA(name))
                return module;
        return HMODULE(nullptr);
    }();
    return library;
}

template <typename Function> Function entryPoint(const char *name)
{
    const HMODULE library = xinputLibrary();
    return library ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(library, name))) : nullptr;
}

} // namespace

DWORD WINAPI XInputGetState(DWORD dwUserIndex, XINPUT_STATE *pState)
{
    static const auto function = entryPoint<decltype(&XInputGetState)>("XInputGetState");
    return function ? function(dwUserIndex, pState) : ERROR_DEVICE_NOT_CONNECTED;
}

DWORD WINAPI XInputSetState(DWORD dwUserIndex, XINPUT_VIBRATION *pVibration)
{
    static const auto function = entryPoint<decltype(&XInputSetState)>("XInputSetState");
    return function ? function(dwUserIndex, pVibration) : ERROR_DEVICE_NOT_CONNECTED;
}

// 9.1.0 has no XInputEnable: its controllers are always enabled.
void WINAPI XInputEnable(BOOL enable)
{
    static const auto function = entryPoint<decltype(&XInputEnable)>("XInputEnable");
    if (function)
        function(enable);
}
