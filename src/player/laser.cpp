#include "player/laser.h"

#include "core/device.h"
#include "effects/attack_effect.h"
#include "gfx/texture.h"
#include "math/gmath.h"
#include "math/matrix.h"

#include <algorithm>
#include <cstdlib>

LASER las;

namespace {

// The mouth sits ahead of the hero, right of his centre, where the tuna is held.
void Anchor(D3DXVECTOR3 vPos, float fRot) {
    D3DXMATRIX m;
    MatRotY(m, fRot * gm::DegToRad);
    D3DXVECTOR3 off(0.45f, 0.3f, 1.8f);
    D3DXVec3TransformCoord(&off, &off, &m);
    las.fRot = fRot;
    las.vPos = vPos + off;
}

} // namespace

void InitLaser(D3DXVECTOR3 vPos, float fRot, float Charge) {
    if (las.sAlpha != 0) return;
    las.sAlpha = 255;
    Anchor(vPos, fRot);
    las.lLen = 1;
    // The tuna charges to 3 at most; a larger charge would make a beam of any length.
    las.lMax = int32_t(std::min(Charge, 3.0f) * 300.0f);
}

int16_t CheckLaser(D3DXVECTOR3 vPos, float fRot) {
    if (las.sAlpha == 0) return 1;
    Anchor(vPos, fRot);
    return 0;
}

void ClearLaser() {
    las = LASER{};
}

void UpDateLaser() {
    if (las.sAlpha == 0) return;
    las.lLen += int32_t(float(las.lMax) * 0.01f);
    if (las.lLen > las.lMax) las.lLen = las.lMax;
    if (las.lLen < 1) las.lLen = 1;
    // Once the beam has nearly reached its length it fades out over 64 frames.
    if (las.lMax - las.lLen < 450) {
        las.sAlpha = int16_t(las.sAlpha - 4);
        if (las.sAlpha <= 0) las.sAlpha = 0;
    }
}

int16_t HitLaser(D3DXVECTOR3 vPos, float fSize) {
    if (las.sAlpha == 0) return 0;
    const D3DXVECTOR3 &O = las.vPos;
    if (!(vPos.y > O.y - 10.0f && vPos.y < O.y + 10.0f)) return 0;
    // The box is tested in the beam's own frame so that it turns with the beam; a box built
    // from one rotated corner in world axes would reach behind the hero at right angles.
    float r = las.fRot * gm::DegToRad;
    float s = gm::sinf(r), c = gm::cosf(r);
    float dx = vPos.x - O.x, dz = vPos.z - O.z;
    float side = dx * c - dz * s;
    float ahead = dx * s + dz * c;
    float half = 2.5f + (fSize - 1.0f);
    if (!(side > -half && side < half)) return 0;
    return int16_t(ahead > 0.0f && ahead < 0.13f * float(las.lLen));
}

void RenderLaser() {
    if (las.sAlpha == 0) return;
    IDirect3DDevice9 *dev = GetDevice();
    const DWORD color = (DWORD(las.sAlpha) << 24) | 0x1937FFu;
    SetEfTex(0);
    dev->SetFVF(TLVERTEX_FVF);
    dev->SetRenderState(D3DRS_ZENABLE, FALSE);
    // Ten far edges drawn anew every frame make the rays flicker.
    float d[10];
    for (float &di : d)
        di = float(std::rand() % las.lLen) * 0.5f;
    D3DXMATRIX r, t;
    MatRotY(r, las.fRot * gm::DegToRad);
    MatTrans(t, las.vPos.x, las.vPos.y, las.vPos.z);
    D3DXMATRIX w = r * t;
    dev->SetTransform(D3DTS_WORLD, &w);
    for (int i = 0; i < 9; ++i) {
        float u0 = float(i) / 9.0f, u1 = float(i + 1) / 9.0f;
        _TLVERTEX v[4] = {
            {D3DXVECTOR3(-4.2f, -4.0f, d[i]), color, D3DXVECTOR2(u0, 0.0f)},
            {D3DXVECTOR3(4.2f, -4.0f, d[i + 1]), color, D3DXVECTOR2(u1, 0.0f)},
            {D3DXVECTOR3(0.2f, 0.0f, 0.0f), color, D3DXVECTOR2(u1, 1.0f)},
            {D3DXVECTOR3(-0.2f, 0.0f, 0.0f), color, D3DXVECTOR2(u0, 1.0f)},
        };
        dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
    }
    dev->SetRenderState(D3DRS_ZENABLE, TRUE);
}
