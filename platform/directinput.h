// SPDX-License-Identifier: MIT
// The DirectInput 8 subset the joystick library calls, by its Windows names and signatures.
// On Windows this is the system's own API (the build defines DIRECTINPUT_VERSION 0x0800 and links
// dinput8 and dxguid); elsewhere the declarations below are implemented over SDL2 in platform/sdl/.
#pragma once

#ifdef _WIN32

#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif
#include <windows.h>
#include <dinput.h>

#else

#include "platform/win32.h"

#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif

typedef unsigned long ULONG;
typedef DWORD *LPDWORD;
typedef LONG *LPLONG;
typedef GUID *LPGUID;
typedef const GUID *LPCGUID;

#ifndef STDMETHODCALLTYPE
#define STDMETHODCALLTYPE
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

// The set top bit marks a COM result as a failure. In 0x8007xxxx the low 16 bits are a Win32 error
// code: 0x8007000E holds 0x0E, which is ERROR_OUTOFMEMORY (14).
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_HANDLE ((HRESULT)0x80070006L)

// The base of every COM interface.
struct IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    // Neither public nor virtual: delete through an interface pointer does not compile, so a
    // holder can only let go with Release.
    ~IUnknown() = default;
};
typedef IUnknown *LPUNKNOWN;

// Results.
#define DI_OK S_OK
// S_FALSE is a success code as well, so a SUCCEEDED test does not tell it from DI_OK; only a
// comparison does.
#define DI_NOEFFECT S_FALSE
#define DI_POLLEDDEVICE ((HRESULT)0x00000002L)
#define DIERR_GENERIC E_FAIL
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_NOINTERFACE E_NOINTERFACE
#define DIERR_OUTOFMEMORY E_OUTOFMEMORY
#define DIERR_UNSUPPORTED E_NOTIMPL
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x80070005L)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000CL)
#define DIERR_NOTINITIALIZED ((HRESULT)0x80070015L)
#define DIERR_INPUTLOST ((HRESULT)0x8007001EL)
#define DIERR_ACQUIRED ((HRESULT)0x800700AAL)
#define DIERR_OBJECTNOTFOUND ((HRESULT)0x80070002L)
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154L)
#define DIERR_NOTEXCLUSIVEACQUIRED ((HRESULT)0x80040205L)
#define DIERR_NOTDOWNLOADED ((HRESULT)0x80040207L)
#define DIERR_UNPLUGGED ((HRESULT)0x80040209L)

// Object and effect types, and the interface identifier (dxguid on Windows).
extern const GUID GUID_XAxis;
extern const GUID GUID_YAxis;
extern const GUID GUID_ZAxis;
extern const GUID GUID_RxAxis;
extern const GUID GUID_RyAxis;
extern const GUID GUID_RzAxis;
extern const GUID GUID_Slider;
extern const GUID GUID_Button;
extern const GUID GUID_POV;
extern const GUID GUID_Unknown;
extern const GUID GUID_ConstantForce;
extern const GUID IID_IDirectInput8A;

// Device classes and enumeration flags.
#define DI8DEVCLASS_ALL 0
#define DI8DEVCLASS_DEVICE 1
#define DI8DEVCLASS_POINTER 2
#define DI8DEVCLASS_KEYBOARD 3
#define DI8DEVCLASS_GAMECTRL 4
#define DIEDFL_ALLDEVICES 0x00000000
#define DIEDFL_ATTACHEDONLY 0x00000001
#define DIEDFL_FORCEFEEDBACK 0x00000100
#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1

// The type is the low byte of dwDevType and a subtype sits in the next one, so mask before
// comparing: 0x0215 & 0xFF is 0x15, a gamepad.
#define DI8DEVTYPE_JOYSTICK 0x14
#define DI8DEVTYPE_GAMEPAD 0x15
#define DI8DEVTYPE_DRIVING 0x16
#define DI8DEVTYPE_FLIGHT 0x17

