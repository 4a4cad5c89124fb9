#include "platform/win/hooks.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

bool g_headless = false;
std::map<std::string, WNDPROC> &Classes() {
    static std::map<std::string, WNDPROC> classes;
    return classes;
}
// The game opens one window; its record lives until the program ends.
std::unique_ptr<QmWindow> g_window;
// The desktop is a record of its own so GetWindowRect can answer for it.
QmWindow g_desktop;

// SDL's own messages go to stderr in the game's voice, one line each, at the priorities SDL
// keeps by default (only its errors).
void SdlLogLine(void *, int, SDL_LogPriority, const char *message) {
    std::fprintf(stderr, "quillmoor: SDL: %s\n", message);
}

// The name the desktop knows the game by (its menu entry and metadata): given to the window
// as its class (X11) and application id (Wayland), so the running game shows the menu
// entry's name and icon. A value the player set is kept.
constexpr const char *kDesktopId = "org.quillmoor.Quillmoor";

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_LogSetOutputFunction(SdlLogLine, nullptr);
    setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
    // Closing the window asks the game first (WM_CLOSE); it must not end the program by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "quillmoor: cannot start the video system: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace

namespace qm {
bool IsHeadless() {
    return g_headless;
}
void SetHeadless(bool headless) {
    g_headless = headless;
}
HWND MainWindow() {
    return g_window.get();
}
} // namespace qm

ATOM RegisterClassA(const WNDCLASSA *wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    Classes()[wc->lpszClassName] = wc->lpfnWndProc;
    return ATOM(Classes().size());
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR title, DWORD, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID) {
    auto it = Classes().find(className ? className : "");
    if (it == Classes().end()) return nullptr;
    auto w = std::make_unique<QmWindow>();
    w->proc = it->second;
    w->title = title ? title : "";
    w->clientWidth = width;
    w->clientHeight = height;
    if (!qm::IsHeadless()) {
        if (!InitVideo()) return nullptr;
        int px = x == CW_USEDEFAULT ? int(SDL_WINDOWPOS_UNDEFINED) : x;
        int py = y == CW_USEDEFAULT ? int(SDL_WINDOWPOS_UNDEFINED) : y;
        // Hidden until ShowWindow, as a Win32 window without WS_VISIBLE.
        w->sdl = SDL_CreateWindow(w->title.c_str(), px, py, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (!w->sdl) {
            std::fprintf(stderr, "quillmoor: cannot create the window: %s\n", SDL_GetError());
            return nullptr;
        }
        SDL_SetWindowMinimumSize(w->sdl, 160, 120);
    }
    g_window = std::move(w);
    HWND hwnd = g_window.get();
    hwnd->proc(hwnd, WM_CREATE, 0, 0);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!hwnd || hwnd != g_window.get()) return FALSE;
    hwnd->proc(hwnd, WM_DESTROY, 0, 0);
    if (hwnd->sdl) SDL_DestroyWindow(hwnd->sdl);
    hwnd->sdl = nullptr;
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int) {
    if (!hwnd) return FALSE;
    if (hwnd->sdl) {
        SDL_ShowWindow(hwnd->sdl);
        SDL_RaiseWindow(hwnd->sdl);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    return hwnd ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) {
    if (hwnd && hwnd->sdl) SDL_RaiseWindow(hwnd->sdl);
    return hwnd;
}

int ShowCursor(BOOL show) {
    if (!qm::IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return show ? 0 : -1;
}

// SDL sizes windows by their client area and the window manager adds the frame, so the
// client rectangle already is the window rectangle here.
BOOL AdjustWindowRect(RECT *rect, DWORD, BOOL) {
    return rect ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    if (!hwnd) return FALSE;
    if (!(flags & SWP_NOSIZE)) {
        hwnd->clientWidth = cx;
        hwnd->clientHeight = cy;
    }
    if (hwnd->sdl) {
        if (!(flags & SWP_NOSIZE) && !hwnd->fullscreen) SDL_SetWindowSize(hwnd->sdl, cx, cy);
        if (!(flags & SWP_NOMOVE) && !hwnd->fullscreen) SDL_SetWindowPosition(hwnd->sdl, x, y);
        if (flags & SWP_SHOWWINDOW) SDL_ShowWindow(hwnd->sdl);
    }
    return TRUE;
}

HWND GetDesktopWindow() {
    return &g_desktop;
}

BOOL GetWindowRect(HWND hwnd, RECT *rect) {
    if (!hwnd || !rect) return FALSE;
    if (hwnd == &g_desktop) {
        SDL_Rect r{0, 0, 1920, 1080};
        if (!qm::IsHeadless() && InitVideo()) SDL_GetDisplayUsableBounds(0, &r);
        *rect = RECT{r.x, r.y, r.x + r.w, r.y + r.h};
        return TRUE;
    }
    int x = 0, y = 0, w = hwnd->clientWidth, h = hwnd->clientHeight;
    if (hwnd->sdl) {
        SDL_GetWindowPosition(hwnd->sdl, &x, &y);
        SDL_GetWindowSize(hwnd->sdl, &w, &h);
    }
    *rect = RECT{x, y, x + w, y + h};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT *rect) {
    if (!hwnd || !rect) return FALSE;
    int w = hwnd->clientWidth, h = hwnd->clientHeight;
    if (hwnd->sdl) SDL_GetWindowSize(hwnd->sdl, &w, &h);
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    // The only default the game relies on: closing destroys the window.
    if (msg == WM_CLOSE) DestroyWindow(hwnd);
    return 0;
}

HICON LoadIconA(HINSTANCE, LPCSTR) {
    return nullptr;
}
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
    return nullptr;
}
void *GetStockObject(int) {
    return nullptr;
}

namespace qm {
void SetFullscreen(HWND hwnd, bool fullscreen) {
    if (!hwnd) return;
    hwnd->fullscreen = fullscreen;
    if (hwnd->sdl)
        SDL_SetWindowFullscreen(hwnd->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}
} // namespace qm
