// Vectors, planes and colours of the extension library's math.
#include "platform/d3dx/d3dx9math.h"

#include <algorithm>
#include <cmath>

// ---- colour records ----

D3DXCOLOR::D3DXCOLOR(D3DCOLOR argb)
    : r(float((argb >> 16) & 0xffu) / 255.0f), g(float((argb >> 8) & 0xffu) / 255.0f),
      b(float(argb & 0xffu) / 255.0f), a(float((argb >> 24) & 0xffu) / 255.0f) {}

namespace {
// Channels outside 0..1 saturate instead of wrapping into a neighbouring byte.
uint32_t PackChannel(float v) {
    // A single test sends zero, negatives and NaN to 0, because a NaN fails "v > 0". In-range
    // values round to the nearest byte: 0.5 gives 0.5 * 255 + 0.5 = 128, so 0x80.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 0xff;
    return uint32_t(v * 255.0f + 0.5f);
}
} // namespace

// The channels pack in ARGB order with alpha in the top byte. For example, D3DXCOLOR(1, 0.5, 0, 1)
// packs to 0xFFFF8000.
D3DXCOLOR::operator D3DCOLOR() const {
    return (PackChannel(a) << 24) | (PackChannel(r) << 16) | (PackChannel(g) << 8) | PackChannel(b);
}

// ---- 2D vectors ----

float D3DXVec2Length(const D3DXVECTOR2 *v) {
    return std::sqrt(D3DXVec2LengthSq(v));
}
float D3DXVec2LengthSq(const D3DXVECTOR2 *v) {
    return v->x * v->x + v->y * v->y;
}
float D3DXVec2Dot(const D3DXVECTOR2 *a, const D3DXVECTOR2 *b) {
    return a->x * b->x + a->y * b->y;
}
// For a = (1, 0) and b = (0, 1) this gives 1 * 1 - 0 * 0 = 1, which is positive because b is a
// quarter turn counter-clockwise of a.
float D3DXVec2CCW(const D3DXVECTOR2 *a, const D3DXVECTOR2 *b) {
    return a->x * b->y - a->y * b->x;
}

D3DXVECTOR2 *D3DXVec2Add(D3DXVECTOR2 *out, const D3DXVECTOR2 *a, const D3DXVECTOR2 *b) {
    *out = *a + *b;
    return out;
}
D3DXVECTOR2 *D3DXVec2Subtract(D3DXVECTOR2 *out, const D3DXVECTOR2 *a, const D3DXVECTOR2 *b) {
    *out = *a - *b;
    return out;
}
D3DXVECTOR2 *D3DXVec2Minimize(D3DXVECTOR2 *out, const D3DXVECTOR2 *a, const D3DXVECTOR2 *b) {
    *out = D3DXVECTOR2(std::min(a->x, b->x), std::min(a->y, b->y));
    return out;
}
D3DXVECTOR2 *D3DXVec2Maximize(D3DXVECTOR2 *out, const D3DXVECTOR2 *a, const D3DXVECTOR2 *b) {
    *out = D3DXVECTOR2(std::max(a->x, b->x), std::max(a->y, b->y));
    return out;
}
D3DXVECTOR2 *D3DXVec2Scale(D3DXVECTOR2 *out, const D3DXVECTOR2 *v, float s) {
    *out = *v * s;
    return out;
}
// s = 0 gives a and s = 1 gives b. s is not clamped, so values outside 0..1 extrapolate along the
// line.
D3DXVECTOR2 *D3DXVec2Lerp(D3DXVECTOR2 *out, const D3DXVECTOR2 *a, const D3DXVECTOR2 *b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}
D3DXVECTOR2 *D3DXVec2Normalize(D3DXVECTOR2 *out, const D3DXVECTOR2 *v) {
    // Only an exactly zero length takes the zero-vector branch; any nonzero length, however tiny,
    // is divided through.
    const float len = D3DXVec2Length(v);
    *out = len == 0.0f ? D3DXVECTOR2() : *v / len;
    return out;
}
// v counts as (x, y, 0, 1), so the matrix's third row never contributes and the translation row
// always does.
D3DXVECTOR2 *D3DXVec2TransformCoord(D3DXVECTOR2 *out, const D3DXVECTOR2 *v, const D3DXMATRIX *m) {
    const float x = v->x * m->_11 + v->y * m->_21 + m->_41;
    const float y = v->x * m->_12 + v->y * m->_22 + m->_42;
    const float w = v->x * m->_14 + v->y * m->_24 + m->_44;
    *out = D3DXVECTOR2(x / w, y / w);
    return out;
}

