// Matrices and quaternions of the extension library's math.
#include <cmath>

#include "platform/d3dx/d3dx9math.h"

namespace {
// Trigonometry goes through double precision and is rounded once, so the rotations built
// here agree to the bit with the game's own helpers whatever the float libm does.
float Sin(float r) {
    return float(std::sin(double(r)));
}
float Cos(float r) {
    return float(std::cos(double(r)));
}
float Tan(float r) {
    return float(std::tan(double(r)));
}

// The extension library's "invalid call" result (facility 0x876, code 2156).
constexpr HRESULT kInvalidCall = int32_t(0x8876086Cu);

// The twelve 2x2 minors of the top two and bottom two rows, from which both the
// determinant and the adjugate follow (Laplace expansion by complementary minors).
struct Minors {
    float s[6]; // rows 1 and 2
    float c[6]; // rows 3 and 4
    float det;
};

// Builds the six 2x2 minors of rows 1–2 and the six of rows 3–4, pairing each minor with its
// complement in the other row pair. The determinant is the signed sum of those six products.
// Example: for the identity only s[0] and c[5] are nonzero, each 1, so det is 1.
Minors ComputeMinors(const D3DXMATRIX &a) {
    Minors n;
    n.s[0] = a.m[0][0] * a.m[1][1] - a.m[1][0] * a.m[0][1];
    n.s[1] = a.m[0][0] * a.m[1][2] - a.m[1][0] * a.m[0][2];
    n.s[2] = a.m[0][0] * a.m[1][3] - a.m[1][0] * a.m[0][3];
    n.s[3] = a.m[0][1] * a.m[1][2] - a.m[1][1] * a.m[0][2];
    n.s[4] = a.m[0][1] * a.m[1][3] - a.m[1][1] * a.m[0][3];
    n.s[5] = a.m[0][2] * a.m[1][3] - a.m[1][2] * a.m[0][3];
    n.c[5] = a.m[2][2] * a.m[3][3] - a.m[3][2] * a.m[2][3];
    n.c[4] = a.m[2][1] * a.m[3][3] - a.m[3][1] * a.m[2][3];
    n.c[3] = a.m[2][1] * a.m[3][2] - a.m[3][1] * a.m[2][2];
    n.c[2] = a.m[2][0] * a.m[3][3] - a.m[3][0] * a.m[2][3];
    n.c[1] = a.m[2][0] * a.m[3][2] - a.m[3][0] * a.m[2][2];
    n.c[0] = a.m[2][0] * a.m[3][1] - a.m[3][0] * a.m[2][1];
    // The sign of each product follows the parity of the column pair. s[i] pairs with c[5-i], the
    // minor over the two columns s[i] leaves out.
    n.det = n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] -
            n.s[4] * n.c[1] + n.s[5] * n.c[0];
    return n;
}
} // namespace

// ---- matrix records ----

D3DXMATRIX::D3DXMATRIX(const float *f) : D3DMATRIX{} {
    // Reads f as 16 consecutive floats in row-major order: flat index i goes to row i/4, column
    // i%4. For example, f[6] lands in m[1][2], which is _23.
    for (int i = 0; i < 16; ++i)
        m[i / 4][i % 4] = f[i];
}

D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23,
                       float f24, float f31, float f32, float f33, float f34, float f41, float f42,
                       float f43, float f44)
    : D3DMATRIX{} {
    _11 = f11;
    _12 = f12;
    _13 = f13;
    _14 = f14;
    _21 = f21;
    _22 = f22;
    _23 = f23;
    _24 = f24;
    _31 = f31;
    _32 = f32;
    _33 = f33;
    _34 = f34;
    _41 = f41;
    _42 = f42;
    _43 = f43;
    _44 = f44;
}

