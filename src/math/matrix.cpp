#include "math/matrix.h"

#include <limits>

#include "math/gmath.h"

// The plain builders are the extension library's matrices element for element, so both
// can be mixed freely (a camera built here is handed to D3DXMatrixLookAtLH's users).
void MatIdent(D3DXMATRIX *out) {
    D3DXMatrixIdentity(out);
}
void MatTrans(D3DXMATRIX *out, float x, float y, float z) {
    D3DXMatrixTranslation(out, x, y, z);
}
void MatScale(D3DXMATRIX *out, float x, float y, float z) {
    D3DXMatrixScaling(out, x, y, z);
}
void MatRotX(D3DXMATRIX *out, float r) {
    D3DXMatrixRotationX(out, r);
}
void MatRotY(D3DXMATRIX *out, float r) {
    D3DXMatrixRotationY(out, r);
}
void MatRotZ(D3DXMATRIX *out, float r) {
    D3DXMatrixRotationZ(out, r);
}
void MatRotYawPitchRoll(D3DXMATRIX *out, float yaw, float pitch, float roll) {
    D3DXMatrixRotationYawPitchRoll(out, yaw, pitch, roll);
}

void MatInv(D3DXMATRIX *out, D3DXMATRIX in) {
    // Every transform the game inverts is affine, so the 3x3 adjugate and the translation
    // row are all there is to it; the fourth column is not trusted.
    const float d = in._11 * (in._22 * in._33 - in._23 * in._32) +
                    in._12 * (in._23 * in._31 - in._21 * in._33) +
                    in._13 * (in._21 * in._32 - in._22 * in._31);
    if (d == 0.0f) {
        MatIdent(out);
        return;
    }
    D3DXMATRIX r;
    r._11 = (in._22 * in._33 - in._23 * in._32) / d;
    r._12 = (in._13 * in._32 - in._12 * in._33) / d;
    r._13 = (in._12 * in._23 - in._13 * in._22) / d;
    r._14 = 0.0f;
    r._21 = (in._23 * in._31 - in._21 * in._33) / d;
    r._22 = (in._11 * in._33 - in._13 * in._31) / d;
    r._23 = (in._13 * in._21 - in._11 * in._23) / d;
    r._24 = 0.0f;
    r._31 = (in._21 * in._32 - in._22 * in._31) / d;
    r._32 = (in._12 * in._31 - in._11 * in._32) / d;
    r._33 = (in._11 * in._22 - in._12 * in._21) / d;
    r._34 = 0.0f;
    r._41 = -(in._41 * r._11 + in._42 * r._21 + in._43 * r._31);
    r._42 = -(in._41 * r._12 + in._42 * r._22 + in._43 * r._32);
    r._43 = -(in._41 * r._13 + in._42 * r._23 + in._43 * r._33);
    r._44 = 1.0f;
    *out = r;
}

void Vec3Sub(D3DXVECTOR3 *out, D3DXVECTOR3 a, D3DXVECTOR3 b) {
    D3DXVec3Subtract(out, &a, &b);
}
float Vec3Dot(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    return D3DXVec3Dot(&a, &b);
}
void Vec3Cross(D3DXVECTOR3 *out, D3DXVECTOR3 a, D3DXVECTOR3 b) {
    D3DXVec3Cross(out, &a, &b);
}

void Vec3Normal(D3DXVECTOR3 *out, D3DXVECTOR3 in) {
    const float s = in.x * in.x + in.y * in.y + in.z * in.z;
    // With s = 0 every component is 0, and 0 times the largest finite float stays 0
    // where 1 / sqrt(0) would make NaNs.
    const float k = s == 0.0f ? std::numeric_limits<float>::max() : 1.0f / gm::sqrt(s);
    *out = D3DXVECTOR3(in.x * k, in.y * k, in.z * k);
}
