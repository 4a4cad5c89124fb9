/*
 * Answers GetAsyncKeyState from a replaceable key source, or else from the keyboard state SDL
 * keeps, returning only the high "down" bit.
 */
#include "platform/win/hooks.h"
#include "platform/win/vkeys.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"

#include <SDL.h>

namespace {
std::function<bool(int)> &KeySource() {
    static std::function<bool(int)> source;
    return source;
}
} // namespace

namespace qm {
void SetKeyStateSource(std::function<bool(int)> source) {
    KeySource() = std::move(source);
}
bool HasKeyStateSource() {
    return bool(KeySource());
}
} // namespace qm

SHORT GetAsyncKeyState(int vKey) {
    bool down = false;
    // A key script takes precedence over SDL, even on the headless path.
    if (KeySource()) {
        down = KeySource()(vKey);
    } else if (!qm::IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO)) {
        // The state SDL keeps from the events already pumped by the message loop.
        int sc = qm::ScancodeOfVirtualKey(vKey);
        int count = 0;
        const Uint8 *keys = SDL_GetKeyboardState(&count);
        // The range check drops SDL_SCANCODE_UNKNOWN (0) and any scancode beyond SDL's array.
        down = sc > 0 && sc < count && keys[sc];
    }
    return down ? SHORT(0x8000) : SHORT(0);
}