D3DXMATRIX &D3DXMATRIX::operator*=(const D3DXMATRIX &mat) {
    // Passing this as both out and a works because D3DXMatrixMultiply builds the product in a
    // local and copies it out only at the end.
    D3DXMatrixMultiply(this, this, &mat);
    return *this;
}
D3DXMATRIX &D3DXMATRIX::operator+=(const D3DXMATRIX &mat) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] += mat.m[i][j];
    return *this;
}
D3DXMATRIX &D3DXMATRIX::operator-=(const D3DXMATRIX &mat) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] -= mat.m[i][j];
    return *this;
}
D3DXMATRIX &D3DXMATRIX::operator*=(float f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] *= f;
    return *this;
}
D3DXMATRIX &D3DXMATRIX::operator/=(float f) {
    // Multiplies by the reciprocal instead of dividing each entry. With IEEE floats, f of 0
    // therefore fills the matrix with infinities or NaN rather than stopping.
    return *this *= 1.0f / f;
}

D3DXMATRIX D3DXMATRIX::operator-() const {
    // Negation is the scalar product with -1, so it goes through the same loop as operator*=.
    return *this * -1.0f;
}
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX &mat) const {
    D3DXMATRIX r;
    D3DXMatrixMultiply(&r, this, &mat);
    return r;
}
D3DXMATRIX D3DXMATRIX::operator+(const D3DXMATRIX &mat) const {
    return D3DXMATRIX(*this) += mat;
}
D3DXMATRIX D3DXMATRIX::operator-(const D3DXMATRIX &mat) const {
    return D3DXMATRIX(*this) -= mat;
}
D3DXMATRIX D3DXMATRIX::operator*(float f) const {
    return D3DXMATRIX(*this) *= f;
}
D3DXMATRIX D3DXMATRIX::operator/(float f) const {
    return D3DXMATRIX(*this) /= f;
}

// Compares entries exactly. A NaN entry makes the matrices unequal, and +0 equals -0.
bool D3DXMATRIX::operator==(const D3DXMATRIX &mat) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != mat.m[i][j]) return false;
    return true;
}

// ---- matrices ----

D3DXMATRIX *D3DXMatrixIdentity(D3DXMATRIX *out) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

bool D3DXMatrixIsIdentity(const D3DXMATRIX *m) {
    D3DXMATRIX id;
    // Because operator== is exact, a matrix that differs from the identity only by rounding still
    // reports false.
    return *m == *D3DXMatrixIdentity(&id);
}

float D3DXMatrixDeterminant(const D3DXMATRIX *m) {
    return ComputeMinors(*m).det;
}

// Computes r = a·b with row i of a dotted against column j of b. With row vectors (v·a·b), a's
// transform is applied first. Writing into the local r lets out be the same object as a or b.
D3DXMATRIX *D3DXMatrixMultiply(D3DXMATRIX *out, const D3DXMATRIX *a, const D3DXMATRIX *b) {
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] +
                        a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

D3DXMATRIX *D3DXMatrixMultiplyTranspose(D3DXMATRIX *out, const D3DXMATRIX *a, const D3DXMATRIX *b) {
    // The transpose is done in place on out, which D3DXMatrixTranspose allows because it also
    // builds into a local first.
    D3DXMatrixMultiply(out, a, b);
    return D3DXMatrixTranspose(out, out);
}

