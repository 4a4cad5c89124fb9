/*
 * Runs the options screen as a phase machine kept in OptionUp. The first update loads the sheet
 * and the render picture, reads the two saved settings into Fsc and puts the cursor on row 0.
 * Later updates toggle the value under the cursor or move the cursor on an arrow press, with
 * KeyLock making a held key act only once. Attack sets phase 2 and boost sets phase 3. OptionCheck
 * runs after the frame is drawn: it saves only for phase 2, then releases everything and leaves
 * through the loading screen, which ends in scene 0.
 */
#include "frontend/option.h"

#include "core/globals.h"
#include "core/input.h"
#include "core/device.h"
#include "audio/sound.h"
#include "frontend/config.h"
#include "frontend/scene.h"
#include "gfx/rendertex.h"
#include "gfx/texture.h"
#include "platform/d3dx/d3dx9core.h"

int16_t Fsc[2] = {0, 0};
int16_t NowConfig = 0;
int16_t KeyLock = 0;
int16_t OptionUp = 0;
IDirect3DTexture9 *lpOption = nullptr;

namespace {

// Draws the rc cell of lpOption at (x, y) untinted. It must be called between the sprite batcher's
// Begin and End.
void DrawPiece(ID3DXSprite *sprite, RECT rc, float x, float y) {
    D3DXVECTOR3 pos(x, y, 0.0f);
    sprite->Draw(lpOption, &rc, nullptr, &pos, 0xFFFFFFFF);
}

// A zero-size rectangle with DT_NOCLIP starts the text at (x, y) and lets it run on unclipped.
void DrawText(const char *text, int x, int y) {
    RECT rc = {x, y, x, y};
    GetFont()->DrawTextA(nullptr, text, -1, &rc, DT_NOCLIP, 0xFFFFFFFF);
}

} // namespace

void OptionLoad() {
    LoadText(&lpOption, "Data\\Graphic\\Sprite\\オプションテクスト.bmp", 256, 512, 0xFFFD05FF);
    InitRenderTex(6);
}

void OptionRelease() {
    if (lpOption) {
        lpOption->Release();
        lpOption = nullptr;
    }
    ReleaseRenderTex();
}

void OptionUpDate() {
    if (OptionUp == 0) {
        OptionLoad();
        Load_Config(&Fsc[0], &Fsc[1]);
        NowConfig = 0;
        OptionUp = 1;
    }
    // Keys are read whether or not the window is active.
    if ((KeyPush(KEY_LEFT) || KeyPush(KEY_RIGHT)) && KeyLock == 0) {
        KeyLock = 1;
        // Only flips between 0 and 1. Any other nonzero value, such as a loaded 2, becomes 0.
        Fsc[NowConfig] = Fsc[NowConfig] ? 0 : 1;
        PSound(2);
    }
    if ((KeyPush(KEY_UP) || KeyPush(KEY_DOWN)) && KeyLock == 0) {
        KeyLock = 1;
        NowConfig = NowConfig ? 0 : 1;
        PSound(2);
    }
    // The latch opens only when all four arrows are up. Pressing a second arrow while one is still
    // held does nothing.
    if (!KeyPush(KEY_UP) && !KeyPush(KEY_DOWN) && !KeyPush(KEY_LEFT) && !KeyPush(KEY_RIGHT))
        KeyLock = 0;
    // The OptionUp == 1 guard keeps a phase that was already chosen. If attack and boost are
    // pressed in the same frame, the boost check fails.
    if (KeyPush(KEY_ATTACK) && OptionUp == 1) {
        OptionUp = 2;
        MShout(2);
    }
    // With both keys down attack has already moved the phase on.
    if (KeyPush(KEY_BOOST) && OptionUp == 1) {
        OptionUp = 3;
        MShout(1);
    }
}

void OptionRender() {
    RenderingTex();

    ID3DXSprite *sprite = GetSprite();
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    DrawPiece(sprite, {0, 0, 218, 59}, 200, 20);
    // Cursor arrow: row 0 is drawn at y 110, row 1 at y 200.
    DrawPiece(sprite, {218, 9, 256, 49}, 10, 110.0f + 90.0f * NowConfig);
    DrawPiece(sprite, {0, 64, 178, 105}, 70, 110);
    if (Fsc[0] == 0)
        DrawPiece(sprite, {0, 105, 162, 147}, 330, 107);
    else
        DrawPiece(sprite, {0, 147, 239, 189}, 300, 107);
    DrawPiece(sprite, {0, 190, 210, 229}, 70, 200);
    if (Fsc[1] == 0)
        DrawPiece(sprite, {0, 231, 142, 263}, 330, 202);
    else
        DrawPiece(sprite, {0, 265, 157, 306}, 330, 198);
    sprite->End();

    DrawText("（次回起動時より適用）", 100, 150);
    // Values other than 0 and 1 get the third caption.
    if (Fsc[1] == 0)
        DrawText("通常モードです。", 100, 240);
    else if (Fsc[1] == 1)
        DrawText("自機がパワフルなモードです。", 100, 240);
    else
        DrawText("開発者モードです。", 100, 240);
    DrawText("攻撃ボタン：コンフィグをセーブして戻る　ブーストボタン：セーブせずに戻る", 50, 455);
}

void OptionCheck() {
    // Phases 0 and 1 stay on this screen.
    if (OptionUp != 2 && OptionUp != 3) return;
    if (OptionUp == 2) {
        Save_Config(Fsc[0], Fsc[1]);
        // The game mode takes effect only when the settings are saved.
        GameMode = Fsc[1];
    }
    // Resetting to 0 makes the next visit load and read the settings again.
    OptionUp = 0;
    OptionRelease();
    SetLoadLoop(0);
}
