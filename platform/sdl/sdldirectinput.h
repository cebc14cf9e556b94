// SPDX-License-Identifier: MIT
// IDirectInput8A over SDL2: the attached game controllers are SDL's joysticks, in the order Wine's
// DirectInput lists them (winedirectinputorder.h).
#pragma once

#include "platform/directinput.h"

class SdlDirectInput final : public IDirectInput8A {
public:
    SdlDirectInput();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A *lplpDirectInputDevice,
                                           LPUNKNOWN pUnkOuter) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                                          DWORD dwFlags) override;

    // The instance GUID that names the SDL joystick with this instance id, and back.
    static GUID instanceGuid(int instanceId);
    static bool instanceIdOf(REFGUID guid, int *instanceId);

private:
    ~SdlDirectInput();

    ULONG references;
};
