#include "stage/battery.h"
#include "core/globals.h"
#include "core/device.h"
#include "gfx/texture.h"
#include "math/collision.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "stage/map.h"

#include <cstdlib>

DENCHI De[5];
EXFILE xDenchi;
IDirect3DTexture9 *lpDenchi = nullptr;

namespace {

constexpr float kDeg = 0.017453292f;
constexpr float kLift = 0.05f; // Bound's floor for a battery lies this far above its rest

// The stage the batteries were placed on; the loading screen places them before the stage's
// frames start.
int16_t BatteryStage = 0;

// The prop surface under (x, y, z) as the resting height (0.3 above it).
float RestHeight(D3DXVECTOR3 v, int16_t stage) {
    if (stage != 1 && stage != 2) return 0.3f;
    // A probe that reports a wall leaves the height alone: it starts out as open floor.
    float h = 1.55f;
    if (stage == 1)
        St1_Ray_Jiki(v, 0.0f, &h);
    else
        St2_Ray_Jiki(v, 0.0f, &h);
    return h == 1.55f ? 0.3f : h - 1.55f + 0.3f;
}

void WrapDeg(float &a) {
    if (a >= 360.0f) a -= 360.0f;
}

} // namespace

void LoadBattery() {
    LoadMeshE(&xDenchi, "Data\\X_File\\電池\\電池.x");
    LoadText(&lpDenchi, "Data\\X_File\\電池\\電池.bmp", 256, 256, 0xFFFF00FF);
}

void ReleaseBattery() {
    ReleaseMeshE(&xDenchi);
    if (lpDenchi) {
        lpDenchi->Release();
        lpDenchi = nullptr;
    }
}

void InitBattery(int16_t Next) {
    BatteryStage = Next;
    for (DENCHI &d : De)
        InitsBattery(&d, Next);
}

void InitsBattery(DENCHI *d, int16_t sStage) {
    // A spot under a blocking prop (inside the fridge or the counter, under the table) would
    // keep its battery out of reach for the whole stage: such spots are rolled again.
    for (int tries = 0; tries < 64; ++tries) {
        d->vPos = D3DXVECTOR3(float(std::rand() % 671 + 3), 20.0f, float(std::rand() % 749 + 5));
        d->vPow = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        d->Obj.Rot[0] = 0.0f;
        d->Obj.Rot[1] = float(std::rand() % 360);
        d->Obj.Rot[2] = 0.0f;
        d->fFoll = 0.0f;
        d->fScale = 2.0f;
        d->sMove = 0;
        d->sState = 1;
        d->G_Height = RestHeight(d->vPos, sStage);
        // On a prop it is put there at once; on open floor it drops from 20.
        if (sStage == 3 || d->G_Height != 0.3f) d->vPos.y = d->G_Height;
        D3DXVECTOR3 rest(d->vPos.x, d->G_Height, d->vPos.z);
        if (!Map_Covered(rest)) break;
    }
    MatTrans(&d->Obj.mObj, d->vPos.x, d->vPos.y, d->vPos.z);
}

