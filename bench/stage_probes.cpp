// The stage collision's cost per frame on each stage: the hero's probe and one probe for each
// of 100 mice, scattered over the room and near the props, against the generated props. The
// counter budget_share is the frame's probing as a share of the 16.7 ms frame budget.
// Runs on the headless device with the built Data folder.
#include "bench_device.h"
#include "core/globals.h"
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

} // namespace

BENCHMARK_MAIN();