D3DXMATRIX *D3DXMatrixTranspose(D3DXMATRIX *out, const D3DXMATRIX *m) {
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

// Inverts via the adjugate. Each entry of r is a cofactor, formed from one row of a and the
// complementary minors of the other row pair, then multiplied by 1/det. Example: for
// diag(2,2,2,1), det is 8 and r.m[0][0] = 2·c[5] = 2·2 = 4. Times k = 1/8, that gives 0.5.
D3DXMATRIX *D3DXMatrixInverse(D3DXMATRIX *out, float *det, const D3DXMATRIX *m) {
    const D3DXMATRIX &a = *m;
    const Minors n = ComputeMinors(a);
    // The determinant is stored before the singularity test, so callers get it even when the
    // inverse fails.
    if (det) *det = n.det;
    // Returns nullptr and leaves out unchanged when det is 0, infinite or NaN. Callers must check
    // the result before using out.
    if (n.det == 0.0f || !std::isfinite(n.det)) return nullptr;
    const float k = 1.0f / n.det;
    const float *s = n.s;
    const float *c = n.c;
    D3DXMATRIX r;
    r.m[0][0] = (a.m[1][1] * c[5] - a.m[1][2] * c[4] + a.m[1][3] * c[3]) * k;
    r.m[0][1] = (-a.m[0][1] * c[5] + a.m[0][2] * c[4] - a.m[0][3] * c[3]) * k;
    r.m[0][2] = (a.m[3][1] * s[5] - a.m[3][2] * s[4] + a.m[3][3] * s[3]) * k;
    r.m[0][3] = (-a.m[2][1] * s[5] + a.m[2][2] * s[4] - a.m[2][3] * s[3]) * k;
    r.m[1][0] = (-a.m[1][0] * c[5] + a.m[1][2] * c[2] - a.m[1][3] * c[1]) * k;
    r.m[1][1] = (a.m[0][0] * c[5] - a.m[0][2] * c[2] + a.m[0][3] * c[1]) * k;
    r.m[1][2] = (-a.m[3][0] * s[5] + a.m[3][2] * s[2] - a.m[3][3] * s[1]) * k;
    r.m[1][3] = (a.m[2][0] * s[5] - a.m[2][2] * s[2] + a.m[2][3] * s[1]) * k;
    r.m[2][0] = (a.m[1][0] * c[4] - a.m[1][1] * c[2] + a.m[1][3] * c[0]) * k;
    r.m[2][1] = (-a.m[0][0] * c[4] + a.m[0][1] * c[2] - a.m[0][3] * c[0]) * k;
    r.m[2][2] = (a.m[3][0] * s[4] - a.m[3][1] * s[2] + a.m[3][3] * s[0]) * k;
    r.m[2][3] = (-a.m[2][0] * s[4] + a.m[2][1] * s[2] - a.m[2][3] * s[0]) * k;
    r.m[3][0] = (-a.m[1][0] * c[3] + a.m[1][1] * c[1] - a.m[1][2] * c[0]) * k;
    r.m[3][1] = (a.m[0][0] * c[3] - a.m[0][1] * c[1] + a.m[0][2] * c[0]) * k;
    r.m[3][2] = (-a.m[3][0] * s[3] + a.m[3][1] * s[1] - a.m[3][2] * s[0]) * k;
    r.m[3][3] = (a.m[2][0] * s[3] - a.m[2][1] * s[1] + a.m[2][2] * s[0]) * k;
    *out = r;
    return out;
}

// The offset sits in the fourth row because points are row vectors with w = 1. So (x,y,z,1)·M adds
// (x,y,z).
D3DXMATRIX *D3DXMatrixTranslation(D3DXMATRIX *out, float x, float y, float z) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

D3DXMATRIX *D3DXMatrixScaling(D3DXMATRIX *out, float sx, float sy, float sz) {
    *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return out;
}

// Row vector (0,1,0) maps to (0,c,s). At angle π/2, the +y axis goes to +z.
D3DXMATRIX *D3DXMatrixRotationX(D3DXMATRIX *out, float angle) {
    const float c = Cos(angle), s = Sin(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

// Row vector (1,0,0) maps to (c,0,-s). At angle π/2, the +x axis goes to -z.
D3DXMATRIX *D3DXMatrixRotationY(D3DXMATRIX *out, float angle) {
    const float c = Cos(angle), s = Sin(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

// Row vector (1,0,0) maps to (c,s,0). At angle π/2, the +x axis goes to +y.
D3DXMATRIX *D3DXMatrixRotationZ(D3DXMATRIX *out, float angle) {
    const float c = Cos(angle), s = Sin(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// Normalizes a copy of axis, then lays out the axis-angle rotation formula in row-vector form. The
// s·v terms therefore have the opposite signs from the column-vector version, and the caller's
// axis is left untouched.
D3DXMATRIX *D3DXMatrixRotationAxis(D3DXMATRIX *out, const D3DXVECTOR3 *axis, float angle) {
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    const float c = Cos(angle), s = Sin(angle), t = 1.0f - c;
    *out = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,
                      t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,
                      t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0, 0, 0,
                      0, 1);
    return out;
}

// With row vectors, z·x·y applies roll about z first, then pitch about x, then yaw about y.
D3DXMATRIX *D3DXMatrixRotationYawPitchRoll(D3DXMATRIX *out, float yaw, float pitch, float roll) {
    D3DXMATRIX z, x, y;
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    *out = z * x * y;
    return out;
}

// Assumes a unit quaternion. Each diagonal entry uses 1 - 2(..) in place of w² plus one square
// minus the other two, and the two forms agree only when the length is 1. Example: (0,0,0,1) gives
// the identity.
D3DXMATRIX *D3DXMatrixRotationQuaternion(D3DXMATRIX *out, const D3DXQUATERNION *q) {
    const float xx = q->x * q->x, yy = q->y * q->y, zz = q->z * q->z;
    const float xy = q->x * q->y, xz = q->x * q->z, yz = q->y * q->z;
    const float wx = q->w * q->x, wy = q->w * q->y, wz = q->w * q->z;
    *out = D3DXMATRIX(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy), 0, //
                      2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx), 0, //
                      2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy), 0, //
                      0, 0, 0, 1);
    return out;
}

D3DXMATRIX *D3DXMatrixLookAtLH(D3DXMATRIX *out, const D3DXVECTOR3 *eye, const D3DXVECTOR3 *at,
                               const D3DXVECTOR3 *up) {
    // The forward axis points from eye to at.
    D3DXVECTOR3 zaxis = *at - *eye;
    D3DXVec3Normalize(&zaxis, &zaxis);
    D3DXVECTOR3 xaxis;
    // The right axis is up × forward, normalized, so up need not be unit length or exactly
    // perpendicular to the view direction.
    D3DXVec3Cross(&xaxis, up, &zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    D3DXVECTOR3 yaxis;
    // Forward and right are already unit length and perpendicular, so their cross product is unit
    // length without normalizing.
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    *out = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0, //
                      xaxis.y, yaxis.y, zaxis.y, 0, //
                      xaxis.z, yaxis.z, zaxis.z, 0, //
                      -D3DXVec3Dot(&xaxis, eye), -D3DXVec3Dot(&yaxis, eye),
                      -D3DXVec3Dot(&zaxis, eye), 1);
    return out;
}

D3DXMATRIX *D3DXMatrixPerspectiveFovLH(D3DXMATRIX *out, float fovy, float aspect, float zn,
                                       float zf) {
    // ys is the cotangent of half the vertical field of view. Example: fovy = π/2 gives tan(π/4) =
    // 1, so ys = 1, and xs = ys/aspect narrows x for wide screens.
    const float ys = 1.0f / Tan(fovy * 0.5f);
    const float xs = ys / aspect;
    // Output depth is q·z - zn·q, and the fourth column copies z into w. Example: zn = 1, zf = 100
    // gives q = 100/99. Then z = 1 gives depth 0, and z = 100 gives 100/100 = 1. zf equal to zn
    // divides by zero.
    const float q = zf / (zf - zn);
    *out = D3DXMATRIX(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0);
    return out;
}

D3DXMATRIX *D3DXMatrixPerspectiveLH(D3DXMATRIX *out, float w, float h, float zn, float zf) {
    // w and h are the view volume's size at the near plane. x = w/2 at z = zn gives 2·zn/w·x/zn =
    // 1.
    const float q = zf / (zf - zn);
    *out = D3DXMATRIX(2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0);
    return out;
}

// Depth becomes (z - zn)/(zf - zn), so zn maps to 0 and zf to 1. Example: zn = 0, zf = 10 maps z =
// 5 to 0.5. x and y are scaled so ±w/2 and ±h/2 map to ±1.
D3DXMATRIX *D3DXMatrixOrthoLH(D3DXMATRIX *out, float w, float h, float zn, float zf) {
    *out =
        D3DXMATRIX(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
    return out;
}

// x = l maps to (2l - l - r)/(r - l) = -1 and x = r maps to 1, and likewise b and t map to -1 and
// 1. Example: l = 0, r = 800 maps x = 400 to 1 - 1 = 0.
D3DXMATRIX *D3DXMatrixOrthoOffCenterLH(D3DXMATRIX *out, float l, float r, float b, float t,
                                       float zn, float zf) {
    *out = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0,
                      (l + r) / (l - r), (t + b) / (b - t), zn / (zn - zf), 1);
    return out;
}

// Builds the uniform scale, then right-multiplies by the rotation, then adds the translation to
// the fourth row. A null rotation skips the rotation entirely. A null rotationCenter rotates about
// the origin. A null translation adds nothing.
D3DXMATRIX *D3DXMatrixAffineTransformation(D3DXMATRIX *out, float scaling,
                                           const D3DXVECTOR3 *rotationCenter,
                                           const D3DXQUATERNION *rotation,
                                           const D3DXVECTOR3 *translation) {
    D3DXMATRIX r;
    D3DXMatrixScaling(&r, scaling, scaling, scaling);
    if (rotation) {
        D3DXMATRIX rot;
        D3DXMatrixRotationQuaternion(&rot, rotation);
        if (rotationCenter) {
            // Rotating about a point: move it to the origin, rotate, move it back.
            rot._41 =
                rotationCenter->x - (rotationCenter->x * rot._11 + rotationCenter->y * rot._21 +
                                     rotationCenter->z * rot._31);
            rot._42 =
                rotationCenter->y - (rotationCenter->x * rot._12 + rotationCenter->y * rot._22 +
                                     rotationCenter->z * rot._32);
            rot._43 =
                rotationCenter->z - (rotationCenter->x * rot._13 + rotationCenter->y * rot._23 +
                                     rotationCenter->z * rot._33);
        }
        // The scale matrix's fourth row is (0,0,0,1), so the product keeps rot's fourth row
        // unchanged.
        r *= rot;
    }
    if (translation) {
        r._41 += translation->x;
        r._42 += translation->y;
        r._43 += translation->z;
    }
    *out = r;
    return out;
}

HRESULT D3DXMatrixDecompose(D3DXVECTOR3 *outScale, D3DXQUATERNION *outRotation,
                            D3DXVECTOR3 *outTranslation, const D3DXMATRIX *m) {
    D3DXVECTOR3 rows[3] = {
        {m->_11, m->_12, m->_13}, {m->_21, m->_22, m->_23}, {m->_31, m->_32, m->_33}};
    // Each scale factor is the length of one of the first three rows, so it is never negative.
    D3DXVECTOR3 scale(D3DXVec3Length(&rows[0]), D3DXVec3Length(&rows[1]), D3DXVec3Length(&rows[2]));
    // A zero-length row would be divided by zero below. The function returns before any output is
    // written, so all three outputs keep their old values. All three output pointers are written
    // unconditionally on success.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return kInvalidCall;
    D3DXMATRIX rot;
    // The identity supplies the fourth row and column, so rot is a complete matrix once its 3x3
    // part is filled.
    D3DXMatrixIdentity(&rot);
    for (int i = 0; i < 3; ++i) {
        // Indexes x, y and z as consecutive floats starting at scale.x.
        const float s = (&scale.x)[i];
        for (int j = 0; j < 3; ++j)
            rot.m[i][j] = (&rows[i].x)[j] / s;
    }
    *outScale = scale;
    // Example: Scaling(2,3,4) followed by Translation(5,6,7) decomposes to scale (2,3,4), the
    // identity quaternion and translation (5,6,7).
    D3DXQuaternionRotationMatrix(outRotation, &rot);
    *outTranslation = D3DXVECTOR3(m->_41, m->_42, m->_43);
    return S_OK;
}

// ---- quaternions ----

D3DXQUATERNION &D3DXQUATERNION::operator*=(const D3DXQUATERNION &q) {
    // Passing this as both out and a works because D3DXQuaternionMultiply copies its inputs before
    // writing.
    D3DXQuaternionMultiply(this, this, &q);
    return *this;
}

D3DXQUATERNION D3DXQUATERNION::operator*(const D3DXQUATERNION &q) const {
    D3DXQUATERNION r;
    D3DXQuaternionMultiply(&r, this, &q);
    return r;
}

D3DXQUATERNION *D3DXQuaternionIdentity(D3DXQUATERNION *out) {
    *out = D3DXQUATERNION(0, 0, 0, 1);
    return out;
}

bool D3DXQuaternionIsIdentity(const D3DXQUATERNION *q) {
    return *q == D3DXQUATERNION(0, 0, 0, 1);
}

float D3DXQuaternionDot(const D3DXQUATERNION *a, const D3DXQUATERNION *b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}
// The squared length avoids a square root, which is why Inverse uses it.
float D3DXQuaternionLengthSq(const D3DXQUATERNION *q) {
    return D3DXQuaternionDot(q, q);
}
float D3DXQuaternionLength(const D3DXQUATERNION *q) {
    return std::sqrt(D3DXQuaternionLengthSq(q));
}

D3DXQUATERNION *D3DXQuaternionNormalize(D3DXQUATERNION *out, const D3DXQUATERNION *q) {
    const float len = D3DXQuaternionLength(q);
    *out = len == 0.0f ? D3DXQUATERNION() : *q / len;
    return out;
}

D3DXQUATERNION *D3DXQuaternionConjugate(D3DXQUATERNION *out, const D3DXQUATERNION *q) {
    *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
    return out;
}

// The inverse is the conjugate divided by the squared length, so for unit quaternions it equals
// the conjugate. Example: (0,0,0,2) gives n = 4 and (0,0,0,0.5).
D3DXQUATERNION *D3DXQuaternionInverse(D3DXQUATERNION *out, const D3DXQUATERNION *q) {
    const float n = D3DXQuaternionLengthSq(q);
    if (n == 0.0f) {
        *out = D3DXQUATERNION();
        return out;
    }
    D3DXQuaternionConjugate(out, q);
    *out /= n;
    return out;
}

// Both inputs are copied into p and q before out is written, so out may be a or b.
D3DXQUATERNION *D3DXQuaternionMultiply(D3DXQUATERNION *out, const D3DXQUATERNION *a,
                                       const D3DXQUATERNION *b) {
    // Hamilton product p * q with p = b and q = a: row vectors apply a first.
    const D3DXQUATERNION p = *b, q = *a;
    *out = D3DXQUATERNION(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
                          p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                          p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w,
                          p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
    return out;
}

D3DXQUATERNION *D3DXQuaternionRotationAxis(D3DXQUATERNION *out, const D3DXVECTOR3 *axis,
                                           float angle) {
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    // Quaternions encode half the angle. Example: an angle of π gives s = 1 and w = cos(π/2) ≈ 0.
    const float s = Sin(angle * 0.5f);
    *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, Cos(angle * 0.5f));
    return out;
}

D3DXQUATERNION *D3DXQuaternionRotationMatrix(D3DXQUATERNION *out, const D3DXMATRIX *m) {
    // Inverts D3DXMatrixRotationQuaternion for a pure rotation matrix. In the trace branch s = 4w,
    // and _23 - _32 = 4wx, so dividing gives x. Example: the identity has trace 3, s = 4 and
    // yields (0,0,0,1).
    const float trace = m->_11 + m->_22 + m->_33;
    D3DXQUATERNION q;
    // Divide by the largest of the four candidates so the square root never nears zero.
    if (trace > 0.0f) {
        const float s = 2.0f * std::sqrt(trace + 1.0f);
        q = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s,
                           0.25f * s);
    } else if (m->_11 >= m->_22 && m->_11 >= m->_33) {
        const float s = 2.0f * std::sqrt(1.0f + m->_11 - m->_22 - m->_33);
        q = D3DXQUATERNION(0.25f * s, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s,
                           (m->_23 - m->_32) / s);
    } else if (m->_22 >= m->_33) {
        const float s = 2.0f * std::sqrt(1.0f + m->_22 - m->_11 - m->_33);
        q = D3DXQUATERNION((m->_12 + m->_21) / s, 0.25f * s, (m->_23 + m->_32) / s,
                           (m->_31 - m->_13) / s);
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m->_33 - m->_11 - m->_22);
        q = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, 0.25f * s,
                           (m->_12 - m->_21) / s);
    }
    *out = q;
    return out;
}

