// Mouse holes (placing, spawning, damage, fading) and the hit sparks.
#include "core/globals.h"
#include "enemy/clash.h"
#include "enemy/hole.h"
#include "support/drawing.h"
#include "gfx/texture.h"
#include "player/attack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <vector>

namespace {

// Positions worked out from the C library's sequence for the seed (glibc: srand(1) gives
// 1804289383, 846930886, 1681692777, ...): a zone roll (% 7, rolled again while taken),
// then x and z offsets (% 20) from the zone's corner. Stage 2 with seed 1 rolls zone 1 a
// second time for its third hole; with seed 2 it uses both raised zones (48 and 56 high).
TEST(Holes, each_stage_places_its_holes_where_the_seed_says) {
    struct Case {
        unsigned seed;
        int16_t stage;
        std::vector<D3DXVECTOR3> holes;
    };
    const Case cases[] = {
        {1, 1, {{356, 0, 367}, {463, 0, 265}, {22, 0, 189}}},
        {1, 2, {{637, 0, 340}, {513, 0, 695}, {337, 48, 174}, {72, 0, 311}, {194, 0, 506}}},
        {2, 2, {{210, 0, 508}, {326, 48, 183}, {192, 56, 540}, {67, 0, 320}, {513, 0, 697}}},
        {1, 3, {{333.3f, 0, 373.3f}}},
    };
    for (const Case &c : cases) {
        std::srand(c.seed);
        InitHole(c.stage);
        ASSERT_EQ(HoleNum, int16_t(c.holes.size())) << "stage " << c.stage;
        EXPECT_EQ(HoleFlg, 1);
        for (int i = 0; i < HoleNum; ++i) {
            EXPECT_EQ(Hole[i].vPos, c.holes[i])
                << "seed " << c.seed << " stage " << c.stage << " hole " << i;
            EXPECT_EQ(Hole[i].HP, 200);
            EXPECT_EQ(Hole[i].Alpha, 255);
            EXPECT_EQ(Hole[i].Flg, 1);
        }
    }
    // Zone corners lie at least 40 apart along x or z and a hole sits within 20 of its
    // corner: two holes that close on both axes would share a zone.
    for (unsigned seed = 1; seed <= 30; ++seed)
        for (int16_t stage : {1, 2}) {
            std::srand(seed);
            InitHole(stage);
            for (int i = 0; i < HoleNum; ++i)
                for (int k = 0; k < i; ++k) {
                    float dx = std::fabs(Hole[i].vPos.x - Hole[k].vPos.x),
                          dz = std::fabs(Hole[i].vPos.z - Hole[k].vPos.z);
                    EXPECT_GE(std::max(dx, dz), 20.0f)
                        << "seed " << seed << " stage " << stage << " holes " << k << ", " << i;
                }
        }
}

// The dome's opacity is 255 less 5 per 2 units of the hero's distance, the fraction cut
// off (10.39 away: 25.975 off, so 230 rather than 229), and clear from 101.6 on.
TEST(Holes, the_dome_clears_with_the_heros_distance) {
    GameMode = 0;
    const struct {
        float distance;
        int16_t alpha;
    } cases[] = {{0.0f, 255}, {10.39f, 230}, {50.5f, 129}, {101.5f, 2}, {101.7f, 0}, {300.0f, 0}};
    for (const auto &c : cases) {
        InitHole(3);
        CheckHole(D3DXVECTOR3(333.3f, 0.0f, 373.3f - c.distance), 0);
        EXPECT_EQ(Hole[0].Alpha, c.alpha) << c.distance;
    }
}

TEST(Holes, spawns_come_only_from_holes_that_stand) {
    std::srand(4);
    InitHole(2);
    for (int i = 0; i < 5; ++i)
        Hole[i].HP = i == 3 ? 50 : 0;
    for (int k = 0; k < 50; ++k) {
        D3DXVECTOR3 p;
        ASSERT_EQ(GetHolePos(&p), 1);
        EXPECT_EQ(p, Hole[3].vPos);
    }
    Hole[3].HP = 0;
    D3DXVECTOR3 p(7, 7, 7);
    EXPECT_EQ(GetHolePos(&p), 0);
    EXPECT_EQ(p, D3DXVECTOR3(7, 7, 7));
}

TEST(Holes, the_overhead_view_asks_only_for_holes_that_exist) {
    std::srand(4);
    InitHole(1);
    Hole[1].HP = 0;
    D3DXVECTOR3 p;
    EXPECT_EQ(GetViewHolePos(&p, 0), 1);
    EXPECT_EQ(GetViewHolePos(&p, 1), 0);
    EXPECT_EQ(GetViewHolePos(&p, 3), -1) << "stage 1 has three holes";
    EXPECT_EQ(GetViewHolePos(&p, 5), -1);
    EXPECT_EQ(GetViewHolePos(&p, -1), -1);
}

// A swing of 22 (damage 2, reach 2) reaches the point 2 ahead of the hero; within 8 of that
// point the hole loses 2 a frame, so its 200 last 100 frames.
TEST(Holes, a_swing_wears_a_hole_down_in_a_hundred_frames_then_it_fades_and_is_gone) {
    GameMode = 0;
    InitHole(3);
    AtRot = 0.0f;
    const D3DXVECTOR3 hero(333.3f, 1.55f, 373.3f - 9.0f); // point 2 ahead is 7 from the hole
    for (int f = 1; f <= 100; ++f) {
        CheckHole(hero, 22);
        ASSERT_EQ(Hole[0].HP, 200 - 2 * f) << "frame " << f;
        EXPECT_EQ(HoleDam, 1);
    }
    EXPECT_EQ(Hole[0].Flg, 2);
    const int16_t alpha = Hole[0].Alpha;
    EXPECT_EQ(alpha, 233) << "9.1 away: 255 - 22";
    CheckHole(hero, 0); // every hole has fallen: the stage is told first
    EXPECT_EQ(HoleFlg, 2);
    EXPECT_EQ(Hole[0].Alpha, alpha);
    int frames = 0;
    while (Hole[0].Flg != -1 && frames < 300) {
        CheckHole(hero, 0);
        ++frames;
        EXPECT_EQ(HoleDam, 0);
    }
    EXPECT_EQ(frames, (alpha + 1) / 2) << "2 levels a frame";
    CheckHole(hero, 0);
    EXPECT_EQ(HoleFlg, 0);
    EXPECT_EQ(GetHoleFlg(), 0);
    D3DXVECTOR3 p;
    EXPECT_EQ(GetHolePos(&p), 0);
}

// The knives' slash and spin (attack value 11: damage 1, reach 1) reach 4 from the point 1
// ahead of the hero: a hole in contact stands through 199 frames of it and falls on the 200th.
TEST(Holes, a_hole_stands_two_hundred_frames_of_knife_contact) {
    InitHole(3);
    AtRot = 90.0f; // facing +x, the hole 3 ahead
    const D3DXVECTOR3 hero(333.3f - 3.0f, 1.55f, 373.3f);
    for (int f = 1; f < 200; ++f)
        CheckHole(hero, 11);
    EXPECT_EQ(Hole[0].HP, 1);
    EXPECT_EQ(Hole[0].Flg, 1);
    CheckHole(hero, 11);
    EXPECT_EQ(Hole[0].HP, 0);
    EXPECT_EQ(Hole[0].Flg, 2);
}

TEST(Holes, a_swing_that_falls_short_or_a_hole_far_away_is_untouched) {
    InitHole(3);
    AtRot = 0.0f;
    CheckHole(D3DXVECTOR3(333.3f, 1.55f, 373.3f - 11.0f), 22); // point 9 from the hole
    EXPECT_EQ(Hole[0].HP, 200);
    EXPECT_EQ(HoleDam, 0);
    CheckHole(D3DXVECTOR3(0, 1.55f, 0), 0);
    EXPECT_EQ(Hole[0].Alpha, 0) << "beyond 101.6 the dome is clear";
    // Destroyed far from the hero, a hole has nothing left to fade.
    Hole[0].HP = 1;
    Hole[0].Flg = 1;
    Hole[0].HP = 0;
    Hole[0].Flg = 2;
    Hole[0].Alpha = 0;
    HoleFlg = 1;
    CheckHole(D3DXVECTOR3(0, 1.55f, 0), 0);
    EXPECT_EQ(HoleFlg, 2);
    CheckHole(D3DXVECTOR3(0, 1.55f, 0), 0);
    EXPECT_EQ(Hole[0].Flg, -1);
}

TEST(Clashes, a_spark_shows_each_sprite_frame_four_frames_and_a_sixth_is_dropped) {
    for (CLASH &c : cl)
        c = CLASH{};
    for (int i = 0; i < 6; ++i)
        Clash_Init(D3DXVECTOR3(float(i), 1.0f, 0.0f), int16_t(i + 1));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cl[i].Flg, 1);
        EXPECT_EQ(cl[i].Size, i + 1) << "the sixth took no slot";
        EXPECT_FLOAT_EQ(cl[i].vPos.y, 1.5f) << "raised by 0.5";
    }
    const D3DXVECTOR3 hero(100.0f, 0.0f, 0.0f);
    std::vector<int> flg;
    for (int f = 0; f < 9; ++f) {
        Clashing(hero);
        flg.push_back(cl[0].Flg);
    }
    EXPECT_EQ(flg, (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 0, 0}));
    EXPECT_EQ(cUsed, 5);
}

