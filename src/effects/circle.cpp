/*
 * Draws ground effects from 18 wedge quads of 20 degrees round the vertical axis: a wind ring
 * whose upper edge follows swHeight, a lap ring, and a dome of five latitude bands. Each quad goes
 * straight to the device as a two-triangle fan, with no state set on the way. SetTexTE must
 * therefore run first to bind the texture and vertex format, and InitTE must have loaded lpWind.
 * SurcleHeight rerolls swHeight, which every later SurcleWind call reads.
 */
#include "effects/circle.h"
#include "core/device.h"
#include "gfx/texture.h"

#include <cmath>
#include <cstdlib>

IDirect3DTexture9 *lpWind = nullptr;
// One height per wedge edge: 18 wedges need 19. InitTE sets them all to 0.5, so the ring is level
// until the first reroll.
float swHeight[19];
// 0 means the next SurcleHeight call rerolls; every call flips it.
int16_t sHLock = 0;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSegments = 18;

void DrawQuad(const _TLVERTEX *q) {
    GetDevice()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, q, sizeof(_TLVERTEX));
}

_TLVERTEX V(float x, float y, float z, DWORD color, float u, float v) {
    return _TLVERTEX{D3DXVECTOR3(x, y, z), color, D3DXVECTOR2(u, v)};
}

} // namespace

void InitTE() {
    LoadText(&lpWind, "Data\\Graphic\\Hole2.bmp", 256, 256, 0);
    for (float &h : swHeight)
        h = 0.5f;
}

void ReleaseTE() {
    if (lpWind) {
        lpWind->Release();
        lpWind = nullptr;
    }
}

void SetTexTE(int16_t Tex) {
    IDirect3DDevice9 *dev = GetDevice();
    if (Tex == 0)
        dev->SetTexture(0, nullptr);
    else if (Tex == 1)
        dev->SetTexture(0, lpWind);
    dev->SetFVF(TLVERTEX_FVF);
}

void SurcleHeight() {
    // New heights every second frame; the last point closes the seam.
    if (sHLock == 0) {
        // Each height is 0.5 plus 0 to 0.49 in steps of 0.01.
        for (float &h : swHeight)
            h = 0.5f + float(std::rand() % 50) * 0.01f;
        swHeight[18] = swHeight[0];
        sHLock = 1;
    } else {
        sHLock = 0;
    }
}

void SurcleWind(float r, float, DWORD color) {
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 2.0f * kPi * float(i) / float(kSegments);
        float a1 = 2.0f * kPi * float(i + 1) / float(kSegments);
        float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        float h0 = swHeight[i], h1 = swHeight[i + 1];
        // The top edge's radius grows with its height: h 0.5 gives radius 4.0 and h 0.99 gives
        // 4.98, so a higher point also stands further out.
        float t0 = 2.0f * h0 + 3.0f, t1 = 2.0f * h1 + 3.0f;
        float u0 = float(i) / 19.0f, u1 = float(i + 1) / 19.0f;
        // The corner order (top at a1, top at a0, bottom at a0, bottom at a1) keeps the fan a
        // convex quad, with v 0 on the top edge and v 1 at y -1.
        const _TLVERTEX q[4] = {
            V(t1 * c1, h1, t1 * s1, color, u1, 0.0f), V(t0 * c0, h0, t0 * s0, color, u0, 0.0f),
            V(r * c0, -1.0f, r * s0, color, u0, 1.0f), V(r * c1, -1.0f, r * s1, color, u1, 1.0f)};
        DrawQuad(q);
    }
}

void SurcleLap(float r, float r2, float fHeight, DWORD color) {
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 2.0f * kPi * float(i) / float(kSegments);
        float a1 = 2.0f * kPi * float(i + 1) / float(kSegments);
        float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        // The two halves of the picture alternate round the ring.
        float uHi = i % 2 == 0 ? 1.0f : 0.5f, uLo = i % 2 == 0 ? 0.5f : 0.0f;
        const _TLVERTEX q[4] = {V(r2 * c1, fHeight, r2 * s1, color, uHi, 0.0f),
                                V(r2 * c0, fHeight, r2 * s0, color, uLo, 0.0f),
                                V(r * c0, -1.0f, r * s0, color, uLo, 1.0f),
                                V(r * c1, -1.0f, r * s1, color, uHi, 1.0f)};
        DrawQuad(q);
    }
}

void HalfSphere(DWORD color) {
    const float R = 3.7f, dlat = kPi / 10.0f, dlon = 2.0f * kPi / 18.0f;
    auto P = [&](int i, int j, float u, float v) {
        float sl = std::sin(float(j) * dlat);
        // Latitude j is measured from the top pole: j 0 gives the point (0, 3.7, 0), and j 5 lies
        // on the equator at y 0, since cos 90° is 0.
        return V(R * std::sin(float(i) * dlon) * sl, R * std::cos(float(j) * dlat),
                 R * std::cos(float(i) * dlon) * sl, color, u, v);
    };
    // Only the five bands from the top pole down to the equator.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 18; ++i) {
            float u0 = float(i) / 19.0f, u1 = float(i + 1) / 19.0f;
            float v0 = float(j) / 5.0f, v1 = float(j + 1) / 5.0f;
            const _TLVERTEX q[4] = {P(i + 1, j, u1, v0), P(i, j, u0, v0), P(i, j + 1, u0, v1),
                                    P(i + 1, j + 1, u1, v1)};
            DrawQuad(q);
        }
}
