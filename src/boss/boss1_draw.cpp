// Boss 1 on screen: the body, its parts and the afro globe in the lit pass; the wind rings,
// the ground flash and the sparks in the additive pass.
#include "boss/boss1.h"

#include "stage/camera.h"
#include "core/device.h"
#include "effects/attack_effect.h"
#include "effects/circle.h"
#include "effects/spark.h"
#include "enemy/globe.h"
#include "gfx/texture.h"
#include "math/gmath.h"
#include "math/matrix.h"

namespace {

constexpr float kDeg = gm::DegToRad;

// The afro globe in its own texture, lit white so its picture shows as painted.
void SetGlobeMaterial(IDirect3DDevice9 *dev) {
    D3DMATERIAL9 m{};
    m.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    dev->SetMaterial(&m);
}

bool RingShows(const _BOSS &b) {
    return b.bType == 7 || (b.bType == 1 && b.AcLock == 2) ||
           (b.bType == 9 && (b.AcLock == 0 || b.AcLock == 4));
}

bool FlashShows(const _BOSS &b) {
    return (b.bType == 1 && b.AcLock == 2) || (b.bType == 9 && (b.AcLock == 0 || b.AcLock == 4));
}

} // namespace

void Boss1_Render() {
    const _BOSS &b = Boss1;
    if (b.bFlg < 3) return;
    IDirect3DDevice9 *dev = GetDevice();
    // The boss's matrices carry the breathing scale.
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    RenderBossMesh(1);
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);

    if (!(b.fASize > 0.0f)) return;
    D3DXMATRIX W, mScale, mWorld;
    if (b.bType == 6 || b.bType == 7 || b.bType == 9) {
        // A globe of its own, spinning where it was put.
        D3DXMATRIX mRot, mTrans;
        MatRotY(&mRot, 100.0f * b.wRot * kDeg);
        D3DXMatrixTranslation(&mTrans, b.vSub.x, b.vSub.y, b.vSub.z);
        W = mRot * mTrans;
    } else {
        D3DXMATRIX mHead;
        D3DXMatrixTranslation(&mHead, 0.0f, 3.75f, 1.6f);
        W = mHead * b.mPos;
    }
    D3DXMatrixScaling(&mScale, b.fASize, b.fASize, b.fASize);
    mWorld = mScale * W;
    SetGlobeMaterial(dev);
    const bool fire = b.bFlg != 3 || b.bType == 9 || (b.bType == 6 && b.Action == 9);
    if (!fire) {
        DrawGlobe(mWorld, 0);
    } else {
        DrawGlobe(mWorld, 1);
        DrawGlobe(mWorld, 1);
    }
}

void Boss1_Effect() {
    const _BOSS &b = Boss1;
    if (b.bFlg < 2) return;
    IDirect3DDevice9 *dev = GetDevice();

    if (b.bFlg == 2) {
        // A column of wind where the mice gather.
        Boss_WindColumn(b.vPos, 1.0f, 4.0f, 4.5f);
        return;
    }

    const int a = Boss_RingAlpha(b.wRot);
    if (RingShows(b)) {
        D3DXMATRIX shape;
        DWORD color;
        if (b.bType == 7) {
            color = 0xFFFFFFFF;
            dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
            D3DXMatrixScaling(&shape, 1.0f, 2.0f, 1.0f);
        } else if (b.bType == 9 && b.AcLock == 4) {
            // The blow's ring stands up and faces the camera, red.
            color = D3DCOLOR_ARGB(a, 255, 25, 15);
            D3DXMATRIX mBill, mScale, mUp;
            GetBillBoardRot(&mBill, b.vPos);
            D3DXMatrixScaling(&mScale, b.wRot, 2.0f, b.wRot);
            MatRotX(&mUp, 90.0f * kDeg);
            shape = mBill * mScale * mUp;
        } else {
            color = D3DCOLOR_ARGB(a, 15, 45, 255);
            D3DXMatrixScaling(&shape, b.wRot, 2.0f, b.wRot);
        }
        D3DXMATRIX mLift;
        D3DXMatrixTranslation(&mLift, 0.0f, 1.5f, 0.0f);
        Boss_RingBands(shape * mLift * b.mPos, color);
    }
    if (FlashShows(b)) Boss_GroundFlash(b.mPos, b.wRot);
    if (RingShows(b) || FlashShows(b)) dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    if (b.bType == 9 && b.AcLock >= 1) {
        D3DXMATRIX mRot;
        MatRotY(&mRot, b.fRot * kDeg);
        D3DXVECTOR3 off(0.0f, 0.5f, 1.0f);
        D3DXVec3TransformCoord(&off, &off, &mRot);
        dev->SetFVF(TLVERTEX_FVF);
        SparkRender(b.vSub + off);
    }
}