// ---- 3D vectors ----

float D3DXVec3Length(const D3DXVECTOR3 *v) {
    return std::sqrt(D3DXVec3LengthSq(v));
}
float D3DXVec3LengthSq(const D3DXVECTOR3 *v) {
    return v->x * v->x + v->y * v->y + v->z * v->z;
}
float D3DXVec3Dot(const D3DXVECTOR3 *a, const D3DXVECTOR3 *b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

// Every component is computed from a and b before the assignment, so out may be a or b. For
// example, (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
D3DXVECTOR3 *D3DXVec3Cross(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b) {
    *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                       a->x * b->y - a->y * b->x);
    return out;
}
D3DXVECTOR3 *D3DXVec3Add(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b) {
    *out = *a + *b;
    return out;
}
D3DXVECTOR3 *D3DXVec3Subtract(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b) {
    *out = *a - *b;
    return out;
}
D3DXVECTOR3 *D3DXVec3Minimize(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b) {
    *out = D3DXVECTOR3(std::min(a->x, b->x), std::min(a->y, b->y), std::min(a->z, b->z));
    return out;
}
D3DXVECTOR3 *D3DXVec3Maximize(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b) {
    *out = D3DXVECTOR3(std::max(a->x, b->x), std::max(a->y, b->y), std::max(a->z, b->z));
    return out;
}
D3DXVECTOR3 *D3DXVec3Scale(D3DXVECTOR3 *out, const D3DXVECTOR3 *v, float s) {
    *out = *v * s;
    return out;
}
D3DXVECTOR3 *D3DXVec3Lerp(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}
// f = g = 0 gives a, f = 1 with g = 0 gives b, and f = 0 with g = 1 gives c.
D3DXVECTOR3 *D3DXVec3BaryCentric(D3DXVECTOR3 *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b,
                                 const D3DXVECTOR3 *c, float f, float g) {
    *out = *a + (*b - *a) * f + (*c - *a) * g;
    return out;
}
D3DXVECTOR3 *D3DXVec3Normalize(D3DXVECTOR3 *out, const D3DXVECTOR3 *v) {
    const float len = D3DXVec3Length(v);
    *out = len == 0.0f ? D3DXVECTOR3() : *v / len;
    return out;
}

D3DXVECTOR4 *D3DXVec3Transform(D3DXVECTOR4 *out, const D3DXVECTOR3 *v, const D3DXMATRIX *m) {
    // A w of 1 makes the fourth row (the translation) apply to the point.
    const D3DXVECTOR4 p(*v, 1.0f);
    return D3DXVec4Transform(out, &p, m);
}
D3DXVECTOR3 *D3DXVec3TransformCoord(D3DXVECTOR3 *out, const D3DXVECTOR3 *v, const D3DXMATRIX *m) {
    // This reuses the full four-component product, then divides by its w. Under a perspective
    // projection that w carries the point's depth, so the division yields projected coordinates.
    D3DXVECTOR4 p;
    D3DXVec3Transform(&p, v, m);
    *out = D3DXVECTOR3(p.x / p.w, p.y / p.w, p.z / p.w);
    return out;
}
// Only the upper 3x3 block is read, so translation leaves directions unchanged.
D3DXVECTOR3 *D3DXVec3TransformNormal(D3DXVECTOR3 *out, const D3DXVECTOR3 *v, const D3DXMATRIX *m) {
    *out = D3DXVECTOR3(v->x * m->_11 + v->y * m->_21 + v->z * m->_31,
                       v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                       v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
    return out;
}

namespace {
// Row vectors apply the leftmost matrix first, so world runs before view, which runs before proj.
// Starting from the identity lets any of the three be null.
D3DXMATRIX WorldViewProj(const D3DXMATRIX *proj, const D3DXMATRIX *view, const D3DXMATRIX *world) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    if (world) m = *world;
    if (view) m *= *view;
    if (proj) m *= *proj;
    return m;
}
} // namespace

