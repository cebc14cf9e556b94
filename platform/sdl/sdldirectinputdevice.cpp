// SPDX-License-Identifier: MIT
#include "platform/sdl/sdldirectinputdevice.h"

#include "platform/sdl/sdldirectinputeffect.h"
#include "platform/sdl/sdlerror.h"
#include "platform/sdl/sdlsubsystems.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Presents an open SDL joystick as a DirectInput device: its objects, axis ranges, input state and
// constant-force effects. A caller sets the data format, acquires the device, then polls it and
// reads its state. When the joystick goes away, Poll or GetDeviceState drops the acquisition, and
// the next Acquire looks for it again through refind. The objects share openDevices so that two of
// them do not end up reading one joystick. The haptic device is opened on first need and closed
// before its joystick is closed or replaced.
const int maxAxes = 8;
// The length of rgbButtons in DIJOYSTATE2; GetDeviceState relies on it to stay inside the array.
const int maxButtons = 128;
// The length of rgdwPOV in DIJOYSTATE2.
const int maxHats = 4;

// Every device of ours that holds an SDL joystick: a lost device must not take over a joystick
// that another of them already reads.
std::vector<SdlDirectInputDevice *> openDevices;

// How one axis is shown to the caller; offset is its place in DIJOYSTATE2.
struct AxisObject {
    const GUID *type;
    DWORD offset;
    const char *name;
};

// The index is SDL's axis number and also the DirectInput instance number. The order has to agree
// with axisFields in GetDeviceState: SDL axis 3 is announced as X Rotation and read into lRx.
const AxisObject axisObjects[maxAxes] = {
    {&GUID_XAxis, DIJOFS_X, "X Axis"},          {&GUID_YAxis, DIJOFS_Y, "Y Axis"},
    {&GUID_ZAxis, DIJOFS_Z, "Z Axis"},          {&GUID_RxAxis, DIJOFS_RX, "X Rotation"},
    {&GUID_RyAxis, DIJOFS_RY, "Y Rotation"},    {&GUID_RzAxis, DIJOFS_RZ, "Z Rotation"},
    {&GUID_Slider, DIJOFS_SLIDER(0), "Slider"}, {&GUID_Slider, DIJOFS_SLIDER(1), "Slider"},
};

bool isProperty(REFGUID property, const GUID &known) { return IsEqualGUID(property, known); }

// With a range of -1000 .. 1000, raw 0 has offset 32768 and lands on 1000 steps above low, which
// is 0.
LONG scaled(Sint16 raw, LONG low, LONG high)
{
    // SDL's -32768 .. 32767 onto low .. high, rounded to the nearest step.
    long long span = static_cast<long long>(high) - low;
    long long offset = static_cast<long long>(raw) + 32768;
    // Adding 65535, half the divisor, does the rounding. Raw -32768 gives exactly low and 32767
    // exactly high. The product needs 64 bits: a wide range times 65535 overflows 32.
    return static_cast<LONG>(low + (offset * span * 2 + 65535) / (2 * 65535));
}

// DirectInput counts hundredths of a degree clockwise from up, so right is 9000. A centred hat
// falls to the default, since 0 already means up.
DWORD povFromHat(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return 0xFFFFFFFFu;
    }
}

} // namespace

// Takes over the open joystick; the destructor closes it. Nothing can be acquired until
// SetDataFormat has run.
SdlDirectInputDevice::SdlDirectInputDevice(SDL_Joystick *joystick)
    : references(1),
      joystick(joystick),
      hapticDevice(nullptr),
      generation(0),
      sdlGuid(),
      formatSet(false),
      acquired(false)
{
    // The device's own hold on SDL, so it may outlive the SdlDirectInput that created it.
    SdlSubsystems::acquire();
    SDL_JoystickGUID guid = SDL_JoystickGetGUID(joystick);
    // GUID and name are copied because refind has to recognise the joystick after it is gone.
    memcpy(sdlGuid, guid.data, sizeof(sdlGuid));
    const char *sdlName = SDL_JoystickName(joystick);
    name = sdlName ? sdlName : "";
    // DirectInput's own default range of a joystick axis.
    for (int axis = 0; axis < maxAxes; ++axis) {
        rangeMin[axis] = 0;
        rangeMax[axis] = 65535;
    }
    openDevices.push_back(this);
}

SdlDirectInputDevice::~SdlDirectInputDevice()
{
    // Taken off the list first; refind of another device would otherwise follow a dangling
    // pointer.
    openDevices.erase(std::remove(openDevices.begin(), openDevices.end(), this), openDevices.end());
    // The haptic device was opened from the joystick, so it is closed before it, and the hold on
    // SDL is released after both.
    closeHaptic();
    if (joystick)
        SDL_JoystickClose(joystick);
    SdlSubsystems::release();
}

