// SPDX-License-Identifier: MIT
// Fakes of the DirectInput interfaces for what SDL cannot produce: every call is written to one
// shared log, and each result can be chosen.
#pragma once

#include "platform/directinput.h"

#include <string>
#include <vector>

// Scripts and records a DirectInput object, its devices and their effects without hardware. A test
// links them beforehand: an entry in devices points to a FakeDevice, whose effectToCreate points
// to a FakeEffect. The fakes share one FakeLog by reference, so calls to different objects land in
// one sequence, and the log must outlive them. The links are plain pointers and free nothing when
// their holder goes.
struct FakeLog {
    std::vector<std::string> calls;
    void add(const std::string &call) { calls.push_back(call); }
};

class FakeEffect final : public IDirectInputEffect {
public:
    explicit FakeEffect(FakeLog &log) : log(log) {}

    // Refuses every interface and leaves the out pointer unwritten, so a caller must check the
    // result before using it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE SetParameters(LPCDIEFFECT peff, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE Start(DWORD dwIterations, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE Stop() override;

    FakeLog &log;
    // A COM object is handed over with one reference already counted; a first AddRef gives 2.
    ULONG references = 1;
    std::vector<LONG> magnitudes;
};

struct FakeAxis {
    GUID type;
    DWORD id;
};

class FakeDevice final : public IDirectInputDevice8A {
public:
    FakeDevice(FakeLog &log, const std::string &label) : log(log), label(label) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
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

    FakeLog &log;
    std::string label;
    ULONG references = 1;
    std::vector<FakeAxis> axes;
    HRESULT cooperativeResult = DI_OK;
    std::vector<HRESULT> pollResults; // consumed in order; DI_OK once empty
    // All zero, which DirectInput reads as hats pushed north; a centred hat needs -1 in rgdwPOV.
    DIJOYSTATE2 deviceState{};
    FakeEffect *effectToCreate = nullptr;
    HRESULT escapeResult = DI_OK;

    // What the joystick passed.
    HWND cooperativeWindow = nullptr;
    DWORD cooperativeFlags = 0;
    // Only the pointer is held: the caller's format must still exist when a test looks through it.
    const DIDATAFORMAT *format = nullptr;
    std::vector<DIPROPRANGE> ranges;
    std::vector<DIPROPDWORD> autoCenters;
    // Copying a DIEFFECT copies its pointers, not the axes, directions and force parameters behind
    // them, which may be gone after the call; the three fields below give those values a place.
    DIEFFECT createdWith{};
    // Offset 0 is a real axis, DIJOFS_X, so the start value is one that cannot be taken for it.
    DWORD createdAxis = 0xFFFFFFFF;
    LONG createdDirection = 0;
    LONG createdMagnitude = -1;
    DWORD escapeBlock[5] = {};
    DIEFFESCAPE escape{};
};

struct FakeDeviceEntry {
    std::string name;
    FakeDevice *device; // null: CreateDevice fails for this one
};

class FakeDirectInput final : public IDirectInput8A {
public:
    explicit FakeDirectInput(FakeLog &log) : log(log) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A *lplpDirectInputDevice,
                                           LPUNKNOWN pUnkOuter) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                                          DWORD dwFlags) override;

    FakeLog &log;
    ULONG references = 1;
    std::vector<FakeDeviceEntry> devices;
    // 0 is a real argument for both fields, DI8DEVCLASS_ALL and DIEDFL_ALLDEVICES, so all bits set
    // means nothing was stored yet.
    DWORD enumClass = 0xFFFFFFFF;
    DWORD enumFlags = 0xFFFFFFFF;
};

// DirectInput8Create hands out `fakeDirectInput`, or fails with `fakeCreateResult` when that is
// negative; the arguments it got are kept.
extern FakeDirectInput *fakeDirectInput;
// Negative is what FAILED() tests for: S_FALSE, which is 1, counts as success.
extern HRESULT fakeCreateResult;
extern HINSTANCE fakeCreateInstance;
extern DWORD fakeCreateVersion;
extern int fakeCreateCalls;
HRESULT STDMETHODCALLTYPE fakeDirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID *ppvOut,
                                                 LPUNKNOWN punkOuter);
