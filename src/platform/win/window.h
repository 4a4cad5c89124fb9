// The window record behind an HWND. Created by CreateWindowExA on an SDL window; in the
// headless mode (tests) it exists without an SDL window, so the game's code runs unchanged.
#pragma once
#include "platform/win/wintypes.h"

#include <string>

struct SDL_Window;

struct QmWindow {
    SDL_Window *sdl = nullptr; // null on the headless path
    WNDPROC proc = nullptr;    // the class's window procedure
    std::string title;
    int clientWidth = 640; // client size the game asked for
    int clientHeight = 480;
    bool fullscreen = false; // desktop full screen, scaled; never a display-mode change
};

namespace qm {
// True when the program runs without a window and without GL (--headless).
bool IsHeadless();
void SetHeadless(bool headless);
} // namespace qm
