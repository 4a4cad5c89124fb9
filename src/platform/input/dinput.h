// A DirectInput 8 subset for one game controller, on SDL's game-controller API.
// Button numbers follow the usual pad layout the game's mapping expects:
//   0 = X (west), 1 = A (south), 2 = B (east), 3 = Y (north), 4/5 = triggers,
//   6 = left shoulder, 7 = right shoulder, 8 = Start, 9 = Back.
// The left stick gives lX/lY; the d-pad, when pushed, overrides them at full throw.
#pragma once
#include "platform/win/com.h"

#include <cstdint>

extern const GUID IID_IDirectInput8A;
extern const GUID GUID_Joystick;

constexpr HRESULT DI_OK = S_OK;
// Each failure code is written as its unsigned bit pattern and cast to int32_t, so the value is
// negative, as every failing HRESULT is.
constexpr HRESULT DIERR_INPUTLOST = int32_t(0x8007001Eu);
constexpr HRESULT DIERR_NOTACQUIRED = int32_t(0x8007000Cu);
constexpr HRESULT DIERR_DEVICENOTREG = int32_t(0x80040154u);
constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
constexpr DWORD DIEDFL_ATTACHEDONLY = 0x00000001;
constexpr BOOL DIENUM_STOP = 0;
constexpr BOOL DIENUM_CONTINUE = 1;
// The cooperative-level flags are single bits to be ORed together, one from each
// exclusive/nonexclusive and foreground/background pair.
constexpr DWORD DISCL_EXCLUSIVE = 0x01;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x02;
constexpr DWORD DISCL_FOREGROUND = 0x04;
constexpr DWORD DISCL_BACKGROUND = 0x08;
constexpr DWORD DIDFT_AXIS = 0x00000003;
constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYID = 2;
constexpr DWORD DIPROPAXISMODE_ABS = 0;

// As in DirectInput, dwSize leads the structure so the receiver can tell which layout it got; the
// names are fixed 260-byte char arrays.
struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    char tszInstanceName[260];
    char tszProductName[260];
};
using LPCDIDEVICEINSTANCEA = const DIDEVICEINSTANCEA *;

struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    char tszName[260];
};
using LPCDIDEVICEOBJECTINSTANCEA = const DIDEVICEOBJECTINSTANCEA *;

struct DIDEVCAPS {
    DWORD dwSize, dwFlags, dwDevType, dwAxes, dwButtons, dwPOVs, dwFFSamplePeriod,
        dwFFMinTimeResolution, dwFirmwareRevision, dwHardwareRevision, dwFFDriverVersion;
};

// Heads every property structure. dwHow is DIPH_DEVICE with dwObj 0 for the whole device, or
// DIPH_BYID with dwObj naming one object such as an axis.
struct DIPROPHEADER {
    DWORD dwSize, dwHeaderSize, dwObj, dwHow;
};
struct DIPROPRANGE {
    DIPROPHEADER diph;
    LONG lMin, lMax;
};
struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};
// Property identifiers are small integers disguised as GUID pointers in DirectInput.
using REFDIPROP = const GUID *;
// Only the pointer value matters; nothing is stored at these addresses.
#define DIPROP_AXISMODE (reinterpret_cast<const GUID *>(2))
#define DIPROP_RANGE (reinterpret_cast<const GUID *>(4))

struct DIJOYSTATE2 {
    LONG lX, lY, lZ, lRx, lRy, lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];
    BYTE rgbButtons[128];
    LONG lVX, lVY, lVZ, lVRx, lVRy, lVRz;
    LONG rglVSlider[2];
    LONG lAX, lAY, lAZ, lARx, lARy, lARz;
    LONG rglASlider[2];
    LONG lFX, lFY, lFZ, lFRx, lFRy, lFRz;
    LONG rglFSlider[2];
};
// 24 bytes of axes, 8 of sliders, 16 of POVs and 128 of buttons make 176; the velocity,
// acceleration and force groups of 32 bytes each bring the total to 272.
static_assert(sizeof(DIJOYSTATE2) == 272, "DIJOYSTATE2 keeps its documented size");

struct DIDATAFORMAT {
    DWORD dwSize;
};
// Passed to SetDataFormat to choose the DIJOYSTATE2 layout that GetDeviceState fills.
extern const DIDATAFORMAT c_dfDIJoystick2;

using LPDIENUMDEVICESCALLBACKA = BOOL (*)(LPCDIDEVICEINSTANCEA, LPVOID);
using LPDIENUMDEVICEOBJECTSCALLBACKA = BOOL (*)(LPCDIDEVICEOBJECTINSTANCEA, LPVOID);

// As in DirectInput, a device is set up with SetDataFormat and SetCooperativeLevel, then acquired,
// after which Poll and GetDeviceState read it; reading an unplugged pad fails with
// DIERR_INPUTLOST.
class IDirectInputDevice8A : public IUnknown {
  public:
    virtual HRESULT GetCapabilities(DIDEVCAPS *caps) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT *format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA cb, LPVOID ref, DWORD flags) = 0;
    virtual HRESULT SetProperty(REFDIPROP prop, const DIPROPHEADER *header) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT Poll() = 0;
    virtual HRESULT GetDeviceState(DWORD size, LPVOID data) = 0;
};
using LPDIRECTINPUTDEVICE8A = IDirectInputDevice8A *;
using LPDIRECTINPUTDEVICE8 = IDirectInputDevice8A *;

class IDirectInput8A : public IUnknown {
  public:
    // The callback returns DIENUM_CONTINUE to see the next device or DIENUM_STOP to end early; a
    // virtual test controller, when set, is reported first.
    virtual HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA cb, LPVOID ref,
                                DWORD flags) = 0;
    virtual HRESULT CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A *device, void *outer) = 0;
};
using LPDIRECTINPUT8A = IDirectInput8A *;
using LPDIRECTINPUT8 = IDirectInput8A *;

// As in DirectInput, version and iid take DIRECTINPUT_VERSION and IID_IDirectInput8A, and the new
// object comes back through out.
HRESULT DirectInput8Create(HINSTANCE inst, DWORD version, REFIID iid, LPVOID *out, void *outer);
