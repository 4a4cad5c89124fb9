// The damage tint of the hero's materials and the attack point.
#include "gfx/texture.h"

#include "core/device.h"
#include "math/gmath.h"
#include "player/kunai.h"
#include "player/laser.h"
#include "platform/d3dx/d3dx9tex.h"

#include <algorithm>

int16_t sDammed = 0;
D3DXCOLOR DefColor;
D3DXCOLOR DefAmb;
float AtRot = 0.0f;

void SetDammaged(short Dam) {
    sDammed = Dam;
}

namespace {
void Redden(D3DCOLORVALUE &c) {
    c.r = std::min(c.r + 0.8f, 1.0f);
    c.g = std::max(c.g - 0.5f, 0.0f);
    c.b = std::max(c.b - 0.5f, 0.0f);
}
} // namespace

void SetDammedMat(D3DMATERIAL9 *Mat) {
    if (sDammed == 0) return;
    DefColor = Mat->Diffuse;
    Redden(Mat->Diffuse);
    DefAmb = Mat->Ambient;
    Redden(Mat->Ambient);
}

void SetDefMat(D3DMATERIAL9 *Mat) {
    if (sDammed == 0) return;
    Mat->Diffuse = DefColor;
    Mat->Ambient = DefAmb;
}

void SetAttackRot(float fRot) {
    AtRot = fRot;
}

D3DXVECTOR3 GetAttackedPoint(D3DXVECTOR3 vPoint, short *Attack) {
    *Attack = short(*Attack % 10);
    const float r = float(*Attack);
    const float rad = AtRot * gm::DegToRad;
    return vPoint + D3DXVECTOR3(r * gm::sinf(rad), 0.0f, r * gm::cosf(rad));
}
short GetWeaponHits(D3DXVECTOR3 vPos, float fSize) {
    short w = short(HitKunai(vPos, fSize));
    if (HitLaser(vPos, fSize)) w = short(w + 5);
    return w;
}
