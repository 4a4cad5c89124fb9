/*
 * Runs a pool of five coloured ribbon trails and holds the six effect textures. At_Set claims a
 * free slot, fills its ten trail poses with the start pose and hands back the slot's index. Each
 * frame, At_Update or At_Continue pushes a new pose, and At_Continue also ends the trail after 20
 * calls; At_End frees it early. At_Render draws every live slot as quads between successive poses.
 * Texture outlines are measured per grid on first request, and loading or releasing the textures
 * forgets them.
 */
#include "effects/attack_effect.h"

#include "core/device.h"
#include "gfx/texture.h"

#include <cstdlib>
#include <initializer_list>

// A slot is live while Flg is nonzero; Flg also counts the At_Continue calls made since At_Set.
_AT mAtack[5];

IDirect3DTexture9 *lpFWind = nullptr;
IDirect3DTexture9 *lpJet = nullptr;
IDirect3DTexture9 *lpSmoke = nullptr;
IDirect3DTexture9 *lpBom = nullptr;
IDirect3DTexture9 *lpLight = nullptr;
IDirect3DTexture9 *lpSpark = nullptr;

namespace {

// Indexed by the Type that SetEfTex and EfOutline take, 0 to 5; the entries point at the globals,
// so a reload is seen here.
IDirect3DTexture9 **const kEfTex[6] = {&lpFWind, &lpJet, &lpSmoke, &lpBom, &lpLight, &lpSpark};

// Each texture's outlines for the 1 x 1, 2 x 2 and 4 x 4 grids, one after another, measured
// the first time a grid of that texture is asked for; loading or releasing the textures
// forgets them.
constexpr int kGrids[3] = {1, 2, 4};
// The 1 x 1, 2 x 2 and 4 x 4 grids give 21 outlines per texture, stored in blocks starting at
// offsets 0, 1 and 5.
constexpr int kOutlinesPerTex = 1 + 4 + 16;
GlowOutline gOutlines[6][kOutlinesPerTex];
// gMeasured[Type][g] is true once the block for kGrids[g] has been filled.
bool gMeasured[6][3];

void ForgetEfOutlines() {
    for (auto &row : gMeasured)
        for (bool &m : row)
            m = false;
}

// Pool handles are 0..4; -1 or anything else means no ribbon.
bool Valid(int16_t no) {
    return no >= 0 && no < 5;
}

} // namespace

void LoadEfTexs() {
    LoadText(&lpFWind, "Data\\Graphic\\FWind.bmp", 256, 256, 0);
    LoadText(&lpJet, "Data\\Graphic\\B086.bmp", 128, 128, 0);
    LoadText(&lpSmoke, "Data\\Graphic\\Smoke.bmp", 128, 128, 0);
    LoadText(&lpBom, "Data\\Graphic\\Bom2.bmp", 256, 256, 0);
    LoadText(&lpLight, "Data\\Graphic\\light.bmp", 256, 256, 0);
    LoadText(&lpSpark, "Data\\Graphic\\Spark.bmp", 256, 256, 0);
    ForgetEfOutlines();
}

void ReleaseEfTexs() {
    for (IDirect3DTexture9 **tex : kEfTex) {
        if (*tex) (*tex)->Release();
        *tex = nullptr;
    }
    ForgetEfOutlines();
}

void SetEfTex(int16_t Type) {
    // An out-of-range type leaves the bound texture unchanged.
    if (Type < 0 || Type > 5) return;
    IDirect3DDevice9 *dev = GetDevice();
    if (dev) dev->SetTexture(0, *kEfTex[Type]);
}

const GlowOutline &EfOutline(int16_t Type, int grid, int cell) {
    // A default-constructed outline is returned for any out-of-range type, grid or cell.
    static const GlowOutline kWhole;
    if (Type < 0 || Type > 5) return kWhole;
    int base = 0;
    // Walks the grids, adding each grid's cell count to find the block offset. For grid 4, cell 6,
    // the walk skips 1 and 4 outlines, so base is 5 and the result is gOutlines[Type][11].
    for (int g = 0; g < 3; ++g) {
        const int side = kGrids[g];
        if (side == grid) {
            if (cell < 0 || cell >= side * side) return kWhole;
            if (!gMeasured[Type][g]) {
                // The whole grid is measured into its block the first time any of its cells is
                // asked for.
                MeasureGlowOutlines(*kEfTex[Type], side, side, gOutlines[Type] + base);
                gMeasured[Type][g] = true;
            }
            return gOutlines[Type][base + cell];
        }
        base += side * side;
    }
    // Any grid other than 1, 2 or 4 falls through to the default outline.
    return kWhole;
}

void At_Init() {
    for (_AT &a : mAtack)
        a.Flg = 0;
}

