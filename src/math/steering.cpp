/*
 * Implements the shared steering helpers: distances in 3D and on the ground plane, degree
 * wrap-around, the angle toward a target in 3D (Chase) or on the ground plane with a turning side
 * (Chase2), one bounce step, and boost decay. None keeps state between calls; each works only
 * through its arguments.
 */
#include "math/steering.h"

#include "math/collision.h"
#include "math/gmath.h"
#include "math/matrix.h"

#include <cmath>

float GetLen(D3DXVECTOR3 v1, D3DXVECTOR3 v2) {
    float dx = v1.x - v2.x, dy = v1.y - v2.y, dz = v1.z - v2.z;
    return float(std::sqrt(double(dx * dx + dy * dy + dz * dz)));
}

float GetLenXZ(float x1, float z1, float x2, float z2) {
    float dx = x1 - x2, dz = z1 - z2;
    return float(std::sqrt(double(dx * dx + dz * dz)));
}

void UpDateRot(float *fRot, float fP) {
    if (fP == 0.0f) return;
    *fRot += fP;
    // Wraps only once, and exactly 360 is kept: 350 + 20 = 370 becomes 10, and 5 - 15 = -10
    // becomes 350.
    if (*fRot < 0.0f) *fRot += 360.0f;
    if (*fRot > 360.0f) *fRot -= 360.0f;
}

float Chase(D3DXMATRIX mPos, D3DXVECTOR3 TargetPos, D3DXVECTOR3 *Axis) {
    D3DXMATRIX inv;
    MatInv(&inv, mPos);
    D3DXVECTOR3 L;
    // TargetPos in mPos's own frame, so L.z is its distance along the forward axis.
    D3DXVec3TransformCoord(&L, &TargetPos, &inv);
    // (0, 0, 1) x L, taken before L is normalised.
    D3DXVECTOR3 A(-L.y, L.x, 0.0f);
    Vec3Normal(&L, L);
    float c = L.z;
    // Clamped so rounding cannot push the cosine outside acos's domain; a target exactly at mPos's
    // origin normalises to zero, giving c = 0 and 90 degrees.
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    if (Axis) *Axis = A;
    return gm::acosf(c) * gm::RadToDeg;
}

void Chase2(D3DXMATRIX mPos, D3DXVECTOR3 vPos, short *LR, float *fAng) {
    D3DXVECTOR3 From(mPos._41, 0.0f, mPos._43), To(vPos.x, 0.0f, vPos.z);
    D3DXVECTOR3 D = To - From;
    D3DXVECTOR3 F(mPos._31, mPos._32, mPos._33);
    D3DXVECTOR3 C;
    // With D along +x and F along +z, C = D x F is (0, -1, 0), so LR is 1; a target straight ahead
    // or behind gives C.y = 0 and also 1.
    Vec3Cross(&C, D, F);
    *LR = C.y > 0.0f ? -1 : 1;
    Vec3Normal(&F, F);
    Vec3Normal(&D, D);
    float c = Vec3Dot(F, D);
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    *fAng = gm::acosf(c) * gm::RadToDeg;
}

short Bound(D3DXVECTOR3 *vPos, D3DXVECTOR3 *vPow, float G_Height, float Size) {
    vPow->y += -0.0098f;
    // When MapCheckX returns true, the x speed reverses and keeps 0.8 of its size; z is handled
    // the same way.
    if (MapCheckX(&vPos->x, Size)) vPow->x *= -0.8f;
    if (MapCheckZ(&vPos->z, Size)) vPow->z *= -0.8f;
    // Height at which the object's centre rests, half its Size above the ground.
    float rest = G_Height + Size * 0.5f;
    if (vPos->y < rest) {
        vPos->y = rest;
        // Vertical speed is reflected, then all three components shrink to 0.8, e.g. vPow (1,
        // -0.5, 0) becomes (0.8, 0.4, 0).
        vPow->y = -vPow->y;
        *vPow *= 0.8f;
        return 1;
    }
    return 0;
}

void Booster(float *Boost) {
    if (*Boost > 0.0f) {
        *Boost -= 0.05f;
        // Snapping to 0 below 0.1 keeps the value from stepping past zero: 0.22 goes to 0.17, then
        // 0.12, then 0.
        if (*Boost < 0.1f) *Boost = 0.0f;
    } else if (*Boost < 0.0f) {
        *Boost += 0.05f;
        if (*Boost > -0.1f) *Boost = 0.0f;
    }
}
