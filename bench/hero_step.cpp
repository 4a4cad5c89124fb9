// The hero's logic step (movement, weapon phases, kunai, laser and damage) against the frame
// budget of 16.7 ms, with the player running, boosting and swinging every weapon in turn.
// Reports the ratio of one step to the budget; no device is needed.
#include "core/globals.h"
#include "core/input.h"
#include "platform/win/hooks.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"
#include "player/jet.h"
#include "player/jiki.h"
#include "player/laser.h"
#include "player/weapon.h"
#include "stage/camera.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

long gFrame = 0;

// A fixed 240-frame round: run, boost, slash, switch weapon, throw, charge.
bool Held(int vk) {
    long f = gFrame % 240;
    switch (vk) {
    case VK_UP:
        return f < 120;
    case 'X':
        return f >= 40 && f < 90;
    case 'Z':
        return f >= 100 && f < 200;
    case 'S':
        return f == 230;
    case VK_RIGHT:
        return f >= 60 && f < 80;
    default:
        return false;
    }
}

void Reset() {
    qm::SetHeadless(true);
    UsePad = 0;
    NowPlaying = 0;
    qm::SetKeyStateSource(Held);
    std::srand(1);
    OMC_Init(0.0f);
    Jet_Init();
    Weapon_Reset();
    Jiki_Init(&Jiki);
    Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 300.0f);
}

void BM_HeroStep(benchmark::State &state) {
    Reset();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        UpDateLaser();
        Jiki_Main(&Jiki, D3DXVECTOR3(400.0f, 0.0f, 400.0f));
        Jiki.Dam.sDam = int16_t(gFrame % 97 == 0 ? 20 : 0);
        Jiki_Damage(&Jiki, &Jiki.vPow, &Jiki.sHp, &Jiki.sStatus, &Jiki.Dam);
        // Keep him fighting in the middle of the stage.
        if (Jiki.sStatus < 0 || (gFrame % 240) == 0) {
            Jiki_Init(&Jiki);
            Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 300.0f);
        }
        benchmark::DoNotOptimize(Jiki);
        ++gFrame;
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // The share of a 60 Hz frame that one hero step takes.
    state.counters["step_per_frame_budget"] =
        spent.count() / double(state.iterations()) / (1.0 / 60.0);
    qm::SetKeyStateSource(nullptr);
}
BENCHMARK(BM_HeroStep);

} // namespace

BENCHMARK_MAIN();
