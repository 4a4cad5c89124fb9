// The cost of a full swarm, in one run:
// - BM_SwarmLogic/stage: one frame of all 100 mice (Enemy_Main on every slot) on the stage's
//   props, the hero standing at a hole so the mice chase, climb and pile up around him.
//   budget_share is that frame as a share of the 16.7 ms frame budget.
// - BM_StageFrame/stage and BM_SwarmFrame/stage: the stage drawn alone, and the stage with
//   100 mice in front of the camera, on the OpenGL device; the swarm frame reports its time
//   against the empty stage's (ratio) and the draw calls and GL draws of one frame.
// The GL benchmarks need a display: run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1; without one
// they are skipped and the logic is still measured.
#include "bench_device.h"
#include "core/globals.h"
#include "enemy/enemy.h"
#include "enemy/hole.h"
#include "math/matrix.h"
#include "player/jiki.h"
#include "stage/map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

// One device for the run: headless for the logic, GL for the frames.
bool MakeDevice(bool headless) {
    static int made = -1; // -1 none yet, 0 headless, 1 GL
    if (made == (headless ? 0 : 1)) return lpD3DDevice != nullptr;
    if (lpD3DDevice) {
        Enemy_Release();
        Enemy_Release2();
        Map_Release();
    }
    made = headless ? 0 : 1;
    if (!bench::OpenGameDevice(headless)) return false;
    Enemy_Load();
    return true;
}

void LoadStage(int16_t stage) {
    NowPlaying = stage;
    Map_Load(stage);
    Enemy_Load2(stage);
    std::srand(7);
    eLEVEL = 1;
    E1Num = 0;
    InitHole(stage);
    for (_Enemy &e : En)
        Enemy_Init(&e);
}

void BM_SwarmLogic(benchmark::State &state) {
    if (!MakeDevice(true)) {
        state.SkipWithError("no device");
        return;
    }
    int16_t stage = int16_t(state.range(0));
    LoadStage(stage);
    // The hero stands by the first hole; the swarm comes for him.
    D3DXVECTOR3 hero = Hole[0].vPos + D3DXVECTOR3(3.0f, 1.55f, 3.0f);
    // A few hundred frames first, so the mice have left the hole and spread out.
    int16_t dam = 0;
    int32_t ko = 0;
    for (int f = 0; f < 300; ++f)
        for (_Enemy &e : En)
            if (e.Type < 18 && e.Status != -2) Enemy_Main(&e, hero, 0, &dam, &ko);
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        dam = 0;
        for (_Enemy &e : En)
            if (e.Type < 18 && e.Status != -2) Enemy_Main(&e, hero, 0, &dam, &ko);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        ++frames;
    }
    state.counters["budget_share"] = total / double(frames) / 16.7;
    Map_Release();
    Enemy_Release2();
}

double gEmptyMs[4] = {0, 0, 0, 0};

// The camera 8 behind and 4 above the first hole, looking past it; the swarm stands on a
// 10 x 10 grid in front of the camera.
void DrawFrame(bool swarm) {
    IDirect3DDevice9 *d = lpD3DDevice;
    d->BeginScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    D3DXVECTOR3 at = Hole[0].vPos, eye = at + D3DXVECTOR3(0.0f, 4.0f, -8.0f), up(0, 1, 0);
    D3DXMATRIX view, proj;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, 60.0f * 0.017453292f, 1.3333334f, 1.0f, 1500.0f);
    d->SetTransform(D3DTS_VIEW, &view);
    d->SetTransform(D3DTS_PROJECTION, &proj);
    Map_Render();
    if (swarm) Enemy_Render();
    d->EndScene();
    d->Present(nullptr, nullptr, nullptr, nullptr);
}

void PlaceSwarm() {
    for (int i = 0; i < 100; ++i) {
        _Enemy &e = En[i];
        e.vPos = Hole[0].vPos +
                 D3DXVECTOR3(-6.0f + 1.3f * float(i % 10), 0.15f, -2.0f + 1.3f * float(i / 10));
        D3DXMATRIX r, t;
        MatRotY(&r, float(i * 37 % 360) * 0.017453292f);
        MatTrans(&t, e.vPos.x, e.vPos.y, e.vPos.z);
        e.mPos = r * t;
        e.Status = int16_t(1 + i % 6);
        e.Type = int16_t(i % 3);
        e.Mesh = int16_t(i % MeshType + 10 * (i / 25));
        e.wRot = float(i * 11 % 360);
        e.Fly = int16_t(i % 7 == 0);
    }
}

void BM_StageFrame(benchmark::State &state) {
    if (!MakeDevice(false)) {
        state.SkipWithError("no GL device (run under Xvfb)");
        return;
    }
    int16_t stage = int16_t(state.range(0));
    LoadStage(stage);
    DrawFrame(false); // shader programs are made on first use: not part of the measure
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        DrawFrame(false);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        ++frames;
    }
    gEmptyMs[stage] = total / double(frames);
    qm::DrawStats s = qm::LastFrameDrawStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["gl_draws"] = s.glDraws;
    Map_Release();
    Enemy_Release2();
}

void BM_SwarmFrame(benchmark::State &state) {
    if (!MakeDevice(false)) {
        state.SkipWithError("no GL device (run under Xvfb)");
        return;
    }
    int16_t stage = int16_t(state.range(0));
    LoadStage(stage);
    PlaceSwarm();
    DrawFrame(true);
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        DrawFrame(true);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        ++frames;
    }
    double ms = total / double(frames);
    if (gEmptyMs[stage] > 0) state.counters["vs_empty_stage"] = ms / gEmptyMs[stage];
    qm::DrawStats s = qm::LastFrameDrawStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["gl_draws"] = s.glDraws;
    Map_Release();
    Enemy_Release2();
}

BENCHMARK(BM_SwarmLogic)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageFrame)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwarmFrame)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
