// Stand-ins for the modules still being built, so the program starts and presents frames
// meanwhile. Weak: the real definition replaces each one as its module lands.
#include "app/globals.h"
#include "app/winmain.h"
#include "app/winmain_calls.h"

#define PENDING __attribute__((weak))

PENDING void Load_Config(int16_t* FullScreen, int16_t* Mode) { *FullScreen = 0, *Mode = 0; }
PENDING void InitSound(HWND) {}
PENDING void ReleaseSound() {}
PENDING void ReleaseSound2() {}
PENDING void BGM_Load(int16_t) {}
PENDING void BGM_Loop() {}
PENDING void BGM_Release() {}
PENDING void LoadFade() {}
PENDING void ReleaseFade() {}
PENDING void LoadText(IDirect3DTexture9**, const char*, int, int, unsigned long) {}
PENDING void Loops(D3DVIEWPORT9, D3DPRESENT_PARAMETERS) {
    IDirect3DDevice9* d = GetDevice();
    d->BeginScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    d->EndScene();
    if (FAILED(d->Present(nullptr, nullptr, nullptr, nullptr))) d->Reset(&param);
}
PENDING void GameLoop() { Loops(MiniV, param); }
PENDING void ReleaseGames() {}
PENDING void LoadRelease() {}
PENDING void TitleRelease() {}
PENDING void OptionRelease() {}
PENDING void RankRelease() {}
PENDING void ReleaseRenderTex() {}
PENDING void ScoreRelease() {}
PENDING void CreateFontAndSprite() {}
PENDING void ReleaseFontAndSprite() {}