// Object types and the instance part of an object's type.
#define DIDFT_ALL 0x00000000
#define DIDFT_RELAXIS 0x00000001
#define DIDFT_ABSAXIS 0x00000002
// Both axis bits, 1 | 2, so type & DIDFT_AXIS is non-zero for a relative and for an absolute axis.
#define DIDFT_AXIS 0x00000003
#define DIDFT_PSHBUTTON 0x00000004
#define DIDFT_TGLBUTTON 0x00000008
#define DIDFT_BUTTON 0x0000000C
#define DIDFT_POV 0x00000010
#define DIDFT_ANYINSTANCE 0x00FFFF00
// Type and instance share one number: DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(3) is 0x302, from which
// DIDFT_GETTYPE takes 0x02 and DIDFT_GETINSTANCE takes 3.
#define DIDFT_MAKEINSTANCE(n) ((WORD)(n) << 8)
#define DIDFT_GETTYPE(n) ((BYTE)(n))
#define DIDFT_GETINSTANCE(n) ((WORD)((n) >> 8))
#define DIDOI_FFACTUATOR 0x00000001

// Cooperative levels.
#define DISCL_EXCLUSIVE 0x00000001
// A level joins one of the first two flags with one of the next two: exclusive in the background
// is 0x1 | 0x8 = 0x9. Force feedback needs the exclusive one.
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008
#define DISCL_NOWINKEY 0x00000010

// The joystick state of the standard format c_dfDIJoystick2.
struct DIJOYSTATE2 {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    // A hat's angle in hundredths of a degree clockwise from north, 9000 being right. A centred
    // hat reads 0xFFFFFFFF, so 0 is a direction and not the rest position.
    DWORD rgdwPOV[4];
    BYTE rgbButtons[128];
    LONG lVX;
    LONG lVY;
    LONG lVZ;
    LONG lVRx;
    LONG lVRy;
    LONG lVRz;
    LONG rglVSlider[2];
    LONG lAX;
    LONG lAY;
    LONG lAZ;
    LONG lARx;
    LONG lARy;
    LONG lARz;
    LONG rglASlider[2];
    LONG lFX;
    LONG lFY;
    LONG lFZ;
    LONG lFRx;
    LONG lFRy;
    LONG lFRz;
    LONG rglFSlider[2];
};
typedef DIJOYSTATE2 *LPDIJOYSTATE2;
// Four blocks of eight LONGs (position, velocity, acceleration, force) take 128 bytes, the hats 16
// and the buttons 128: 272. The sum holds only while LONG and DWORD are four bytes wide.
static_assert(sizeof(DIJOYSTATE2) == 272, "DIJOYSTATE2 is 272 bytes");

#define DIJOFS_X offsetof(DIJOYSTATE2, lX)
#define DIJOFS_Y offsetof(DIJOYSTATE2, lY)
#define DIJOFS_Z offsetof(DIJOYSTATE2, lZ)
#define DIJOFS_RX offsetof(DIJOYSTATE2, lRx)
#define DIJOFS_RY offsetof(DIJOYSTATE2, lRy)
#define DIJOFS_RZ offsetof(DIJOYSTATE2, lRz)
// With rglSlider at 24, slider 1 is at 28. The index is not checked: slider 2 would give 32, the
// offset of the first hat.
#define DIJOFS_SLIDER(n) (offsetof(DIJOYSTATE2, rglSlider) + (n) * sizeof(LONG))
#define DIJOFS_POV(n) (offsetof(DIJOYSTATE2, rgdwPOV) + (n) * sizeof(DWORD))
#define DIJOFS_BUTTON(n) (offsetof(DIJOYSTATE2, rgbButtons) + (n))

struct DIOBJECTDATAFORMAT {
    const GUID *pguid;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
};
typedef DIOBJECTDATAFORMAT *LPDIOBJECTDATAFORMAT;

// dwObjSize is the size of one rgodf entry, which follows the width of its pointer: 24 bytes on a
// 64-bit build, 16 on a 32-bit one, so take it from sizeof. dwDataSize is the size of the state
// that GetDeviceState fills.
struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    LPDIOBJECTDATAFORMAT rgodf;
};
typedef const DIDATAFORMAT *LPCDIDATAFORMAT;
#define DIDF_ABSAXIS 0x00000001
#define DIDF_RELAXIS 0x00000002
extern const DIDATAFORMAT c_dfDIJoystick2;

// Properties.
struct DIPROPHEADER {
    // The size of the whole property, header included, while dwHeaderSize is the header alone: 24
    // and 16 for a DIPROPRANGE.
    DWORD dwSize;
    DWORD dwHeaderSize;
    // Read according to dwHow: 0 for the whole device, a DIJOFS_ offset for DIPH_BYOFFSET, an
    // object's dwType for DIPH_BYID.
    DWORD dwObj;
    DWORD dwHow;
};
typedef DIPROPHEADER *LPDIPROPHEADER;
typedef const DIPROPHEADER *LPCDIPROPHEADER;
static_assert(sizeof(DIPROPHEADER) == 16, "DIPROPHEADER is 16 bytes");

struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};
static_assert(sizeof(DIPROPDWORD) == 20, "DIPROPDWORD is 20 bytes");

struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};
static_assert(sizeof(DIPROPRANGE) == 24, "DIPROPRANGE is 24 bytes");

#define DIPH_DEVICE 0
#define DIPH_BYOFFSET 1
#define DIPH_BYID 2
#define DIPH_BYUSAGE 3

// Properties: Windows names a property by a small number cast to a GUID's address and compares
// addresses, never contents. Here each number indexes a table of real objects, so the reference
// stays valid; each object holds its number, so that the SDL stand-ins, built into a module with
// a copy of the table of its own, can tell the properties apart by their contents.
extern const GUID standinDiProperties[16];
#define MAKEDIPROP(prop) (standinDiProperties[prop])
#define DIPROP_BUFFERSIZE MAKEDIPROP(1)
#define DIPROP_AXISMODE MAKEDIPROP(2)
#define DIPROP_GRANULARITY MAKEDIPROP(3)
#define DIPROP_RANGE MAKEDIPROP(4)
#define DIPROP_DEADZONE MAKEDIPROP(5)
#define DIPROP_SATURATION MAKEDIPROP(6)
#define DIPROP_FFGAIN MAKEDIPROP(7)
#define DIPROP_FFLOAD MAKEDIPROP(8)
#define DIPROP_AUTOCENTER MAKEDIPROP(9)
#define DIPROPAUTOCENTER_OFF 0
#define DIPROPAUTOCENTER_ON 1
#define DIPROPRANGE_NOMIN ((LONG)0x80000000)
#define DIPROPRANGE_NOMAX ((LONG)0x7FFFFFFF)

// Enumeration records.
struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    // Identifies this one device and is what CreateDevice takes; two sticks of the same model
    // share guidProduct.
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    CHAR tszInstanceName[MAX_PATH];
    CHAR tszProductName[MAX_PATH];
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
};
typedef DIDEVICEINSTANCEA *LPDIDEVICEINSTANCEA;
typedef const DIDEVICEINSTANCEA *LPCDIDEVICEINSTANCEA;

struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    CHAR tszName[MAX_PATH];
    DWORD dwFFMaxForce;
    DWORD dwFFForceResolution;
    WORD wCollectionNumber;
    WORD wDesignatorIndex;
    WORD wUsagePage;
    WORD wUsage;
    DWORD dwDimension;
    WORD wExponent;
    WORD wReportId;
};
typedef DIDEVICEOBJECTINSTANCEA *LPDIDEVICEOBJECTINSTANCEA;
typedef const DIDEVICEOBJECTINSTANCEA *LPCDIDEVICEOBJECTINSTANCEA;

typedef BOOL(CALLBACK *LPDIENUMDEVICESCALLBACKA)(LPCDIDEVICEINSTANCEA lpddi, LPVOID pvRef);
typedef BOOL(CALLBACK *LPDIENUMDEVICEOBJECTSCALLBACKA)(LPCDIDEVICEOBJECTINSTANCEA lpddoi, LPVOID pvRef);

// Force feedback.
#define DI_FFNOMINALMAX 10000
#define DI_SECONDS 1000000
#define DI_DEGREES 100

#define DIEFF_OBJECTIDS 0x00000001
#define DIEFF_OBJECTOFFSETS 0x00000002
#define DIEFF_CARTESIAN 0x00000010
#define DIEFF_POLAR 0x00000020
#define DIEFF_SPHERICAL 0x00000040

#define DIEP_DURATION 0x00000001
#define DIEP_SAMPLEPERIOD 0x00000002
#define DIEP_GAIN 0x00000004
#define DIEP_TRIGGERBUTTON 0x00000008
#define DIEP_TRIGGERREPEATINTERVAL 0x00000010
#define DIEP_AXES 0x00000020
#define DIEP_DIRECTION 0x00000040
#define DIEP_ENVELOPE 0x00000080
#define DIEP_TYPESPECIFICPARAMS 0x00000100
#define DIEP_STARTDELAY 0x00000200
// The ten flags above, 0x001 to 0x200, add up to 0x3FF. The three below are no parameters but say
// how to apply them, so this mask leaves them out.
#define DIEP_ALLPARAMS 0x000003FF
#define DIEP_START 0x20000000
#define DIEP_NORESTART 0x40000000
#define DIEP_NODOWNLOAD 0x80000000

