// The extension library's math: vector, matrix, quaternion, plane and colour records with
// their operators, and the functions the game and the rest of the platform layer call.
// Conventions are the library's: row vectors (v' = v * M), translation in the fourth row,
// left-handed coordinates, clip depth 0..1. Every function writes through its first
// argument and returns it, so calls can be nested as the game does.
#pragma once
#include <cstdint>

#include "platform/d3d9/d3dmath_types.h"
#include "platform/win/wintypes.h"

constexpr float D3DX_PI = 3.141592654f;
constexpr float D3DX_1BYPI = 0.318309886f;
constexpr float D3DXToRadian(float degree) {
    return degree * (D3DX_PI / 180.0f);
}
constexpr float D3DXToDegree(float radian) {
    return radian * (180.0f / D3DX_PI);
}

struct D3DXMATRIX;

struct D3DXVECTOR2 {
    float x = 0.0f, y = 0.0f;

    D3DXVECTOR2() = default;
    D3DXVECTOR2(const float *f) : x(f[0]), y(f[1]) {}
    D3DXVECTOR2(float fx, float fy) : x(fx), y(fy) {}

    operator float *() { return &x; }
    operator const float *() const { return &x; }

    D3DXVECTOR2 &operator+=(const D3DXVECTOR2 &v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    D3DXVECTOR2 &operator-=(const D3DXVECTOR2 &v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    D3DXVECTOR2 &operator*=(float f) {
        x *= f;
        y *= f;
        return *this;
    }
    D3DXVECTOR2 &operator/=(float f) { return *this *= 1.0f / f; }

    D3DXVECTOR2 operator+() const { return *this; }
    D3DXVECTOR2 operator-() const { return {-x, -y}; }
    D3DXVECTOR2 operator+(const D3DXVECTOR2 &v) const { return {x + v.x, y + v.y}; }
    D3DXVECTOR2 operator-(const D3DXVECTOR2 &v) const { return {x - v.x, y - v.y}; }
    D3DXVECTOR2 operator*(float f) const { return {x * f, y * f}; }
    D3DXVECTOR2 operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXVECTOR2 operator*(float f, const D3DXVECTOR2 &v) { return v * f; }

    bool operator==(const D3DXVECTOR2 &v) const { return x == v.x && y == v.y; }
    bool operator!=(const D3DXVECTOR2 &v) const { return !(*this == v); }
};

struct D3DXVECTOR3 : public D3DVECTOR {
    D3DXVECTOR3() : D3DVECTOR{0.0f, 0.0f, 0.0f} {}
    D3DXVECTOR3(const float *f) : D3DVECTOR{f[0], f[1], f[2]} {}
    D3DXVECTOR3(const D3DVECTOR &v) : D3DVECTOR(v) {}
    D3DXVECTOR3(float fx, float fy, float fz) : D3DVECTOR{fx, fy, fz} {}

    operator float *() { return &x; }
    operator const float *() const { return &x; }

    D3DXVECTOR3 &operator+=(const D3DXVECTOR3 &v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    D3DXVECTOR3 &operator-=(const D3DXVECTOR3 &v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    D3DXVECTOR3 &operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    D3DXVECTOR3 &operator/=(float f) { return *this *= 1.0f / f; }

    D3DXVECTOR3 operator+() const { return *this; }
    D3DXVECTOR3 operator-() const { return {-x, -y, -z}; }
    D3DXVECTOR3 operator+(const D3DXVECTOR3 &v) const { return {x + v.x, y + v.y, z + v.z}; }
    D3DXVECTOR3 operator-(const D3DXVECTOR3 &v) const { return {x - v.x, y - v.y, z - v.z}; }
    D3DXVECTOR3 operator*(float f) const { return {x * f, y * f, z * f}; }
    D3DXVECTOR3 operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXVECTOR3 operator*(float f, const D3DXVECTOR3 &v) { return v * f; }

    bool operator==(const D3DXVECTOR3 &v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const D3DXVECTOR3 &v) const { return !(*this == v); }
};

struct D3DXVECTOR4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    D3DXVECTOR4() = default;
    D3DXVECTOR4(const float *f) : x(f[0]), y(f[1]), z(f[2]), w(f[3]) {}
    D3DXVECTOR4(const D3DVECTOR &v, float fw) : x(v.x), y(v.y), z(v.z), w(fw) {}
    D3DXVECTOR4(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}

    operator float *() { return &x; }
    operator const float *() const { return &x; }

    D3DXVECTOR4 &operator+=(const D3DXVECTOR4 &v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    D3DXVECTOR4 &operator-=(const D3DXVECTOR4 &v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    D3DXVECTOR4 &operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        w *= f;
        return *this;
    }
    D3DXVECTOR4 &operator/=(float f) { return *this *= 1.0f / f; }

    D3DXVECTOR4 operator+() const { return *this; }
    D3DXVECTOR4 operator-() const { return {-x, -y, -z, -w}; }
    D3DXVECTOR4 operator+(const D3DXVECTOR4 &v) const {
        return {x + v.x, y + v.y, z + v.z, w + v.w};
    }
    D3DXVECTOR4 operator-(const D3DXVECTOR4 &v) const {
        return {x - v.x, y - v.y, z - v.z, w - v.w};
    }
    D3DXVECTOR4 operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    D3DXVECTOR4 operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXVECTOR4 operator*(float f, const D3DXVECTOR4 &v) { return v * f; }

    bool operator==(const D3DXVECTOR4 &v) const {
        return x == v.x && y == v.y && z == v.z && w == v.w;
    }
    bool operator!=(const D3DXVECTOR4 &v) const { return !(*this == v); }
};

struct D3DXMATRIX : public D3DMATRIX {
    D3DXMATRIX() : D3DMATRIX{} {}
    D3DXMATRIX(const float *f);
    D3DXMATRIX(const D3DMATRIX &mat) : D3DMATRIX(mat) {}
    D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23,
               float f24, float f31, float f32, float f33, float f34, float f41, float f42,
               float f43, float f44);

    float &operator()(unsigned row, unsigned col) { return m[row][col]; }
    float operator()(unsigned row, unsigned col) const { return m[row][col]; }

    operator float *() { return &_11; }
    operator const float *() const { return &_11; }

    D3DXMATRIX &operator*=(const D3DXMATRIX &mat);
    D3DXMATRIX &operator+=(const D3DXMATRIX &mat);
    D3DXMATRIX &operator-=(const D3DXMATRIX &mat);
    D3DXMATRIX &operator*=(float f);
    D3DXMATRIX &operator/=(float f);

    D3DXMATRIX operator+() const { return *this; }
    D3DXMATRIX operator-() const;
    D3DXMATRIX operator*(const D3DXMATRIX &mat) const;
    D3DXMATRIX operator+(const D3DXMATRIX &mat) const;
    D3DXMATRIX operator-(const D3DXMATRIX &mat) const;
    D3DXMATRIX operator*(float f) const;
    D3DXMATRIX operator/(float f) const;
    friend D3DXMATRIX operator*(float f, const D3DXMATRIX &mat) { return mat * f; }

    bool operator==(const D3DXMATRIX &mat) const;
    bool operator!=(const D3DXMATRIX &mat) const { return !(*this == mat); }
};

// The 16-byte aligned matrix the library offered for SIMD paths; here only the alignment
// differs, so it converts freely to and from D3DXMATRIX.
struct alignas(16) D3DXMATRIXA16 : public D3DXMATRIX {
    using D3DXMATRIX::D3DXMATRIX;
    D3DXMATRIXA16() = default;
    D3DXMATRIXA16(const D3DXMATRIX &mat) : D3DXMATRIX(mat) {}
    D3DXMATRIXA16 &operator=(const D3DXMATRIX &mat) {
        D3DXMATRIX::operator=(mat);
        return *this;
    }
};

struct D3DXQUATERNION {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    D3DXQUATERNION() = default;
    D3DXQUATERNION(const float *f) : x(f[0]), y(f[1]), z(f[2]), w(f[3]) {}
    D3DXQUATERNION(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}

    operator float *() { return &x; }
    operator const float *() const { return &x; }

    D3DXQUATERNION &operator+=(const D3DXQUATERNION &q) {
        x += q.x;
        y += q.y;
        z += q.z;
        w += q.w;
        return *this;
    }
    D3DXQUATERNION &operator-=(const D3DXQUATERNION &q) {
        x -= q.x;
        y -= q.y;
        z -= q.z;
        w -= q.w;
        return *this;
    }
    // Same order as D3DXQuaternionMultiply: this rotation first, then q.
    D3DXQUATERNION &operator*=(const D3DXQUATERNION &q);
    D3DXQUATERNION &operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        w *= f;
        return *this;
    }
    D3DXQUATERNION &operator/=(float f) { return *this *= 1.0f / f; }

    D3DXQUATERNION operator+() const { return *this; }
    D3DXQUATERNION operator-() const { return {-x, -y, -z, -w}; }
    D3DXQUATERNION operator+(const D3DXQUATERNION &q) const {
        return {x + q.x, y + q.y, z + q.z, w + q.w};
    }
    D3DXQUATERNION operator-(const D3DXQUATERNION &q) const {
        return {x - q.x, y - q.y, z - q.z, w - q.w};
    }
    D3DXQUATERNION operator*(const D3DXQUATERNION &q) const;
    D3DXQUATERNION operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    D3DXQUATERNION operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXQUATERNION operator*(float f, const D3DXQUATERNION &q) { return q * f; }

    bool operator==(const D3DXQUATERNION &q) const {
        return x == q.x && y == q.y && z == q.z && w == q.w;
    }
    bool operator!=(const D3DXQUATERNION &q) const { return !(*this == q); }
};

// The plane a*x + b*y + c*z + d = 0.
struct D3DXPLANE {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;

    D3DXPLANE() = default;
    D3DXPLANE(const float *f) : a(f[0]), b(f[1]), c(f[2]), d(f[3]) {}
    D3DXPLANE(float fa, float fb, float fc, float fd) : a(fa), b(fb), c(fc), d(fd) {}

    operator float *() { return &a; }
    operator const float *() const { return &a; }

    D3DXPLANE &operator*=(float f) {
        a *= f;
        b *= f;
        c *= f;
        d *= f;
        return *this;
    }
    D3DXPLANE &operator/=(float f) { return *this *= 1.0f / f; }

    D3DXPLANE operator+() const { return *this; }
    D3DXPLANE operator-() const { return {-a, -b, -c, -d}; }
    D3DXPLANE operator*(float f) const { return {a * f, b * f, c * f, d * f}; }
    D3DXPLANE operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXPLANE operator*(float f, const D3DXPLANE &p) { return p * f; }

    bool operator==(const D3DXPLANE &p) const {
        return a == p.a && b == p.b && c == p.c && d == p.d;
    }
    bool operator!=(const D3DXPLANE &p) const { return !(*this == p); }
};

// A colour with float channels, nominally 0..1. Packing to D3DCOLOR clamps each channel and
// rounds to the nearest byte; unpacking divides each byte by 255.
struct D3DXCOLOR {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    D3DXCOLOR() = default;
    D3DXCOLOR(D3DCOLOR argb);
    D3DXCOLOR(const float *f) : r(f[0]), g(f[1]), b(f[2]), a(f[3]) {}
    D3DXCOLOR(const D3DCOLORVALUE &c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
    D3DXCOLOR(float fr, float fg, float fb, float fa) : r(fr), g(fg), b(fb), a(fa) {}

    operator D3DCOLOR() const;
    operator float *() { return &r; }
    operator const float *() const { return &r; }
    operator D3DCOLORVALUE *() { return reinterpret_cast<D3DCOLORVALUE *>(&r); }
    operator const D3DCOLORVALUE *() const { return reinterpret_cast<const D3DCOLORVALUE *>(&r); }
    operator D3DCOLORVALUE &() { return *reinterpret_cast<D3DCOLORVALUE *>(&r); }
    operator const D3DCOLORVALUE &() const { return *reinterpret_cast<const D3DCOLORVALUE *>(&r); }

    D3DXCOLOR &operator+=(const D3DXCOLOR &c) {
        r += c.r;
        g += c.g;
        b += c.b;
        a += c.a;
        return *this;
    }
    D3DXCOLOR &operator-=(const D3DXCOLOR &c) {
        r -= c.r;
        g -= c.g;
        b -= c.b;
        a -= c.a;
        return *this;
    }
    D3DXCOLOR &operator*=(float f) {
        r *= f;
        g *= f;
        b *= f;
        a *= f;
        return *this;
    }
    D3DXCOLOR &operator/=(float f) { return *this *= 1.0f / f; }

    D3DXCOLOR operator+() const { return *this; }
    D3DXCOLOR operator-() const { return {-r, -g, -b, -a}; }
    D3DXCOLOR operator+(const D3DXCOLOR &c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    D3DXCOLOR operator-(const D3DXCOLOR &c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    D3DXCOLOR operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    D3DXCOLOR operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXCOLOR operator*(float f, const D3DXCOLOR &c) { return c * f; }

    bool operator==(const D3DXCOLOR &c) const {
        return r == c.r && g == c.g && b == c.b && a == c.a;
    }
    bool operator!=(const D3DXCOLOR &c) const { return !(*this == c); }
};

// Vertex and constant layouts hand these records to the renderer as plain floats.
static_assert(sizeof(D3DXVECTOR2) == 8 && sizeof(D3DXVECTOR3) == 12 && sizeof(D3DXVECTOR4) == 16);
static_assert(sizeof(D3DXMATRIX) == 64 && sizeof(D3DXMATRIXA16) == 64);
static_assert(sizeof(D3DXQUATERNION) == 16 && sizeof(D3DXPLANE) == 16 && sizeof(D3DXCOLOR) == 16);

// ---- 2D vectors ----
float D3DXVec2Length(const D3DXVECTOR2 *v);
float D3DXVec2LengthSq(const D3DXVECTOR2 *v);
float D3DXVec2Dot(const D3DXVECTOR2 *a, const D3DXVECTOR2 *b);
// z of the 3D cross product: positive when b lies counter-clockwise of a.
float D3DXVec2CCW(const D3DXVECTOR2 *a, const D3DXVECTOR2 *b);
D3DXVECTOR2 *D3DXVec2Add(D3DXVECTOR2 *out, const D3DXVECTOR2 *a, const D3DXVECTOR2 *b);
D3DXVECTOR2 *D3DXVec2Subtract(D3DXVECTOR2 *out, const D3DXVECTOR2 *a, const D3DXVECTOR2 *b);
D3DXVECTOR2 *D3DXVec2Minimize(D3DXVECTOR2 *out, const D3DXVECTOR2 *a, const D3DXVECTOR2 *b);
D3DXVECTOR2 *D3DXVec2Maximize(D3DXVECTOR2 *out, const D3DXVECTOR2 *a, const D3DXVECTOR2 *b);
D3DXVECTOR2 *D3DXVec2Scale(D3DXVECTOR2 *out, const D3DXVECTOR2 *v, float s);
D3DXVECTOR2 *D3DXVec2Lerp(D3DXVECTOR2 *out, const D3DXVECTOR2 *a, const D3DXVECTOR2 *b, float s);
D3DXVECTOR2 *D3DXVec2Normalize(D3DXVECTOR2 *out, const D3DXVECTOR2 *v);
D3DXVECTOR2 *D3DXVec2TransformCoord(D3DXVECTOR2 *out, const D3DXVECTOR2 *v, const D3DXMATRIX *m);

// ---- 3D vectors ----
float D3DXVec3Length(const D3DXVECTOR3 *v);
float D3DXVec3LengthSq(const D3DXVECTOR3 *v);
float D3DXVec3Dot(const D3DXVECTOR3 *a, const D3DXVECTOR3 *b);
D3DXVECTOR3 *D3DXVec3Cross(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b);
D3DXVECTOR3 *D3DXVec3Add(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b);
D3DXVECTOR3 *D3DXVec3Subtract(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b);
D3DXVECTOR3 *D3DXVec3Minimize(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b);
D3DXVECTOR3 *D3DXVec3Maximize(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b);
D3DXVECTOR3 *D3DXVec3Scale(D3DXVECTOR3 *out, const D3DXVECTOR3 *v, float s);
D3DXVECTOR3 *D3DXVec3Lerp(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b, float s);
// a + f (b - a) + g (c - a): the point of triangle abc at barycentric weights f, g.
D3DXVECTOR3 *D3DXVec3BaryCentric(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b,
                                 const D3DXVECTOR3 *c, float f, float g);
// A zero-length input gives the zero vector rather than NaNs.
D3DXVECTOR3 *D3DXVec3Normalize(D3DXVECTOR3 *out, const D3DXVECTOR3 *v);
// (x, y, z, 1) * m, all four components kept.
D3DXVECTOR4 *D3DXVec3Transform(D3DXVECTOR4 *out, const D3DXVECTOR3 *v, const D3DXMATRIX *m);
// (x, y, z, 1) * m, divided by the resulting w.
D3DXVECTOR3 *D3DXVec3TransformCoord(D3DXVECTOR3 *out, const D3DXVECTOR3 *v, const D3DXMATRIX *m);
// (x, y, z, 0) * m: directions ignore the translation row.
D3DXVECTOR3 *D3DXVec3TransformNormal(D3DXVECTOR3 *out, const D3DXVECTOR3 *v, const D3DXMATRIX *m);
// Object space to viewport pixels (x, y) and depth (z in MinZ..MaxZ). Any matrix may be null
// and then counts as the identity.
D3DXVECTOR3 *D3DXVec3Project(D3DXVECTOR3 *out, const D3DXVECTOR3 *v, const D3DVIEWPORT9 *viewport,
                             const D3DXMATRIX *proj, const D3DXMATRIX *view,
                             const D3DXMATRIX *world);
// The inverse of D3DXVec3Project; null when world * view * proj cannot be inverted.
D3DXVECTOR3 *D3DXVec3Unproject(D3DXVECTOR3 *out, const D3DXVECTOR3 *v, const D3DVIEWPORT9 *viewport,
                               const D3DXMATRIX *proj, const D3DXMATRIX *view,
                               const D3DXMATRIX *world);

// ---- 4D vectors ----
float D3DXVec4Dot(const D3DXVECTOR4 *a, const D3DXVECTOR4 *b);
float D3DXVec4Length(const D3DXVECTOR4 *v);
D3DXVECTOR4 *D3DXVec4Transform(D3DXVECTOR4 *out, const D3DXVECTOR4 *v, const D3DXMATRIX *m);

// ---- matrices ----
D3DXMATRIX *D3DXMatrixIdentity(D3DXMATRIX *out);
bool D3DXMatrixIsIdentity(const D3DXMATRIX *m);
float D3DXMatrixDeterminant(const D3DXMATRIX *m);
// out = a * b (a applied first); out may be a or b.
D3DXMATRIX *D3DXMatrixMultiply(D3DXMATRIX *out, const D3DXMATRIX *a, const D3DXMATRIX *b);
// transpose(a * b), the layout shader constants want.
D3DXMATRIX *D3DXMatrixMultiplyTranspose(D3DXMATRIX *out, const D3DXMATRIX *a, const D3DXMATRIX *b);
D3DXMATRIX *D3DXMatrixTranspose(D3DXMATRIX *out, const D3DXMATRIX *m);
// General 4x4 inverse. Returns null and leaves out untouched when m is singular; the
// determinant is stored through det (if given) in either case.
D3DXMATRIX *D3DXMatrixInverse(D3DXMATRIX *out, float *det, const D3DXMATRIX *m);
D3DXMATRIX *D3DXMatrixTranslation(D3DXMATRIX *out, float x, float y, float z);
D3DXMATRIX *D3DXMatrixScaling(D3DXMATRIX *out, float sx, float sy, float sz);
// Rotations in radians, clockwise when looking along the axis toward the origin
// (left-handed): RotationY(pi/2) turns +z into +x.
D3DXMATRIX *D3DXMatrixRotationX(D3DXMATRIX *out, float angle);
D3DXMATRIX *D3DXMatrixRotationY(D3DXMATRIX *out, float angle);
D3DXMATRIX *D3DXMatrixRotationZ(D3DXMATRIX *out, float angle);
D3DXMATRIX *D3DXMatrixRotationAxis(D3DXMATRIX *out, const D3DXVECTOR3 *axis, float angle);
// RotationZ(roll) * RotationX(pitch) * RotationY(yaw): roll first, yaw last.
D3DXMATRIX *D3DXMatrixRotationYawPitchRoll(D3DXMATRIX *out, float yaw, float pitch, float roll);
D3DXMATRIX *D3DXMatrixRotationQuaternion(D3DXMATRIX *out, const D3DXQUATERNION *q);
D3DXMATRIX *D3DXMatrixLookAtLH(D3DXMATRIX *out, const D3DXVECTOR3 *eye, const D3DXVECTOR3 *at,
                               const D3DXVECTOR3 *up);
D3DXMATRIX *D3DXMatrixPerspectiveFovLH(D3DXMATRIX *out, float fovy, float aspect, float zn,
                                       float zf);
D3DXMATRIX *D3DXMatrixPerspectiveLH(D3DXMATRIX *out, float w, float h, float zn, float zf);
D3DXMATRIX *D3DXMatrixOrthoLH(D3DXMATRIX *out, float w, float h, float zn, float zf);
D3DXMATRIX *D3DXMatrixOrthoOffCenterLH(D3DXMATRIX *out, float l, float r, float b, float t,
                                       float zn, float zf);
// scaling * inverse(centre) * rotation * centre * translation; null pointers are skipped.
D3DXMATRIX *D3DXMatrixAffineTransformation(D3DXMATRIX *out, float scaling,
                                           const D3DXVECTOR3 *rotationCenter,
                                           const D3DXQUATERNION *rotation,
                                           const D3DXVECTOR3 *translation);
// Splits scale * rotation * translation apart. Fails (and writes nothing) when a scale
// factor is zero, since no rotation can then be recovered.
HRESULT D3DXMatrixDecompose(D3DXVECTOR3 *outScale, D3DXQUATERNION *outRotation,
                            D3DXVECTOR3 *outTranslation, const D3DXMATRIX *m);

// ---- quaternions ----
D3DXQUATERNION *D3DXQuaternionIdentity(D3DXQUATERNION *out);
bool D3DXQuaternionIsIdentity(const D3DXQUATERNION *q);
float D3DXQuaternionLength(const D3DXQUATERNION *q);
float D3DXQuaternionLengthSq(const D3DXQUATERNION *q);
float D3DXQuaternionDot(const D3DXQUATERNION *a, const D3DXQUATERNION *b);
// A zero quaternion stays zero.
D3DXQUATERNION *D3DXQuaternionNormalize(D3DXQUATERNION *out, const D3DXQUATERNION *q);
D3DXQUATERNION *D3DXQuaternionConjugate(D3DXQUATERNION *out, const D3DXQUATERNION *q);
// Conjugate over squared length; a zero quaternion stays zero.
D3DXQUATERNION *D3DXQuaternionInverse(D3DXQUATERNION *out, const D3DXQUATERNION *q);
// The rotation a followed by b (the Hamilton product b * a), matching matrix order.
D3DXQUATERNION *D3DXQuaternionMultiply(D3DXQUATERNION *out, const D3DXQUATERNION *a,
                                       const D3DXQUATERNION *b);
D3DXQUATERNION *D3DXQuaternionRotationAxis(D3DXQUATERNION *out, const D3DXVECTOR3 *axis,
                                           float angle);
// The rotation part of m, which must be orthonormal.
D3DXQUATERNION *D3DXQuaternionRotationMatrix(D3DXQUATERNION *out, const D3DXMATRIX *m);
D3DXQUATERNION *D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION *out, float yaw, float pitch,
                                                   float roll);
// Spherical interpolation along the shorter arc; t = 0 gives a, t = 1 gives b (or -b).
D3DXQUATERNION *D3DXQuaternionSlerp(D3DXQUATERNION *out, const D3DXQUATERNION *a,
                                    const D3DXQUATERNION *b, float t);
void D3DXQuaternionToAxisAngle(const D3DXQUATERNION *q, D3DXVECTOR3 *axis, float *angle);

// ---- planes ----
float D3DXPlaneDot(const D3DXPLANE *p, const D3DXVECTOR4 *v);
float D3DXPlaneDotCoord(const D3DXPLANE *p, const D3DXVECTOR3 *v);
float D3DXPlaneDotNormal(const D3DXPLANE *p, const D3DXVECTOR3 *v);
D3DXPLANE *D3DXPlaneNormalize(D3DXPLANE *out, const D3DXPLANE *p);
D3DXPLANE *D3DXPlaneFromPointNormal(D3DXPLANE *out, const D3DXVECTOR3 *point,
                                    const D3DXVECTOR3 *normal);
// The plane through a, b, c; its normal faces the side from which a, b, c run clockwise.
D3DXPLANE *D3DXPlaneFromPoints(D3DXPLANE *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b,
                               const D3DXVECTOR3 *c);
// Where the line through a and b meets the plane; null when the line is parallel to it.
D3DXVECTOR3 *D3DXPlaneIntersectLine(D3DXVECTOR3 *out, const D3DXPLANE *p, const D3DXVECTOR3 *a,
                                    const D3DXVECTOR3 *b);

// ---- colours ----
D3DXCOLOR *D3DXColorAdd(D3DXCOLOR *out, const D3DXCOLOR *a, const D3DXCOLOR *b);
D3DXCOLOR *D3DXColorSubtract(D3DXCOLOR *out, const D3DXCOLOR *a, const D3DXCOLOR *b);
D3DXCOLOR *D3DXColorScale(D3DXCOLOR *out, const D3DXCOLOR *c, float s);
D3DXCOLOR *D3DXColorModulate(D3DXCOLOR *out, const D3DXCOLOR *a, const D3DXCOLOR *b);
D3DXCOLOR *D3DXColorLerp(D3DXCOLOR *out, const D3DXCOLOR *a, const D3DXCOLOR *b, float s);
// 1 - r, 1 - g, 1 - b, alpha kept.
D3DXCOLOR *D3DXColorNegative(D3DXCOLOR *out, const D3DXCOLOR *c);
