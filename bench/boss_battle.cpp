// The stage-1 boss battle frame against the empty stage, on the OpenGL device: the logic step
// (UpdateProc) and the drawn frame (RenderProc and Present) of each, their ratios, and the
// device draw calls and GL draws per frame. The battle frame has the boss in its super attack
// (fireball globe and sparks), missiles in its 25 slots and 75 mice; the empty stage has the
// boss waiting for its battle and no mice. Each frame starts from the same saved state, so
// every iteration measures the same picture. Run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1.
#include "app/gameloop.h"
#include "bench_device.h"
#include "core/globals.h"
#include "boss/boss1.h"
#include "boss/boss2_states.h"
#include "boss/stage_boss.h"
#include "effects/attack_effect.h"
#include "effects/spark.h"
#include "enemy/enemy.h"
#include "enemy/enemy_weapon.h"
#include "enemy/hole.h"
#include "frontend/scene.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/d3dx/d3dx9core.h"
#include "platform/win/winapi.h"
#include "platform/win/files.h"
#include "platform/win/window.h"
#include "player/jet.h"
#include "player/jiki.h"
#include "stage/camera.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Saved {
    _BOSS boss;
    _Enemy en[100];
    _JIKI jiki;
    SPARK spa;
    _OBJS hair, armR[2], armL[2];
    int16_t motion;
};
Saved gSaved;

double gEmptyLogicUs = 0, gEmptyFrameMs = 0;

bool Open() {
    if (lpD3DDevice) return true;
    if (!bench::OpenGameDevice(false)) return false;

    std::srand(11);
    Jiki_Load(&Jiki);
    Enemy_Load();
    LoadEfTexs();
    NextGame = 1;
    NowPlaying = 1;
    LoadGames();
    return true;
}

void Save() {
    gSaved = {Boss1,
              {},
              Jiki,
              Spa,
              mBoss_Hair,
              {mBoss_ArmR[0], mBoss_ArmR[1]},
              {mBoss_ArmL[0], mBoss_ArmL[1]},
              bMType};
    std::memcpy(gSaved.en, En, sizeof(En));
}

void Restore() {
    Boss1 = gSaved.boss;
    std::memcpy(En, gSaved.en, sizeof(En));
    Jiki = gSaved.jiki;
    Spa = gSaved.spa;
    mBoss_Hair = gSaved.hair;
    mBoss_ArmR[0] = gSaved.armR[0];
    mBoss_ArmR[1] = gSaved.armR[1];
    mBoss_ArmL[0] = gSaved.armL[0];
    mBoss_ArmL[1] = gSaved.armL[1];
    bMType = gSaved.motion;
    Cam.sEffect = 0;
}

// The empty stage: no holes and no mice; the boss still waits for its battle (one stand-by
// run far off keeps it waiting).
void Waiting(D3DXVECTOR3 hero) {
    Boss1.bFlg = 2;
    E1Num = 1;
    En[0].Type = 25;
    En[0].Status = 1;
    En[0].vPos = D3DXVECTOR3(600.0f, 0.2f, 600.0f);
    Jiki.vPos = hero;
    Save();
}

void EmptyStage() {
    for (_Enemy &e : En)
        Enemy_Init(&e);
    HoleFlg = 0;
    Boss1_Load(&Boss1);
    Waiting(D3DXVECTOR3(300.0f, 1.55f, 270.0f));
}