int16_t UpDateBattery(DENCHI *d, D3DXVECTOR3 vPos) {
    int16_t got = 0;
    if (d->sState != 2) {
        float dist = GetLen(d->vPos, vPos);
        switch (d->sMove) {
        case 0:
            d->vPos.y -= 0.1f + d->fFoll;
            if (d->vPos.y <= d->G_Height) {
                d->vPos.y = d->G_Height;
                if (d->fFoll > 0.15f) {
                    // The bounce starts on Bound's floor, not under it: from under it the
                    // first step would already count as a contact and settle the battery.
                    d->sMove = 1;
                    d->vPos.y = d->G_Height + kLift;
                } else {
                    d->fFoll = 0.0f;
                }
            }
            d->fFoll += 0.045f;
            break;
        case 1: {
            D3DXVECTOR3 vel(0.0f, d->fFoll, 0.0f);
            short hit = Bound(&d->vPos, &vel, d->G_Height, 0.1f);
            if (hit && vel.y < 0.15f) {
                d->fFoll = 0.0f;
                d->sMove = 0;
                vel.y = 0.0f;
            }
            d->vPos += vel;
            if (d->sMove == 1) d->fFoll = vel.y;
            if (d->vPos.y < d->G_Height) d->vPos.y = d->G_Height;
            break;
        }
        case 2: {
            short hit = Bound(&d->vPos, &d->vPow, d->G_Height, 0.1f);
            if (hit && d->vPow.y < 0.15f) {
                d->fFoll = 0.0f;
                d->sMove = 0;
                d->vPow = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
            }
            d->vPos += d->vPow;
            d->G_Height = RestHeight(d->vPos, BatteryStage);
            if (d->vPos.y < d->G_Height) d->vPos.y = d->G_Height;
            MapCheckX(&d->vPos.x, 1.0f);
            MapCheckZ(&d->vPos.z, 1.0f);
            d->Obj.Rot[0] += d->vPow.z * 10.0f;
            WrapDeg(d->Obj.Rot[0]);
            break;
        }
        default:
            break;
        }
        d->sState = dist > 200.0f ? -1 : 1;
        if (dist < 3.0f) {
            d->sState = 2;
            got = 1;
        }
    } else {
        // Drawn into the hero while it shrinks and spins; back somewhere new after 200 frames.
        d->fScale -= 0.01f;
        d->Obj.Rot[1] += 5.0f;
        WrapDeg(d->Obj.Rot[1]);
        float dist = GetLen(vPos, d->vPos);
        d->vPos += (vPos - d->vPos) * (dist * 0.1f);
        if (d->fScale <= 0.0f) InitsBattery(d, BatteryStage);
    }

    D3DXMATRIX S, RX, RY, T, m;
    MatScale(&S, d->fScale, d->fScale, d->fScale);
    MatRotY(&RY, d->Obj.Rot[1] * kDeg);
    MatTrans(&T, d->vPos.x, d->vPos.y, d->vPos.z);
    if (d->sMove == 2) {
        MatRotX(&RX, d->Obj.Rot[0] * kDeg);
        D3DXMatrixMultiply(&m, &S, &RX);
        D3DXMatrixMultiply(&m, &m, &RY);
    } else {
        D3DXMatrixMultiply(&m, &S, &RY);
    }
    D3DXMatrixMultiply(&d->Obj.mObj, &m, &T);
    return got;
}

void Battery(D3DXVECTOR3 vPos, int16_t *En, int16_t *Stock) {
    int n = 0;
    for (DENCHI &d : De)
        n += UpDateBattery(&d, vPos);
    if (n == 0) return;
    // Energy first; only a full hero banks batteries, and what overflows either is lost.
    if (*En != 500) {
        int e = *En + 250 * n;
        *En = int16_t(e > 500 ? 500 : e);
    } else {
        int s = *Stock + n;
        *Stock = int16_t(s > 5 ? 5 : s);
    }
}

void HitBattery(D3DXVECTOR3 vPos, float fRot) {
    for (DENCHI &d : De) {
        if (d.sState == 2 || GetLen(d.vPos, vPos) >= 2.0f) continue;
        D3DXVECTOR3 p(0.0f, 0.0f, 0.0f);
        p.z = float(std::rand() % 20) * 0.05f;
        p.y = float(std::rand() % 40) * 0.01f;
        D3DXMATRIX R;
        MatRotY(&R, fRot * kDeg);
        D3DXVec3TransformCoord(&d.vPow, &p, &R);
        d.sMove = 2;
        // Lifted onto Bound's floor so that the kick is not taken for a landing at once.
        if (d.vPos.y < d.G_Height + kLift) d.vPos.y = d.G_Height + kLift;
    }
}

void DrawBattery() {
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    dev->SetTexture(0, lpDenchi);
    for (const DENCHI &d : De) {
        if (d.sState == -1) continue;
        dev->SetTransform(D3DTS_WORLD, &d.Obj.mObj);
        DrawMeshE(&xDenchi, 1);
    }
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
}

void SetMiniBattery(D3DXVECTOR3 *vPos) {
    GetDevice()->SetTexture(0, lpDenchi);
    for (int i = 0; i < 5; ++i) {
        vPos[i] = De[i].vPos;
        if (De[i].sState == 2) vPos[i].y = -10.0f;
    }
}
