// One mouse at a time on prepared slots: spawning, the hop and leap arcs, roaming steps,
// walls, blows and knock-outs, keeping apart, the tilt onto props, and the stage load.
#include "core/globals.h"
#include "enemy/enemy.h"
#include "enemy/hole.h"
#include "app/gameloop.h"
#include "frontend/scene.h"
#include "support/drawing.h"
#include "player/attack.h"
#include "math/matrix.h"
#include "player/jiki.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

constexpr float kDeg = 0.017453292f;

class Swarm : public ::testing::Test {
  protected:
    void SetUp() override {
        for (_Enemy &e : En) {
            e = _Enemy{};
            e.Status = -2;
            e.EffectNo = -1;
        }
        eLEVEL = 1;
        E1Num = 0;
        MeshType = 5;
        NowPlaying = 1;
        ShoutLock = 0;
        AtRot = 0.0f;
        std::srand(1);
        InitHole(3); // one hole, at (333.3, 0, 373.3)
    }

    // A roaming mouse standing on the floor at p, facing +z, in its first frame of an action.
    static _Enemy &Standing(int slot, D3DXVECTOR3 p, int16_t Type = 0) {
        _Enemy &e = En[slot];
        e = _Enemy{};
        e.vPos = p;
        MatTrans(&e.mPos, p.x, p.y, p.z);
        e.G_Height = 0.15f;
        e.Type = Type;
        e.Status = 1;
        e.HP = 1;
        e.EffectNo = -1;
        e.AcLock = 1;
        e.Action = 13;
        return e;
    }
};

TEST_F(Swarm, a_new_mouse_comes_out_of_a_hole_with_the_level_as_its_hit_points) {
    struct Case {
        int16_t level;
        int16_t tier; // tens digit of Mesh
    } cases[] = {{1, 0}, {10, 0}, {11, 1}, {29, 2}, {30, 3}, {95, 3}};
    for (const Case &c : cases) {
        eLEVEL = c.level;
        _Enemy &e = En[0];
        Enemy_Init(&e);
        EXPECT_EQ(e.HP, c.level);
        EXPECT_EQ(e.Mesh / 10, c.tier) << "level " << c.level;
        EXPECT_LT(e.Mesh % 10, MeshType);
        EXPECT_EQ(e.Status, 1);
        EXPECT_EQ(e.vPos, D3DXVECTOR3(333.3f, 0.0f, 373.3f));
        EXPECT_FLOAT_EQ(e.G_Height, 0.15f);
        EXPECT_EQ(e.Wall, 1) << "starts out turning as from a wall";
        EXPECT_EQ(e.EffectNo, -1);
        EXPECT_TRUE((e.Type == 6 && e.HW_Rot == 100.0f) || e.Type == 10) << e.Type;
        EXPECT_LT(e.AcLock, 2);
    }
}

TEST_F(Swarm, with_every_hole_gone_a_spawn_leaves_the_slot_unused) {
    Hole[0].HP = 0;
    HoleFlg = 0;
    _Enemy &e = En[3];
    e.Status = 1;
    Enemy_Init(&e);
    EXPECT_EQ(e.Status, -2);
    EXPECT_EQ(e.Type, 0);
}

// The hops of Enemy_Jump, worked by hand: step y = sin(phase) x height, phase += step.
TEST_F(Swarm, hops_follow_their_sine_arcs_and_end_past_180_degrees) {
    struct Case {
        int16_t action;
        float phase, y, nextPhase;
        int16_t endType, endAction;
    } cases[] = {
        {0, 100.0f, 0.689365f, 105.0f, -1, 0}, // sin 100 x 0.7
        {1, 100.0f, 0.590885f, 105.0f, -1, 1}, // sin 100 x 0.6
        {2, 100.0f, 0.443163f, 110.0f, -1, 2}, // sin 100 x 0.45
        {0, 178.0f, 0.024430f, 0.0f, 1, 0},    // 183 ends the hop: state 1
        {1, 178.0f, 0.020940f, 100.0f, -1, 2}, // the first hop of two hands over to the second
        {2, 175.0f, 0.039221f, 0.0f, 1, 0},
    };
    for (const Case &c : cases) {
        float y = 0.0f, phase = c.phase;
        int16_t type = -1, action = c.action;
        Enemy_Jump(&y, &phase, &type, &action);
        EXPECT_NEAR(y, c.y, 1e-5f) << "action " << c.action << " from " << c.phase;
        EXPECT_FLOAT_EQ(phase, c.nextPhase);
        EXPECT_EQ(type, c.endType);
        EXPECT_EQ(action, c.endAction);
    }
    // A leap backwards: v = sin 80 x 0.3 lifts and twice v drives back.
    D3DXVECTOR3 step(0.0f, 0.0f, 0.0f);
    float phase = 80.0f;
    EXPECT_EQ(Enemy_Action(&step, &phase, -1, 0.3f, 10.0f), 0);
    EXPECT_NEAR(step.y, 0.295442f, 1e-5f);
    EXPECT_NEAR(step.z, -0.590885f, 1e-5f);
    EXPECT_FLOAT_EQ(phase, 90.0f);
    phase = 175.0f;
    EXPECT_EQ(Enemy_Action(&step, &phase, 1, 0.3f, 10.0f), 1);
}

