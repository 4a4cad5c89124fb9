// Virtual-key codes <-> SDL scancodes, for the keys the game and the key scripts use.
#pragma once

namespace qm {
// SDL scancode of a virtual key, or 0 (SDL_SCANCODE_UNKNOWN) when the key has none.
int ScancodeOfVirtualKey(int vKey);
// Virtual key of an SDL keycode, or 0.
int VirtualKeyOfKeycode(int sdlKeycode);
} // namespace qm
