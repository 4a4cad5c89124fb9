// Player input: one query, KeyPush(code), over the keyboard or the first game controller.
#pragma once
#include "platform/input/dinput.h"
#include "platform/win/wintypes.h"

#include <cstdint>

extern LPDIRECTINPUT8 lpDInput;
extern LPDIRECTINPUTDEVICE8 lpDIDevice;
extern int32_t UsePad;

void InitDevice(HINSTANCE hInst, HWND hWnd);
void ReleaseDevice();
// 1 while the logical key is held: 0 up, 1 down, 2 left, 3 right, 4 attack, 5 boost,
// 6 overhead view, 7 lock-on, 8 previous weapon, 9 next weapon, 12 pause.
int16_t KeyPush(int16_t pKey);
int16_t Pad(int16_t pKey);
BOOL EnumJoyCallback(LPCDIDEVICEINSTANCEA pdidInstance, LPVOID pContext);
BOOL EnumAxesCallback(LPCDIDEVICEOBJECTINSTANCEA pdidoi, LPVOID pContext);
