// The Win32 vocabulary the game is written in: basic types, handles, messages and constants.
// Declared here from their documented values; nothing is taken from a platform header.
#pragma once
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = int32_t;
using ULONG = uint32_t;
using BOOL = int;
using SHORT = int16_t;
using USHORT = uint16_t;
using FLOAT = float;
using HRESULT = int32_t;
using LPCSTR = const char *;
using LPSTR = char *;
using LPVOID = void *;
using LPCVOID = const void *;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT_PTR = uintptr_t;

#ifndef TRUE
// Only defined when no earlier header did; BOOL is int, so tests treat any nonzero as true, while
// comparing with TRUE matches 1 alone.
#define TRUE 1
#define FALSE 0
#endif
#ifndef CALLBACK
#define CALLBACK
#define WINAPI
#endif

// HRESULT codes.
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// Each failure code has its top bit set, so after the cast to int32_t it is negative, which is all
// FAILED looks at.
constexpr HRESULT E_FAIL = int32_t(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = int32_t(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = int32_t(0x80070057u);
constexpr HRESULT E_NOTIMPL = int32_t(0x80004001u);
// Only the sign counts: S_FALSE, which is 1, is a success just like S_OK.
inline bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
inline bool FAILED(HRESULT hr) {
    return hr < 0;
}

// Handles are pointers to our own records (see window.h); the game only passes them on.
struct QmWindow;
using HWND = QmWindow *;
using HINSTANCE = void *;
using HICON = void *;
using HCURSOR = void *;
using HBRUSH = void *;
using HMENU = void *;
using HDC = void *;
using HMONITOR = void *;

// Interface and class identifiers.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using LPCGUID = const GUID*;
// Compares field by field over all sixteen bytes, so two identifiers are equal only when every
// part matches.
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}

// As in Win32, right and bottom lie just past the rectangle, so its width is right - left.
struct RECT {
    LONG left, top, right, bottom;
};
using LPRECT = RECT *;
struct POINT {
    LONG x, y;
};
// One queued message: time is its timestamp and pt the cursor position recorded with it, as in
// Win32.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG *;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// Splits a packed value into 16-bit halves: 0x00050003 gives LOWORD 3 and HIWORD 5.
inline WORD LOWORD(uintptr_t v) {
    return WORD(v & 0xFFFF);
}
inline WORD HIWORD(uintptr_t v) {
    return WORD((v >> 16) & 0xFFFF);
}

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;

// Values found in the low word of the WM_ACTIVATE wParam; anything but WA_INACTIVE means the
// window is being activated.
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// Window styles and positioning.
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
// The cast makes this INT_MIN, the value Win32 reads as a request for a default position or size.
constexpr int CW_USEDEFAULT = int(0x80000000u);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWDEFAULT = 10;
constexpr int WHITE_BRUSH = 0;
// An integer resource identifier carried in a pointer; it names a cursor and is never read as
// text.
#define IDC_ARROW ((LPCSTR)32512)

// Message boxes.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
// Identifiers a message box returns for the button that was pressed.
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// PeekMessage flags: PM_REMOVE takes the message off the queue, PM_NOREMOVE leaves it there.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Virtual keys the game reads.
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
// Letters and digits are their ASCII capitals ('Z', 'X', 'G' ...).

// Multimedia timer results.
using MMRESULT = UINT;
// Multimedia timer calls return zero on success.
constexpr MMRESULT TIMERR_NOERROR = 0;
