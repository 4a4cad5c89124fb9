// The screen fade. Modes 1..3 hold a fixed veil (3 dims the paused game), 4 fades in by 2 a
// frame (255 to 0 in 128 frames), 5 fades out by 2 a frame and reports full black.
#include "core/fade.h"

#include "core/globals.h"
#include "core/device.h"
#include "core/texture_load.h"
#include "platform/d3dx/d3dx9sprite.h"

int16_t FAlpha = 0;
int16_t FColor = 0;
IDirect3DTexture9 *lpFade = nullptr;

void SetFade(int16_t Mode, int16_t Color) {
    if (Mode == 6) {
        UseFade = 0;
        return;
    }
    // A fade starts from the alpha the last one left: a fade-out after the pause veil
    // begins at 155.
    if (UseFade == 0 || (UseFade == 5 && Mode == 4)) {
        UseFade = Mode;
        FColor = Color;
    }
}

int16_t Fade() {
    switch (UseFade) {
    case 1:
        FAlpha = 200;
        return 0;
    case 2:
        FAlpha = 255;
        return 0;
    case 3:
        FAlpha = 155;
        return 0;
    case 4:
        FAlpha -= 2;
        if (FAlpha < 0) {
            FAlpha = 0;
            UseFade = 0;
        }
        return 0;
    case 5:
        FAlpha += 2;
        if (FAlpha > 255) {
            FAlpha = 255;
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

void DrawFade() {
    if (FAlpha <= 0 || (FColor != 0 && FColor != 1)) return;
    ID3DXSprite *sprite = GetSprite();
    if (!sprite) return;
    const D3DCOLOR color =
        FColor == 0 ? D3DCOLOR_ARGB(FAlpha, 0, 0, 0) : D3DCOLOR_ARGB(FAlpha, 255, 255, 255);
    D3DXMATRIX scale, identity;
    // The single texel is stretched over the whole 640 x 480 screen.
    D3DXMatrixScaling(&scale, 640.0f, 480.0f, 1.0f);
    sprite->SetTransform(&scale);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->Draw(lpFade, nullptr, nullptr, nullptr, color);
    sprite->End();
    sprite->SetTransform(D3DXMatrixIdentity(&identity));
}

namespace {
struct SavedFade {
    int32_t mode;
    int16_t alpha, color;
};
SavedFade BeforePause{0, 0, 0};
} // namespace

void PauseFade() {
    BeforePause = SavedFade{UseFade, FAlpha, FColor};
    SetFade(3, 0);
    Fade();
}

void ResumeFade() {
    SetFade(6, 0);
    Fade();
    UseFade = BeforePause.mode;
    FAlpha = BeforePause.alpha;
    FColor = BeforePause.color;
}

void LoadFade() {
    LoadText(&lpFade, "Data\\Graphic\\Sprite\\fade.bmp", 1, 1, 0);
}

void ReleaseFade() {
    if (lpFade) lpFade->Release();
    lpFade = nullptr;
}