// The battle: the super attack's charge with its fireball and sparks, missiles flying in the
// boss's slots and 75 mice around the hero.
void Battle() {
    for (_Enemy &e : En)
        Enemy_Init(&e);
    HoleFlg = 0; // the holes are gone, as in every battle
    Boss1_Load(&Boss1);
    Boss1.bFlg = 3;
    Boss1.vPos = D3DXVECTOR3(300.0f, Boss1.G_Height, 300.0f);
    Boss1.fFall = 4.0f;
    Boss1.bType = 9;
    Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 250.0f);
    E1Num = 25;
    int16_t dam = 0;
    int32_t ko = 0;
    // Run into the charge: ring, fireball, then the run at the hero.
    for (int i = 0; i < 400 && !(Boss1.AcLock == 2); ++i)
        Boss1_Main(&Boss1, D3DXVECTOR3(300.0f, 1.55f, 150.0f), 0, &dam, &ko);
    for (int i = 0; i < 25; ++i)
        Missile_init(&En[i], Boss1.vPos, float(i * 14), 10);
    for (int i = 25; i < 100; ++i) {
        _Enemy &e = En[i];
        e.vPos = D3DXVECTOR3(260.0f + float(i % 10) * 8.0f, 0.0f, 200.0f + float(i / 10) * 8.0f);
        D3DXMatrixTranslation(&e.mPos, e.vPos.x, e.vPos.y, e.vPos.z);
        e.Type = 1;
        e.Status = 1;
        e.HP = 3;
    }
    Save();
}

// One logic step and one drawn frame of the saved state; their times in us and ms.
void OneFrame(double *logicUs, double *frameMs, void (*restore)() = Restore) {
    restore();
    auto t0 = Clock::now();
    UpdateProc();
    auto t1 = Clock::now();
    D3DXMATRIX view, proj;
    D3DXVECTOR3 eye(Jiki.vPos.x, 10.0f, Jiki.vPos.z - 20.0f), at = Jiki.vPos, up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, 1.0f, 1.3333334f, 1.0f, 1500.0f);
    IDirect3DDevice9 *d = lpD3DDevice;
    d->BeginScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    d->SetTransform(D3DTS_VIEW, &view);
    d->SetTransform(D3DTS_PROJECTION, &proj);
    RenderProc(view, proj);
    d->EndScene();
    d->Present(nullptr, nullptr, nullptr, nullptr);
    auto t2 = Clock::now();
    *logicUs = std::chrono::duration<double, std::micro>(t1 - t0).count();
    *frameMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
}

void Measure(benchmark::State &state, double *logicUs, double *frameMs) {
    double logic = 0, frame = 0;
    int64_t n = 0;
    for (auto _ : state) {
        double l = 0, f = 0;
        OneFrame(&l, &f);
        logic += l;
        frame += f;
        ++n;
    }
    *logicUs = logic / double(n);
    *frameMs = frame / double(n);
    qm::DrawStats s = qm::LastFrameDrawStats();
    state.counters["logic_us"] = *logicUs;
    state.counters["frame_ms"] = *frameMs;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["gl_draws"] = s.glDraws;
}

void BM_EmptyStage(benchmark::State &state) {
    if (!Open()) {
        state.SkipWithError("no OpenGL device (run under Xvfb)");
        return;
    }
    EmptyStage();
    Measure(state, &gEmptyLogicUs, &gEmptyFrameMs);
}

void BM_BattleFrame(benchmark::State &state) {
    if (!Open()) {
        state.SkipWithError("no OpenGL device (run under Xvfb)");
        return;
    }
    Battle();
    double logicUs = 0, frameMs = 0;
    Measure(state, &logicUs, &frameMs);
    if (gEmptyLogicUs > 0) state.counters["logic_ratio"] = logicUs / gEmptyLogicUs;
    if (gEmptyFrameMs > 0) state.counters["frame_ratio"] = frameMs / gEmptyFrameMs;
}

BENCHMARK(BM_EmptyStage)->Iterations(200);
BENCHMARK(BM_BattleFrame)->Iterations(200);

} // namespace

// ---- the warship of stage 3 ---------------------------------------------------------------
// Stage 3 loaded in place of stage 1. The battle at its busiest: the ship in its thunder with
// every bolt of its 25 slots down and crackling before the hero (sparks are the heaviest
// effect the game draws), or in its fire markers with every marker burning before him; each
// with 75 mice around the hero. The empty stage has the ship waiting and no mice. Ratios to
// the empty stage and to the 16.7 ms a frame has at 60 frames a second.
namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

