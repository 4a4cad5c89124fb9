// A synthetic swarm drawn the way the game draws its mice: 100 mice of ten lit subsets each
// (a five-band body, two eyes, two ears and a tail), every subset with its own material and
// world matrix, the skin and the eye picture taking turns on stage 0, and every fourth mouse
// in the bronze, silver or gold metal pass (camera-space-normal texture coordinates through a
// texture matrix). Used by the batching tests and the frame benchmark.
#pragma once
#include "core/device.h"
#include "gfx/cel.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace swarm {

struct MeshVertex { // XYZ | NORMAL | TEX1
    float x, y, z, nx, ny, nz, u, v;
};
constexpr DWORD kMeshFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

constexpr int kMice = 100;
constexpr int kSegments = 16, kRings = 10;
constexpr int kBands = 5; // subsets of the sphere: two rings each
constexpr UINT kSphereVerts = (kRings + 1) * (kSegments + 1);
constexpr UINT kBandTris = 2 * kSegments * (kRings / kBands);

class Scene {
  public:
    bool Create(IDirect3DDevice9 *dev) {
        dev_ = dev;
        lpD3DDevice = dev; // the game's metal pass sets its states on the game's device
        std::vector<MeshVertex> v;
        std::vector<uint16_t> idx;
        for (int r = 0; r <= kRings; ++r)
            for (int s = 0; s <= kSegments; ++s) {
                float th = 3.14159265f * float(r) / kRings, ph = 6.2831853f * float(s) / kSegments;
                float x = std::sin(th) * std::cos(ph), y = std::cos(th);
                float z = std::sin(th) * std::sin(ph);
                v.push_back({x, y, z, x, y, z, float(s) / kSegments, float(r) / kRings});
            }
        // Clockwise from outside, the front faces of the game's culling.
        for (int r = 0; r < kRings; ++r)
            for (int s = 0; s < kSegments; ++s) {
                auto a = uint16_t(r * (kSegments + 1) + s), b = uint16_t(a + kSegments + 1);
                idx.insert(idx.end(), {a, uint16_t(a + 1), b, b, uint16_t(a + 1), uint16_t(b + 1)});
            }
        void *p = nullptr;
        if (FAILED(dev->CreateVertexBuffer(UINT(v.size() * sizeof(MeshVertex)), D3DUSAGE_WRITEONLY,
                                           kMeshFVF, D3DPOOL_MANAGED, &vb_, nullptr)))
            return false;
        vb_->Lock(0, 0, &p, 0);
        std::memcpy(p, v.data(), v.size() * sizeof(MeshVertex));
        vb_->Unlock();
        if (FAILED(dev->CreateIndexBuffer(UINT(idx.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                          D3DPOOL_MANAGED, &ib_, nullptr)))
            return false;
        ib_->Lock(0, 0, &p, 0);
        std::memcpy(p, idx.data(), idx.size() * 2);
        ib_->Unlock();
        // Grey fur with darker stripes, an eye with a dark pupil, and three metal ramps.
        skin_ = Picture(128, [](int x, int y) {
            int k = 150 + ((x / 8 + y / 16) % 2) * 40 + (x * 7 + y * 13) % 23;
            return 0xFF000000u | uint32_t(k) << 16 | uint32_t(k) << 8 | uint32_t(k + 10);
        });
        eye_ = Picture(128, [](int x, int y) {
            int dx = x - 64, dy = y - 64, d = dx * dx + dy * dy;
            return d < 900 ? 0xFF101018u : d < 1600 ? 0xFF4060C0u : 0xFFF8F8F8u;
        });
        const uint32_t tint[3] = {0xC08040, 0xE0E0F0, 0xF0D040};
        for (int t = 0; t < 3; ++t)
            metal_[t] = Picture(64, [&](int x, int y) {
                float f = 0.35f + 0.65f * float(x + y) / 126.0f;
                uint32_t c = tint[t], out = 0xFF000000u;
                for (int sh = 0; sh < 24; sh += 8)
                    out |= uint32_t(std::min(255.0f, float((c >> sh) & 0xFF) * f)) << sh;
                return out;
            });
        return skin_ && eye_ && metal_[0] && metal_[1] && metal_[2];
    }

    void Release() {
        for (IUnknown *u : std::initializer_list<IUnknown *>{vb_, ib_, skin_, eye_, metal_[0],
                                                             metal_[1], metal_[2]})
            if (u) u->Release();
        vb_ = nullptr, ib_ = nullptr, skin_ = eye_ = nullptr;
        metal_[0] = metal_[1] = metal_[2] = nullptr;
        lpD3DDevice = nullptr;
    }

    // The camera, the light and the stage's exponential fog.
    void SetUp() const {
        D3DXMATRIX view, proj;
        D3DXVECTOR3 eye(0, 9, -11), at(0, 0, 5), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&proj, 0.9f, 640.0f / 480.0f, 1.0f, 1500.0f);
        dev_->SetTransform(D3DTS_VIEW, &view);
        dev_->SetTransform(D3DTS_PROJECTION, &proj);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        light.Ambient = {0.3f, 0.3f, 0.3f, 1.0f};
        light.Direction = {0.4f, -1.0f, 0.6f};
        dev_->SetLight(0, &light);
        dev_->LightEnable(0, TRUE);
        dev_->SetRenderState(D3DRS_LIGHTING, TRUE);
        dev_->SetRenderState(D3DRS_AMBIENT, 0xFF202020);
        dev_->SetRenderState(D3DRS_ZENABLE, TRUE);
        dev_->SetRenderState(D3DRS_FOGENABLE, TRUE);
        dev_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_EXP);
        dev_->SetRenderState(D3DRS_FOGCOLOR, 0xFFE15519);
        float density = 0.03f;
        DWORD bits;
        std::memcpy(&bits, &density, 4);
        dev_->SetRenderState(D3DRS_FOGDENSITY, bits);
        dev_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        dev_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    }

    // Draws the swarm. With `oneByOne` a harmless state (the point size, which triangles do
    // not use) changes between every two draws, so nothing can merge: the reference picture.
    void Draw(bool oneByOne) {
        oneByOne_ = oneByOne;
        dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        for (int i = 0; i < kMice; ++i) {
            D3DXMATRIX place, turn, m;
            D3DXMatrixRotationY(&turn, float(i * 37 % 360) * 0.017453292f);
            D3DXMatrixTranslation(&place, -8.1f + float(i % 10) * 1.8f, 0.0f, float(i / 10) * 1.9f);
            m = turn * place;
            int tier = i % 4 == 3 ? 1 + (i / 4) % 3 : 0;
            Mouse(m, tier, i);
        }
        dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        dev_->SetTexture(0, nullptr);
    }

  private:
    template <class F> IDirect3DTexture9 *Picture(int size, F f) {
        IDirect3DTexture9 *t = nullptr;
        if (FAILED(dev_->CreateTexture(UINT(size), UINT(size), 1, 0, D3DFMT_A8R8G8B8,
                                       D3DPOOL_MANAGED, &t, nullptr)))
            return nullptr;
        D3DLOCKED_RECT lr;
        t->LockRect(0, &lr, nullptr, 0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                uint32_t c = f(x, y);
                std::memcpy(static_cast<uint8_t *>(lr.pBits) + y * lr.Pitch + 4 * x, &c, 4);
            }
        t->UnlockRect(0);
        return t;
    }

    static D3DMATERIAL9 Material(float r, float g, float b) {
        D3DMATERIAL9 mt{};
        mt.Diffuse = {r, g, b, 1.0f};
        mt.Ambient = mt.Diffuse;
        mt.Specular = {0.2f, 0.2f, 0.2f, 1.0f};
        mt.Power = 8.0f;
        return mt;
    }

    // One subset, with the calls a mesh's subset draw makes.
    void Subset(const D3DXMATRIX &world, const D3DMATERIAL9 &mt, int band, int bands) {
        dev_->SetTransform(D3DTS_WORLD, &world);
        dev_->SetMaterial(&mt);
        dev_->SetStreamSource(0, vb_, 0, sizeof(MeshVertex));
        dev_->SetIndices(ib_);
        dev_->SetFVF(kMeshFVF);
        if (oneByOne_)
            dev_->SetRenderState(D3DRS_POINTSIZE, (++flip_ & 1) ? 0x3F800000 : 0x40000000);
        dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kSphereVerts,
                                   UINT(band) * kBandTris * 3, kBandTris * UINT(bands));
    }

    // Stage 0 as the skin of `tier`: the fur picture, or a metal ramp through the game's own
    // metal pass.
    void Skin(int tier) {
        if (tier == 0) {
            dev_->SetTexture(0, skin_);
            return;
        }
        dev_->SetTexture(0, metal_[tier - 1]);
        SellShading();
    }
    void SkinEnd(int tier) {
        if (tier == 0) return;
        SellEnd();
    }

    static D3DXMATRIX Part(float sx, float sy, float sz, float x, float y, float z,
                           const D3DXMATRIX &mouse) {
        D3DXMATRIX s, t;
        D3DXMatrixScaling(&s, sx, sy, sz);
        D3DXMatrixTranslation(&t, x, y, z);
        return s * t * mouse;
    }

    void Mouse(const D3DXMATRIX &m, int tier, int i) {
        float shade = 0.55f + 0.05f * float(i % 5);
        Skin(tier);
        D3DXMATRIX body = Part(0.55f, 0.45f, 0.75f, 0, 0.45f, 0, m);
        for (int b = 0; b < kBands; ++b) {
            float k = shade + 0.06f * float(b);
            Subset(body, Material(k, k, k + 0.05f), b, 1);
        }
        SkinEnd(tier);
        dev_->SetTexture(0, eye_);
        for (float side : {-1.0f, 1.0f})
            Subset(Part(0.12f, 0.14f, 0.08f, side * 0.2f, 0.7f, 0.62f, m),
                   Material(1.0f, 1.0f, 1.0f), 0, kBands);
        Skin(tier);
        for (float side : {-1.0f, 1.0f})
            Subset(Part(0.22f, 0.22f, 0.05f, side * 0.33f, 0.95f, 0.25f, m),
                   Material(0.95f, 0.6f, 0.65f), 0, kBands);
        Subset(Part(0.05f, 0.05f, 0.45f, 0, 0.25f, -1.0f, m), Material(0.9f, 0.55f, 0.6f), 0,
               kBands);
        SkinEnd(tier);
    }

    IDirect3DDevice9 *dev_ = nullptr;
    IDirect3DVertexBuffer9 *vb_ = nullptr;
    IDirect3DIndexBuffer9 *ib_ = nullptr;
    IDirect3DTexture9 *skin_ = nullptr, *eye_ = nullptr, *metal_[3] = {};
    bool oneByOne_ = false;
    unsigned flip_ = 0;
};

} // namespace swarm
