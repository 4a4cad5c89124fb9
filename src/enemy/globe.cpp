/*
 * Builds one UV sphere in dynamic vertex and index buffers, loads the stage's globe picture and
 * the fire picture, and draws the sphere with either one. CreateGlobe and CreateGlobeTex each
 * release what they replace, so a new stage can call them again. DrawGlobe does nothing while
 * either buffer is missing, and ReleaseGlobe frees the buffers and both pictures. VertNum, set by
 * CreateGlobe, sizes DrawGlobe's draw calls.
 */
#include "enemy/globe.h"

#include "core/device.h"
#include "gfx/texture.h"
#include "math/gmath.h"

IDirect3DVertexBuffer9 *lpGlVB = nullptr;
IDirect3DIndexBuffer9 *lpGlIB = nullptr;
uint32_t VertNum = 0;
uint32_t IndexNum = 0;
IDirect3DTexture9 *lpGlobe = nullptr;
IDirect3DTexture9 *lpExp = nullptr;

namespace {

// Nulls the pointer after releasing it, so a second release or a later create on the same global
// finds it empty.
template <class T> void SafeRelease(T *&p) {
    if (p) p->Release();
    p = nullptr;
}

constexpr float kPi = 3.1415927f;

} // namespace

int CreateGlobe(float radius, unsigned long ring, unsigned long segment) {
    // A later stage builds its own sphere; the previous one must not leak.
    SafeRelease(lpGlVB);
    SafeRelease(lpGlIB);
    IDirect3DDevice9 *dev = GetDevice();
    // Each ring is a strip of segment + 1 columns with two vertices each: ring 8 and segment 16
    // give 8 × 2 × 17 = 272 vertices.
    VertNum = uint32_t(ring * 2 * (segment + 1));
    if (FAILED(dev->CreateVertexBuffer(VertNum * sizeof(GLVERTEX), D3DUSAGE_DYNAMIC, 0,
                                       D3DPOOL_DEFAULT, &lpGlVB, nullptr)) ||
        !lpGlVB)
        return 0;
    GLVERTEX *v = nullptr;
    if (FAILED(lpGlVB->Lock(0, 0, reinterpret_cast<void **>(&v), 0)) || !v) {
        SafeRelease(lpGlVB);
        return 0;
    }
    // a steps latitude from the top pole (angle 0, y = radius) to the bottom (pi); b steps
    // longitude through a full turn.
    const float a = kPi / float(ring);
    const float b = 2.0f * kPi / float(segment);
    // Each ring is a strip of (upper, lower) pairs, seam included twice for the texture.
    GLVERTEX *p = v;
    for (unsigned long r = 0; r < ring; ++r)
        for (unsigned long s = 0; s <= segment; ++s)
            for (unsigned long rr = r; rr <= r + 1; ++rr) {
                float sr = gm::sinf(float(rr) * a), cr = gm::cosf(float(rr) * a);
                float ss = gm::sinf(float(s) * b), cs = gm::cosf(float(s) * b);
                p->Pos = D3DXVECTOR3(radius * sr * ss, radius * cr, radius * sr * cs);
                p->Normal = D3DXVECTOR3(ss, cr, cs);
                // tu runs from 0 to -1 around the sphere, and tv from 0 at the top to 1 at the
                // bottom.
                p->tu = -float(s) / float(segment);
                p->tv = float(rr) / float(ring);
                ++p;
            }

    // Every vertex after the first two opens one triangle: 272 vertices give 270 triangles and 810
    // indices of two bytes each. The indices are 16-bit, so VertNum must stay within 65536.
    IndexNum = (VertNum - 2) * 3;
    if (FAILED(dev->CreateIndexBuffer(IndexNum * 2, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16,
                                      D3DPOOL_DEFAULT, &lpGlIB, nullptr)) ||
        !lpGlIB) {
        lpGlVB->Unlock();
        SafeRelease(lpGlVB);
        return 0;
    }
    uint16_t *idx = nullptr;
    if (FAILED(lpGlIB->Lock(0, 0, reinterpret_cast<void **>(&idx), 0)) || !idx) {
        lpGlVB->Unlock();
        SafeRelease(lpGlVB);
        SafeRelease(lpGlIB);
        return 0;
    }
    // The vertex sequence read as one strip, every other triangle flipped to keep the winding.
    for (uint32_t i = 0; i + 2 < VertNum; ++i) {
        idx[i * 3] = uint16_t(i);
        // For even i the triangle is (i, i+1, i+2) and for odd i it is (i, i+2, i+1): i = 1 gives
        // 1, 3, 2.
        idx[i * 3 + 1] = uint16_t(i + 1 + i % 2);
        idx[i * 3 + 2] = uint16_t(i + 2 - i % 2);
    }
    lpGlVB->Unlock();
    lpGlIB->Unlock();
    return 1;
}

// Stages 1 to 3 choose the globe picture and any other stage leaves lpGlobe null; the fire picture
// is loaded every time.
void CreateGlobeTex(short Stage) {
    SafeRelease(lpGlobe);
    SafeRelease(lpExp);
    switch (Stage) {
    case 1:
        LoadText2(&lpGlobe, "Data\\Graphic\\Afuro.png");
        break;
    case 2:
        LoadText2(&lpGlobe, "Data\\Graphic\\Thunder.bmp");
        break;
    case 3:
        LoadText2(&lpGlobe, "Data\\Graphic\\DistantSun.bmp");
        break;
    default:
        break;
    }
    LoadText2(&lpExp, "Data\\Graphic\\Fire.png");
}

void DrawGlobe(D3DXMATRIX mWorld, short Type) {
    // A sphere that could not be built is simply not drawn.
    if (!lpGlVB || !lpGlIB) return;
    IDirect3DDevice9 *dev = GetDevice();
    if (Type == 0) {
        dev->SetTexture(0, lpGlobe);
    } else if (Type == 1) {
        dev->SetTexture(0, lpExp);
        // Fire is added onto the scene with destination blend ONE, which is set back to
        // INVSRCALPHA at the end. Other Type values keep whatever texture is already bound.
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    }
    dev->SetFVF(GLVERTEX_FVF);
    dev->SetStreamSource(0, lpGlVB, 0, sizeof(GLVERTEX));
    dev->SetIndices(lpGlIB);
    dev->SetTransform(D3DTS_WORLD, &mWorld);
    dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    // The inside first, then the outside over it.
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    // VertNum - 2 triangles, matching the index list CreateGlobe built.
    dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, VertNum, 0, VertNum - 2);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, VertNum, 0, VertNum - 2);
    // Culling and the diffuse source end at these values, whatever they were on entry.
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    if (Type == 1) dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

IDirect3DTexture9 *GetGlobeTex(short Num) {
    return Num == 0 ? lpExp : lpGlobe;
}

void ReleaseGlobe() {
    SafeRelease(lpGlVB);
    SafeRelease(lpGlIB);
    SafeRelease(lpGlobe);
    SafeRelease(lpExp);
}