TEST_F(Swarm, roaming_actions_become_steps_and_turns) {
    struct Case {
        int16_t action, fly;
        D3DXVECTOR3 step;
        float turn;
        int16_t flyAfter;
    } cases[] = {
        {0, 0, {0, 0, 0.5f}, 0, 0},      {3, 0, {0, 0, 0}, 5, 0},     {4, 0, {0, 0, 0}, -5, 0},
        {6, 0, {0, 0, 0.5f}, 5, 0},      {8, 0, {0, 0, 0.5f}, -5, 0}, {12, 0, {0, 0, 0}, 0, 0},
        {10, 0, {0, 0, 0.5f}, 0, 1},     // takes off, and a flier always goes forward
        {3, 2, {0, 0.1f, 0.6f}, 6, 2},   // hovering: climbs, always forward, turns wider
        {7, 2, {0, -0.2f, 0.4f}, -4, 2}, // sinks, turns narrower
        {11, 2, {0, 0, 0}, 0, 0},        // lands
    };
    for (const Case &c : cases) {
        D3DXVECTOR3 step(0, 0, 0);
        float turn = 0, wRot = 0;
        int16_t fly = c.fly, wall = 0;
        Enemy_Move(&step, &turn, &fly, c.action, &wall, &wRot);
        EXPECT_NEAR(step.x, c.step.x, 1e-6f) << "action " << c.action << " fly " << c.fly;
        EXPECT_NEAR(step.y, c.step.y, 1e-6f) << "action " << c.action << " fly " << c.fly;
        EXPECT_NEAR(step.z, c.step.z, 1e-6f) << "action " << c.action << " fly " << c.fly;
        EXPECT_FLOAT_EQ(turn, c.turn) << "action " << c.action << " fly " << c.fly;
        EXPECT_EQ(fly, c.flyAfter);
    }
    // Near a wall the wandering actions turn away instead.
    int16_t action = 0, lock = 0;
    std::srand(5);
    for (int i = 0; i < 200; ++i) {
        lock = 0;
        Enemy_MovePattern(&action, &lock, 0, 1);
        EXPECT_TRUE(action == 4 || action == 5 || (action >= 10 && action <= 13)) << action;
    }
}

TEST_F(Swarm, walls_are_climbed_or_turned_from_and_each_stage_ends_climbs_at_its_limits) {
    // Meeting the x = 0 wall heading 270: clamped to 1, then climbing (3) or turning (1).
    std::set<int16_t> seen;
    for (unsigned seed = 1; seed < 40; ++seed) {
        std::srand(seed);
        D3DXVECTOR3 p(0.4f, 0.15f, 300.0f);
        int16_t wall = 0, fly = 2, lock = 3;
        float hw = 0;
        Enemy_HitWall(&p, 270.0f, &wall, &hw, &fly, &lock, 1.0f);
        EXPECT_FLOAT_EQ(p.x, 1.0f);
        EXPECT_TRUE(wall == 3 || wall == 1) << wall;
        EXPECT_FLOAT_EQ(hw, 270.0f);
        EXPECT_EQ(fly, 0);
        seen.insert(wall);
    }
    EXPECT_EQ(seen.size(), 2u) << "one contact in three starts a climb";

    struct Limit {
        int16_t stage, wall;
        D3DXVECTOR3 p;
        float fRot;
        bool leaves;
        float hw; // HW_Rot after leaving
    } limits[] = {
        {1, 3, {1, 30, 100}, 90, true, 90}, // the yard's x walls end before z 155
        {1, 3, {1, 30, 300}, 90, false, 0},    {1, 4, {674, 71, 300}, 90, true, 90},
        {1, 5, {300, 56, 1}, 200, true, 160}, // z walls turn by 360 - heading
        {1, 6, {300, 60, 754}, 20, false, 0},  {1, 6, {300, 71, 754}, 20, true, 340},
        {2, 6, {300, 36, 754}, 20, true, 340}, {2, 5, {300, 200, 1}, 20, false, 0},
        {3, 5, {300, 1, 1}, 200, true, 200}, // nothing is climbed on open ground
    };
    for (const Limit &l : limits) {
        NowPlaying = l.stage;
        int16_t wall = l.wall, fly = 1;
        float hw = 0;
        HitWallPlus(l.p, l.fRot, &wall, &hw, &fly);
        if (l.leaves) {
            EXPECT_EQ(wall, l.fRot < 180 ? 2 : 1) << "stage " << l.stage << " wall " << l.wall;
            EXPECT_FLOAT_EQ(hw, l.hw);
            EXPECT_EQ(fly, 0);
        } else {
            EXPECT_EQ(wall, l.wall) << "stage " << l.stage << " wall " << l.wall;
        }
    }
}

