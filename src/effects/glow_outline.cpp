#include "effects/glow_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The reach of the lit texels, in the cell's 0..1 coordinates: a box (s, t) and two
// diagonal bands (s + t, s - t), each from lo to hi.
struct Reach {
    float lo[4] = {1e9f, 1e9f, 1e9f, 1e9f};
    float hi[4] = {-1e9f, -1e9f, -1e9f, -1e9f};
    bool any = false;

    // Texel (i, j) of a w x h cell is read bilinearly by every point within one texel of
    // its centre, the box [i - 0.5, i + 1.5]; half a texel more covers rounding in the
    // rasterizer's interpolation.
    void AddTexel(int i, int j, int w, int h) {
        const float s0 = float(i - 1) / float(w), s1 = float(i + 2) / float(w);
        const float t0 = float(j - 1) / float(h), t1 = float(j + 2) / float(h);
        const float lo4[4] = {s0, t0, s0 + t0, s0 - t1};
        const float hi4[4] = {s1, t1, s1 + t1, s1 - t0};
        for (int k = 0; k < 4; ++k) {
            lo[k] = std::min(lo[k], lo4[k]);
            hi[k] = std::max(hi[k], hi4[k]);
        }
        any = true;
    }
};

struct Point {
    float s, t;
};

// A half-plane: measure k (0 s, 1 t, 2 s + t, 3 s - t) at least `limit` (sign 1) or at
// most (sign -1).
struct HalfPlane {
    int k;
    float limit, sign;
    float Depth(Point p) const {
        const float v[4] = {p.s, p.t, p.s + p.t, p.s - p.t};
        return (v[k] - limit) * sign;
    }
    // The other side, reaching `overlap` back into this one.
    HalfPlane Beyond(float overlap) const { return {k, limit + sign * overlap, -sign}; }
};

constexpr int kMaxPoly = 16;

// One Sutherland-Hodgman step: poly cut to the half-plane, in place, keeping its order.
int Clip(Point *poly, int n, const HalfPlane &h) {
    Point out[kMaxPoly];
    int m = 0;
    for (int a = 0; a < n && m < kMaxPoly - 1; ++a) {
        const Point p = poly[a], q = poly[(a + 1) % n];
        const float dp = h.Depth(p), dq = h.Depth(q);
        if (dp >= 0) out[m++] = p;
        if ((dp >= 0) != (dq >= 0)) {
            const float f = dp / (dp - dq);
            out[m++] = {p.s + (q.s - p.s) * f, p.t + (q.t - p.t) * f};
        }
    }
    // A cut through a corner repeats it.
    int k = 0;
    for (int a = 0; a < m; ++a) {
        const Point p = out[a], q = out[(a + 1) % m];
        if (std::fabs(p.s - q.s) > 1e-6f || std::fabs(p.t - q.t) > 1e-6f) poly[k++] = p;
    }
    return k;
}

int Square(Point *poly) {
    const Point sq[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::copy(sq, sq + 4, poly);
    return 4;
}

// Adds poly to the rim as a fan of triangles; false when the rim is full.
bool AddToRim(GlowOutline &o, const Point *poly, int n) {
    for (int a = 1; a + 1 < n; ++a) {
        if (o.rim + 3 > GlowOutline::kMaxRim) return false;
        for (const Point &p : {poly[0], poly[a], poly[a + 1]}) {
            o.rs[o.rim] = p.s;
            o.rt[o.rim] = p.t;
            ++o.rim;
        }
    }
    return true;
}

GlowOutline OutlineOf(const Reach &r, float overlap) {
    GlowOutline o;
    Point poly[kMaxPoly];
    if (!r.any) {
        o.n = 0;
        AddToRim(o, poly, Square(poly));
        return o;
    }
    HalfPlane planes[8];
    for (int k = 0; k < 4; ++k) {
        planes[2 * k] = {k, r.lo[k], 1.0f};
        planes[2 * k + 1] = {k, r.hi[k], -1.0f};
    }
    int n = Square(poly);
    for (const HalfPlane &h : planes)
        if (n > 0) n = Clip(poly, n, h);
    if (n < 3 || n > 8) return GlowOutline{}; // cannot happen for a lit cell; stay whole
    o.n = n;
    for (int a = 0; a < n; ++a) {
        o.s[a] = poly[a].s;
        o.t[a] = poly[a].t;
    }
    // The rim: for each cut, the part of the cell beyond it and inside every earlier cut.
    for (int c = 0; c < 8; ++c) {
        int m = Clip(poly, Square(poly), planes[c].Beyond(overlap));
        for (int e = 0; e < c && m > 0; ++e)
            m = Clip(poly, m, planes[e]);
        if (m >= 3 && !AddToRim(o, poly, m)) return GlowOutline{};
    }
    return o;
}

} // namespace

