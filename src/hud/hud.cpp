#include "hud/hud.h"

#include "core/device.h"
#include "gfx/texture.h"
#include "platform/d3dx/d3dx9sprite.h"

#include <cstdio>

IDirect3DTexture9 *lpNum = nullptr;
IDirect3DTexture9 *lpJikiBar = nullptr;
IDirect3DTexture9 *lpJikiSt = nullptr;
IDirect3DTexture9 *lpBossBar = nullptr;
int16_t DefNum[5] = {};
int16_t NumUp[5] = {};

namespace {

constexpr unsigned long kKey = 0xFFFF00FF;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kBarTint = 0xE6FFFFFF;
constexpr D3DCOLOR kDigitTint = 0xC837FF91;

// Left and right edges of the ten digit glyphs of number.bmp; all are 48 rows high.
constexpr LONG kDigitX[10][2] = {{0, 38},    {42, 76},   {79, 115},  {118, 155}, {158, 194},
                                 {197, 234}, {237, 273}, {276, 313}, {316, 352}, {355, 391}};

void Free(IDirect3DTexture9 *&tex) {
    if (tex) tex->Release();
    tex = nullptr;
}

void Put(ID3DXSprite *sprite, IDirect3DTexture9 *tex, RECT src, float x, float y, D3DCOLOR color) {
    D3DXVECTOR3 pos(x, y, 0.0f);
    sprite->Draw(tex, &src, nullptr, &pos, color);
}

} // namespace

void Load_Num() {
    LoadText(&lpNum, "Data\\Graphic\\Sprite\\number.bmp", 512, 64, kKey);
}

void Release_Num() {
    Free(lpNum);
}

void Load_Bar() {
    LoadText(&lpJikiBar, "Data\\Graphic\\Sprite\\JStBar.bmp", 256, 128, kKey);
    LoadText(&lpJikiSt, "Data\\Graphic\\Sprite\\Status.bmp", 512, 64, kKey);
    LoadText(&lpBossBar, "Data\\Graphic\\Sprite\\BStBar.bmp", 64, 512, kKey);
}

void Release_Bar() {
    Free(lpJikiBar);
    Free(lpJikiSt);
    Free(lpBossBar);
}

void Draw_Num(int32_t Num) {
    // Five places and no more: a larger count would spill a sixth character into the format,
    // a negative one a minus sign that is no digit at all.
    if (Num < 0) Num = 0;
    if (Num > 99999) Num = 99999;
    char text[8];
    std::snprintf(text, sizeof text, "%05d", int(Num));
    int16_t d[5];
    for (int i = 0; i < 5; ++i) {
        d[i] = int16_t(text[i] - '0');
        NumUp[i] = d[i] > DefNum[i] ? 1 : 0;
        DefNum[i] = d[i];
    }
    // Leading zeros are hidden; the last place always shows, so 0 is one zero.
    int first = 0;
    while (first < 4 && d[first] == 0)
        ++first;

    ID3DXSprite *sprite = GetSprite();
    if (!sprite || !lpNum) return;
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    for (int i = first; i < 5; ++i) {
        RECT src = {kDigitX[d[i]][0], 0, kDigitX[d[i]][1], 48};
        Put(sprite, lpNum, src, float(180 + 38 * i), float(15 - 10 * NumUp[i]), kDigitTint);
    }
    sprite->End();
}

int HpBarWidth(int16_t JikiHp) {
    // The integer division comes first, so the bar shrinks in steps of five points.
    float w = 181.0f - float((500 - JikiHp) / 5) * 1.81f;
    if (JikiHp > 0) w += 1.0f;
    return int(w);
}

int EnBarWidth(int16_t JikiEn) {
    return int(150.0f - float((500 - JikiEn) / 5) * 1.5f);
}

int16_t StatusIcon(int16_t JikiHp, int16_t JikiEn, int16_t JikiSt) {
    int16_t k = 0;
    if (JikiEn < 50) k = 4;
    if (JikiHp < 100) k = 3;
    if (JikiSt == 2) k = 1;
    if (JikiSt == 1) k = 2;
    if (JikiSt == 3) k = 6;
    if (JikiSt > 10) k = 5;
    return k;
}

void BossFillRows(int16_t BossHp, int16_t BossMaxHp, LONG *top, LONG *bottom) {
    float h = 388.0f - (float(BossMaxHp - BossHp) / (float(BossMaxHp) * 0.01f)) * 3.88f;
    *top = LONG(h - 378.0f);
    *bottom = LONG(h);
}

void Draw_Bar(int16_t JikiHp, int16_t JikiEn, int16_t JikiSt, int16_t JikiStock, int16_t BossHp,
              int16_t BossMaxHp, int16_t BossFlg) {
    ID3DXSprite *sprite = GetSprite();
    if (!sprite) return;
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    D3DXMATRIX ident;
    D3DXMatrixIdentity(&ident);
    sprite->SetTransform(&ident);
    if (lpJikiBar) {
        RECT frame = {0, 0, 256, 70};
        D3DXVECTOR3 centre(175.0f, 125.0f, 0.0f), pos(180.0f, 525.0f, 0.0f);
        sprite->Draw(lpJikiBar, &frame, &centre, &pos, kWhite);
        Put(sprite, lpJikiBar, {0, 70, HpBarWidth(JikiHp), 86}, 72, 409, kBarTint);
        Put(sprite, lpJikiBar, {0, 92, EnBarWidth(JikiEn), 101}, 70, 434, kBarTint);
    }
    if (lpJikiSt) {
        LONG k = StatusIcon(JikiHp, JikiEn, JikiSt);
        Put(sprite, lpJikiSt, {48 * k, 0, 48 * k + 48, 48}, 15.0f - 0.3f, 412.0f - 0.45f, kWhite);
    }
    if (lpJikiBar)
        for (int i = 0; i < JikiStock; ++i)
            Put(sprite, lpJikiBar, {182, 70, 214, 102}, 10, float(350 - 32 * i), kBarTint);
    // The gauge only while the boss fights; its fill slides down in the sheet as it weakens,
    // and rows above the sheet's top come out empty.
    if (BossFlg == 3 && lpBossBar) {
        LONG top, bottom;
        BossFillRows(BossHp, BossMaxHp, &top, &bottom);
        Put(sprite, lpBossBar, {34, top, 64, bottom}, 602, 50, kBarTint);
        Put(sprite, lpBossBar, {0, 0, 34, 400}, 600, 40, kWhite);
    }
    sprite->End();
}
