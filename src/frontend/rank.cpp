/*
 * Runs the ranking screen and draws the score digits and initials that the result screen also
 * uses. The first RankUpDate loads the sheets and render picture and reads the table. When the
 * file cannot be opened, Data_Default writes the default table and reads it back. Boost moves
 * RankUp to 2, and RankCheck then releases everything and leaves through the loading screen for
 * scene 0. The captions are always drawn, but names and scores appear only when SafeLoading is 1.
 */
#include "frontend/rank.h"

#include "core/input.h"
#include "core/device.h"
#include "frontend/scene.h"
#include "frontend/scorefile.h"
#include "gfx/rendertex.h"
#include "gfx/texture.h"
#include "platform/d3dx/d3dx9core.h"

#include <cstdio>

int16_t RankUp = 0;
IDirect3DTexture9 *lpName = nullptr;
IDirect3DTexture9 *lpScore = nullptr;
IDirect3DTexture9 *lpRank = nullptr;

namespace {

// Takes the pointer by reference so it is cleared after the release, which makes a second call do
// nothing.
void ReleaseTexture(IDirect3DTexture9 *&tex) {
    if (tex) {
        tex->Release();
        tex = nullptr;
    }
}

void DrawSprite(IDirect3DTexture9 *tex, RECT rc, float x, float y) {
    D3DXVECTOR3 pos(x, y, 0.0f);
    GetSprite()->Draw(tex, &rc, nullptr, &pos, 0xFFFFFFFF);
}

} // namespace

void ScNumDigits(int32_t ScNum, int digits[7]) {
    // "%05d" of any 32-bit value fits this buffer; only the first seven places are drawn.
    char buf[16] = {};
    // Example: 1234 gives "01234". Places 0..4 take its digits, and places 5 and 6 take the
    // terminator's value minus '0'. Those are outside 0..9, so DrawScNum skips them.
    std::snprintf(buf, sizeof(buf), "%05d", ScNum);
    for (int i = 0; i < 7; ++i)
        digits[i] = buf[i] - '0';
    // Blanks leading zeros up to the first nonzero digit. For 0, places 0..4 all become -1 and
    // nothing is drawn.
    for (int i = 0; i < 6 && digits[i] == 0; ++i)
        digits[i] = -1;
}

void DrawScNum(int X, int Y, int32_t ScNum) {
    // One cell per digit 0..9 along the top row of the score sheet, about 28 pixels apart.
    static const RECT cells[10] = {
        {0, 0, 27, 34},    {28, 0, 54, 34},   {56, 0, 82, 34},   {84, 0, 110, 34},
        {112, 0, 138, 34}, {140, 0, 166, 34}, {168, 0, 194, 34}, {196, 0, 222, 34},
        {224, 0, 250, 34}, {252, 0, 278, 34},
    };
    int d[7];
    ScNumDigits(ScNum, d);
    for (int i = 0; i < 7; ++i)
        if (d[i] >= 0 && d[i] <= 9)
            DrawSprite(lpScore, cells[d[i]], float(X + 28 * i), float(Y + 2));
}

void DrawInitials(const char name[32], int X, int Y) {
    for (int c = 0; c < 3; ++c) {
        unsigned char ch = static_cast<unsigned char>(name[c]);
        // Stops at the first character that is not an upper-case letter.
        if (ch < 'A' || ch > 'Z') break;
        int n = ch - 'A';
        // A..M come from row 0 and N..Z from row 1. Example: 'P' gives n 15, row 1, col 2, so the
        // cell is {104, 43, 156, 86}.
        int row = n < 13 ? 0 : 1;
        int col = n % 13;
        DrawSprite(lpName, {52 * col, 43 * row, 52 * (col + 1), 43 * (row + 1)}, float(X + 48 * c),
                   float(Y));
    }
}

void LoadScoreSheets(const char *captionSheet) {
    LoadText(&lpName, "Data\\Graphic\\Sprite\\アルファベット.bmp", 1024, 128, 0xFFFF00FF);
    LoadText(&lpScore, "Data\\Graphic\\Sprite\\scnumber.bmp", 512, 64, 0xFFFF00FF);
    // Only the caption sheet differs between the ranking and result screens.
    LoadText(&lpRank, captionSheet, 256, 256, 0xFFFD05FF);
}

void ReleaseScoreSheets() {
    ReleaseTexture(lpName);
    ReleaseTexture(lpScore);
    ReleaseTexture(lpRank);
}

void RankLoad() {
    LoadScoreSheets("Data\\Graphic\\Sprite\\ランクテクスト.bmp");
    InitRenderTex(5);
}

void RankRelease() {
    ReleaseScoreSheets();
    ReleaseRenderTex();
}

void RankUpDate() {
    if (RankUp == 0) {
        RankLoad();
        SafeLoading = Data_Load();
        // With no file to read, the defaults are written and read back.
        if (SafeLoading == -1) Data_Default();
        RankUp = 1;
    }
    // Read whether or not the window is active.
    if (KeyPush(KEY_BOOST) && RankUp == 1) RankUp = 2;
}

void RankRender() {
    RenderingTex();

    ID3DXSprite *sprite = GetSprite();
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    DrawSprite(lpRank, {0, 0, 251, 53}, 200, 20);
    DrawSprite(lpRank, {0, 53, 121, 107}, 180, 85);
    DrawSprite(lpRank, {121, 53, 252, 107}, 455, 85);
    // Five rows 62 pixels apart from y 150. Each row gets the rank digit cell k-1 (33 pixels wide)
    // and a fixed mark.
    for (int k = 1; k <= 5; ++k) {
        float y = 150.0f + 62.0f * (k - 1);
        DrawSprite(lpRank, {33 * (k - 1), 107, 33 * k, 150}, 50, y);
        DrawSprite(lpRank, {165, 107, 210, 150}, 82, y);
    }
    sprite->End();

    if (SafeLoading != 1) return;
    // A second batch for the entries, drawn only when the table was read.
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    for (int k = 0; k < 5; ++k) {
        int y = 150 + 62 * k;
        DrawInitials(sdata[k].name, 170, y);
        DrawScNum(450, y, sdata[k].score);
    }
    sprite->End();
}

void RankCheck() {
    if (RankUp != 2) return;
    // Resetting to 0 makes the next visit reload the sheets and reread the table.
    RankUp = 0;
    RankRelease();
    SetLoadLoop(0);
}
