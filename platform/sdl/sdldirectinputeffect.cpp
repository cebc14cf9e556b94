// SPDX-License-Identifier: MIT
#include "platform/sdl/sdldirectinputeffect.h"

#include "platform/sdl/sdldirectinputdevice.h"
#include "platform/sdl/sdlerror.h"

#include <algorithm>

// Keeps one constant-force effect's DirectInput parameters and plays them through SDL haptic.
// Parameters flow one way: take copies the flagged ones into the fields, sdlEffect converts the
// fields to SDL's units, and create or SetParameters hands the result to SDL. create must succeed
// before Start, Stop or SetParameters, which otherwise return DIERR_INPUTLOST because id is still
// -1. The haptic pointer and generation are captured here, and liveHaptic checks them before later
// use, so an effect from before a reconnect never touches the old haptic device.
SdlDirectInputEffect::SdlDirectInputEffect(SdlDirectInputDevice *device)
    : references(1),
      device(device),
      hapticDevice(device->haptic()),
      generation(device->hapticGeneration()),
      id(-1),
      magnitude(0),
      directionSign(1),
      gain(DI_FFNOMINALMAX),
      duration(INFINITE),
      startDelay(0)
{
    device->AddRef();
}

SdlDirectInputEffect::~SdlDirectInputEffect()
{
    // An id from an earlier generation is not destroyed, as its haptic device has ended along with
    // its effects.
    if (id >= 0 && liveHaptic())
        SDL_HapticDestroyEffect(hapticDevice, id);
    // Released last, because liveHaptic above still reads the device's generation.
    device->Release();
}

// A null description keeps the constructor's defaults: no force, full gain, endless duration, no
// delay. On failure id stays negative, so the destructor has nothing to destroy.
HRESULT SdlDirectInputEffect::create(LPCDIEFFECT description)
{
    if (description)
        take(description, DIEP_ALLPARAMS);
    if (!hapticDevice)
        return DIERR_UNSUPPORTED;
    SDL_HapticEffect effect = sdlEffect();
    id = SDL_HapticNewEffect(hapticDevice, &effect);
    if (id < 0) {
        reportSdlFailure("SDL_HapticNewEffect");
        return DIERR_GENERIC;
    }
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE SdlDirectInputEffect::QueryInterface(REFIID, void **ppvObject)
{
    if (ppvObject)
        *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE SdlDirectInputEffect::AddRef() { return ++references; }

ULONG STDMETHODCALLTYPE SdlDirectInputEffect::Release()
{
    ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

SDL_Haptic *SdlDirectInputEffect::liveHaptic() const
{
    return generation == device->hapticGeneration() ? hapticDevice : nullptr;
}

// Parameters whose flag is absent keep their earlier values, so a caller can change the magnitude
// alone.
void SdlDirectInputEffect::take(LPCDIEFFECT description, DWORD flags)
{
    if ((flags & DIEP_TYPESPECIFICPARAMS) && description->lpvTypeSpecificParams &&
        description->cbTypeSpecificParams >= sizeof(DICONSTANTFORCE))
        magnitude = static_cast<const DICONSTANTFORCE *>(description->lpvTypeSpecificParams)->lMagnitude;
    // Only the sign of the first axis counts: -1 and -9000 both give -1, while zero counts as
    // positive.
    if ((flags & DIEP_DIRECTION) && description->cAxes >= 1 && description->rglDirection)
        directionSign = description->rglDirection[0] < 0 ? -1 : 1;
    if (flags & DIEP_GAIN)
        gain = std::min<DWORD>(description->dwGain, DI_FFNOMINALMAX);
    if (flags & DIEP_DURATION)
        duration = description->dwDuration;
    if (flags & DIEP_STARTDELAY)
        startDelay = description->dwStartDelay;
}

SDL_HapticEffect SdlDirectInputEffect::sdlEffect() const
{
    SDL_HapticEffect effect;
    SDL_memset(&effect, 0, sizeof(effect));
    effect.type = SDL_HAPTIC_CONSTANT;
    effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
    effect.constant.direction.dir[0] = 1;
    // DirectInput's microseconds to SDL's milliseconds; the sense of the force is in the level.
    effect.constant.length = duration == INFINITE ? SDL_HAPTIC_INFINITY : std::min<DWORD>(duration / 1000, 0x7FFFFFFF);
    // SDL's delay field has 16 bits, so 70,000,000 microseconds become 70000 milliseconds and are
    // held at 65535 instead of wrapping.
    effect.constant.delay = static_cast<Uint16>(std::min<DWORD>(startDelay / 1000, 0xFFFF));
    // Widened first, so the product neither overflows 32 bits nor turns unsigned through gain.
    // Magnitude 10000, sign -1 and gain 5000 give -5000, which the next step scales to -16383.
    long long level = static_cast<long long>(magnitude) * directionSign * gain / DI_FFNOMINALMAX;
    level = level * 32767 / DI_FFNOMINALMAX;
    // The magnitude is stored unchecked, so one beyond the nominal maximum is limited here before
    // the narrowing cast.
    effect.constant.level = static_cast<Sint16>(std::clamp<long long>(level, -32767, 32767));
    return effect;
}

HRESULT STDMETHODCALLTYPE SdlDirectInputEffect::SetParameters(LPCDIEFFECT peff, DWORD dwFlags)
{
    if (!peff || peff->dwSize != sizeof(DIEFFECT))
        return DIERR_INVALIDPARAM;
    // Checked before take, so a lost effect keeps its stored parameters unchanged.
    SDL_Haptic *haptic = liveHaptic();
    if (!haptic || id < 0)
        return DIERR_INPUTLOST;
    take(peff, dwFlags);
    if (!(dwFlags & DIEP_NODOWNLOAD)) {
        SDL_HapticEffect effect = sdlEffect();
        if (SDL_HapticUpdateEffect(haptic, id, &effect) != 0) {
            reportSdlFailure("SDL_HapticUpdateEffect");
            return DIERR_GENERIC;
        }
    }
    // Runs after the update, so the effect starts with the new values.
    if (dwFlags & DIEP_START)
        return Start(1, 0);
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE SdlDirectInputEffect::Start(DWORD dwIterations, DWORD dwFlags)
{
    SDL_Haptic *haptic = liveHaptic();
    if (!haptic || id < 0)
        return DIERR_INPUTLOST;
    // Stops the device's other effects before this one runs; afterwards it would stop this one
    // too.
    if (dwFlags & DIES_SOLO)
        SDL_HapticStopAll(haptic);
    Uint32 iterations = dwIterations == INFINITE ? SDL_HAPTIC_INFINITY : dwIterations;
    if (SDL_HapticRunEffect(haptic, id, iterations) != 0) {
        reportSdlFailure("SDL_HapticRunEffect");
        return DIERR_GENERIC;
    }
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE SdlDirectInputEffect::Stop()
{
    SDL_Haptic *haptic = liveHaptic();
    if (!haptic || id < 0)
        return DIERR_INPUTLOST;
    if (SDL_HapticStopEffect(haptic, id) != 0) {
        reportSdlFailure("SDL_HapticStopEffect");
        return DIERR_GENERIC;
    }
    return DI_OK;
}