bool OpenStage3() {
    static bool loaded = false;
    if (!Open()) return false;
    if (!loaded) {
        ReleaseGames();
        NextGame = 3;
        NowPlaying = 3;
        LoadGames();
        loaded = true;
    }
    NowPlaying = 3;
    return true;
}

void Mice(D3DXVECTOR3 around, int first = 25) {
    for (int i = first; i < 100; ++i) {
        _Enemy &e = En[i];
        e.vPos =
            around + D3DXVECTOR3(float(i % 10) * 8.0f - 40.0f, 0.0f, float(i / 10) * 8.0f - 60.0f);
        D3DXMatrixTranslation(&e.mPos, e.vPos.x, e.vPos.y, e.vPos.z);
        e.Type = 1;
        e.Status = 1;
        e.HP = 3;
    }
}

// The ship fighting at a tenth in the middle of the arena, its slots free, the hero south of
// it facing north.
void Ship3(int16_t bType) {
    for (_Enemy &e : En)
        Enemy_Init(&e);
    HoleFlg = 0;
    Boss3_Load(&Boss1);
    Boss1.bFlg = 3;
    Boss1.vPos = D3DXVECTOR3(337.0f, Boss1.G_Height, 377.0f);
    Boss1.fFall = 0.0f;
    Boss1.fScale = 0.1f;
    Boss1.SubCount = 1;
    Boss1.fRot = 180.0f;
    Boss1.bType = bType;
    E1Num = 25;
    for (int i = 0; i < 25; ++i) {
        En[i].Type = 19;
        En[i].Status = -1;
    }
    Jiki.vPos = D3DXVECTOR3(337.0f, 1.55f, 250.0f);
    Jiki.fRot = 0.0f;
    OMC_Init(0.0f);
}

void EmptyStage3() {
    for (_Enemy &e : En) {
        Enemy_Init(&e);
        e.Type = 0;
        e.Status = -2; // no mouse in any slot
    }
    HoleFlg = 0;
    Boss3_Load(&Boss1);
    Waiting(D3DXVECTOR3(337.0f, 1.55f, 250.0f));
}

// Runs the ship and its slots with the hero far off until `done`.
template <class F> void RunShip(F done) {
    int16_t dam = 0, status = 0;
    int32_t ko = 0;
    const D3DXVECTOR3 away(337.0f, 1.55f, 40.0f);
    for (int i = 0; i < 2000 && !done(); ++i) {
        for (_Enemy &e : En)
            if (e.Type >= 18 && e.Type != 19 && e.Type != 25)
                Enemy_Sub(&e, away, 0, &dam, &ko, &status);
        Boss3_Main(&Boss1, away, 0, &dam, &ko);
        Sparking();
        Fire();
    }
}

void Thunder3() {
    Ship3(7);
    SparkInit();
    RunShip([] { return Boss1.AcLock >= 1; }); // every slot has its bolt
    // All 25 come down in the 40 degrees before the hero.
    for (int i = 0; i < 25; ++i) {
        En[i].vPos.x = 337.0f + float(i % 5 - 2) * 9.0f;
        En[i].vPos.z = 290.0f + float(i / 5) * 12.0f;
    }
    RunShip([] {
        for (int i = 0; i < 25; ++i)
            if (En[i].Type == 29 && En[i].AcLock == 0) return false;
        return true;
    });
    Mice(Jiki.vPos);
    Save();
}

void Fires3() {
    Ship3(9);
    RunShip([] { return Boss1.AcLock >= 1; }); // the markers are down
    for (int i = 0; i < 25; ++i) {
        En[i].vPos.x = 337.0f + float(i % 5 - 2) * 12.0f;
        En[i].vPos.z = 290.0f + float(i / 5) * 15.0f;
    }
    RunShip([] { return Boss1.AcLock >= 2 && Spa.Flg == 2; }); // lit
    RunShip([] { return Boss1.AcLock >= 10; });                // flames up
    Mice(Jiki.vPos);
    Save();
}

