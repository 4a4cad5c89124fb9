/*
 * Builds and draws the backdrop and sets the fog. InitBg fills a vertex and an index buffer for an
 * open cylinder of 33 columns and loads two pictures: a sky and light pair picked at random from
 * three, or one fixed pair. DrawBg needs those buffers and pictures. Each frame it draws the
 * cylinder and a flat disc above it, both turned by Roll, then advances Roll. SetFogColor picks
 * the colour that SetFog hands to the device along with Density.
 */
#include "stage/sky.h"
#include "core/device.h"
#include "gfx/texture.h"
#include "math/matrix.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

D3DXCOLOR FogColor(1.0f, 1.0f, 1.0f, 1.0f);
float Density = 0.002f;
float SightLen = 150.0f;
IDirect3DVertexBuffer9 *lpSkyVB = nullptr;
IDirect3DIndexBuffer9 *lpSkyIB = nullptr;
IDirect3DTexture9 *lpSky = nullptr;
IDirect3DTexture9 *lpSky2 = nullptr;
float Roll = 0.0f;

namespace {

constexpr float kDeg = 0.017453292f;
constexpr float kPi = 3.14159265f;
constexpr int kColumns = 32;

// Field order matches D3DFVF_XYZ | D3DFVF_TEX1, and the 20-byte stride is what SetStreamSource
// passes.
struct SkyVertex {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(SkyVertex) == 20);

// Field order matches D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, a 24-byte stride.
struct DiscVertex {
    float x, y, z;
    DWORD color;
    float u, v;
};
static_assert(sizeof(DiscVertex) == 24);

// Nulling after Release lets ReleaseBg run any number of times, including before anything is
// loaded.
template <typename T> void Drop(T *&p) {
    if (p) {
        p->Release();
        p = nullptr;
    }
}

} // namespace

int16_t InitBg(int16_t Sky) {
    // A stage left through game over or stage clear may still hold its sky.
    ReleaseBg();
    IDirect3DDevice9 *dev = GetDevice();
    const DWORD fvf = D3DFVF_XYZ | D3DFVF_TEX1;
    // 33 columns of 2 vertices each: j = 0 at the bottom, j = 1 at the top.
    if (SUCCEEDED(dev->CreateVertexBuffer(66 * sizeof(SkyVertex), D3DUSAGE_WRITEONLY, fvf,
                                          D3DPOOL_MANAGED, &lpSkyVB, nullptr))) {
        SkyVertex *v = nullptr;
        if (SUCCEEDED(lpSkyVB->Lock(0, 0, reinterpret_cast<void **>(&v), 0))) {
            // Column 32 repeats column 0 with u = 1, so the picture wraps once round.
            for (int i = 0; i <= kColumns; ++i)
                for (int j = 0; j < 2; ++j) {
                    float a = 2.0f * kPi * float(i) / float(kColumns);
                    // For i = 8, a = pi/2, so the vertices are (0, 0, 100) and (0, 100, 100) with
                    // u = 0.25. v runs 1 at the bottom to 0 at the top, so the picture stands
                    // upright.
                    v[i * 2 + j] = {100.0f * std::cos(a), 100.0f * float(j), 100.0f * std::sin(a),
                                    float(i) / float(kColumns), 1.0f - float(j)};
                }
            lpSkyVB->Unlock();
        }
    }
    // 32 quads of 2 triangles, 6 indices each.
    if (SUCCEEDED(dev->CreateIndexBuffer(192 * sizeof(uint16_t), 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                         &lpSkyIB, nullptr))) {
        uint16_t *ix = nullptr;
        if (SUCCEEDED(lpSkyIB->Lock(0, 0, reinterpret_cast<void **>(&ix), 0))) {
            for (int i = 0; i < kColumns; ++i) {
                uint16_t b = uint16_t(2 * i);
                // Column i joins vertices 2i..2i+3. For i = 31 that is 62..65, the repeated
                // column, which closes the ring.
                const uint16_t tri[6] = {b,
                                         uint16_t(b + 2),
                                         uint16_t(b + 1),
                                         uint16_t(b + 1),
                                         uint16_t(b + 2),
                                         uint16_t(b + 3)};
                std::memcpy(ix + 6 * i, tri, sizeof(tri));
            }
            lpSkyIB->Unlock();
        }
    }
    // n is drawn and returned even when the fixed pictures are used.
    int16_t n = int16_t(std::rand() % 3);
    if (Sky == 0) {
        char path[64];
        std::snprintf(path, sizeof(path), "Data\\Graphic\\Sky\\sky%d.jpg", n);
        LoadText2(&lpSky, path);
        std::snprintf(path, sizeof(path), "Data\\Graphic\\Sky\\light%d.bmp", n);
        LoadText(&lpSky2, path, 128, 128, 0);
    } else {
        LoadText2(&lpSky, "Data\\Graphic\\Sky\\free8.jpg");
        LoadText(&lpSky2, "Data\\Graphic\\Sky\\Sun.bmp", 128, 128, 0);
    }
    return n;
}

