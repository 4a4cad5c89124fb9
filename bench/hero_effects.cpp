// What the hero's look costs on the OpenGL device, each against an empty frame measured in the
// same run: the HUD (counter, panel, batteries, boss gauge), the effect pools full (five
// ribbons, 32 charge particles, ten dust bursts, five cannon puffs), and the hero's body (eight
// rigid parts and the skinned running legs). Reports frame times, their ratio to the empty
// frame, and draw calls and GL draws per frame. Run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1.
#include "bench_device.h"
#include "effects/attack_effect.h"
#include "effects/power.h"
#include "effects/smoke.h"
#include "gfx/exfile.h"
#include "gfx/skinmesh.h"
#include "gfx/texture.h"
#include "hud/hud.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/d3dx/d3dx9core.h"
#include "platform/win/files.h"
#include "platform/win/window.h"
#include "stage/camera.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

double gEmptyMs = 0;
IDirect3DTexture9 *gSkin = nullptr;
EXFILE gBody[8];
CSkinMesh9 *gLegs = nullptr;
D3DXMATRIXA16 gView, gProj;

// Loads everything once: a set lpD3DDevice returns at once, so only the first benchmark to call
// this pays for the setup. The camera eye is 2.3 up and 4.5 back, looking at (0, 1.2, 3), with a
// 0.785 rad field of view at 4:3.
bool Open() {
    if (lpD3DDevice) return true;
    if (!bench::OpenGameDevice(false)) return false;
    IDirect3DDevice9 *d = lpD3DDevice;
    D3DXVECTOR3 eye(0, 2.3f, -4.5f), at(0, 1.2f, 3), up(0, 1, 0);
    D3DXMatrixLookAtLH(&gView, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&gProj, 0.785f, 640.0f / 480.0f, 0.1f, 200.0f);
    d->SetTransform(D3DTS_VIEW, &gView);
    d->SetTransform(D3DTS_PROJECTION, &gProj);
    D3DXMatrixIdentity(&Cam.mCam);

    Load_Num();
    Load_Bar();
    LoadEfTexs();
    Pow_Load();
    Smoke_Load();
    LoadText(&gSkin, "Data\\X_File\\自機\\model.bmp", 256, 256, 0);
    const char *parts[8] = {"頭", "上半身", "右上腕", "左上腕", "右下腕", "左下腕", "右手", "左手"};
    // Each rigid part's mesh path is built from the model folder plus the part name plus ".x".
    for (int i = 0; i < 8; ++i)
        LoadMeshE(&gBody[i], (std::string("Data\\X_File\\自機\\") + parts[i] + ".x").c_str());
    gLegs = new CSkinMesh9;
    gLegs->Setup("Data\\X_File\\自機\\下半身(走る).x");
    gLegs->ChangeSkinMethod(METHOD(4));

    // Every effect pool full.
    std::srand(1);
    At_Init();
    for (int i = 0; i < 5; ++i) {
        // h starts at -1 and goes to At_Set by address; whatever At_Set leaves in it is what
        // At_Update receives.
        int16_t h = -1;
        D3DXMATRIX m;
        // The five ribbons start at x = -2, -1, 0, 1, 2, each then fed nine matrices turned a
        // further 0.15 rad about Z.
        D3DXMatrixTranslation(&m, float(i) - 2, 1, 4);
        At_Set(m, &h, 2);
        for (int k = 0; k < 9; ++k) {
            D3DXMATRIX r, t;
            D3DXMatrixRotationZ(&r, float(k) * 0.15f);
            t = m * r;
            At_Update(t, h);
        }
    }
    Pow_Init(D3DXVECTOR3(0, 1, 2), 0);
    // Every slot of Pow.p is initialised and marked Used, so the whole pool is drawn.
    for (POW &p : Pow.p) {
        Init(&p);
        p.Used = true;
    }
    // Ten dust bursts at x = -5 to 4; below, five cannon puffs at x = -4, -2, 0, 2, 4.
    for (int i = 0; i < 10; ++i)
        Smoke_Init(D3DXVECTOR3(float(i) - 5, 0.5f, 6));
    for (int i = 0; i < 5; ++i)
        CSmoke_Init(D3DXVECTOR3(float(i) * 2 - 4, 1, 3), 0);
    Smoking();
    return true;
}

// The time is wall time over all iterations divided by their count, so clear, present and the draw
// callback all count. The draw stats are those of the last frame only.
double Measure(benchmark::State &state, const std::function<void()> &draw, bool empty = false) {
    auto t0 = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        lpD3DDevice->BeginScene();
        lpD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF304030, 1, 0);
        draw();
        lpD3DDevice->EndScene();
        lpD3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
        ++n;
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
        double(n);
    qm::DrawStats s = qm::LastFrameDrawStats();
    state.counters["frame_ms"] = ms;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["gl_draws"] = s.glDraws;
    // The ratio needs a baseline from earlier in this run; without one, or for the empty frame
    // itself, it is left out.
    if (gEmptyMs > 0 && !empty) state.counters["ratio_to_empty"] = ms / gEmptyMs;
    return ms;
}

void BM_EmptyFrame(benchmark::State &state) {
    if (!Open()) return state.SkipWithError("no OpenGL device (run under Xvfb)");
    gEmptyMs = Measure(
        state, [] {}, true);
}

void BM_Hud(benchmark::State &state) {
    if (!Open()) return state.SkipWithError("no OpenGL device (run under Xvfb)");
    Measure(state, [] {
        Draw_Num(12345);
        Draw_Bar(400, 300, 0, 3, 120, 250, 3);
    });
}

void BM_EffectPoolsFull(benchmark::State &state) {
    if (!Open()) return state.SkipWithError("no OpenGL device (run under Xvfb)");
    Measure(state, [] {
        IDirect3DDevice9 *d = lpD3DDevice;
        // Effects are drawn unlit with additive blending. Lighting and the inverse-source-alpha
        // blend are restored afterwards, so the next benchmark starts from that state.
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        At_Render();
        Smoke_Render();
        CSmoke_Render();
        Pow_Draw();
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_LIGHTING, TRUE);
    });
}

void BM_HeroBody(benchmark::State &state) {
    if (!Open()) return state.SkipWithError("no OpenGL device (run under Xvfb)");
    Measure(state, [] {
        IDirect3DDevice9 *d = lpD3DDevice;
        D3DXMATRIX world, down, legs;
        D3DXMatrixTranslation(&world, 0, 1.55f, 2);
        D3DXMatrixTranslation(&down, 0, -1.5f, 0);
        // The body sits at (0, 1.55, 2). The legs go 1.5 lower: down * world puts them at (0,
        // 0.05, 2).
        legs = down * world;
        d->SetTexture(0, gSkin);
        d->SetTransform(D3DTS_WORLD, &world);
        // All eight parts share one world matrix and the skin texture.
        for (EXFILE &e : gBody)
            DrawMeshEx2(&e);
        D3DXVECTOR4 light(0, 0, -1, 0);
        gLegs->Render(0.02, legs, &gView, &gProj, &light);
        // Unbinding the skin keeps it off later draws in this process.
        d->SetTexture(0, nullptr);
    });
}

} // namespace

// Registered first, so gEmptyMs is set before the others compute their ratio.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hud)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectPoolsFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeroBody)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
