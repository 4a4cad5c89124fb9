#include "platform/win/vkeys.h"
#include "platform/win/wintypes.h"

#include "platform/win/hooks.h"

#include <SDL.h>

#include <map>

namespace qm {

namespace {
// Keys the player moved: virtual key -> SDL key code of the key that stands for it now.
std::map<int, int> &Bindings() {
    static std::map<int, int> bindings;
    return bindings;
}
} // namespace

void BindVirtualKey(int vKey, int sdlKeycode) {
    if (sdlKeycode == SDLK_UNKNOWN)
        Bindings().erase(vKey);
    else
        Bindings()[vKey] = sdlKeycode;
}

int KeycodeOfName(const std::string &name) {
    if (name.empty()) return 0;
    // Needs no video system: the names are SDL's own table (the layout is consulted only
    // when the key is read).
    return int(SDL_GetKeyFromName(name.c_str()));
}

std::string NameOfKeycode(int sdlKeycode) {
    return SDL_GetKeyName(SDL_Keycode(sdlKeycode));
}

int ScancodeOfVirtualKey(int vKey) {
    // A moved key is found by its name on the keyboard's layout.
    if (auto it = Bindings().find(vKey); it != Bindings().end())
        return int(SDL_GetScancodeFromKey(SDL_Keycode(it->second)));
    if (vKey >= 'A' && vKey <= 'Z') return SDL_SCANCODE_A + (vKey - 'A');
    if (vKey >= '1' && vKey <= '9') return SDL_SCANCODE_1 + (vKey - '1');
    switch (vKey) {
    case '0':
        return SDL_SCANCODE_0;
    case VK_RETURN:
        return SDL_SCANCODE_RETURN;
    case VK_ESCAPE:
        return SDL_SCANCODE_ESCAPE;
    case VK_SPACE:
        return SDL_SCANCODE_SPACE;
    case VK_LEFT:
        return SDL_SCANCODE_LEFT;
    case VK_UP:
        return SDL_SCANCODE_UP;
    case VK_RIGHT:
        return SDL_SCANCODE_RIGHT;
    case VK_DOWN:
        return SDL_SCANCODE_DOWN;
    default:
        return SDL_SCANCODE_UNKNOWN;
    }
}

int VirtualKeyOfKeycode(int key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    switch (key) {
    case SDLK_RETURN:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    default:
        return 0;
    }
}

} // namespace qm