void DrawBg() {
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);

    // A cylinder of radius 700 and height 700 around the arena.
    D3DXMATRIX S, R, T, m, w;
    MatScale(&S, 7.0f, 7.0f, 7.0f);
    MatRotY(&R, Roll * kDeg);
    // Scaling and turning happen before the move, so the cylinder spins about its own axis centred
    // on (290, 380), with its bottom 15 below the floor.
    MatTrans(&T, 290.0f, -15.0f, 380.0f);
    D3DXMatrixMultiply(&m, &S, &R);
    D3DXMatrixMultiply(&w, &m, &T);
    dev->SetTransform(D3DTS_WORLD, &w);

    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    // SkyVertex carries no colour, so the diffuse term comes from the device.
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    dev->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    // The picture must not repeat at the cylinder's top and bottom edges.
    dev->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);

    dev->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    dev->SetTexture(0, lpSky);
    // The cylinder is drawn only when both buffers were created. The disc is drawn either way.
    if (lpSkyVB && lpSkyIB) {
        dev->SetStreamSource(0, lpSkyVB, 0, sizeof(SkyVertex));
        dev->SetIndices(lpSkyIB);
        dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 66, 0, 64);
    }
    // Every later draw (the props, the hero, the mice) tiles its pictures in v as well.
    dev->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);

    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    const DiscVertex disc[4] = {{-250.0f, 0.0f, -250.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                                {-250.0f, 0.0f, 250.0f, 0xFFFFFFFF, 0.0f, 1.0f},
                                {250.0f, 0.0f, 250.0f, 0xFFFFFFFF, 1.0f, 1.0f},
                                {250.0f, 0.0f, -250.0f, 0xFFFFFFFF, 1.0f, 0.0f}};
    dev->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    dev->SetTexture(0, lpSky2);
    // The 500 by 500 quad becomes 1500 by 1500, just above the cylinder's top at 685. Reusing R
    // turns it with the sky.
    MatScale(&S, 3.0f, 1.0f, 3.0f);
    MatTrans(&T, 290.0f, 700.0f, 380.0f);
    D3DXMatrixMultiply(&m, &S, &R);
    D3DXMatrixMultiply(&w, &m, &T);
    dev->SetTransform(D3DTS_WORLD, &w);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, disc, sizeof(DiscVertex));

    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    // One full turn in 36000 frames.
    Roll -= 0.01f;
    // Keeps Roll within 0 to 360.
    if (Roll < 0.0f) Roll += 360.0f;
}

void ReleaseBg() {
    Drop(lpSkyVB);
    Drop(lpSkyIB);
    Drop(lpSky);
    Drop(lpSky2);
}

void SetFogColor(int16_t Sky) {
    // White for the day sky, orange for the sunset, dark grey for the night.
    DWORD c = Sky == 0 ? 0xFFFFFFFF : Sky == 1 ? 0xFFE15519 : 0xFF0F0F0F;
    FogColor = D3DXCOLOR(c);
}

void SetFog() {
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetRenderState(D3DRS_FOGENABLE, TRUE);
    dev->SetRenderState(D3DRS_FOGCOLOR, DWORD(FogColor));
    // No table fog, so the vertex fog set next applies.
    dev->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    dev->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_EXP);
    DWORD bits;
    // FOGDENSITY takes the float's bit pattern. A numeric cast would turn 0.002 into 0.
    std::memcpy(&bits, &Density, sizeof(bits));
    dev->SetRenderState(D3DRS_FOGDENSITY, bits);
}

void UpDateFog() {
    // Restores the fixed values. Nothing here changes them.
    Density = 0.002f;
    SightLen = 150.0f;
}

float GetSightLen() {
    return SightLen;
}
