// SPDX-License-Identifier: MIT
// IDirectInputDevice8A over one SDL joystick. SDL axis k is axis object k (X, Y, Z, RX, RY, RZ,
// then two sliders); buttons and hats follow SDL's numbering. A device whose SDL joystick went
// away is lost until Acquire finds the same device attached again.
#pragma once

#include "platform/directinput.h"

#include <SDL.h>

#include <string>

class SdlDirectInputDevice final : public IDirectInputDevice8A {
public:
    // Takes over an opened SDL joystick.
    explicit SdlDirectInputDevice(SDL_Joystick *joystick);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef,
                                          DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) override;
    HRESULT STDMETHODCALLTYPE Acquire() override;
    HRESULT STDMETHODCALLTYPE Unacquire() override;
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD cbData, LPVOID lpvData) override;
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT lpdf) override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID rguid, LPCDIEFFECT lpeff, LPDIRECTINPUTEFFECT *ppdeff,
                                           LPUNKNOWN punkOuter) override;
    HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE pesc) override;
    HRESULT STDMETHODCALLTYPE Poll() override;

    // The haptic device behind the joystick, opened on first use; null without force feedback.
    // The generation changes whenever the joystick is found again after it was lost, which ends
    // every effect made on the earlier haptic device.
    SDL_Haptic *haptic();
    unsigned hapticGeneration() const { return generation; }

private:
    ~SdlDirectInputDevice();

    int axisCount() const;
    int findAxis(const DIPROPHEADER *header) const;
    bool attached() const;
    bool refind();
    void closeHaptic();

    ULONG references;
    SDL_Joystick *joystick;
    SDL_Haptic *hapticDevice;
    unsigned generation;
    // What identifies the device when it comes back: SDL's GUID names the model, the name
    // tells models apart that share a GUID.
    BYTE sdlGuid[16];
    std::string name;
    bool formatSet;
    bool acquired;
    LONG rangeMin[8];
    LONG rangeMax[8];
};
