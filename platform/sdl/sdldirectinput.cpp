// SPDX-License-Identifier: MIT
#include "platform/sdl/sdldirectinput.h"

#include "platform/sdl/directinputhook.h"
#include "platform/sdl/sdldirectinputdevice.h"
#include "platform/sdl/sdlerror.h"
#include "platform/sdl/sdlsubsystems.h"
#include "platform/sdl/unreadablejoysticks.h"
#include "platform/sdl/winedirectinputorder.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Instance GUIDs carry SDL's instance id in their last four bytes behind this fixed prefix.
const GUID instancePrefix = {0x51505449, 0x534C, 0x4A53, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};

// The new object carries one hold on SdlSubsystems, taken here and given back by its destructor.
// Once ppvOut is known to be non-null it is cleared, so a caller finds null there after any later
// failure.
HRESULT sdlDirectInput8Create(HINSTANCE, DWORD dwVersion, REFIID riidltf, LPVOID *ppvOut, LPUNKNOWN punkOuter)
{
    if (!ppvOut)
        return DIERR_INVALIDPARAM;
    *ppvOut = nullptr;
    if (punkOuter)
        return DIERR_NOINTERFACE;
    // Only DirectInput version 8 with the ANSI interface is served; asking for another version or
    // interface fails before SDL is touched.
    if (dwVersion != 0x0800 || !IsEqualGUID(riidltf, IID_IDirectInput8A))
        return DIERR_NOINTERFACE;
    if (!SdlSubsystems::acquire())
        return DIERR_GENERIC;
    *ppvOut = static_cast<IDirectInput8A *>(new SdlDirectInput());
    return DI_OK;
}

// DirectInput8Create calls through this pointer without a null check, so it must always hold a
// function; setDirectInput8Create keeps that rule.
standin::DirectInput8CreateFunction createFunction = sdlDirectInput8Create;

DWORD deviceType(int deviceIndex)
{
    switch (SDL_JoystickGetDeviceType(deviceIndex)) {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER:
        return DI8DEVTYPE_GAMEPAD;
    case SDL_JOYSTICK_TYPE_WHEEL:
        return DI8DEVTYPE_DRIVING;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
    case SDL_JOYSTICK_TYPE_THROTTLE:
        return DI8DEVTYPE_FLIGHT;
    // A type with no case of its own, SDL_JOYSTICK_TYPE_UNKNOWN among them, is reported as a plain
    // joystick.
    default:
        return DI8DEVTYPE_JOYSTICK;
    }
}

// SDL's device indices in the order Wine's DirectInput lists the same devices: a Windows simulator
// under Wine counts its joysticks that way, and a joystick index the tool writes must name the
// same device there. Devices alike in every ID keep SDL's order, which Acquire's search for a lost
// device follows too.
std::vector<int> enumerationOrder()
{
    // An entry's position in this list is its SDL device index, so no device may be skipped while
    // filling it: the order that comes back is used directly as SDL indices.
    std::vector<WineDeviceIds> devices;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        WineDeviceIds ids;
        ids.vendor = SDL_JoystickGetDeviceVendor(index);
        ids.product = SDL_JoystickGetDeviceProduct(index);
        ids.version = SDL_JoystickGetDeviceProductVersion(index);
        SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(index);
        static_assert(sizeof(guid.data) == sizeof(ids.sdlGuid), "an SDL GUID as Wine's path holds it");
        memcpy(ids.sdlGuid, guid.data, sizeof(ids.sdlGuid));
        devices.push_back(ids);
    }
    return wineDirectInputOrder(devices);
}

} // namespace

void standin::setDirectInput8Create(DirectInput8CreateFunction function)
{
    createFunction = function ? function : sdlDirectInput8Create;
}

HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID *ppvOut, LPUNKNOWN punkOuter)
{
    return createFunction(hinst, dwVersion, riidltf, ppvOut, punkOuter);
}

// The count starts at one for the creator, which hands the object out without calling AddRef.
SdlDirectInput::SdlDirectInput() : references(1) {}

SdlDirectInput::~SdlDirectInput() { SdlSubsystems::release(); }

HRESULT STDMETHODCALLTYPE SdlDirectInput::QueryInterface(REFIID riid, void **ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (!IsEqualGUID(riid, IID_IDirectInput8A))
        return E_NOINTERFACE;
    // The pointer handed out is a reference of its own, which the caller must give back with
    // Release.
    AddRef();
    *ppvObject = static_cast<IDirectInput8A *>(this);
    return S_OK;
}

ULONG STDMETHODCALLTYPE SdlDirectInput::AddRef() { return ++references; }

