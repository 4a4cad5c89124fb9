#include "core/input.h"
#include "platform/input/hooks.h"
#include "platform/win/winapi.h"

#include <cstring>

LPDIRECTINPUT8 lpDInput = nullptr;
LPDIRECTINPUTDEVICE8 lpDIDevice = nullptr;
int32_t UsePad = 0;

BOOL EnumJoyCallback(LPCDIDEVICEINSTANCEA pdidInstance, LPVOID) {
    if (FAILED(lpDInput->CreateDevice(pdidInstance->guidInstance, &lpDIDevice, nullptr)))
        return DIENUM_CONTINUE;
    DIDEVCAPS caps{};
    caps.dwSize = 44;
    if (FAILED(lpDIDevice->GetCapabilities(&caps))) {
        lpDIDevice->Release();
        lpDIDevice = nullptr;
        return DIENUM_CONTINUE;
    }
    return DIENUM_STOP;
}

BOOL EnumAxesCallback(LPCDIDEVICEOBJECTINSTANCEA pdidoi, LPVOID) {
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof(DIPROPRANGE);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    range.diph.dwHow = DIPH_BYID;
    range.diph.dwObj = pdidoi->dwType;
    range.lMin = -1000;
    range.lMax = 1000;
    if (FAILED(lpDIDevice->SetProperty(DIPROP_RANGE, &range.diph))) return DIENUM_STOP;
    return DIENUM_CONTINUE;
}

namespace {

HWND PadWindow = nullptr;
DWORD SeenChanges = 0;

void DropPad() {
    if (lpDIDevice) {
        lpDIDevice->Unacquire();
        lpDIDevice->Release();
        lpDIDevice = nullptr;
    }
    UsePad = 0;
}

// Takes the first controller that opens into use, with the axis range and data format every
// read relies on; none leaves the keyboard in charge.
void OpenPad() {
    if (!lpDInput) return;
    lpDInput->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumJoyCallback, nullptr, DIEDFL_ATTACHEDONLY);
    if (!lpDIDevice) {
        UsePad = 0;
        return;
    }
    UsePad = 1;
    lpDIDevice->SetDataFormat(&c_dfDIJoystick2);
    lpDIDevice->SetCooperativeLevel(PadWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    lpDIDevice->EnumObjects(EnumAxesCallback, nullptr, DIDFT_AXIS);
    DIPROPDWORD mode{};
    mode.diph.dwSize = sizeof(DIPROPDWORD);
    mode.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    mode.diph.dwHow = DIPH_DEVICE;
    mode.diph.dwObj = 0;
    mode.dwData = DIPROPAXISMODE_ABS;
    lpDIDevice->SetProperty(DIPROP_AXISMODE, &mode.diph);
    lpDIDevice->Acquire();
}

// A controller that lost its acquisition is acquired again before its state is given up.
HRESULT ReadPad(DIJOYSTATE2 &js) {
    std::memset(&js, 0, sizeof(js));
    lpDIDevice->Poll();
    HRESULT hr = lpDIDevice->GetDeviceState(sizeof(DIJOYSTATE2), &js);
    if (hr == DIERR_NOTACQUIRED || hr == DIERR_INPUTLOST) {
        if (SUCCEEDED(lpDIDevice->Acquire())) {
            lpDIDevice->Poll();
            hr = lpDIDevice->GetDeviceState(sizeof(DIJOYSTATE2), &js);
        }
        if (FAILED(hr)) std::memset(&js, 0, sizeof(js));
    }
    return hr;
}

// Only when a controller was plugged in or unplugged: keep the one in use while it still
// answers, otherwise take whichever answers now (the same pad plugged back in, or another).
void CheckPad() {
    const DWORD changes = qm::ControllerChangeCount();
    if (changes == SeenChanges) return;
    SeenChanges = changes;
    if (UsePad == 1) {
        DIJOYSTATE2 js;
        if (SUCCEEDED(ReadPad(js))) return;
        DropPad();
    }
    OpenPad();
}

} // namespace

void InitDevice(HINSTANCE hInst, HWND hWnd) {
    void *di = nullptr;
    DirectInput8Create(hInst, DIRECTINPUT_VERSION, IID_IDirectInput8A, &di, nullptr);
    lpDInput = static_cast<LPDIRECTINPUT8>(di);
    PadWindow = hWnd;
    SeenChanges = qm::ControllerChangeCount();
    // lpDInput stays even with no controller, so one plugged in later is found.
    OpenPad();
}

void ReleaseDevice() {
    DropPad();
    if (lpDInput) {
        lpDInput->Release();
        lpDInput = nullptr;
    }
}

int16_t KeyPush(int16_t pKey) {
    CheckPad();
    if (UsePad == 1) {
        int16_t down = Pad(pKey);
        if (UsePad == 1) return down;
        // The controller went away during the read: the keyboard answers from now on.
    }
    int vk;
    switch (pKey) {
    case 0:
        vk = VK_UP;
        break;
    case 1:
        vk = VK_DOWN;
        break;
    case 2:
        vk = VK_LEFT;
        break;
    case 3:
        vk = VK_RIGHT;
        break;
    case 4:
        vk = 'Z';
        break;
    case 5:
        vk = 'X';
        break;
    case 6:
        vk = 'Q';
        break;
    case 7:
        vk = 'W';
        break;
    case 8:
        vk = 'A';
        break;
    case 9:
        vk = 'S';
        break;
    case 12:
        vk = VK_SPACE;
        break;
    default:
        return 0;
    }
    return (GetAsyncKeyState(vk) & 0x8000) ? 1 : 0;
}

int16_t Pad(int16_t pKey) {
    DIJOYSTATE2 js;
    // Unplugged: every key reads as released, and the pad is given up until one is plugged in.
    if (ReadPad(js) == DIERR_INPUTLOST) {
        DropPad();
        return 0;
    }
    // (axis * 5) / 1000 truncates toward zero: |axis| >= 200 is a direction.
    const LONG x = (js.lX * 5) / 1000;
    const LONG y = (js.lY * 5) / 1000;
    if (pKey == 2 && x < 0) return 1;
    if (pKey == 3 && x > 0) return 1;
    if (pKey == 0 && y < 0) return 1;
    if (pKey == 1 && y > 0) return 1;
    if (pKey == 7 && js.rgbButtons[0]) return 1;
    if (pKey == 4 && js.rgbButtons[1]) return 1;
    if (pKey == 5 && js.rgbButtons[2]) return 1;
    if (pKey == 6 && js.rgbButtons[3]) return 1;
    if (pKey == 8 && js.rgbButtons[6]) return 1;
    if (pKey == 9 && js.rgbButtons[7]) return 1;
    if (pKey == 12 && js.rgbButtons[8]) return 1;
    return 0;
}