D3DXQUATERNION *D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION *out, float yaw, float pitch,
                                                   float roll) {
    // The closed form equals the Hamilton product of the yaw, pitch and roll half-angle
    // quaternions. Through D3DXQuaternionMultiply it applies roll, then pitch, then yaw, the same
    // order as D3DXMatrixRotationYawPitchRoll.
    const float sy = Sin(yaw * 0.5f), cy = Cos(yaw * 0.5f);
    const float sp = Sin(pitch * 0.5f), cp = Cos(pitch * 0.5f);
    const float sr = Sin(roll * 0.5f), cr = Cos(roll * 0.5f);
    *out = D3DXQUATERNION(cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr,
                          cy * cp * sr - sy * sp * cr, cy * cp * cr + sy * sp * sr);
    return out;
}

D3DXQUATERNION *D3DXQuaternionSlerp(D3DXQUATERNION *out, const D3DXQUATERNION *a,
                                    const D3DXQUATERNION *b, float t) {
    float cosom = D3DXQuaternionDot(a, b);
    float sign = 1.0f;
    // q and -q are the same rotation. Flipping b's sign when the dot is negative makes the blend
    // take the shorter arc.
    if (cosom < 0.0f) {
        cosom = -cosom;
        sign = -1.0f;
    }
    float ka = 1.0f - t, kb = t;
    // Nearly parallel rotations: the sine below vanishes, and a straight blend is exact
    // to float precision.
    if (cosom < 0.9999f) {
        // Weights are sin((1-t)ω)/sin ω and sin(tω)/sin ω, computed in double precision. Example:
        // cosom = 0 gives ω = π/2, so t = 0.5 gives both weights sin(π/4) ≈ 0.7071.
        const double omega = std::acos(double(cosom));
        const double sinom = std::sin(omega);
        ka = float(std::sin((1.0 - t) * omega) / sinom);
        kb = float(std::sin(t * omega) / sinom);
    }
    *out = *a * ka + *b * (kb * sign);
    return out;
}

// The axis is the raw vector part, not normalized; for a unit quaternion its length is
// sin(angle/2). Example: (0,0,1,0) gives axis (0,0,1) and angle 2·acos(0) = π. Either output
// pointer may be null to skip it.
void D3DXQuaternionToAxisAngle(const D3DXQUATERNION *q, D3DXVECTOR3 *axis, float *angle) {
    if (axis) *axis = D3DXVECTOR3(q->x, q->y, q->z);
    // A unit quaternion's w can round a step past 1; that is still the zero angle.
    if (angle) *angle = 2.0f * float(std::acos(std::fmax(-1.0, std::fmin(1.0, double(q->w)))));
}
