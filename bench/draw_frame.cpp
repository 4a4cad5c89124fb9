// The cost of in-game frames on the OpenGL device against an empty one. The heavy frame:
// 2,000 blended billboards (one DrawPrimitiveUP each, each with its own world matrix), 100 lit
// meshes from indexed buffers and 50 textured sprites. The swarm frame: 100 mice of ten lit
// subsets each, with their own materials and world matrices, skin and eye pictures in turn
// and a quarter of them in the metal pass, once as the game draws it and once with every draw
// kept apart. Reports the frame times, their ratio to the empty frame, and the draw calls, GL
// draws and program switches per frame. Run under Xvfb with
// LIBGL_ALWAYS_SOFTWARE=1 for the software renderer the tests use.
#include "bench_device.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/d3d9/gl/swarm_scene.h"
#include "platform/win/window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct LVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
struct NVertex {
    float x, y, z, nx, ny, nz, u, v;
};
struct TLVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

IDirect3DDevice9 *gDev = nullptr;
IDirect3DTexture9 *gTex = nullptr;
IDirect3DVertexBuffer9 *gVB = nullptr;
IDirect3DIndexBuffer9 *gIB = nullptr;
UINT gMeshVerts = 0, gMeshTris = 0;
double gEmptyMs = 0; // measured by the empty frame, for the ratio
swarm::Scene gSwarm;

D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1;
    return m;
}

D3DMATRIX Translation(float x, float y, float z) {
    D3DMATRIX m = Identity();
    m._41 = x, m._42 = y, m._43 = z;
    return m;
}

// A UV sphere of 24 x 12 segments, about the size of the game's mice.
void BuildSphere() {
    const int seg = 24, rings = 12;
    std::vector<NVertex> v;
    std::vector<uint16_t> idx;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= seg; ++s) {
            float th = 3.14159265f * r / rings, ph = 6.2831853f * s / seg;
            float x = std::sin(th) * std::cos(ph), y = std::cos(th),
                  z = std::sin(th) * std::sin(ph);
            v.push_back({x, y, z, x, y, z, float(s) / seg, float(r) / rings});
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < seg; ++s) {
            uint16_t a = uint16_t(r * (seg + 1) + s), b = uint16_t(a + seg + 1);
            idx.insert(idx.end(), {a, uint16_t(a + 1), b, b, uint16_t(a + 1), uint16_t(b + 1)});
        }
    gMeshVerts = UINT(v.size());
    gMeshTris = UINT(idx.size() / 3);
    void *p;
    gDev->CreateVertexBuffer(UINT(v.size() * sizeof(NVertex)), D3DUSAGE_WRITEONLY,
                             D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, D3DPOOL_MANAGED, &gVB,
                             nullptr);
    gVB->Lock(0, 0, &p, 0);
    std::memcpy(p, v.data(), v.size() * sizeof(NVertex));
    gVB->Unlock();
    gDev->CreateIndexBuffer(UINT(idx.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                            D3DPOOL_MANAGED, &gIB, nullptr);
    gIB->Lock(0, 0, &p, 0);
    std::memcpy(p, idx.data(), idx.size() * 2);
    gIB->Unlock();
}

bool Open() {
    if (gDev) return true;
    if (!bench::OpenGameDevice(false)) return false;
    gDev = lpD3DDevice;
    gDev->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &gTex, nullptr);
    D3DLOCKED_RECT lr;
    gTex->LockRect(0, &lr, nullptr, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int dx = x - 32, dy = y - 32;
            uint32_t a = uint32_t(std::max(0, 255 - (dx * dx + dy * dy) / 4));
            uint32_t c = a << 24 | 0xFFC080;
            std::memcpy(static_cast<uint8_t *>(lr.pBits) + y * lr.Pitch + 4 * x, &c, 4);
        }
    gTex->UnlockRect(0);
    BuildSphere();
    if (!gSwarm.Create(gDev)) return false;
    return true;
}

void BeginFrame() {
    gDev->BeginScene();
    D3DVIEWPORT9 vp{0, 0, 640, 480, 0, 1};
    gDev->SetViewport(&vp);
    gDev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1, 0);
    D3DMATRIX view = Identity();
    view._42 = -2, view._43 = 10; // the camera a little up and back
    float fov = 1.0f, ys = 1 / std::tan(fov / 2);
    D3DMATRIX proj{};
    proj._11 = ys / 1.3333334f, proj._22 = ys, proj._33 = 1500.0f / 1499.0f, proj._34 = 1;
    proj._43 = -1500.0f / 1499.0f;
    gDev->SetTransform(D3DTS_VIEW, &view);
    gDev->SetTransform(D3DTS_PROJECTION, &proj);
}

void EndFrame() {
    gDev->EndScene();
    gDev->Present(nullptr, nullptr, nullptr, nullptr);
}

