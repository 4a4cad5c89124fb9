// Start-up, window, device and the message loop that drives one frame per idle pass. The
// device, sprite and font it creates are the shared handles of core/device.h.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/win/wintypes.h"

extern IDirect3DTexture9 *lpLock; // the lock-on marker the frame driver draws
extern DWORD PrevTime;

int WinMain(HINSTANCE hInst, HINSTANCE hPrev, LPSTR lpszCmdParam, int nCmdshow);
LRESULT WndFunc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The program's entry: parses the automation flags, then runs WinMain.
int QmMain(int argc, char **argv);
