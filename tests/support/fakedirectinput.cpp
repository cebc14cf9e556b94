// SPDX-License-Identifier: MIT
#include "tests/support/fakedirectinput.h"

#include <cstring>

// Plays DirectInput for tests without any hardware: calls are noted in a log, arguments are kept
// for inspection and results come from what the test has set. A test points fakeDirectInput at its
// own object before the code under test calls fakeDirectInput8Create, which hands that object out.
// From there EnumDevices and CreateDevice lead to the devices in its list, and CreateEffect to the
// effect a device was given. The objects stay the test's own: handing one out adds no reference
// here, and Release only counts down and deletes nothing.
FakeDirectInput *fakeDirectInput = nullptr;
// A failure code set here is returned as it is by fakeDirectInput8Create, even when an object is
// ready.
HRESULT fakeCreateResult = DI_OK;
HINSTANCE fakeCreateInstance = nullptr;
DWORD fakeCreateVersion = 0;
int fakeCreateCalls = 0;

HRESULT STDMETHODCALLTYPE fakeDirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID *ppvOut,
                                                 LPUNKNOWN punkOuter)
{
    // The call is counted and its arguments are kept before any check, so refused calls can be
    // inspected too.
    ++fakeCreateCalls;
    fakeCreateInstance = hinst;
    fakeCreateVersion = dwVersion;
    if (!IsEqualGUID(riidltf, IID_IDirectInput8A) || punkOuter)
        return DIERR_INVALIDPARAM;
    // The failure set by the test goes first; with no object to hand out the answer is
    // DIERR_GENERIC. Either way *ppvOut is left untouched.
    if (FAILED(fakeCreateResult) || !fakeDirectInput)
        return FAILED(fakeCreateResult) ? fakeCreateResult : DIERR_GENERIC;
    *ppvOut = static_cast<IDirectInput8A *>(fakeDirectInput);
    return DI_OK;
}

ULONG STDMETHODCALLTYPE FakeEffect::Release()
{
    log.add("effect Release");
    return --references;
}