void MeasureGlowOutlines(IDirect3DTexture9 *tex, int cols, int rows, GlowOutline *out) {
    std::fill(out, out + cols * rows, GlowOutline{});
    D3DSURFACE_DESC d;
    if (!tex || tex->GetLevelCount() != 1 || FAILED(tex->GetLevelDesc(0, &d))) return;
    if (d.Format != D3DFMT_A8R8G8B8 && d.Format != D3DFMT_X8R8G8B8) return;
    const int w = int(d.Width), h = int(d.Height);
    if (cols <= 0 || rows <= 0 || w % cols != 0 || h % rows != 0) return;
    D3DLOCKED_RECT lr;
    if (FAILED(tex->LockRect(0, &lr, nullptr, D3DLOCK_READONLY)) || !lr.pBits) return;
    auto lit = [&](int x, int y) {
        // Wrapped, as the sampler addresses: the reads one texel beyond a cell's edge fall in
        // its neighbour, or across the sheet for the outer cells.
        x = (x % w + w) % w;
        y = (y % h + h) % h;
        uint32_t p;
        std::memcpy(&p,
                    static_cast<const uint8_t *>(lr.pBits) + size_t(y) * size_t(lr.Pitch) +
                        size_t(x) * 4,
                    4);
        return (p & 0x00FFFFFFu) != 0;
    };
    const int cw = w / cols, ch = h / rows;
    const float overlap = 0.125f / float(std::max(cw, ch));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            Reach r;
            for (int j = -1; j <= ch; ++j)
                for (int i = -1; i <= cw; ++i)
                    if (lit(col * cw + i, row * ch + j)) r.AddTexel(i, j, cw, ch);
            out[row * cols + col] = OutlineOf(r, overlap);
        }
    tex->UnlockRect(0);
}

void MapOntoQuad(const _TLVERTEX q[4], const float *s, const float *t, int count, _TLVERTEX *out) {
    // Bilinear over the four corners: the parallelogram's own map, and exact at the corners,
    // so an uncut corner is the quad's own vertex to the bit.
    for (int a = 0; a < count; ++a) {
        const float w[4] = {(1 - s[a]) * (1 - t[a]), s[a] * (1 - t[a]), s[a] * t[a],
                            (1 - s[a]) * t[a]};
        out[a].Pos = q[0].Pos * w[0] + q[1].Pos * w[1] + q[2].Pos * w[2] + q[3].Pos * w[3];
        out[a].Tex = q[0].Tex * w[0] + q[1].Tex * w[1] + q[2].Tex * w[2] + q[3].Tex * w[3];
        out[a].Color = q[0].Color;
    }
}

void DrawGlowQuad(IDirect3DDevice9 *dev, const _TLVERTEX q[4], const GlowOutline &o, int times) {
    if (o.n >= 3) {
        _TLVERTEX fan[8];
        MapOntoQuad(q, o.s, o.t, o.n, fan);
        for (int k = 0; k < times; ++k)
            dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, UINT(o.n - 2), fan, sizeof(_TLVERTEX));
    }
    DWORD z = FALSE, zWrite = FALSE;
    dev->GetRenderState(D3DRS_ZENABLE, &z);
    dev->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
    if (o.rim == 0 || times == 0 || !z || !zWrite) return;
    _TLVERTEX rim[GlowOutline::kMaxRim];
    MapOntoQuad(q, o.rs, o.rt, o.rim, rim);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(o.rim / 3), rim, sizeof(_TLVERTEX));
}