void At_Set(D3DXMATRIX mPos, int16_t *EffectNo, float fSize) {
    // The first free slot wins; with all five busy, nothing is set and *EffectNo keeps its value.
    for (int16_t i = 0; i < 5; ++i) {
        _AT &a = mAtack[i];
        if (a.Flg != 0) continue;
        a.Flg = 1;
        *EffectNo = i;
        // With every pose equal, the ribbon starts collapsed on the carrier instead of stretching
        // back to a pose left from the slot's last use.
        for (D3DXMATRIX &m : a.mTrail)
            m = mPos;
        a.fSize = fSize;
        // One strong channel and two random ones; the draws go red, green, blue in turn.
        int k = std::rand() % 3;
        int16_t *channel[3] = {&a.R, &a.G, &a.B};
        for (int c = 0; c < 3; ++c)
            *channel[c] = int16_t(c == k ? 200 + std::rand() % 55 : std::rand() % 255);
        return;
    }
}

void At_Update(D3DXMATRIX mPos, int16_t EffectNo) {
    if (!Valid(EffectNo)) return;
    _AT &a = mAtack[EffectNo];
    // Each pose moves one step older and mTrail[9] is dropped, so the newest pose always sits at
    // index 0.
    for (int i = 9; i > 0; --i)
        a.mTrail[i] = a.mTrail[i - 1];
    a.mTrail[0] = mPos;
}

void At_Continue(D3DXMATRIX mPos, int16_t *EffectNo) {
    if (!Valid(*EffectNo)) return;
    At_Update(mPos, *EffectNo);
    _AT &a = mAtack[*EffectNo];
    // At_Set leaves Flg at 1, so the 20th call brings it to 21, frees the slot and sets the handle
    // to -1.
    a.Flg += 1;
    if (a.Flg > 20) {
        a.Flg = 0;
        *EffectNo = -1;
    }
}

void At_End(int16_t *EffectNo) {
    if (Valid(*EffectNo)) mAtack[*EffectNo].Flg = 0;
    // Whatever the handle held (a mark of another use), the owner has no ribbon now: a stale
    // value left behind could later be handed to a pool it never came from.
    *EffectNo = -1;
}

void At_Render() {
    IDirect3DDevice9 *dev = GetDevice();
    if (!dev) return;
    SetEfTex(0);
    // The corners are transformed by each trail pose on the CPU, so the world matrix stays
    // identity.
    dev->SetFVF(TLVERTEX_FVF);
    D3DXMATRIX ident;
    D3DXMatrixIdentity(&ident);
    dev->SetTransform(D3DTS_WORLD, &ident);
    for (const _AT &a : mAtack) {
        if (a.Flg == 0) continue;
        // The colour carries alpha 0 here; each vertex ORs its own alpha into the top byte.
        const D3DCOLOR rgb = D3DCOLOR_ARGB(0, a.R, a.G, a.B);
        // Each band spans 1.5 units on the pose's local x, from fSize - 1.5 out to fSize.
        const float inner = a.fSize - 1.5f;
        for (int i = 0; i < 9; ++i) {
            // Alpha falls along the nine segments: segment 0 runs from 255 to 227, and segment 8
            // from 29 down to 0 at the oldest pose.
            const DWORD a0 = DWORD(255 - (i * 255) / 9) << 24;
            const DWORD a1 = DWORD(255 - ((i + 1) * 255) / 9) << 24;
            // v runs from 0 to 1 over the whole trail, so the texture stretches once along its
            // length.
            const float v0 = float(i) / 9.0f, v1 = float(i + 1) / 9.0f;
            // The outer band, then its mirror across the carrier's axis; each drawn twice so
            // the additive pass doubles it.
            for (float side : {1.0f, -1.0f}) {
                const float nearX = side > 0 ? inner : -a.fSize;
                const float farX = side > 0 ? a.fSize : -inner;
                // Two corners sit on pose i and two on pose i + 1, so the quad bridges one segment
                // of the trail.
                D3DXVECTOR3 c[4] = {{nearX, 0, 0}, {farX, 0, 0}, {farX, 0, 0}, {nearX, 0, 0}};
                D3DXVec3TransformCoord(&c[0], &c[0], &a.mTrail[i]);
                D3DXVec3TransformCoord(&c[1], &c[1], &a.mTrail[i]);
                D3DXVec3TransformCoord(&c[2], &c[2], &a.mTrail[i + 1]);
                D3DXVec3TransformCoord(&c[3], &c[3], &a.mTrail[i + 1]);
                _TLVERTEX v[4] = {{c[0], a0 | rgb, {0, v0}},
                                  {c[1], a0 | rgb, {1, v0}},
                                  {c[2], a1 | rgb, {1, v1}},
                                  {c[3], a1 | rgb, {0, v1}}};
                dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
                dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
            }
        }
    }
}