D3DXVECTOR3 *D3DXVec3Project(D3DXVECTOR3 *out, const D3DXVECTOR3 *v, const D3DVIEWPORT9 *viewport,
                             const D3DXMATRIX *proj, const D3DXMATRIX *view,
                             const D3DXMATRIX *world) {
    const D3DXMATRIX m = WorldViewProj(proj, view, world);
    D3DXVECTOR3 ndc;
    D3DXVec3TransformCoord(&ndc, v, &m);
    // With no viewport the result stays in clip space. Example: X = 0 and Width = 640 map clip x =
    // 0 to 320; clip y = 1 maps to the viewport's top row Y; depth 0..1 is stretched to
    // MinZ..MaxZ.
    if (viewport) {
        // Clip x and y run -1..1 with +y up; viewport pixels run down from (X, Y).
        ndc.x = float(viewport->X) + float(viewport->Width) * (1.0f + ndc.x) * 0.5f;
        ndc.y = float(viewport->Y) + float(viewport->Height) * (1.0f - ndc.y) * 0.5f;
        ndc.z = viewport->MinZ + ndc.z * (viewport->MaxZ - viewport->MinZ);
    }
    *out = ndc;
    return out;
}

D3DXVECTOR3 *D3DXVec3Unproject(D3DXVECTOR3 *out, const D3DXVECTOR3 *v, const D3DVIEWPORT9 *viewport,
                               const D3DXMATRIX *proj, const D3DXMATRIX *view,
                               const D3DXMATRIX *world) {
    D3DXMATRIX inv = WorldViewProj(proj, view, world);
    // A singular combined matrix returns null here, before out is written.
    if (!D3DXMatrixInverse(&inv, nullptr, &inv)) return nullptr;
    D3DXVECTOR3 ndc = *v;
    // This undoes the pixel mapping of D3DXVec3Project. With X = 0 and Width = 640, pixel x = 320
    // goes back to clip x = 0.
    if (viewport) {
        ndc.x = 2.0f * (v->x - float(viewport->X)) / float(viewport->Width) - 1.0f;
        ndc.y = 1.0f - 2.0f * (v->y - float(viewport->Y)) / float(viewport->Height);
        ndc.z = (v->z - viewport->MinZ) / (viewport->MaxZ - viewport->MinZ);
    }
    return D3DXVec3TransformCoord(out, &ndc, &inv);
}

// ---- 4D vectors ----

float D3DXVec4Dot(const D3DXVECTOR4 *a, const D3DXVECTOR4 *b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}
float D3DXVec4Length(const D3DXVECTOR4 *v) {
    return std::sqrt(D3DXVec4Dot(v, v));
}

D3DXVECTOR4 *D3DXVec4Transform(D3DXVECTOR4 *out, const D3DXVECTOR4 *v, const D3DXMATRIX *m) {
    D3DXVECTOR4 r;
    // Component c is the dot product of v with column c of m, which is how a row vector times a
    // matrix works. The result goes into r first, so out may be v.
    for (int c = 0; c < 4; ++c) {
        (&r.x)[c] = v->x * m->m[0][c] + v->y * m->m[1][c] + v->z * m->m[2][c] + v->w * m->m[3][c];
    }
    *out = r;
    return out;
}

// ---- planes ----