// An effect without a trigger must say so with this value: a zero in dwTriggerButton is an
// object's offset or identifier like any other number.
#define DIEB_NOTRIGGER 0xFFFFFFFF
#define DIES_SOLO 0x00000001
#define DIES_NODOWNLOAD 0x80000000

struct DIENVELOPE {
    DWORD dwSize;
    DWORD dwAttackLevel;
    DWORD dwAttackTime;
    DWORD dwFadeLevel;
    DWORD dwFadeTime;
};
typedef DIENVELOPE *LPDIENVELOPE;

struct DICONSTANTFORCE {
    LONG lMagnitude;
};
typedef DICONSTANTFORCE *LPDICONSTANTFORCE;

struct DIEFFECT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDuration;
    DWORD dwSamplePeriod;
    DWORD dwGain;
    DWORD dwTriggerButton;
    DWORD dwTriggerRepeatInterval;
    // The length of both rgdwAxes and rglDirection, so the two arrays must have the same number of
    // entries.
    DWORD cAxes;
    LPDWORD rgdwAxes;
    LPLONG rglDirection;
    LPDIENVELOPE lpEnvelope;
    // Must match the kind of effect: for a constant force it is sizeof(DICONSTANTFORCE), 4 bytes.
    DWORD cbTypeSpecificParams;
    LPVOID lpvTypeSpecificParams;
    DWORD dwStartDelay;
};
typedef DIEFFECT *LPDIEFFECT;
typedef const DIEFFECT *LPCDIEFFECT;

struct DIEFFESCAPE {
    DWORD dwSize;
    DWORD dwCommand;
    LPVOID lpvInBuffer;
    DWORD cbInBuffer;
    LPVOID lpvOutBuffer;
    DWORD cbOutBuffer;
};
typedef DIEFFESCAPE *LPDIEFFESCAPE;

// The interfaces, with the methods the system calls, in the order of the real ones.
struct IDirectInputEffect : IUnknown {
    // Only the members named by the DIEP_ bits in dwFlags are taken from peff, so
    // DIEP_TYPESPECIFICPARAMS alone changes the force and leaves the rest as it was.
    virtual HRESULT STDMETHODCALLTYPE SetParameters(LPCDIEFFECT peff, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Start(DWORD dwIterations, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;

protected:
    ~IDirectInputEffect() = default;
};
typedef IDirectInputEffect *LPDIRECTINPUTEFFECT;

// The methods are a subset, so their slots differ from those of the Windows interface: an object
// built against the Windows headers cannot be used through this type.
struct IDirectInputDevice8A : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef,
                                                  DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) = 0;
    // Needs a data format set first. The device can be lost later (DIERR_INPUTLOST) and must then
    // be acquired again before it gives any state.
    virtual HRESULT STDMETHODCALLTYPE Acquire() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unacquire() = 0;
    // cbData must equal the dwDataSize of the format given to SetDataFormat: 272 for
    // c_dfDIJoystick2.
    virtual HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD cbData, LPVOID lpvData) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT lpdf) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID rguid, LPCDIEFFECT lpeff, LPDIRECTINPUTEFFECT *ppdeff,
                                                   LPUNKNOWN punkOuter) = 0;
    virtual HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE pesc) = 0;
    // Comes before GetDeviceState, since a polled device brings its state up to date only here.
    // DI_NOEFFECT, a success, says the device needs no polling.
    virtual HRESULT STDMETHODCALLTYPE Poll() = 0;

protected:
    ~IDirectInputDevice8A() = default;
};
typedef IDirectInputDevice8A *LPDIRECTINPUTDEVICE8A;

struct IDirectInput8A : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A *lplpDirectInputDevice,
                                                   LPUNKNOWN pUnkOuter) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                                                  DWORD dwFlags) = 0;

protected:
    ~IDirectInput8A() = default;
};
typedef IDirectInput8A *LPDIRECTINPUT8A;

// Takes DIRECTINPUT_VERSION and IID_IDirectInput8A. On success the caller owns the reference in
// *ppvOut and ends it with Release.
HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID *ppvOut,
                                  LPUNKNOWN punkOuter);

#endif