HRESULT STDMETHODCALLTYPE SdlDirectInputDevice::QueryInterface(REFIID, void **ppvObject)
{
    if (ppvObject)
        *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE SdlDirectInputDevice::AddRef() { return ++references; }

ULONG STDMETHODCALLTYPE SdlDirectInputDevice::Release()
{
    ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

// SDL reports an error as a negative count. The clamp keeps loops over axes within the arrays of
// maxAxes entries.
int SdlDirectInputDevice::axisCount() const
{
    int count = joystick ? SDL_JoystickNumAxes(joystick) : 0;
    return std::clamp(count, 0, maxAxes);
}

// The handle stays non-null after the joystick is unplugged, so SDL has to be asked as well.
bool SdlDirectInputDevice::attached() const { return joystick && SDL_JoystickGetAttached(joystick) == SDL_TRUE; }

// Reports axes, then buttons, then hats, as far as dwFlags asks for them. A callback that stops
// the enumeration still gets DI_OK as the result.
HRESULT STDMETHODCALLTYPE SdlDirectInputDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef,
                                                            DWORD dwFlags)
{
    if (!lpCallback)
        return DIERR_INVALIDPARAM;
    DWORD wanted = DIDFT_GETTYPE(dwFlags);
    // DIDFT_ALL is 0 and shares no bit with any type, so it needs a test of its own.
    auto matches = [wanted](DWORD type) { return wanted == DIDFT_ALL || (DIDFT_GETTYPE(type) & wanted) != 0; };

    DIDEVICEOBJECTINSTANCEA object;
    // The one object is refilled for each call, so a callback has to copy what it wants to keep.
    auto report = [&](const GUID &type, DWORD offset, DWORD objectType, const char *objectName) {
        memset(&object, 0, sizeof(object));
        object.dwSize = sizeof(object);
        object.guidType = type;
        object.dwOfs = offset;
        object.dwType = objectType;
        snprintf(object.tszName, sizeof(object.tszName), "%s", objectName);
        return lpCallback(&object, pvRef) != DIENUM_STOP;
    };

    if (matches(DIDFT_ABSAXIS)) {
        for (int axis = 0; axis < axisCount(); ++axis) {
            const AxisObject &known = axisObjects[axis];
            if (!report(*known.type, known.offset, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(axis), known.name))
                return DI_OK;
        }
    }
    if (matches(DIDFT_PSHBUTTON)) {
        // A negative count from SDL passes through min and the loop does not run.
        int buttons = std::min(joystick ? SDL_JoystickNumButtons(joystick) : 0, maxButtons);
        for (int button = 0; button < buttons; ++button) {
            char buttonName[32];
            snprintf(buttonName, sizeof(buttonName), "Button %d", button);
            if (!report(GUID_Button, DIJOFS_BUTTON(button), DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(button), buttonName))
                return DI_OK;
        }
    }
    if (matches(DIDFT_POV)) {
        int hats = std::min(joystick ? SDL_JoystickNumHats(joystick) : 0, maxHats);
        for (int hat = 0; hat < hats; ++hat) {
            if (!report(GUID_POV, DIJOFS_POV(hat), DIDFT_POV | DIDFT_MAKEINSTANCE(hat), "Hat Switch"))
                return DI_OK;
        }
    }
    return DI_OK;
}

// Finds the axis a property is meant for, by object id or by offset: an id with instance 2 and the
// offset DIJOFS_Z both give 2. Returns -1 for an axis the joystick lacks and for other ways of
// addressing.
int SdlDirectInputDevice::findAxis(const DIPROPHEADER *header) const
{
    for (int axis = 0; axis < axisCount(); ++axis) {
        if (header->dwHow == DIPH_BYID && (DIDFT_GETTYPE(header->dwObj) & DIDFT_AXIS) != 0 &&
            DIDFT_GETINSTANCE(header->dwObj) == axis)
            return axis;
        if (header->dwHow == DIPH_BYOFFSET && header->dwObj == axisObjects[axis].offset)
            return axis;
    }
    return -1;
}

// Knows the axis range and autocentring. The header size is checked first, then dwSize, before the
// header is read as the larger structure.
HRESULT STDMETHODCALLTYPE SdlDirectInputDevice::SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph)
{
    if (!pdiph || pdiph->dwHeaderSize != sizeof(DIPROPHEADER))
        return DIERR_INVALIDPARAM;
    if (isProperty(rguidProp, DIPROP_RANGE)) {
        if (pdiph->dwSize != sizeof(DIPROPRANGE))
            return DIERR_INVALIDPARAM;
        const DIPROPRANGE *range = reinterpret_cast<const DIPROPRANGE *>(pdiph);
        // Keeps the lower bound below the upper one for scaled.
        if (range->lMin >= range->lMax)
            return DIERR_INVALIDPARAM;
        if (pdiph->dwHow == DIPH_DEVICE) {
            if (pdiph->dwObj != 0)
                return DIERR_INVALIDPARAM;
            // Sets the range of all maxAxes entries, including axes the joystick does not have.
            for (int axis = 0; axis < maxAxes; ++axis) {
                rangeMin[axis] = range->lMin;
                rangeMax[axis] = range->lMax;
            }
            return DI_OK;
        }
        int axis = findAxis(pdiph);
        if (axis < 0)
            return DIERR_OBJECTNOTFOUND;
        rangeMin[axis] = range->lMin;
        rangeMax[axis] = range->lMax;
        return DI_OK;
    }
    if (isProperty(rguidProp, DIPROP_AUTOCENTER)) {
        if (pdiph->dwSize != sizeof(DIPROPDWORD) || pdiph->dwHow != DIPH_DEVICE || pdiph->dwObj != 0)
            return DIERR_INVALIDPARAM;
        DWORD on = reinterpret_cast<const DIPROPDWORD *>(pdiph)->dwData;
        if (on != DIPROPAUTOCENTER_OFF && on != DIPROPAUTOCENTER_ON)
            return DIERR_INVALIDPARAM;
        SDL_Haptic *device = haptic();
        // Without a haptic device or its autocentre feature the property is unsupported, whichever
        // value was asked for.
        if (!device || !(SDL_HapticQuery(device) & SDL_HAPTIC_AUTOCENTER))
            return DIERR_UNSUPPORTED;
        // SDL takes a strength in percent where DirectInput knows on and off, so on becomes full
        // strength.
        if (SDL_HapticSetAutocenter(device, on ? 100 : 0) != 0) {
            reportSdlFailure("SDL_HapticSetAutocenter");
            return DIERR_GENERIC;
        }
        return DI_OK;
    }
    return DIERR_UNSUPPORTED;
}

