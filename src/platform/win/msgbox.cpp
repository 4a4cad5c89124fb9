/*
 * Implements MessageBoxA on SDL's dialog. A forced answer set for tests takes precedence; when no
 * dialog can be shown, the text goes to stderr and the harmless answer is returned.
 */
#include "platform/win/hooks.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace {
int g_forcedAnswer = 0;
std::string g_lastText;
} // namespace

namespace qm {
void SetMessageBoxAnswer(int answer) {
    g_forcedAnswer = answer;
}
const std::string &LastMessageBoxText() {
    return g_lastText;
}
} // namespace qm

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // The low four bits choose the buttons; any choice other than yes/no is shown as a single OK.
    const bool yesNo = (type & 0xF) == MB_YESNO;
    // The text is recorded before the forced answer returns, so tests can read it.
    g_lastText = text ? text : "";
    if (g_forcedAnswer) return g_forcedAnswer;
    if (qm::IsHeadless()) {
        // Nobody can answer: report it and take the answer that changes nothing.
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
        return yesNo ? IDNO : IDOK;
    }
    SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "はい"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "いいえ"},
    };
    SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
         "OK"},
    };
    SDL_MessageBoxData box{};
    box.flags =
        (type & MB_ICONERROR) == MB_ICONERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    box.window = owner ? owner->sdl : nullptr;
    box.title = caption ? caption : "";
    box.message = text ? text : "";
    box.numbuttons = yesNo ? 2 : 1;
    box.buttons = yesNo ? yesNoButtons : okButton;
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // No dialog can be shown (no display): say it on stderr instead.
        std::fprintf(stderr, "%s: %s\n", box.title, box.message);
        return yesNo ? IDNO : IDOK;
    }
    // SDL reports -1 when the dialog is closed without a button.
    if (pressed < 0) return yesNo ? IDNO : IDOK; // closed without choosing
    // The button ids are IDYES, IDNO or IDOK, so the pressed id is already the Win32 answer.
    return pressed;
}
