// Stand-ins for the modules still being built, so the program starts and presents frames
// meanwhile. Weak: the real definition replaces each one as its module lands.
#include "app/globals.h"
#include "app/winmain.h"
#include "app/winmain_calls.h"

#define PENDING __attribute__((weak))

PENDING void Loops(D3DVIEWPORT9, D3DPRESENT_PARAMETERS) {
    IDirect3DDevice9 *d = GetDevice();
    d->BeginScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    d->EndScene();
    if (FAILED(d->Present(nullptr, nullptr, nullptr, nullptr))) d->Reset(&param);
}
PENDING void GameLoop() {
    Loops(MiniV, param);
}
PENDING void ReleaseGames() {}
PENDING void LoadRelease() {}
PENDING void TitleRelease() {}
PENDING void OptionRelease() {}
PENDING void RankRelease() {}
PENDING void ScoreRelease() {}
