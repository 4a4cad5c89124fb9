/*
 * Keeps a pool of 25 trails, each holding its owner's last 25 world matrices, plus one 15-matrix
 * boost history, and draws each as a fading ribbon of quads strung between consecutive matrices.
 * An owner claims a slot with Jet_Set, pushes its newest matrix each frame with Jet_Update, and
 * frees it with Jet_End, which also sets the handle to -1. Ribbon corners are transformed on the
 * CPU by the history matrices, so BeginRibbons sets an identity world transform before either
 * renderer draws.
 */
#include "player/jet.h"

#include "core/device.h"
#include "effects/attack_effect.h"
#include "gfx/texture.h"

#include <cstdlib>
#include <initializer_list>

JET mJet[25];
D3DXMATRIX mBoost[15];

namespace {

// A handle of -1 (no trail) or any stale value must never index the pool.
bool ValidJet(int16_t no) {
    return no >= 0 && no < 25;
}

// Moves every entry one place older and drops the oldest, so entry 0 is always the newest; n must
// not exceed the array's length.
void Shift(D3DXMATRIX *hist, int n, const D3DXMATRIX &newest) {
    for (int i = n - 1; i > 0; --i)
        hist[i] = hist[i - 1];
    hist[0] = newest;
}

// One quad between two history entries: corners A.H0, B.H0, B.H1, A.H1.
void RibbonQuad(const D3DXVECTOR3 &A, const D3DXVECTOR3 &B, const D3DXMATRIX &h0,
                const D3DXMATRIX &h1, DWORD c0, DWORD c1, float v0, float v1) {
    _TLVERTEX v[4];
    D3DXVec3TransformCoord(&v[0].Pos, &A, &h0);
    D3DXVec3TransformCoord(&v[1].Pos, &B, &h0);
    D3DXVec3TransformCoord(&v[2].Pos, &B, &h1);
    D3DXVec3TransformCoord(&v[3].Pos, &A, &h1);
    v[0].Color = v[1].Color = c0;
    v[2].Color = v[3].Color = c1;
    v[0].Tex = D3DXVECTOR2(0.0f, v0);
    v[1].Tex = D3DXVECTOR2(1.0f, v0);
    v[2].Tex = D3DXVECTOR2(1.0f, v1);
    v[3].Tex = D3DXVECTOR2(0.0f, v1);
    GetDevice()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
}

void BeginRibbons() {
    IDirect3DDevice9 *dev = GetDevice();
    SetEfTex(1);
    dev->SetFVF(TLVERTEX_FVF);
    D3DXMATRIX mIdent;
    D3DXMatrixIdentity(&mIdent);
    dev->SetTransform(D3DTS_WORLD, &mIdent);
}

} // namespace

void Jet_Init() {
    for (JET &j : mJet)
        j.sUsed = 0;
}

void Jet_Set(D3DXMATRIX mPos, int16_t *EffectNo, int16_t ColorNum) {
    for (int16_t i = 0; i < 25; ++i) {
        // A new trail's whole history is its starting matrix, so its first frames draw zero-length
        // quads instead of a ribbon stretched from stale matrices.
        if (mJet[i].sUsed) continue;
        for (D3DXMATRIX &h : mJet[i].mHist)
            h = mPos;
        mJet[i].sUsed = 1;
        mJet[i].sColor = ColorNum;
        *EffectNo = i;
        return;
    }
}

void Jet_Update(D3DXMATRIX mPos, int16_t EffectNo) {
    if (!ValidJet(EffectNo)) return;
    Shift(mJet[EffectNo].mHist, 25, mPos);
}

void Jet_End(int16_t *EffectNo) {
    if (ValidJet(*EffectNo)) mJet[*EffectNo].sUsed = 0;
    *EffectNo = -1;
}

void Jet_Render() {
    bool any = false;
    for (const JET &j : mJet)
        any = any || j.sUsed;
    if (!any) return;
    BeginRibbons();
    for (const JET &j : mJet) {
        if (!j.sUsed) continue;
        // Subtracting 10 keeps the colour and leaves the vertical flag to the check below; sColor
        // 12 gives a blue, vertical ribbon.
        int16_t c = j.sColor >= 10 ? int16_t(j.sColor - 10) : j.sColor;
        DWORD rgb = c == 0 ? 0xFF0000u : c == 1 ? 0x00FF00u : c == 2 ? 0x0000FFu : 0u;
        // The ribbon flickers between two widths.
        float w = float(std::rand() % 2) + 0.1f;
        D3DXVECTOR3 A(-1.0f - w, 0.0f, 0.0f), B(1.0f + w, 0.0f, 0.0f);
        if (j.sColor >= 10) {
            A = D3DXVECTOR3(0.0f, -1.0f - w, 0.0f);
            B = D3DXVECTOR3(0.0f, 1.0f + w, 0.0f);
        }
        for (int i = 0; i < 24; ++i) {
            // Alpha falls along the ribbon in integer steps: quad 0 runs from 255 to 245, and quad
            // 23 from 11 to 0.
            DWORD a0 = DWORD(255 - (255 * i) / 24), a1 = DWORD(255 - (255 * (i + 1)) / 24);
            // Drawn twice: the additive pass doubles its brightness.
            for (int k = 0; k < 2; ++k)
                RibbonQuad(A, B, j.mHist[i], j.mHist[i + 1], (a0 << 24) | rgb, (a1 << 24) | rgb,
                           float(i) / 25.0f, float(i + 1) / 25.0f);
        }
    }
}

void Boost_Set(D3DXMATRIX mPos) {
    for (D3DXMATRIX &h : mBoost)
        h = mPos;
}

void Boost_Update(D3DXMATRIX mPos) {
    Shift(mBoost, 15, mPos);
}

void Boost_Render() {
    IDirect3DDevice9 *dev = GetDevice();
    BeginRibbons();
    // Depth testing is switched off so the boost draws over the hero's meshes, and it is set on
    // again afterwards.
    dev->SetRenderState(D3DRS_ZENABLE, FALSE);
    // Two ribbons, offset 0.3 to either side of the centre, make the twin trail.
    for (float o : {0.3f, -0.3f}) {
        float w = float(std::rand() % 2) + 0.01f;
        D3DXVECTOR3 A(-1.2f + o - w, 0.6f, 0.6f), B(1.2f + o + w, 0.6f, 0.6f);
        for (int i = 0; i < 14; ++i) {
            // Alpha runs from 254 at the newest matrix down to 16 at the oldest.
            DWORD a0 = DWORD(255 - (255 * i) / 15 - 1), a1 = DWORD(255 - (255 * (i + 1)) / 15 - 1);
            RibbonQuad(A, B, mBoost[i], mBoost[i + 1], (a0 << 24) | 0x00FFFFu,
                       (a1 << 24) | 0x00FFFFu, float(i) / 15.0f, float(i + 1) / 15.0f);
        }
    }
    dev->SetRenderState(D3DRS_ZENABLE, TRUE);
}
