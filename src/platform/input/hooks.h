// Our own controls over the controller stand-in, for the automation flags and tests.
#pragma once
#include "platform/input/dinput.h"

#include <functional>

namespace qm {
// While set, no real controller is ever reported (a key script replaces all input).
void SetControllersDisabled(bool disabled);
// A virtual controller for tests: EnumDevices reports it first, and GetDeviceState copies
// whatever this function writes. Empty removes it (the pad is unplugged: reading it fails with
// DIERR_INPUTLOST); setting it again plugs it back in.
void SetVirtualController(std::function<void(DIJOYSTATE2 &)> state);
// Moves whenever a controller is plugged in or unplugged (virtual ones included): the game
// looks for controllers again only then, as a Windows program does on WM_DEVICECHANGE.
DWORD ControllerChangeCount();
} // namespace qm