// Scenes drawn in turn, frame after frame, so a load that comes and goes on the machine falls
// on all alike: scene 0 is the empty stage the others are measured against. `saved` is the
// state `restore` starts each frame from; each set-up leaves its scene there.
template <class S>
void MeasureScenes(benchmark::State &state, S &saved, void (*restore)(), int count,
                   void (*const setUp[])(), const char *const names[]) {
    std::vector<S> scenes(size_t(count), saved);
    for (int k = 0; k < count; ++k) {
        setUp[k]();
        scenes[size_t(k)] = saved;
        double l = 0, f = 0;
        OneFrame(&l, &f, restore); // the first frame of a scene builds its shaders and buffers
    }
    const size_t m = size_t(count);
    std::vector<double> logic(m, 0.0), frame(m, 0.0);
    std::vector<qm::DrawStats> stats(m, qm::DrawStats{});
    int64_t n = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < size_t(count); ++k) {
            saved = scenes[k];
            double l = 0, f = 0;
            OneFrame(&l, &f, restore);
            logic[k] += l;
            frame[k] += f;
            stats[k] = qm::LastFrameDrawStats();
        }
        ++n;
    }
    for (size_t k = 0; k < size_t(count); ++k) {
        const std::string p = names[k];
        state.counters[p + "_logic_us"] = logic[k] / double(n);
        state.counters[p + "_frame_ms"] = frame[k] / double(n);
        state.counters[p + "_draw_calls"] = stats[k].drawCalls;
        state.counters[p + "_gl_draws"] = stats[k].glDraws;
        state.counters[p + "_budget_ratio"] = frame[k] / double(n) / kBudgetMs;
        if (k == 0) continue;
        state.counters[p + "_logic_ratio"] = logic[k] / logic[0];
        state.counters[p + "_frame_ratio"] = frame[k] / frame[0];
    }
}

void BM_Boss3Battle(benchmark::State &state) {
    if (!OpenStage3()) {
        state.SkipWithError("no OpenGL device (run under Xvfb)");
        return;
    }
    void (*const setUp[])() = {EmptyStage3, Thunder3, Fires3};
    const char *const names[] = {"empty", "thunder", "fires"};
    MeasureScenes(state, gSaved, Restore, 3, setUp, names);
}

BENCHMARK(BM_Boss3Battle)->Iterations(60);

} // namespace