TEST(Clashes, sparks_are_ordered_nearest_first) {
    for (CLASH &c : cl)
        c = CLASH{};
    Clash_Init(D3DXVECTOR3(1, 0, 0), 1);
    Clash_Init(D3DXVECTOR3(9, 0, 0), 2);
    Clash_Init(D3DXVECTOR3(5, 0, 0), 3);
    Clashing(D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(cl[0].Size, 1);
    EXPECT_EQ(cl[1].Size, 3);
    EXPECT_EQ(cl[2].Size, 2);
    EXPECT_EQ(cUsed, 2);
}

TEST(Clashes, a_spark_of_size_three_covers_six_by_six_and_none_draws_nothing) {
    drawtest::Drawing drawing(true);
    ASSERT_TRUE(drawing.ok());
    for (CLASH &c : cl)
        c = CLASH{};
    Clashing(D3DXVECTOR3(0, 0, 0));
    drawing.BeginFrame(0);
    Clash_Draw(0.0f);
    drawing.EndFrame();
    EXPECT_EQ(qm::LastFrameDrawStats().drawCalls, 0u);

    Clash_Init(D3DXVECTOR3(0, 0, 0), 3);
    Clashing(D3DXVECTOR3(0, 0, 10));
    qm::ClearDrawLog();
    qm::SetDrawLogEnabled(true);
    drawing.BeginFrame(0);
    Clash_Draw(0.0f);
    drawing.EndFrame();
    qm::SetDrawLogEnabled(false);
    const std::vector<qm::DrawRecord> &log = qm::DrawLog();
    ASSERT_EQ(log.size(), 1u);
    ASSERT_EQ(log[0].vertexCount, 4u);
    ASSERT_EQ(log[0].vertices.size(), 4u * sizeof(_TLVERTEX));
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 4; ++i) {
        _TLVERTEX v;
        std::memcpy(&v, log[0].vertices.data() + i * sizeof(_TLVERTEX), sizeof v);
        minX = std::min(minX, v.Pos.x);
        maxX = std::max(maxX, v.Pos.x);
        minY = std::min(minY, v.Pos.y);
        maxY = std::max(maxY, v.Pos.y);
    }
    EXPECT_FLOAT_EQ(maxX - minX, 6.0f);
    EXPECT_FLOAT_EQ(maxY - minY, 6.0f);
}

} // namespace