// Replaces a lost joystick with an attached one of the same GUID and name. The instance id is no
// help, as SDL gives a new one on reconnecting. Without a match the device keeps its old handle.
bool SdlDirectInputDevice::refind()
{
    int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(index);
        const char *indexName = SDL_JoystickNameForIndex(index);
        if (memcmp(guid.data, sdlGuid, sizeof(sdlGuid)) != 0 || name != (indexName ? indexName : ""))
            continue;
        SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
        bool taken = false;
        for (const SdlDirectInputDevice *other : openDevices) {
            // Two controllers of one model look the same by GUID and name, so the instance id
            // shows whether another attached device already reads this one.
            if (other != this && other->attached() && SDL_JoystickInstanceID(other->joystick) == instance)
                taken = true;
        }
        if (taken)
            continue;
        SDL_Joystick *found = SDL_JoystickOpen(index);
        if (!found) {
            reportSdlFailure("SDL_JoystickOpen");
            continue;
        }
        // Has to come before the old joystick is closed; haptic() opens the new one's device when
        // it is next needed.
        closeHaptic();
        // Grows with each replacement, so a value noted earlier shows that the joystick has
        // changed since.
        ++generation;
        if (joystick)
            SDL_JoystickClose(joystick);
        joystick = found;
        return true;
    }
    return false;
}

// Needs a data format first. This is the one place that looks for a lost joystick, so a caller who
// got DIERR_INPUTLOST has to come back here; DIERR_UNPLUGGED means it can try again later.
HRESULT STDMETHODCALLTYPE SdlDirectInputDevice::Acquire()
{
    if (!formatSet)
        return DIERR_INVALIDPARAM;
    if (acquired)
        return S_FALSE;
    SdlSubsystems::pump();
    if (!attached() && !refind())
        return DIERR_UNPLUGGED;
    acquired = true;
    return DI_OK;
}