// The hero at the origin facing +z with attack value 23: damage 2, reach 3, so the point is
// (0, 0, 3); a mouse within 6 of it is hit, within 18 it may dodge.
TEST_F(Swarm, a_blow_hurts_within_twice_its_reach_and_may_be_dodged_within_six_times) {
    int hits = 0, dodges = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::srand(seed);
        _Enemy &near = Standing(50, D3DXVECTOR3(2.0f, 0.15f, 6.0f));
        near.HP = 5;
        int16_t dam = 0;
        int32_t ko = 0;
        Enemy_Main(&near, D3DXVECTOR3(0, 0, 0), 23, &dam, &ko);
        if (near.Type == 10) {
            ++dodges;
            EXPECT_EQ(near.HP, 5) << "a dodge is unhurt";
        } else {
            ++hits;
            EXPECT_EQ(near.HP, 3) << "seed " << seed;
            EXPECT_TRUE(near.Type == 14 || near.Type == 15) << near.Type;
        }
        EXPECT_EQ(ko, 0);

        _Enemy &far = Standing(51, D3DXVECTOR3(0.0f, 0.15f, 15.0f));
        far.HP = 5;
        Enemy_Main(&far, D3DXVECTOR3(0, 0, 0), 23, &dam, &ko);
        EXPECT_EQ(far.HP, 5) << "beyond twice the reach nothing lands";
    }
    EXPECT_GT(hits, 30);
    EXPECT_GT(dodges, 3) << "one in five dodges";
}

TEST_F(Swarm, a_knife_hit_knocks_out_a_level_one_mouse_which_bursts_and_comes_back) {
    int spun = 0, flew = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        eLEVEL = 1;
        _Enemy &e = Standing(7, D3DXVECTOR3(0.5f, 0.15f, 2.5f), 3);
        e.Type = 9; // mid-move, so it cannot roll aside
        e.HP = 1;
        int16_t dam = 0;
        int32_t ko = 0;
        // Knife swing: damage 2, reach 3 (the point (0, 0, 3) is 0.5 from the mouse).
        Enemy_Main(&e, D3DXVECTOR3(0, 0, 0), 23, &dam, &ko);
        if (e.Type == 10) continue; // the empty special moves hand back to roaming first
        ASSERT_EQ(ko, 1) << "seed " << seed;
        ASSERT_TRUE(e.Type == 14 || e.Type == 16) << e.Type;
        (e.Type == 16 ? spun : flew)++;
        // Tumbles, bursts (Status -1, state 17), then 45 puff frames and a new mouse.
        int frames = 0;
        while (e.Type != 17 && frames < 400) {
            Enemy_Main(&e, D3DXVECTOR3(0, 0, 0), 0, &dam, &ko);
            ++frames;
        }
        ASSERT_EQ(e.Type, 17) << "seed " << seed;
        EXPECT_EQ(e.Status, -1);
        EXPECT_EQ(ko, 1) << "counted once";
        for (int i = 0; i < 44; ++i)
            Enemy_Main(&e, D3DXVECTOR3(0, 0, 0), 0, &dam, &ko);
        EXPECT_EQ(e.Type, 17) << "still bursting after 44 frames";
        Enemy_Main(&e, D3DXVECTOR3(0, 0, 0), 0, &dam, &ko);
        EXPECT_EQ(e.Status, 1) << "respawned on the 45th";
        EXPECT_EQ(e.vPos, D3DXVECTOR3(333.3f, 0.0f, 373.3f));
    }
    EXPECT_GT(spun, 0);
    EXPECT_GT(flew, 0);
}