void HeavyFrame() {
    BeginFrame();
    // Lit meshes, four materials in turn (no two neighbours agree, as with mouse parts).
    gDev->SetRenderState(D3DRS_LIGHTING, TRUE);
    gDev->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    gDev->SetTexture(0, nullptr);
    gDev->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    gDev->SetStreamSource(0, gVB, 0, sizeof(NVertex));
    gDev->SetIndices(gIB);
    for (int i = 0; i < 100; ++i) {
        D3DMATERIAL9 m{};
        float k = 0.3f + 0.2f * (i % 4);
        m.Diffuse = {k, 0.5f, 1 - k, 1};
        m.Ambient = m.Diffuse;
        gDev->SetMaterial(&m);
        D3DMATRIX w = Translation(-9.0f + (i % 10) * 2.0f, -2.0f + (i / 10) * 0.8f, 10.0f + i % 7);
        gDev->SetTransform(D3DTS_WORLD, &w);
        gDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, gMeshVerts, 0, gMeshTris);
    }
    // Blended billboards: additive, lighting and fog off, one draw each.
    gDev->SetRenderState(D3DRS_LIGHTING, FALSE);
    gDev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    gDev->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    gDev->SetTexture(0, gTex);
    gDev->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    for (int i = 0; i < 2000; ++i) {
        D3DMATRIX w =
            Translation(std::sin(i * 0.37f) * 8, std::cos(i * 0.11f) * 3, 6.0f + (i % 50) * 0.3f);
        gDev->SetTransform(D3DTS_WORLD, &w);
        const LVertex q[4] = {{-0.3f, 0.3f, 0, 0x80FFFFFF, 0, 0},
                              {0.3f, 0.3f, 0, 0x80FFFFFF, 1, 0},
                              {-0.3f, -0.3f, 0, 0x80FFFFFF, 0, 1},
                              {0.3f, -0.3f, 0, 0x80FFFFFF, 1, 1}};
        gDev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(LVertex));
    }
    gDev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    gDev->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // Sprites: pre-transformed quads, as the sprite batcher draws them.
    gDev->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    for (int i = 0; i < 50; ++i) {
        float x = float(20 + (i % 10) * 60) - 0.5f, y = float(380 + (i / 10) * 18) - 0.5f;
        const TLVertex q[4] = {{x, y, 0, 1, 0xFFFFFFFF, 0, 0},
                               {x + 48, y, 0, 1, 0xFFFFFFFF, 1, 0},
                               {x, y + 16, 0, 1, 0xFFFFFFFF, 0, 1},
                               {x + 48, y + 16, 0, 1, 0xFFFFFFFF, 1, 1}};
        gDev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(TLVertex));
    }
    gDev->SetTexture(0, nullptr);
    D3DMATRIX id = Identity();
    gDev->SetTransform(D3DTS_WORLD, &id);
    EndFrame();
}

void Swarm(bool oneByOne) {
    BeginFrame();
    gSwarm.SetUp();
    gSwarm.Draw(oneByOne);
    gDev->SetRenderState(D3DRS_FOGENABLE, FALSE);
    gDev->SetRenderState(D3DRS_LIGHTING, FALSE);
    gDev->SetRenderState(D3DRS_POINTSIZE, 0x3F800000);
    EndFrame();
}
void SwarmFrame() {
    Swarm(false);
}
// The same swarm with a harmless state change between all draws, so none merge: the cost of
// a GL draw per subset, for comparison in the same run.
void SwarmFrameOneByOne() {
    Swarm(true);
}

void ReportDrawStats(benchmark::State &state) {
    qm::DrawStats s = qm::LastFrameDrawStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["gl_draws"] = s.glDraws;
    state.counters["program_switches"] = s.programSwitches;
}

void BM_EmptyFrame(benchmark::State &state) {
    if (!Open()) {
        state.SkipWithError("no OpenGL device (run under Xvfb)");
        return;
    }
    auto t0 = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        BeginFrame();
        EndFrame();
        ++n;
    }
    gEmptyMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
        double(n);
    state.counters["frame_ms"] = gEmptyMs;
    ReportDrawStats(state);
}

// A frame measured against the empty one, with its counters and one screenshot.
void MeasureFrame(benchmark::State &state, void (*frame)(), const char *shot) {
    if (!Open()) {
        state.SkipWithError("no OpenGL device (run under Xvfb)");
        return;
    }
    // The first frames build the GL programs their states need; they are not measured.
    for (int i = 0; i < 3; ++i)
        frame();
    auto t0 = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        frame();
        ++n;
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
        double(n);
    state.counters["frame_ms"] = ms;
    if (gEmptyMs > 0) state.counters["ratio_to_empty"] = ms / gEmptyMs;
    ReportDrawStats(state);
    qm::SaveBackBufferPNG(shot);
}

void BM_HeavyFrame(benchmark::State &state) {
    MeasureFrame(state, HeavyFrame, "draw_frame_heavy.png");
}

void BM_SwarmFrame(benchmark::State &state) {
    MeasureFrame(state, SwarmFrame, "draw_frame_swarm.png");
}

void BM_SwarmFrameOneByOne(benchmark::State &state) {
    MeasureFrame(state, SwarmFrameOneByOne, "draw_frame_swarm_one_by_one.png");
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwarmFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwarmFrameOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
