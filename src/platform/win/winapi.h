// The Win32 functions the game calls, on SDL2. Only what the game uses, with the results it
// relies on; calls with no meaning here are documented no-ops.
#pragma once
#include "platform/win/wintypes.h"

// Window class and window.
using ATOM = WORD;
ATOM RegisterClassA(const WNDCLASSA *wc);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL UpdateWindow(HWND hwnd);
HWND SetFocus(HWND hwnd);
int ShowCursor(BOOL show);
BOOL AdjustWindowRect(RECT *rect, DWORD style, BOOL menu);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowRect(HWND hwnd, RECT *rect);
BOOL GetClientRect(HWND hwnd, RECT *rect);
HWND GetDesktopWindow();
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
HICON LoadIconA(HINSTANCE inst, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE inst, LPCSTR name);
void *GetStockObject(int object);

// Message queue.
BOOL PeekMessageA(MSG *msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
BOOL GetMessageA(MSG *msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG *msg);
LRESULT DispatchMessageA(const MSG *msg);
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Message boxes: a real dialog with a window, stderr on the headless path.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Keyboard: high bit (0x8000) set while the key is down.
SHORT GetAsyncKeyState(int vKey);

// Multimedia timer: milliseconds since start-up.
DWORD timeGetTime();
MMRESULT timeBeginPeriod(UINT period); // no-op: our clock already has 1 ms resolution
MMRESULT timeEndPeriod(UINT period);   // no-op
void Sleep(DWORD ms);
