// The game's own matrix and vector helpers over the extension library's types. Results are
// written through the first argument; inputs taken by value may be the output itself, so
// MatInv(&m, m) inverts in place. Each output can be given as a pointer or a reference.
#pragma once
#include "platform/d3dx/d3dx9math.h"

void MatIdent(D3DXMATRIX *out);
void MatTrans(D3DXMATRIX *out, float x, float y, float z);
void MatScale(D3DXMATRIX *out, float x, float y, float z);
// Angles in radians; MatRotY(r) turns the forward axis (0, 0, 1) to (sin r, 0, cos r).
void MatRotX(D3DXMATRIX *out, float r);
void MatRotY(D3DXMATRIX *out, float r);
void MatRotZ(D3DXMATRIX *out, float r);
// MatRotZ(roll) * MatRotX(pitch) * MatRotY(yaw): roll applies first, yaw last.
void MatRotYawPitchRoll(D3DXMATRIX *out, float yaw, float pitch, float roll);
// Inverse of the affine part of in (its fourth column is read as 0, 0, 0, 1); a singular
// 3x3 block gives the identity.
void MatInv(D3DXMATRIX *out, D3DXMATRIX in);

void Vec3Sub(D3DXVECTOR3 *out, D3DXVECTOR3 a, D3DXVECTOR3 b);
float Vec3Dot(D3DXVECTOR3 a, D3DXVECTOR3 b);
void Vec3Cross(D3DXVECTOR3 *out, D3DXVECTOR3 a, D3DXVECTOR3 b);
// Unit length; the zero vector stays zero.
void Vec3Normal(D3DXVECTOR3 *out, D3DXVECTOR3 in);

inline void MatIdent(D3DXMATRIX &out) {
    MatIdent(&out);
}
inline void MatTrans(D3DXMATRIX &out, float x, float y, float z) {
    MatTrans(&out, x, y, z);
}
inline void MatScale(D3DXMATRIX &out, float x, float y, float z) {
    MatScale(&out, x, y, z);
}
inline void MatRotX(D3DXMATRIX &out, float r) {
    MatRotX(&out, r);
}
inline void MatRotY(D3DXMATRIX &out, float r) {
    MatRotY(&out, r);
}
inline void MatRotZ(D3DXMATRIX &out, float r) {
    MatRotZ(&out, r);
}
inline void MatRotYawPitchRoll(D3DXMATRIX &out, float yaw, float pitch, float roll) {
    MatRotYawPitchRoll(&out, yaw, pitch, roll);
}
inline void MatInv(D3DXMATRIX &out, D3DXMATRIX in) {
    MatInv(&out, in);
}
inline void Vec3Sub(D3DXVECTOR3 &out, D3DXVECTOR3 a, D3DXVECTOR3 b) {
    Vec3Sub(&out, a, b);
}
inline void Vec3Cross(D3DXVECTOR3 &out, D3DXVECTOR3 a, D3DXVECTOR3 b) {
    Vec3Cross(&out, a, b);
}
inline void Vec3Normal(D3DXVECTOR3 &out, D3DXVECTOR3 in) {
    Vec3Normal(&out, in);
}
