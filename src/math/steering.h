// Small routines shared by everything that chases, turns toward, bounces or measures: the
// game's turning and bouncing constants live here, the callers decide how fast to turn.
#pragma once
#include "platform/d3dx/d3dx9math.h"

float GetLen(D3DXVECTOR3 v1, D3DXVECTOR3 v2);
float GetLenXZ(float x1, float z1, float x2, float z2);
// Adds fP (degrees) and wraps once into 0..360; fP exactly 0 leaves fRot alone.
void UpDateRot(float *fRot, float fP);
inline void UpDateRot(float &fRot, float fP) {
    UpDateRot(&fRot, fP);
}
// Angle (degrees, 0..180) between mPos's forward axis and the direction to TargetPos, and
// the turning axis in mPos's own frame (not unit length) when Axis is given.
float Chase(D3DXMATRIX mPos, D3DXVECTOR3 TargetPos, D3DXVECTOR3 *Axis);
// Which way to turn in the horizontal plane (-1 left, +1 right) and by how much (degrees).
void Chase2(D3DXMATRIX mPos, D3DXVECTOR3 vPos, short *LR, float *fAng);
inline void Chase2(D3DXMATRIX mPos, D3DXVECTOR3 vPos, short &LR, float &fAng) {
    Chase2(mPos, vPos, &LR, &fAng);
}
// One step of a bouncing object: gravity, bounces off the stage edges and the ground.
// Returns 1 when it hit the ground this call.
short Bound(D3DXVECTOR3 *vPos, D3DXVECTOR3 *vPow, float G_Height, float Size);
// Momentum decay toward 0, once per frame.
void Booster(float *Boost);
inline void Booster(float &Boost) {
    Booster(&Boost);
}
