// Player input: one query, KeyPush(code), over the keyboard or the first game controller.
#pragma once
#include "platform/input/dinput.h"
#include "platform/win/wintypes.h"

#include <cstdint>

// The logical keys KeyPush answers (10 and 11 are unused).
enum LogicalKey : int16_t {
    KEY_UP = 0,
    KEY_DOWN = 1,
    KEY_LEFT = 2,
    KEY_RIGHT = 3,
    KEY_ATTACK = 4,
    KEY_BOOST = 5,
    KEY_VIEW = 6, // the overhead view
    KEY_LOCK = 7, // lock-on
    KEY_PREV = 8, // previous weapon
    KEY_NEXT = 9, // next weapon
    KEY_PAUSE = 12,
};

// Raw keys read straight from the keyboard (virtual-key codes).
constexpr int kDevHolesKey = 'G'; // developer mode: held, brings every hole down

extern LPDIRECTINPUT8 lpDInput;
extern LPDIRECTINPUTDEVICE8 lpDIDevice;
extern int32_t UsePad;

void InitDevice(HINSTANCE hInst, HWND hWnd);
void ReleaseDevice();
// 1 while the logical key is held.
int16_t KeyPush(int16_t pKey);
int16_t Pad(int16_t pKey);
BOOL EnumJoyCallback(LPCDIDEVICEINSTANCEA pdidInstance, LPVOID pContext);
BOOL EnumAxesCallback(LPCDIDEVICEOBJECTINSTANCEA pdidoi, LPVOID pContext);