TEST_F(Swarm, with_twenty_knock_outs_every_mouse_within_forty_turns_aggressive) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        _Enemy &e = Standing(2, D3DXVECTOR3(100.0f, 0.15f, 130.0f));
        e.Action = 12;
        int16_t dam = 0;
        int32_t ko = 20;
        Enemy_Main(&e, D3DXVECTOR3(100.0f, 1.55f, 100.0f), 0, &dam, &ko);
        EXPECT_TRUE(e.Type == 2 || e.Type >= 3) << "seed " << seed << " type " << e.Type;
        EXPECT_NE(e.Type, 1);
        EXPECT_NE(e.Type, 0);
    }
    // Between 40 and 70 a mouse calms down to roaming.
    _Enemy &e = Standing(2, D3DXVECTOR3(100.0f, 0.15f, 150.0f), 2);
    e.Action = 12;
    int16_t dam = 0;
    int32_t ko = 20;
    Enemy_Main(&e, D3DXVECTOR3(100.0f, 1.55f, 100.0f), 0, &dam, &ko);
    EXPECT_EQ(e.Type, 0);
}

// Mend: the separation looked at every slot, unused and bursting ones too, at the positions
// they were left at, and skipped a mouse standing exactly where this one stands (every mouse
// of a hole is born on the same point).
TEST_F(Swarm, mice_keep_apart_only_from_live_mice_including_one_on_the_same_spot) {
    const D3DXVECTOR3 p(200.0f, 0.15f, 200.0f);
    struct Case {
        const char *what;
        int16_t type, status;
        D3DXVECTOR3 other;
        bool moves;
    } cases[] = {
        {"an unused slot left nearby", 0, -2, {200.5f, 0.15f, 200.3f}, false},
        {"a bursting mouse nearby", 17, -1, {200.5f, 0.15f, 200.3f}, false},
        {"a boss weapon object nearby", 20, 1, {200.5f, 0.15f, 200.3f}, false},
        {"a live mouse nearby", 0, 1, {200.5f, 0.15f, 200.3f}, true},
        {"a live mouse on the very same spot", 0, 1, p, true},
    };
    for (const Case &c : cases) {
        for (_Enemy &e : En)
            e.Status = -2;
        _Enemy &other = En[60];
        other = _Enemy{};
        other.vPos = c.other;
        other.Type = c.type;
        other.Status = c.status;
        D3DXVECTOR3 v = p;
        // KeepApart is the first step of the frame's end; a standing mouse (state 9 recovering
        // keeps still until its squash ends) shows only its effect.
        _Enemy &e = Standing(10, v, 0);
        e.Action = 12; // stands this frame
        e.AcLock = 5;
        std::srand(3);
        int16_t dam = 0;
        int32_t ko = 0;
        Enemy_Main(&e, D3DXVECTOR3(0, 0, 0), 0, &dam, &ko);
        float moved = std::hypot(e.vPos.x - p.x, e.vPos.z - p.z);
        if (c.moves)
            EXPECT_GT(moved, 0.25f) << c.what;
        else
            EXPECT_LT(moved, 1e-4f) << c.what;
    }
}

// Mend: a level surface gave acos of a dot product a rounding step above 1 and a zero axis to
// turn about, which filled the matrix with NaN.
TEST_F(Swarm, the_tilt_onto_a_prop_leaves_level_ground_alone_and_stands_the_mouse_on_a_slope) {
    D3DXMATRIX r;
    MatRotY(&r, 30.0f * kDeg);
    for (D3DXVECTOR3 n : {D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 1.0000001f, 0)}) {
        D3DXMATRIX m = r;
        VecControl(&m, n);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_FLOAT_EQ(m(i, j), r(i, j));
    }
    D3DXVECTOR3 n(0.0f, std::cos(30.0f * kDeg), std::sin(30.0f * kDeg));
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    VecControl(&m, n);
    D3DXVECTOR3 up(0, 1, 0), got;
    D3DXVec3TransformNormal(&got, &up, &m);
    EXPECT_NEAR(got.x, n.x, 1e-5f);
    EXPECT_NEAR(got.y, n.y, 1e-5f);
    EXPECT_NEAR(got.z, n.z, 1e-5f);
}

// Mend: the slope rose into the air from the floor. A mouse taking off was held at the
// hovering floor on its first frame and grounded, so no mouse ever flew.
TEST_F(Swarm, a_mouse_that_takes_off_rises_and_hovers) {
    _Enemy &e = Standing(5, D3DXVECTOR3(300.0f, 0.15f, 300.0f));
    e.Action = 10;
    e.AcLock = 1;
    int16_t dam = 0;
    int32_t ko = 0;
    std::srand(11);
    // 34 frames of one action; the hero is far, so the mouse chases without stopping.
    for (int i = 0; i < 30; ++i)
        Enemy_Main(&e, D3DXVECTOR3(10.0f, 1.55f, 10.0f), 0, &dam, &ko);
    EXPECT_EQ(e.Fly, 1);
    EXPECT_NEAR(e.vPos.y, 0.15f + 30 * 0.02f, 1e-3f);
}

