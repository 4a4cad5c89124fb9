// Our own controls over the Win32 stand-ins, for the automation flags and for tests.
#pragma once
#include "platform/win/wintypes.h"

#include <functional>
#include <string>

namespace qm {

// Replaces the keyboard: GetAsyncKeyState asks this function instead of SDL (a key script).
// An empty function restores the real keyboard.
void SetKeyStateSource(std::function<bool(int vKey)> source);
bool HasKeyStateSource();

// Key bindings: the keyboard key (an SDL key code) that GetAsyncKeyState reads for a virtual
// key from now on; SDLK_UNKNOWN (0) gives the virtual key its own key back.
void BindVirtualKey(int vKey, int sdlKeycode);
// The SDL key code of a key as SDL names it ("Z", "Up", "Space", "Left Shift", "Keypad 8";
// any case), 0 for a name that is no key.
int KeycodeOfName(const std::string &name);
std::string NameOfKeycode(int sdlKeycode);

// Replaces the clock behind timeGetTime (tests of the frame pacing). Empty restores it.
void SetClockSource(std::function<DWORD()> clock);

// Answers message boxes without showing them (tests, and the headless path when set):
// 0 restores the real dialog.
void SetMessageBoxAnswer(int answer);
// The text of the last message box asked for (tests).
const std::string &LastMessageBoxText();

// Number of messages waiting in our queue (tests).
int PendingMessageCount();

// Posts a message as if it came from the system (tests: WM_CLOSE, WM_ACTIVATE ...).
void InjectMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The SDL window of the game, for the other platform stand-ins (null when headless).
HWND MainWindow();

} // namespace qm

namespace qm {
// Desktop full screen (scaled, no display-mode change) or back to the window.
void SetFullscreen(HWND hwnd, bool fullscreen);
} // namespace qm
