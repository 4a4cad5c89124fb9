// Boss 3 on screen: the ship in the lit pass; in the additive pass the wind where its mice
// gather, the shock ring and its ground flash, the explosion flashes, the fireball, the
// fires and the sparks of its thunderbolts.
#include "boss/boss3_states.h"

#include "stage/camera.h"
#include "core/globals.h"
#include "core/device.h"
#include "effects/attack_effect.h"
#include "effects/spark.h"
#include "enemy/globe.h"
#include "gfx/texture.h"
#include "math/matrix.h"

namespace {

using namespace boss3;

constexpr float kDeg = 0.017453292f;

D3DXMATRIX Trans(const D3DXVECTOR3 &v) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, v.x, v.y, v.z);
    return m;
}

D3DXMATRIX Scale(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, x, y, z);
    return m;
}

void Quad(IDirect3DDevice9 *dev, const D3DXMATRIX &mWorld, const _TLVERTEX (&v)[4]) {
    dev->SetTransform(D3DTS_WORLD, &mWorld);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
}

// The shock ring, blue, and the flash on the ground it leaves.
void DrawRing(IDirect3DDevice9 *dev, const _BOSS &b) {
    const DWORD blue = D3DCOLOR_ARGB(255, 15, 45, 255);
    Boss_RingBands(Scale(b.wRot, 2.0f, b.wRot) * Trans(D3DXVECTOR3(0.0f, 1.5f, 0.0f)) * b.mPos,
                   blue);
    // The ship's flash does not fade: its ring runs far beyond the arena.
    Boss_GroundFlash(b.mPos, b.wRot, 0xFFFFFFFF);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

// The flash of an explosion, fading as wRot grows: the fireball's lies flat where it burst,
// the dying ship's stands over its bridge facing the camera.
void DrawBlast(IDirect3DDevice9 *dev, const _BOSS &b) {
    const bool dying = b.bType == kDeath;
    int a = 255 - int(7.0f * b.wRot);
    if (a < 0) a = 0;
    const DWORD color = D3DCOLOR_ARGB(a, 255, 255, 255);
    const _TLVERTEX v[4] = {
        {D3DXVECTOR3(-5.0f, -5.0f, 0.0f), color, D3DXVECTOR2(0.0f, 0.0f)},
        {D3DXVECTOR3(-5.0f, 5.0f, 0.0f), color, D3DXVECTOR2(0.0f, 1.0f)},
        {D3DXVECTOR3(5.0f, 5.0f, 0.0f), color, D3DXVECTOR2(1.0f, 1.0f)},
        {D3DXVECTOR3(5.0f, -5.0f, 0.0f), color, D3DXVECTOR2(1.0f, 0.0f)},
    };
    D3DXMATRIX mRot;
    D3DXVECTOR3 at;
    if (dying) {
        at = ShipPoint(&b, 0.0f, 129.0f, 100.0f);
        GetBillBoardRot(&mRot, b.vPos);
    } else {
        at = b.vSub;
        MatRotX(&mRot, 90.0f * kDeg);
    }
    dev->SetFVF(TLVERTEX_FVF);
    const D3DXMATRIX mWorld = Scale(b.wRot, b.wRot, 1.0f) * mRot * Trans(at);
    SetEfTex(2);
    Quad(dev, mWorld, v);
    dev->SetTexture(0, GetGlobeTex(1));
    for (int i = 0; i < 3; ++i)
        Quad(dev, mWorld, v);
    // A smaller core; the ship's drifts back over the hull as it swells.
    if (dying) at.z -= 0.3f * b.wRot;
    SetEfTex(2);
    Quad(dev, Scale(0.4f * b.wRot, 0.4f * b.wRot, 1.0f) * mRot * Trans(at), v);
}

// The creeping fire at vSub, or the fire markers on the floor, glowing with the boss's
// strength Action and burning once lit.
void DrawFires(IDirect3DDevice9 *dev, const _BOSS &b) {
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    if (b.bType == kCreeping) {
        PuchiFire(b.vSub, b.Action);
        if (b.AcLock >= 1) FireRender(b.vSub);
    } else {
        for (int i = 0; i < E1Num; ++i) {
            const _Enemy &e = En[i];
            if (e.Type != etype::kFireMarker) continue;
            PuchiFire(e.vPos, b.Action);
            if (e.AcLock >= 1 && e.Fly == 1) FireRender(e.vPos);
        }
    }
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

} // namespace

void Boss3_Render() {
    if (Boss1.bFlg < 3) return;
    IDirect3DDevice9 *dev = GetDevice();
    // The ship's matrices carry its scale.
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    RenderBossMesh(3);
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
}

void Boss3_Effect() {
    const _BOSS &b = Boss1;
    if (b.bFlg < 2) return;
    IDirect3DDevice9 *dev = GetDevice();
    if (b.bFlg == 2) {
        Boss_WindColumn(b.vPos, 1.0f, 4.0f, 5.5f);
        return;
    }

    if (b.bType == kRing) DrawRing(dev, b);
    if ((b.bType == kFireball && b.AcLock == 3) || (b.bType == kDeath && b.AcLock == 0))
        DrawBlast(dev, b);
    if (b.fASize > 0.0f) DrawGlobe(Scale(b.fASize, b.fASize, b.fASize) * Trans(b.vSub), 0);
    if (b.bType == kCreeping || b.bType == kMarkers) DrawFires(dev, b);

    dev->SetFVF(TLVERTEX_FVF);
    for (int i = 0; i < E1Num; ++i) {
        const _Enemy &e = En[i];
        if (e.Type == etype::kThunder && e.AcLock >= 1 && e.Fly == 1) SparkRender(e.vPos);
    }
}
