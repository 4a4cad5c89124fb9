// Boss 2 on screen: the body in the lit pass; the wind column, the shock ring with its ground
// flash, the sparks and the bubbles in the additive pass.
#include "boss/boss2_states.h"

#include "core/globals.h"
#include "core/device.h"
#include "effects/spark.h"
#include "enemy/globe.h"
#include "gfx/texture.h"
#include "math/gmath.h"
#include "math/matrix.h"

namespace {

using namespace boss2;

constexpr float kDeg = gm::DegToRad;

bool RingShows(const _BOSS2 &b) {
    return b.bType == kJump || (b.bType == kSuper && b.AcLock == 2);
}

} // namespace

void Boss2_Render() {
    if (Boss2.bFlg >= 3) RenderBossMesh(2);
}

void Boss2_Effect() {
    const _BOSS2 &b = Boss2;
    if (b.bFlg < 2) return;
    if (b.bFlg == 2) {
        // A slim column of wind where the mice gather.
        Boss_WindColumn(b.vPos, 0.5f, 2.0f, 4.5f);
        return;
    }
    IDirect3DDevice9 *dev = GetDevice();

    if (RingShows(b)) {
        const int a = Boss_RingAlpha(b.wRot);
        D3DXMATRIX mShape, mLift;
        D3DXMatrixScaling(&mShape, b.wRot, 2.0f, b.wRot);
        D3DXMatrixTranslation(&mLift, 0.0f, 1.5f, 2.0f);
        dev->SetFVF(TLVERTEX_FVF);
        Boss_RingBands(mShape * mLift * b.mPos, D3DCOLOR_ARGB(a, 15, 45, 255));
        Boss_GroundFlash(b.mPos, b.wRot);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    if (b.bType == kSparks || (b.bType == kJump && b.Fly == 1 && b.SubCount == 1)) {
        dev->SetFVF(TLVERTEX_FVF);
        SparkRender(D3DXVECTOR3(b.vPos.x, b.vPos.y + 1.5f, b.vPos.z));
    }

    // The bubbles in slots 0 and 1.
    for (int i = 0; i < 2; ++i) {
        const _Enemy &e = En[i];
        if (e.Type != etype::kBubble || !(e.wRot > 0.0f)) continue;
        D3DXMATRIX mScale, mRot, mTrans;
        D3DXMatrixScaling(&mScale, e.wRot, e.wRot, e.wRot);
        MatRotY(&mRot, e.fRot * kDeg);
        D3DXMatrixTranslation(&mTrans, e.vPos.x, e.vPos.y, e.vPos.z);
        DrawGlobe(mScale * mRot * mTrans, 0);
    }
}
