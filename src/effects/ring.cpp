/*
 * Keeps up to five drifting rings. InitRing claims the first free slot. Ring, once a frame, moves
 * and ages each live ring, frees it past age 255, counts free slots into rUsed and reports a
 * touch. RenderRing draws each live ring as a camera-facing quad that grows with age and fades as
 * 255 minus its age. RenderRing relies on rUsed from the last Ring call, so a ring started while
 * rUsed is 5 first shows after the next Ring.
 */
#include "effects/ring.h"

#include "stage/camera.h"
#include "core/device.h"
#include "gfx/texture.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"

RING ring[5];
// 5 means every slot is free, which lets RenderRing skip the frame.
int16_t rUsed = 5;
IDirect3DTexture9 *lpRing = nullptr;
IDirect3DTexture9 *lpNote = nullptr;

namespace {

// A ring confuses only while young; after that it passes through the hero.
constexpr float kTouchLife = 155.0f;
constexpr float kTouchLen = 2.0f;

void DropTex(IDirect3DTexture9 *&tex) {
    if (tex) tex->Release();
    tex = nullptr;
}

void DrawQuad(IDirect3DDevice9 *dev, float h, float z, DWORD color) {
    const _TLVERTEX v[4] = {
        {D3DXVECTOR3(-h, h, z), color, D3DXVECTOR2(0.0f, 0.0f)},
        {D3DXVECTOR3(h, h, z), color, D3DXVECTOR2(1.0f, 0.0f)},
        {D3DXVECTOR3(h, -h, z), color, D3DXVECTOR2(1.0f, 1.0f)},
        {D3DXVECTOR3(-h, -h, z), color, D3DXVECTOR2(0.0f, 1.0f)},
    };
    // Three additive passes make the faint picture glow.
    for (int i = 0; i < 3; ++i)
        dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
}

} // namespace

void LoadRing() {
    LoadText(&lpRing, "Data\\Graphic\\Ring.bmp", 256, 256, 0);
    LoadText(&lpNote, "Data\\Graphic\\note.bmp", 128, 128, 0);
    ClearRing();
}

void ReleaseRing() {
    DropTex(lpRing);
    DropTex(lpNote);
}

void ClearRing() {
    for (RING &r : ring)
        r = RING{};
    rUsed = 5;
}

bool InitRing(D3DXVECTOR3 vPos, float fRot, short sType) {
    for (RING &r : ring) {
        if (r.Flg) continue;
        r.vPos = vPos + D3DXVECTOR3(0.0f, 0.9f, 0.0f);
        r.fRot = fRot;
        r.fLife = 0.0f;
        r.Flg = 1;
        r.sType = sType;
        return true;
    }
    return false;
}

int16_t UpDateRing(RING *r, D3DXVECTOR3 vPos) {
    // Starts still and speeds up to about 0.135 a frame as it ages.
    D3DXMATRIX y;
    MatRotY(&y, r->fRot * gm::DegToRad);
    // The step length is the arctangent of the age read as radians, times 0.1: age 0 gives 0, and
    // age 250 (4.36 radians) gives about 0.135.
    D3DXVECTOR3 fw(0.0f, 0.0f, gm::atanf(r->fLife * gm::DegToRad) * 0.1f), w;
    D3DXVec3TransformNormal(&w, &fw, &y);
    r->vPos += w;
    r->fLife += 5.0f;
    // The age runs 0, 5, … 255, and 260 frees the ring: 52 updates in all. While the ring is
    // drawn, alpha 255 - fLife never falls below 0.
    if (r->fLife > 255.0f) {
        r->Flg = 0;
        return 0;
    }
    // The age is raised before this test, so touches count only at ages 5 to 150, which is 30
    // frames.
    if (r->fLife < kTouchLife && GetLen(vPos, r->vPos) < kTouchLen) return 1;
    return 0;
}

void Ring(D3DXVECTOR3 vPos, int16_t *Status) {
    rUsed = 0;
    int touches = 0;
    for (RING &r : ring) {
        if (!r.Flg) {
            ++rUsed;
            continue;
        }
        touches += UpDateRing(&r, vPos);
    }
    // Status is written only on a touch; otherwise the caller's value stays as it was.
    if (touches > 0) *Status = 2;
}

void RenderRing() {
    if (rUsed == 5) return;
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetFVF(TLVERTEX_FVF);
    for (const RING &r : ring) {
        if (!r.Flg) continue;
        dev->SetTexture(0, r.sType == 0 ? lpRing : lpNote);
        DWORD color = D3DCOLOR_ARGB(255 - int(r.fLife), 255, 255, 255);
        // The scale follows the same arctangent curve as the speed, reaching about 1.35 at age
        // 255.
        float s = gm::atanf(r.fLife * gm::DegToRad);
        D3DXMATRIX mScale, mRot, mTrans, m1, mWorld;
        MatScale(&mScale, s, s, s);
        GetBillBoardRot(&mRot, r.vPos);
        MatTrans(&mTrans, r.vPos.x, r.vPos.y, r.vPos.z);
        D3DXMatrixMultiply(&m1, &mScale, &mRot);
        D3DXMatrixMultiply(&mWorld, &m1, &mTrans);
        dev->SetTransform(D3DTS_WORLD, &mWorld);
        DrawQuad(dev, 1.0f, 0.1f, color);
        // The sound ring has a smaller ring inside it.
        if (r.sType == 0) DrawQuad(dev, 0.5f, 0.0f, color);
    }
}
