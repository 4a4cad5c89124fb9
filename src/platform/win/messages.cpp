// The message queue: SDL's events become the window messages the game's procedure expects.
#include "platform/win/hooks.h"
#include "platform/win/vkeys.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"

#include <SDL.h>

#include <deque>

namespace {

std::deque<MSG> g_queue;

void Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = timeGetTime();
    g_queue.push_back(m);
}

// Moves pending SDL events into the queue as window messages.
void PumpSystemEvents() {
    if (qm::IsHeadless() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    HWND hwnd = qm::MainWindow();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // A signal (Ctrl-C, logout) asks to end at once, as WM_DESTROY would.
            Post(hwnd, WM_DESTROY, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                Post(hwnd, WM_CLOSE, 0, 0);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                Post(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Post(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            break;
        case SDL_KEYDOWN:
            if (int vk = qm::VirtualKeyOfKeycode(e.key.keysym.sym))
                Post(hwnd, WM_KEYDOWN, WPARAM(vk), 0);
            break;
        default:
            break;
        }
    }
}

} // namespace

BOOL PeekMessageA(MSG *msg, HWND, UINT, UINT, UINT removeMsg) {
    PumpSystemEvents();
    if (g_queue.empty()) return FALSE;
    if (msg) *msg = g_queue.front();
    if (removeMsg & PM_REMOVE) g_queue.pop_front();
    return TRUE;
}

BOOL GetMessageA(MSG *msg, HWND, UINT, UINT) {
    while (g_queue.empty()) {
        if (qm::IsHeadless() || !SDL_WasInit(SDL_INIT_VIDEO)) {
            // Nothing can arrive on the headless path; answer with an empty message
            // rather than waiting forever.
            if (msg) *msg = MSG{};
            return TRUE;
        }
        SDL_WaitEventTimeout(nullptr, 10);
        PumpSystemEvents();
    }
    MSG m = g_queue.front();
    g_queue.pop_front();
    if (msg) *msg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG *) {
    return FALSE;
} // the game reads no WM_CHAR

LRESULT DispatchMessageA(const MSG *msg) {
    if (!msg || !msg->hwnd || !msg->hwnd->proc) return 0;
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Post(hwnd, msg, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Post(nullptr, WM_QUIT, WPARAM(exitCode), 0);
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return hwnd && hwnd->proc ? hwnd->proc(hwnd, msg, wParam, lParam) : 0;
}

namespace qm {
int PendingMessageCount() {
    return int(g_queue.size());
}
void InjectMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Post(hwnd, msg, wParam, lParam);
}
} // namespace qm
