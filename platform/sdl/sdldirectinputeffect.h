// SPDX-License-Identifier: MIT
// IDirectInputEffect over SDL haptic: a constant force on the device's first axis.
#pragma once

#include "platform/directinput.h"

#include <SDL.h>

class SdlDirectInputDevice;

class SdlDirectInputEffect final : public IDirectInputEffect {
public:
    // Holds a reference to the device for as long as the effect lives.
    explicit SdlDirectInputEffect(SdlDirectInputDevice *device);
    HRESULT create(LPCDIEFFECT description);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE SetParameters(LPCDIEFFECT peff, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE Start(DWORD dwIterations, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE Stop() override;

private:
    ~SdlDirectInputEffect();

    // The haptic device the effect was made on, or null when the joystick was found again since.
    SDL_Haptic *liveHaptic() const;
    void take(LPCDIEFFECT description, DWORD flags);
    SDL_HapticEffect sdlEffect() const;

    ULONG references;
    SdlDirectInputDevice *device;
    SDL_Haptic *hapticDevice;
    unsigned generation;
    int id;
    LONG magnitude;
    LONG directionSign;
    DWORD gain;
    DWORD duration;
    DWORD startDelay;
};
