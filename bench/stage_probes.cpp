// The stage collision's cost per frame on each stage: the hero's probe and one probe for each
// of 100 mice, scattered over the room and near the props, against the generated props. The
// counter budget_share is the frame's probing as a share of the 16.7 ms frame budget.
// BM_CameraClearPerFrame does the same for the chase camera's one clearing per frame (the
// ground under the eye and the way from the hero to it), from hero spots all over the room,
// half of them backed against the walls, so the eye meets the stage as often as it can.
// Runs on the headless device with the built Data folder.
#include "bench_device.h"
#include "core/globals.h"
#include "stage/camera.h"
#include "stage/map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

void MakeDevice() {
    static bool opened = bench::OpenGameDevice(true);
    (void)opened;
}

// Half the mice near the props, where the probes cast rays; half anywhere.
std::vector<D3DXVECTOR3> Mice(int16_t stage) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> x(1, 674), z(1, 754), jitter(-60, 60);
    std::vector<D3DXVECTOR3> out;
    for (int i = 0; i < 100; ++i) {
        if (i % 2 == 0) {
            out.emplace_back(x(rng), 0.15f, z(rng));
        } else {
            const MAPOBJ &o = MapObj[1 + i % (stage == 1 ? 3 : 4)];
            out.emplace_back(o.vPos.x + jitter(rng), 0.15f, o.vPos.z + jitter(rng));
        }
    }
    return out;
}

void BM_StageProbesPerFrame(benchmark::State &state) {
    MakeDevice();
    int16_t stage = int16_t(state.range(0));
    Map_Load(stage);
    NowPlaying = stage;
    std::vector<D3DXVECTOR3> mice = Mice(stage);
    D3DXVECTOR3 hero(200, 1.55f, 154);
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        D3DXVECTOR3 h = hero, step(0, 0, 1);
        float gh = 1.55f;
        Map_Ray_Jiki(&h, 0, &gh, &step);
        for (const D3DXVECTOR3 &m : mice) {
            D3DXVECTOR3 p = m, n;
            float mg = 0.15f;
            benchmark::DoNotOptimize(Map_Ray_Enemy(&p, 0, &mg, D3DXVECTOR3(0.1f, 0, 0.1f), &n));
        }
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        ++frames;
    }
    double frameMs = total / double(frames);
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_share"] = frameMs / 16.7;
    Map_Release();
}
BENCHMARK(BM_StageProbesPerFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Hero spots with the yaw that turns his back to the nearest wall for every second one.
struct Spot {
    D3DXVECTOR3 pos;
    float yaw;
};
std::vector<Spot> Spots() {
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> x(2, 673), z(2, 753), yaw(0, 360);
    std::vector<Spot> out;
    for (int i = 0; i < 64; ++i) {
        Spot s{D3DXVECTOR3(x(rng), 1.55f, z(rng)), yaw(rng)};
        if (i % 2 == 1) {
            // Against the wall at x = 0, his back to it.
            s.pos.x = 2.0f;
            s.yaw = 90.0f;
        }
        out.push_back(s);
    }
    return out;
}

void BM_CameraClearPerFrame(benchmark::State &state) {
    MakeDevice();
    int16_t stage = int16_t(state.range(0));
    Map_Load(stage);
    NowPlaying = stage;
    std::vector<Spot> spots = Spots();
    double total = 0;
    int64_t frames = 0;
    size_t k = 0;
    for (auto _ : state) {
        const Spot &s = spots[k++ % spots.size()];
        OMC_Init(s.yaw);
        OMC_Go(s.pos, s.yaw, 0, 0, 0);
        D3DXVECTOR3 eye(0.0f, 2.3f, -4.5f), look(0.0f, 0.4f, 3.0f);
        OMC_Set(&eye, &look, D3DXVECTOR3(0, 0, 0));
        auto t0 = std::chrono::steady_clock::now();
        OMC_Clear(&eye, &look, s.pos + D3DXVECTOR3(0.0f, 0.4f, 0.0f));
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        benchmark::DoNotOptimize(eye);
        ++frames;
    }
    double frameMs = total / double(frames);
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_share"] = frameMs / 16.7;
    Map_Release();
}
BENCHMARK(BM_CameraClearPerFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
