// Mouse holes (placing, spawning, damage, fading) and the hit sparks.
#include "core/globals.h"
#include "enemy/clash.h"
#include "enemy/hole.h"
#include "support/drawing.h"
#include "gfx/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

TEST(Holes, each_stage_places_its_holes_in_distinct_zones) {
    struct Zone {
        float x, y, z;
    };
    const Zone st1[7] = {{70, 0, 700}, {350, 0, 350}, {310, 0, 25}, {10, 0, 180},
                         {650, 0, 50}, {450, 0, 250}, {550, 0, 650}};
    const Zone st2[7] = {{460, 0, 20},  {631, 0, 323}, {65, 0, 301},  {325, 48, 165},
                         {191, 0, 500}, {500, 0, 680}, {175, 56, 535}};
    for (unsigned seed = 1; seed <= 30; ++seed) {
        for (int16_t stage : {1, 2, 3}) {
            std::srand(seed);
            InitHole(stage);
            ASSERT_EQ(HoleNum, stage == 1 ? 3 : (stage == 2 ? 5 : 1));
            EXPECT_EQ(HoleFlg, 1);
            std::set<int> zones;
            for (int i = 0; i < HoleNum; ++i) {
                const HOLE &h = Hole[i];
                EXPECT_EQ(h.HP, 200);
                EXPECT_EQ(h.Alpha, 255);
                EXPECT_EQ(h.Flg, 1);
                if (stage == 3) {
                    EXPECT_EQ(h.vPos, D3DXVECTOR3(333.3f, 0.0f, 373.3f));
                    continue;
                }
                const Zone *table = stage == 1 ? st1 : st2;
                int found = -1;
                for (int z = 0; z < 7; ++z) {
                    float dx = h.vPos.x - table[z].x, dz = h.vPos.z - table[z].z;
                    if (dx >= 0 && dx < 20 && dz >= 0 && dz < 20 && h.vPos.y == table[z].y)
                        found = z;
                }
                EXPECT_GE(found, 0) << "stage " << stage << " hole " << i;
                zones.insert(found);
            }
            if (stage != 3) {
                EXPECT_EQ(int(zones.size()), HoleNum) << "zones are not shared";
            }
        }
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
    EXPECT_EQ(alpha, 255 - int(9.10685f / 2.0f * 5.0f)) << "opacity from the distance";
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