// Gives up reading but keeps the joystick and its haptic device open.
HRESULT STDMETHODCALLTYPE SdlDirectInputDevice::Unacquire()
{
    if (!acquired)
        return DI_NOEFFECT;
    acquired = false;
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE SdlDirectInputDevice::Poll()
{
    if (!acquired)
        return DIERR_NOTACQUIRED;
    SdlSubsystems::pump();
    if (!attached()) {
        // Has to be cleared: a later Acquire would otherwise return S_FALSE without searching for
        // the joystick.
        acquired = false;
        return DIERR_INPUTLOST;
    }
    return DI_OK;
}

// Does not pump SDL itself, so a caller polls first to get fresh values. The state is built in a
// local copy, and a failed call leaves the caller's buffer unchanged.
HRESULT STDMETHODCALLTYPE SdlDirectInputDevice::GetDeviceState(DWORD cbData, LPVOID lpvData)
{
    if (!formatSet || !lpvData || cbData != sizeof(DIJOYSTATE2))
        return DIERR_INVALIDPARAM;
    if (!acquired)
        return DIERR_NOTACQUIRED;
    if (!attached()) {
        acquired = false;
        return DIERR_INPUTLOST;
    }
    DIJOYSTATE2 state;
    memset(&state, 0, sizeof(state));
    // Same order as axisObjects. Axes the joystick lacks keep 0 from the memset, whatever their
    // range.
    LONG *axisFields[maxAxes] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                                 &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
    for (int axis = 0; axis < axisCount(); ++axis)
        *axisFields[axis] = scaled(SDL_JoystickGetAxis(joystick, axis), rangeMin[axis], rangeMax[axis]);
    int hats = std::min(SDL_JoystickNumHats(joystick), maxHats);
    // Runs over all four entries because a missing hat has to read as centred; the 0 left by the
    // memset would mean up.
    for (int hat = 0; hat < maxHats; ++hat)
        state.rgdwPOV[hat] = hat < hats ? povFromHat(SDL_JoystickGetHat(joystick, hat)) : 0xFFFFFFFFu;
    int buttons = std::min(SDL_JoystickNumButtons(joystick), maxButtons);
    // DirectInput marks a pressed button by the high bit of its byte.
    for (int button = 0; button < buttons; ++button)
        state.rgbButtons[button] = SDL_JoystickGetButton(joystick, button) ? 0x80 : 0;
    memcpy(lpvData, &state, sizeof(state));
    return DI_OK;
}

// The format is recognised by its data size alone and lpdf is not kept. It cannot be changed while
// the device is acquired.
HRESULT STDMETHODCALLTYPE SdlDirectInputDevice::SetDataFormat(LPCDIDATAFORMAT lpdf)
{
    if (acquired)
        return DIERR_ACQUIRED;
    // Only the standard joystick format is known here.
    if (!lpdf || lpdf->dwDataSize != sizeof(DIJOYSTATE2))
        return DIERR_INVALIDPARAM;
    formatSet = true;
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE SdlDirectInputDevice::SetCooperativeLevel(HWND, DWORD dwFlags)
{
    bool exclusive = dwFlags & DISCL_EXCLUSIVE;
    bool shared = dwFlags & DISCL_NONEXCLUSIVE;
    bool foreground = dwFlags & DISCL_FOREGROUND;
    bool background = dwFlags & DISCL_BACKGROUND;
    // Equal values mean that both flags of a pair are set or neither is; exactly one of each is
    // required. The level itself is not stored.
    if (exclusive == shared || foreground == background)
        return DIERR_INVALIDPARAM;
    return DI_OK;
}

// Opens the haptic device on first use and then returns the same one. A failed open leaves null,
// so the next call tries again.
SDL_Haptic *SdlDirectInputDevice::haptic()
{
    if (!hapticDevice && SdlSubsystems::hapticAvailable() && attached() && SDL_JoystickIsHaptic(joystick) == SDL_TRUE) {
        hapticDevice = SDL_HapticOpenFromJoystick(joystick);
        if (!hapticDevice)
            reportSdlFailure("SDL_HapticOpenFromJoystick");
    }
    return hapticDevice;
}

void SdlDirectInputDevice::closeHaptic()
{
    if (hapticDevice)
        SDL_HapticClose(hapticDevice);
    // Makes a second call harmless and lets haptic() open a new device.
    hapticDevice = nullptr;
}

// Creates constant-force effects and no others, and needs a haptic device that can play them.
HRESULT STDMETHODCALLTYPE SdlDirectInputDevice::CreateEffect(REFGUID rguid, LPCDIEFFECT lpeff,
                                                             LPDIRECTINPUTEFFECT *ppdeff, LPUNKNOWN punkOuter)
{
    if (!ppdeff)
        return DIERR_INVALIDPARAM;
    *ppdeff = nullptr;
    if (punkOuter)
        return DIERR_NOINTERFACE;
    if (!IsEqualGUID(rguid, GUID_ConstantForce))
        return DIERR_DEVICENOTREG;
    SDL_Haptic *device = haptic();
    if (!device || !(SDL_HapticQuery(device) & SDL_HAPTIC_CONSTANT))
        return DIERR_UNSUPPORTED;
    SdlDirectInputEffect *effect = new SdlDirectInputEffect(this);
    HRESULT result = effect->create(lpeff);
    if (FAILED(result)) {
        // Drops the half-made effect; the caller's pointer is still null from above.
        effect->Release();
        return result;
    }
    *ppdeff = effect;
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE SdlDirectInputDevice::Escape(LPDIEFFESCAPE)
{
    // Escape commands are private to a Windows driver; SDL has nothing to send them to.
    return DIERR_UNSUPPORTED;
}