HRESULT STDMETHODCALLTYPE FakeEffect::SetParameters(LPCDIEFFECT peff, DWORD dwFlags)
{
    // The parameters are read as a constant force without a look at their size, so the caller must
    // pass a DICONSTANTFORCE and at least one direction.
    const DICONSTANTFORCE *force = static_cast<const DICONSTANTFORCE *>(peff->lpvTypeSpecificParams);
    magnitudes.push_back(force->lMagnitude);
    char text[96];
    // A magnitude of -5000 with flags 0 logs "effect SetParameters -5000 flags=0 ...", as %#x
    // writes no 0x before a zero. The casts make the arguments fit the format whatever DWORD and
    // LONG are on the platform.
    snprintf(text, sizeof(text), "effect SetParameters %ld flags=%#x size=%u axes=%u direction=%ld",
             static_cast<long>(force->lMagnitude), static_cast<unsigned>(dwFlags), static_cast<unsigned>(peff->dwSize),
             static_cast<unsigned>(peff->cAxes), static_cast<long>(peff->rglDirection[0]));
    log.add(text);
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE FakeEffect::Start(DWORD dwIterations, DWORD dwFlags)
{
    log.add(dwIterations == INFINITE && dwFlags == 0 ? "effect Start" : "effect Start with other arguments");
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE FakeEffect::Stop()
{
    log.add("effect Stop");
    return DI_OK;
}

ULONG STDMETHODCALLTYPE FakeDevice::Release()
{
    log.add(label + " Release");
    return --references;
}

// dwFlags is only logged and filters nothing: each entry of axes is reported, in order.
HRESULT STDMETHODCALLTYPE FakeDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef,
                                                  DWORD dwFlags)
{
    log.add(label + " EnumObjects " + std::to_string(dwFlags));
    for (const FakeAxis &axis : axes) {
        // The description lives for one pass of the loop, so a callback has to copy what it wants
        // to keep.
        DIDEVICEOBJECTINSTANCEA object;
        memset(&object, 0, sizeof(object));
        object.dwSize = sizeof(object);
        object.guidType = axis.type;
        object.dwType = axis.id;
        if (lpCallback(&object, pvRef) != DIENUM_CONTINUE)
            log.add(label + " enumeration stopped");
    }
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE FakeDevice::SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph)
{
    // The DIPROP_ names are small numbers dressed up as GUID references, not real GUIDs. Only
    // their addresses may be compared; IsEqualGUID would read memory at such an address.
    if (&rguidProp == &DIPROP_RANGE) {
        // The caller passes the address of the header that starts a DIPROPRANGE, so the cast gets
        // the whole structure back.
        ranges.push_back(*reinterpret_cast<const DIPROPRANGE *>(pdiph));
        log.add(label + " SetProperty range");
    } else if (&rguidProp == &DIPROP_AUTOCENTER) {
        autoCenters.push_back(*reinterpret_cast<const DIPROPDWORD *>(pdiph));
        log.add(label + " SetProperty autocenter");
    } else {
        log.add(label + " SetProperty other");
    }
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE FakeDevice::Acquire()
{
    log.add(label + " Acquire");
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE FakeDevice::Unacquire()
{
    log.add(label + " Unacquire");
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE FakeDevice::GetDeviceState(DWORD cbData, LPVOID lpvData)
{
    log.add(label + " GetDeviceState " + std::to_string(cbData));
    // The amount copied is the size of deviceState, whatever cbData says; the caller's buffer must
    // hold that much.
    memcpy(lpvData, &deviceState, sizeof(deviceState));
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE FakeDevice::SetDataFormat(LPCDIDATAFORMAT lpdf)
{
    format = lpdf;
    log.add(label + " SetDataFormat");
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE FakeDevice::SetCooperativeLevel(HWND hwnd, DWORD dwFlags)
{
    // Window and flags are kept even when cooperativeResult is a failure.
    cooperativeWindow = hwnd;
    cooperativeFlags = dwFlags;
    log.add(label + " SetCooperativeLevel");
    return cooperativeResult;
}

HRESULT STDMETHODCALLTYPE FakeDevice::CreateEffect(REFGUID rguid, LPCDIEFFECT lpeff, LPDIRECTINPUTEFFECT *ppdeff,
                                                   LPUNKNOWN punkOuter)
{
    log.add(label + " CreateEffect");
    if (!IsEqualGUID(rguid, GUID_ConstantForce) || punkOuter)
        return DIERR_INVALIDPARAM;
    // This copies the structure but not what its pointers lead to, which may be gone once the
    // caller returns. The first axis, the first direction and the magnitude are therefore copied
    // out on their own.
    createdWith = *lpeff;
    // 0xFFFFFFFF marks a call without axes; a missing direction reads as 0, the same as a real 0.
    createdAxis = lpeff->rgdwAxes ? lpeff->rgdwAxes[0] : 0xFFFFFFFF;
    createdDirection = lpeff->rglDirection ? lpeff->rglDirection[0] : 0;
    createdMagnitude = static_cast<const DICONSTANTFORCE *>(lpeff->lpvTypeSpecificParams)->lMagnitude;
    // With no effect set, the device acts as one without force feedback; the arguments are already
    // recorded by then.
    if (!effectToCreate) {
        *ppdeff = nullptr;
        return DIERR_UNSUPPORTED;
    }
    *ppdeff = effectToCreate;
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE FakeDevice::Escape(LPDIEFFESCAPE pesc)
{
    escape = *pesc;
    // Only a block of exactly the expected size is copied; after any other call escapeBlock keeps
    // its earlier content.
    if (pesc->lpvInBuffer && pesc->cbInBuffer == sizeof(escapeBlock))
        memcpy(escapeBlock, pesc->lpvInBuffer, sizeof(escapeBlock));
    log.add(label + " Escape");
    return escapeResult;
}

HRESULT STDMETHODCALLTYPE FakeDevice::Poll()
{
    log.add(label + " Poll");
    // pollResults is a queue: {DIERR_INPUTLOST, DI_OK} makes the first poll fail and the second
    // succeed, and once it is empty each poll succeeds.
    if (pollResults.empty())
        return DI_OK;
    HRESULT result = pollResults.front();
    pollResults.erase(pollResults.begin());
    return result;
}

ULONG STDMETHODCALLTYPE FakeDirectInput::Release()
{
    log.add("directinput Release");
    return --references;
}

HRESULT STDMETHODCALLTYPE FakeDirectInput::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A *lplpDirectInputDevice,
                                                        LPUNKNOWN pUnkOuter)
{
    // The GUID is just a position in the list, as EnumDevices wrote it: the third device is
    // announced with Data1 = 2 and found again as devices[2]. An entry without a device is still
    // announced, but creating it fails.
    size_t index = rguid.Data1;
    log.add("CreateDevice " + std::to_string(index));
    if (pUnkOuter || index >= devices.size() || !devices[index].device)
        return DIERR_DEVICENOTREG;
    *lplpDirectInputDevice = devices[index].device;
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE FakeDirectInput::EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback,
                                                       LPVOID pvRef, DWORD dwFlags)
{
    enumClass = dwDevType;
    enumFlags = dwFlags;
    for (size_t index = 0; index < devices.size(); ++index) {
        DIDEVICEINSTANCEA instance;
        // Zeroing also clears the rest of guidInstance, so Data1 alone tells the devices apart.
        memset(&instance, 0, sizeof(instance));
        instance.dwSize = sizeof(instance);
        instance.guidInstance.Data1 = static_cast<DWORD>(index);
        snprintf(instance.tszInstanceName, sizeof(instance.tszInstanceName), "instance %zu", index);
        snprintf(instance.tszProductName, sizeof(instance.tszProductName), "%s", devices[index].name.c_str());
        if (lpCallback(&instance, pvRef) != DIENUM_CONTINUE)
            log.add("enumeration stopped");
    }
    return DI_OK;
}