float D3DXPlaneDot(const D3DXPLANE *p, const D3DXVECTOR4 *v) {
    // With v.w = 1 this equals D3DXPlaneDotCoord, and with v.w = 0 it equals D3DXPlaneDotNormal.
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d * v->w;
}
float D3DXPlaneDotCoord(const D3DXPLANE *p, const D3DXVECTOR3 *v) {
    // The sign tells which side of the plane the point lies on: positive is the side the normal
    // points to. For a normalised plane the value is the distance.
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}
float D3DXPlaneDotNormal(const D3DXPLANE *p, const D3DXVECTOR3 *v) {
    return p->a * v->x + p->b * v->y + p->c * v->z;
}
D3DXPLANE *D3DXPlaneNormalize(D3DXPLANE *out, const D3DXPLANE *p) {
    // All four terms are divided by the normal's length, so d becomes the signed distance from the
    // origin: (0, 0, 2, 4) becomes (0, 0, 1, 2). A zero normal yields the all-zero plane.
    const float len = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    *out = len == 0.0f ? D3DXPLANE() : *p / len;
    return out;
}
D3DXPLANE *D3DXPlaneFromPointNormal(D3DXPLANE *out, const D3DXVECTOR3 *point,
                                    const D3DXVECTOR3 *normal) {
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
    return out;
}
D3DXPLANE *D3DXPlaneFromPoints(D3DXPLANE *out, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b,
                               const D3DXVECTOR3 *c) {
    const D3DXVECTOR3 e1 = *b - *a;
    const D3DXVECTOR3 e2 = *c - *a;
    D3DXVECTOR3 n;
    // The normal is (b - a) x (c - a). Collinear points make it zero, and normalising keeps it
    // zero, so the plane comes out all zero.
    D3DXVec3Cross(&n, &e1, &e2);
    D3DXVec3Normalize(&n, &n);
    return D3DXPlaneFromPointNormal(out, a, &n);
}
D3DXVECTOR3 *D3DXPlaneIntersectLine(D3DXVECTOR3 *out, const D3DXPLANE *p, const D3DXVECTOR3 *a,
                                    const D3DXVECTOR3 *b) {
    const D3DXVECTOR3 dir = *b - *a;
    const float denom = D3DXPlaneDotNormal(p, &dir);
    // A zero denominator means the line runs parallel to the plane; null is returned and out is
    // left as it was.
    if (denom == 0.0f) return nullptr;
    // t solves dot(n, a + t * dir) + d = 0 and is not clamped, so the point may lie outside
    // segment ab. Plane (0, 0, 1, -5) with a = (0, 0, 0) and b = (0, 0, 10) gives t = 5 / 10 =
    // 0.5, which is (0, 0, 5).
    const float t = -D3DXPlaneDotCoord(p, a) / denom;
    *out = *a + dir * t;
    return out;
}

// ---- colours ----

D3DXCOLOR *D3DXColorAdd(D3DXCOLOR *out, const D3DXCOLOR *a, const D3DXCOLOR *b) {
    *out = *a + *b;
    return out;
}
D3DXCOLOR *D3DXColorSubtract(D3DXCOLOR *out, const D3DXCOLOR *a, const D3DXCOLOR *b) {
    *out = *a - *b;
    return out;
}
D3DXCOLOR *D3DXColorScale(D3DXCOLOR *out, const D3DXCOLOR *c, float s) {
    *out = *c * s;
    return out;
}
// Each channel, alpha included, is multiplied separately, so white times any colour returns that
// colour.
D3DXCOLOR *D3DXColorModulate(D3DXCOLOR *out, const D3DXCOLOR *a, const D3DXCOLOR *b) {
    *out = D3DXCOLOR(a->r * b->r, a->g * b->g, a->b * b->b, a->a * b->a);
    return out;
}
D3DXCOLOR *D3DXColorLerp(D3DXCOLOR *out, const D3DXCOLOR *a, const D3DXCOLOR *b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}
D3DXCOLOR *D3DXColorNegative(D3DXCOLOR *out, const D3DXCOLOR *c) {
    *out = D3DXCOLOR(1.0f - c->r, 1.0f - c->g, 1.0f - c->b, c->a);
    return out;
}
