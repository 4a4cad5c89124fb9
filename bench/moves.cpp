// What the special moves cost per frame: 100 mice all busy with special moves (groups of
// three among them), the group sweep, five shells of each barrel and five rings in flight.
// Reported against a frame of the same field with no mouse in a special move
// (special_vs_idle), and as a share of the 16.7 ms frame budget (budget_share).
// No device: the moves and the shells' logic only.
#include "effects/ring.h"
#include "enemy/canon.h"
#include "enemy/enemy.h"
#include "enemy/group.h"
#include "enemy/moves.h"
#include "math/steering.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

const D3DXVECTOR3 kHero(337, 0, 377);

// Mouse i in a special move that does not end quickly, spread over the arena.
void Prepare(bool busy) {
    std::srand(3);
    ExAtReset();
    Canon_Clear();
    ClearRing();
    for (int i = 0; i < 100; ++i) {
        _Enemy &e = En[i];
        e = _Enemy{};
        e.vPos = D3DXVECTOR3(20.0f + float(i % 10) * 60.0f, 0.0f, 20.0f + float(i / 10) * 70.0f);
        e.fRot = float((i * 37) % 360);
        e.Status = 1;
        e.EffectNo = -1;
        e.Mesh = int16_t(i % 6);
        D3DXMatrixTranslation(&e.mPos, e.vPos.x, e.vPos.y, e.vPos.z);
        if (!busy) continue;
        static const int16_t kTypes[] = {3, 4, 5, 6, 7, 8, 10, 11, 11, 11, 13};
        e.Type = kTypes[i % 11];
        if (e.Type == 11) e.Action = -1;
        if (e.Type == 5) e.wRot = 300.0f;
        if (e.Type == 6 || e.Type == 7) e.HW_Rot = 100.0f, e.Action = int16_t(e.Type == 7);
        if (e.Type == 8) e.wRot = 10.0f, e.AcLock = 30000;
    }
}

void Frame() {
    ExAtSweep();
    for (_Enemy &e : En) {
        if (e.Type < 3 || e.Type > 13) continue;
        D3DXVECTOR3 step(0, 0, 0);
        D3DXMATRIX orient;
        int16_t cry = -1;
        Enemy_Special(&e, kHero, GetLen(kHero, e.vPos), &step, &orient, &cry);
        D3DXMATRIX t;
        D3DXMatrixTranslation(&t, e.vPos.x, e.vPos.y, e.vPos.z);
        D3DXMatrixMultiply(&e.mPos, &orient, &t);
        // A mouse whose move ended starts it again, so the field stays busy.
        if (e.Type < 3) e.Type = 3, e.Action = 0, e.wRot = 0;
    }
    for (int k = 0; k < 5; ++k) {
        Canon_Init(D3DXVECTOR3(300, 0, 300), float(k * 72), 300, 0, 0);
        Canon_Init(D3DXVECTOR3(300, 0, 300), float(k * 72), 300, 0, 1);
        InitRing(D3DXVECTOR3(300, 0, 300), float(k * 72), int16_t(k % 2));
    }
    int16_t dam = 0, st = 0;
    Canon_Move(kHero, 0, &dam);
    LCanon_Move(kHero, 0, &dam);
    Ring(kHero, &st);
}

double MeanFrameNs(bool busy, benchmark::State *state) {
    Prepare(busy);
    double total = 0;
    int64_t frames = 0;
    auto run = [&] {
        auto t0 = std::chrono::steady_clock::now();
        Frame();
        total +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    };
    if (state) {
        for (auto _ : *state)
            run();
    } else {
        for (int i = 0; i < 2000; ++i)
            run();
    }
    return total / double(frames);
}

void BM_SpecialMovesPerFrame(benchmark::State &state) {
    double idle = MeanFrameNs(false, nullptr);
    double busy = MeanFrameNs(true, &state);
    state.counters["special_vs_idle"] = busy / idle;
    state.counters["budget_share"] = busy / 16.7e6;
}
BENCHMARK(BM_SpecialMovesPerFrame);

} // namespace

BENCHMARK_MAIN();