// Mend: the muzzle-smoke mark was 1, a valid ribbon handle, written over whatever handle the
// mouse held.
TEST_F(Swarm, the_muzzle_smoke_mark_is_never_a_ribbon_handle) {
    EXPECT_TRUE(kMuzzleSmokeDone < 0 || kMuzzleSmokeDone > 4);
    _Enemy &e = Standing(4, D3DXVECTOR3(300.0f, 0.15f, 300.0f), 0);
    e.EffectNo = kMuzzleSmokeDone; // left behind by a mouse hit during its recoil
    e.Action = 12;
    int16_t dam = 0;
    int32_t ko = 0;
    Enemy_Main(&e, D3DXVECTOR3(310.0f, 1.55f, 300.0f), 0, &dam, &ko);
    EXPECT_EQ(e.EffectNo, -1) << "roaming takes the mark for no ribbon";
}

// A hero swinging by a hole knocks mice out; each comes back while a hole stands, so the
// hundred slots stay full, and once the holes are gone none returns.
TEST_F(Swarm, the_swarm_refills_from_its_holes_and_dwindles_once_they_are_gone) {
    std::srand(9);
    InitHole(1);
    for (_Enemy &e : En)
        Enemy_Init(&e);
    const D3DXVECTOR3 hero = Hole[0].vPos + D3DXVECTOR3(0.0f, 1.55f, -2.0f);
    int32_t ko = 0;
    auto frame = [&] {
        int16_t dam = 0;
        for (_Enemy &e : En)
            if (e.Status != -2) Enemy_Main(&e, hero, 23, &dam, &ko);
        int live = 0, bursting = 0;
        for (const _Enemy &e : En) {
            live += Enemy_IsLive(e) ? 1 : 0;
            bursting += e.Type == 17 ? 1 : 0;
        }
        return std::make_pair(live, bursting);
    };
    for (int f = 0; f < 600; ++f) {
        auto [live, bursting] = frame();
        ASSERT_EQ(live + bursting, 100) << "frame " << f;
    }
    EXPECT_GT(ko, 10) << "the swing reached the crowd";
    for (HOLE &h : Hole)
        h.HP = 0;
    HoleFlg = 0;
    int last = 100;
    for (int f = 0; f < 600; ++f) {
        auto [live, bursting] = frame();
        ASSERT_LE(live + bursting, last) << "frame " << f << ": a mouse came back";
        last = live + bursting;
    }
    EXPECT_LT(last, 100);
    int unused = 0;
    for (const _Enemy &e : En)
        unused += e.Status == -2 ? 1 : 0;
    EXPECT_EQ(unused, 100 - last);
}

// The enemy level rises by one each frame the knock-outs exceed ten times it, never more.
TEST_F(Swarm, the_level_rises_one_step_a_frame_past_ten_knock_outs_a_level) {
    drawtest::Drawing drawing(true);
    ASSERT_TRUE(drawing.ok());
    qm::SetAssetRoot(QM_DATA_DIR);
    NextGame = 1;
    LoadGames();
    NowPlaying = 1;
    struct Step {
        int32_t ko;
        int16_t level;
    } steps[] = {{10, 1}, {11, 2}, {11, 2}, {35, 3}, {35, 4}, {35, 4}, {41, 5}};
    eLEVEL = 1;
    for (const Step &s : steps) {
        Jiki.KO_Count = s.ko;
        UpdateProc();
        EXPECT_EQ(eLEVEL, s.level) << s.ko << " knock-outs";
    }
    ReleaseGames();
}

// Mend: E1Num kept the last boss battle's count, so the next stage's first slots were left
// out of the keeping apart.
TEST_F(Swarm, loading_a_stage_gives_the_swarm_every_slot_again) {
    drawtest::Drawing drawing(true);
    ASSERT_TRUE(drawing.ok());
    qm::SetAssetRoot(QM_DATA_DIR);
    E1Num = 25;
    NextGame = 3;
    LoadGames();
    EXPECT_EQ(E1Num, 0);
    int live = 0;
    for (const _Enemy &e : En)
        live += Enemy_IsLive(e) ? 1 : 0;
    EXPECT_EQ(live, 100);
    ReleaseGames();
}

} // namespace