ULONG STDMETHODCALLTYPE SdlDirectInput::Release()
{
    // The count is copied first because the member no longer exists after delete.
    ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

// Overwrites the last four bytes of the prefix with the id in the machine's byte order: on a
// little-endian machine id 3 makes them 03 00 00 00. instanceIdOf reads them back the same way.
GUID SdlDirectInput::instanceGuid(int instanceId)
{
    GUID guid = instancePrefix;
    uint32_t id = static_cast<uint32_t>(instanceId);
    memcpy(&guid.Data4[4], &id, sizeof(id));
    return guid;
}

// Undoes instanceGuid. For a GUID that does not have the prefix it returns false and leaves
// instanceId unset.
bool SdlDirectInput::instanceIdOf(REFGUID guid, int *instanceId)
{
    GUID prefix = guid;
    // With the id bytes zeroed as they are in instancePrefix, the comparison tests the prefix
    // alone.
    memset(&prefix.Data4[4], 0, 4);
    if (!IsEqualGUID(prefix, instancePrefix))
        return false;
    uint32_t id;
    memcpy(&id, &guid.Data4[4], sizeof(id));
    *instanceId = static_cast<int>(id);
    return true;
}

HRESULT STDMETHODCALLTYPE SdlDirectInput::EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback,
                                                      LPVOID pvRef, DWORD dwFlags)
{
    if (!lpCallback)
        return DIERR_INVALIDPARAM;
    // Only game controllers exist here: keyboards and mice belong to the window system.
    if (dwDevType != DI8DEVCLASS_ALL && dwDevType != DI8DEVCLASS_GAMECTRL)
        return DI_OK;
    SdlSubsystems::pump();
    reportUnreadableJoysticks();
    for (int index : enumerationOrder()) {
        if (dwFlags & DIEDFL_FORCEFEEDBACK) {
            // SDL answers haptic questions only for an opened joystick.
            SDL_Joystick *probe = SDL_JoystickOpen(index);
            if (!probe)
                reportSdlFailure("SDL_JoystickOpen");
            // A joystick that could not be opened counts as having no force feedback, so it is
            // left out of this enumeration.
            bool haptic = probe && SDL_JoystickIsHaptic(probe) == SDL_TRUE;
            if (probe)
                SDL_JoystickClose(probe);
            if (!haptic)
                continue;
        }
        // This lives only for one turn of the loop, so a callback must copy what it wants to keep.
        DIDEVICEINSTANCEA instance;
        memset(&instance, 0, sizeof(instance));
        instance.dwSize = sizeof(instance);
        // The instance id stays with a device while it is connected, whereas its index can shift
        // as others come and go.
        instance.guidInstance = instanceGuid(SDL_JoystickGetDeviceInstanceID(index));
        SDL_JoystickGUID sdlGuid = SDL_JoystickGetDeviceGUID(index);
        static_assert(sizeof(sdlGuid.data) == sizeof(GUID), "an SDL GUID fills a GUID");
        // Devices of the same model can share this GUID; guidInstance is what tells them apart.
        memcpy(&instance.guidProduct, sdlGuid.data, sizeof(GUID));
        instance.dwDevType = deviceType(index);
        const char *name = SDL_JoystickNameForIndex(index);
        // snprintf cuts a long name to the field and still terminates it; a device without a name
        // gets an empty string.
        snprintf(instance.tszProductName, sizeof(instance.tszProductName), "%s", name ? name : "");
        snprintf(instance.tszInstanceName, sizeof(instance.tszInstanceName), "%s", name ? name : "");
        if (lpCallback(&instance, pvRef) == DIENUM_STOP)
            break;
    }
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE SdlDirectInput::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A *lplpDirectInputDevice,
                                                       LPUNKNOWN pUnkOuter)
{
    if (!lplpDirectInputDevice)
        return DIERR_INVALIDPARAM;
    *lplpDirectInputDevice = nullptr;
    if (pUnkOuter)
        return DIERR_NOINTERFACE;
    int instanceId;
    if (!instanceIdOf(rguid, &instanceId))
        return DIERR_DEVICENOTREG;
    // SDL opens by index, so the id is looked up among the devices present now. One unplugged
    // since it was enumerated matches nothing and ends in DIERR_DEVICENOTREG.
    int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) != instanceId)
            continue;
        SDL_Joystick *joystick = SDL_JoystickOpen(index);
        if (!joystick) {
            reportSdlFailure("SDL_JoystickOpen");
            return DIERR_DEVICENOTREG;
        }
        *lplpDirectInputDevice = new SdlDirectInputDevice(joystick);
        return DI_OK;
    }
    return DIERR_DEVICENOTREG;
}