// ---- the hovering mouse of stage 2 -------------------------------------------------------
// Stage 2 loaded in place of the others. The battle at its busiest: the spark field and the
// laser fan's twelve bolts, each with both bubbles out, and the super charge's bombing with
// its shock ring; its battle holds 15 slots and 85 mice are round the hero and the boss. The
// empty stage has the boss waiting and no mice. QM_BENCH_SHOTS=DIR keeps each scene's picture.
namespace {

struct Saved2 {
    _BOSS2 boss;
    _Enemy en[100];
    _JIKI jiki;
    SPARK spa;
    int16_t level, super;
    JET jet[25]; // the bolts' trails, so every frame draws them with the same history
};
Saved2 gSaved2;

// The hero stands 18 in front of the boss at the arena's middle, so its attacks fill the view.
const D3DXVECTOR3 kBoss2(300.0f, 1.15f, 300.0f), kHero2(300.0f, 1.55f, 282.0f);

void Save2() {
    gSaved2 = {Boss2, {}, Jiki, Spa, bLEVEL, SuperAttack, {}};
    std::memcpy(gSaved2.en, En, sizeof(En));
    std::memcpy(gSaved2.jet, mJet, sizeof(mJet));
}

void Restore2() {
    Boss2 = gSaved2.boss;
    std::memcpy(En, gSaved2.en, sizeof(En));
    Jiki = gSaved2.jiki;
    Spa = gSaved2.spa;
    bLEVEL = gSaved2.level;
    SuperAttack = gSaved2.super;
    std::memcpy(mJet, gSaved2.jet, sizeof(mJet));
    Cam.sEffect = 0;
}

bool OpenStage2() {
    static bool loaded = false;
    if (!Open()) return false;
    if (!loaded) {
        std::srand(21); // the same stage whichever benchmarks ran before
        ReleaseGames();
        NextGame = 2;
        NowPlaying = 2;
        LoadGames();
        loaded = true;
    }
    NowPlaying = 2;
    return true;
}

void EmptyStage2() {
    std::srand(21);
    for (_Enemy &e : En)
        Enemy_Init(&e);
    HoleFlg = 0;
    Boss2_Load(&Boss2);
    Boss2.bFlg = 2;
    Waiting(kHero2); // the stand-by mouse far off, as on stage 1
    Save2();
}

// The boss fighting with its 15 slots free: state `type` starts with `lock` as its phase, the
// game runs `frames` frames, and the frame after is the one measured.
void Battle2(int16_t type, int16_t lock, int frames) {
    std::srand(21);
    for (_Enemy &e : En)
        Enemy_Init(&e);
    HoleFlg = 0;
    Boss2_Load(&Boss2);
    Boss2.bFlg = 3;
    Boss2.vPos = kBoss2;
    Boss2.fFall = 0.698f;
    Boss2.fRot = 180.0f;
    Boss2.bType = type;
    Boss2.AcLock = lock;
    // The spark field and the super charge start their sparks as they begin.
    if (type == boss2::kSparks || type == boss2::kSuper) SparkInit();
    Jiki.vPos = kHero2;
    E1Num = 15;
    for (int i = 0; i < 15; ++i)
        En[i].Type = 19;
    Mice(kBoss2, 15);
    for (int i = 0; i < frames; ++i)
        UpdateProc();
}

// Both bubbles out to the boss's sides: a slow big one and a small fast one.
void Bubbles() {
    boss2::MakeBubble(&En[0], Boss2.vPos + D3DXVECTOR3(-12.0f, 4.0f, -2.0f), 0.9f, 1.0f, 1.0f, 1);
    boss2::MakeBubble(&En[1], Boss2.vPos + D3DXVECTOR3(10.0f, 3.0f, -2.0f), 0.5f, 0.5f, 10.0f, 1);
}

void Sparks2() {
    Battle2(boss2::kSparks, 400, 20); // twenty frames into the field
    Bubbles();
    Save2();
}

void LaserFan2() {
    Battle2(boss2::kLasers, 0, 6); // the twelve bolts have left the boss and home in
    Bubbles();
    Save2();
}

void Bombs2() {
    Battle2(boss2::kSuper, 2, 4); // eight blasts and the shock ring spreading
    Save2();
}

void BM_Boss2Battle(benchmark::State &state) {
    if (!OpenStage2()) {
        state.SkipWithError("no OpenGL device (run under Xvfb)");
        return;
    }
    void (*const setUp[])() = {EmptyStage2, Sparks2, LaserFan2, Bombs2};
    const char *const names[] = {"empty2", "sparks", "laser_fan", "bombs"};
    if (const char *dir = std::getenv("QM_BENCH_SHOTS")) {
        for (int k = 0; k < 4; ++k) {
            setUp[k]();
            double l = 0, f = 0;
            OneFrame(&l, &f, Restore2);
            OneFrame(&l, &f, Restore2); // the picture of the frame before this one's Present
            qm::SaveBackBufferPNG((std::string(dir) + "/boss2_" + names[k] + ".png").c_str());
        }
    }
    MeasureScenes(state, gSaved2, Restore2, 4, setUp, names);
}

BENCHMARK(BM_Boss2Battle)->Iterations(60);

} // namespace

BENCHMARK_MAIN();
