// Boss 2, the hovering mouse: its impulses, its drop into the arena, its attacks from start to
// end with the damage each deals, its death timeline, and the faults its battle had (the
// bubbles' leftover reach, speed and frame, the charge's stale strike, bombs past its slots).
#include "boss_fixture.h"

#include "boss/boss2.h"
#include "boss/boss2_states.h"
#include "effects/spark.h"
#include "enemy/globe.h"
#include "enemy/hole.h"
#include "player/attack.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float kFloor = 1.15f; // the hover: one above the 0.15 ground

class Boss2Test : public BossTest {
  protected:
    void SetUp() override {
        BossTest::SetUp();
        Boss1_Release();
        NowPlaying = 2;
        Boss2_Load(&Boss2);
        Boss2.bFlg = 3;
        Boss2.vPos = D3DXVECTOR3(300.0f, kFloor, 300.0f);
        Boss2.fFall = 0.698f;
        Boss2.fRot = 0.0f;
        D3DXMatrixTranslation(&Boss2.mPos, 300.0f, kFloor, 300.0f);
        E1Num = 15;
        for (int i = 0; i < 15; ++i)
            En[i].Type = 19;
        hero_ = D3DXVECTOR3(300.0f, 1.55f, 500.0f); // far ahead, out of every reach
    }
    void TearDown() override {
        Boss2_Release();
        Cam.sEffect = 0;
        NowPlaying = 1;
        Boss1_Load(&Boss1); // the base fixture releases boss 1
        BossTest::TearDown();
    }

    int16_t Frame(int16_t attack = 0) {
        int16_t dam = 0;
        Boss2_Main(&Boss2, hero_, attack, &dam, &Jiki.KO_Count);
        return dam;
    }
    // Every weapon object of the boss's slots for one frame.
    int16_t Objects(int16_t *status = nullptr) {
        int16_t dam = 0, st = 0;
        for (int i = 0; i < 15; ++i)
            if (En[i].Type >= 18 && En[i].Type != 19 && En[i].Type != 25)
                Enemy_Sub(&En[i], hero_, 0, &dam, &Jiki.KO_Count, &st);
        if (status) *status = st;
        return dam;
    }

    D3DXVECTOR3 hero_;
};

struct MoveCase {
    short action;
    D3DXVECTOR3 before, after;
    float turn;
};

TEST_F(Boss2Test, roaming_actions_become_impulses_that_are_renewed_only_once_died_away) {
    const D3DXVECTOR3 z0(0.0f, 0.0f, 0.0f);
    const MoveCase cases[] = {
        {0, z0, {0.0f, 0.0f, 1.5f}, 0.0f},
        {2, z0, {0.0f, 0.0f, 1.5f}, 0.0f},
        {3, z0, z0, 5.0f},
        {4, z0, z0, -5.0f},
        {6, z0, {0.0f, 0.0f, 1.5f}, 5.0f},
        {8, z0, {0.0f, 0.0f, 1.5f}, -5.0f},
        {9, z0, z0, 0.0f},
        {10, z0, {1.5f, 0.0f, 0.0f}, 0.0f},
        {11, z0, {-1.5f, 0.0f, 0.0f}, 0.0f},
        {12, z0, {0.0f, 2.0f, 0.0f}, 0.0f},
        {13, z0, z0, 0.0f},
        // Components still moving keep their value; the dead ones take the new impulse.
        {12, {0.7f, 0.0f, 0.3f}, {0.7f, 2.0f, 0.3f}, 0.0f},
        {1, {-0.4f, 0.0f, 0.2f}, {-0.4f, 0.0f, 0.2f}, 0.0f},
        {11, {0.0f, 1.2f, 0.0f}, {-1.5f, 1.2f, 0.0f}, 0.0f},
    };
    for (const MoveCase &c : cases) {
        D3DXVECTOR3 v = c.before;
        float turn = 99.0f;
        Boss2_Move(&v, &turn, c.action);
        EXPECT_EQ(v, c.after) << "action " << c.action;
        EXPECT_EQ(turn, c.turn) << "action " << c.action;
    }
}

TEST_F(Boss2Test, drops_from_20_onto_its_hover_in_seven_frames) {
    Boss2.vPos.y = 20.0f;
    Boss2.fFall = 1.0f;
    // y -= 0.1 + fFall, fFall += 0.698; the seventh frame would pass the hover.
    const float heights[] = {18.9f, 17.102f, 14.606f, 11.412f, 7.52f, 2.93f, kFloor};
    for (float y : heights) {
        Frame();
        EXPECT_NEAR(Boss2.vPos.y, y, 1e-4f);
        EXPECT_NE(Boss2.mPos._42, 0.0f);
    }
    EXPECT_FLOAT_EQ(Boss2.fFall, 0.698f) << "landed: it chooses from now on";
}

TEST_F(Boss2Test, spinning_charge_slows_by_a_fifth_each_frame_and_rams_for_20) {
    Boss2.bType = 1;
    Boss2.vBoost = D3DXVECTOR3(0.0f, 0.0f, 5.0f);
    Boss2.Action = 0;
    // 4.8, 4.6 ... 0.4 forward; the 24th frame falls below 0.3 and ends the charge.
    for (int i = 1; i <= 23; ++i) {
        Frame();
        ASSERT_EQ(Boss2.bType, 1) << i;
    }
    EXPECT_NEAR(Boss2.vPos.z, 300.0f + 59.8f, 1e-3f);
    EXPECT_NEAR(Boss2.HW_Rot, 23.0f * 20.0f - 360.0f, 1e-4f) << "the spin wraps";
    Frame();
    EXPECT_EQ(Boss2.bType, 0);
    EXPECT_EQ(Boss2.vBoost.z, 0.0f);
    EXPECT_NEAR(Boss2.vPos.z, 359.8f, 1e-3f) << "no move on the last frame";

    // Into the hero: 20 for the ram plus 1 for the contact, and it bounces back.
    Boss2.bType = 1;
    Boss2.vBoost.z = 2.0f;
    hero_ = Boss2.vPos + D3DXVECTOR3(0.0f, 0.0f, 2.3f);
    const D3DXVECTOR3 before = Boss2.vPos;
    EXPECT_EQ(Frame(), 21);
    EXPECT_NEAR(Boss2.vPos.z, before.z, 1e-4f);
}

TEST_F(Boss2Test, knocked_aside_it_shakes_for_24_frames_and_cannot_be_hurt) {
    Boss2.bType = 2;
    Boss2.Fly = 1;
    Boss2.vBoost = D3DXVECTOR3(5.0f, 0.0f, 0.0f);
    hero_ = Boss2.vPos + D3DXVECTOR3(0.0f, 0.0f, 3.0f);
    float x[3];
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(Frame(55), 0) << "no blow lands while it shakes";
        if (i < 3) x[i] = Boss2.vPos.x;
    }
    EXPECT_NEAR(x[0], 304.8f, 1e-4f);
    EXPECT_NEAR(x[1], 300.2f, 1e-4f);
    EXPECT_NEAR(x[2], 304.6f, 1e-4f);
    EXPECT_EQ(Boss2.HP, 100);
    // +4.8 -4.6 ... +0.4: eleven pairs of 0.2 and the last push.
    EXPECT_NEAR(Boss2.vPos.x, 302.6f, 1e-3f);
    Frame();
    EXPECT_EQ(Boss2.bType, 0);
    EXPECT_EQ(Boss2.Fly, 0);
}

// Damage to the hero by state, from the frame's own reach.
struct DamageCase {
    int16_t bType, AcLock;
    float wRot;
    D3DXVECTOR3 offset; // hero from the boss
    int16_t damage;
};

TEST_F(Boss2Test, each_attack_hurts_within_its_own_reach) {
    const DamageCase cases[] = {
        {4, 50, 0.0f, {0.0f, 0.0f, 7.5f}, 20}, // spark field: within 8
        {4, 50, 0.0f, {0.0f, 0.0f, 8.5f}, 0},  //   beyond
        {4, 50, 0.0f, {0.0f, 0.0f, 1.5f}, 21}, //   and the touch
        {5, 1, 0.0f, {0.0f, 0.0f, 2.9f}, 22},  // dive: within 3
        {5, 2, 5.0f, {0.0f, 0.4f, 15.0f}, 17}, // ring: 4 wRot - 20 < d < 4 wRot
        {5, 2, 5.0f, {0.0f, 2.5f, 15.0f}, 0},  //   the hero above it
        {5, 2, 5.0f, {0.0f, 0.4f, 25.0f}, 0},  //   outside the ring
        {3, 100, 0.0f, {0.0f, 0.0f, 1.9f}, 1}, // stroll: only the touch
    };
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.bType << " offset " << c.offset.z);
        Boss2.vPos = D3DXVECTOR3(300.0f, kFloor, 300.0f);
        Boss2.bType = c.bType;
        Boss2.AcLock = c.AcLock;
        Boss2.Action = 0;
        Boss2.wRot = c.wRot;
        Boss2.fFall = c.bType == 5 && c.AcLock == 2 ? 50.0f : 0.698f;
        Boss2.vBoost = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        // The ring grows by 2 g in the frame: the hero is placed against the grown ring.
        float w = c.wRot;
        if (c.bType == 5 && c.AcLock == 2) Boss_GrowRing(1, &w);
        D3DXVECTOR3 off = c.offset;
        if (c.bType == 5 && c.AcLock == 2) off.z = c.offset.z + (w - c.wRot) * 4.0f;
        hero_ = D3DXVECTOR3(300.0f, kFloor + off.y, 300.0f + off.z);
        if (c.bType == 5 && c.AcLock == 1) {
            // Diving from 10: 9.202 after this frame's fall, still in the air.
            Boss2.vPos.y = 10.0f;
            hero_.y = 9.202f;
        }
        EXPECT_EQ(Frame(), c.damage);
        SparkEnd();
    }
}

TEST_F(Boss2Test, laser_fan_waits_until_the_hero_is_ahead_then_fires_twelve_bolts) {
    Boss2.bType = 6;
    hero_ = D3DXVECTOR3(300.0f + 100.0f, kFloor, 300.0f); // 90 degrees to its right
    std::vector<float> rots;
    for (int i = 0; i < 10 && Boss2.AcLock == 0; ++i) {
        Frame();
        rots.push_back(Boss2.fRot);
    }
    // 12 degrees a frame; the aim is taken from the frame it showed last, so it fires on the
    // 7th, seeing the hero 18 degrees off its heading of 72.
    ASSERT_EQ(rots.size(), 7u);
    EXPECT_NEAR(rots[0], 12.0f, 1e-3f);
    EXPECT_NEAR(rots[6], 84.0f, 1e-3f);
    EXPECT_EQ(Boss2.AcLock, 1);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(En[i].Type, i >= 2 && i <= 13 ? 27 : 19) << "slot " << i;
    const int16_t color = En[2].Mesh;
    EXPECT_EQ(En[8].Mesh, color + 10) << "the straight-up bolt is a vertical ribbon";
    EXPECT_EQ(En[9].Mesh, color + 10);
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_EQ(Boss2.bType, 6);
    Frame();
    EXPECT_EQ(Boss2.bType, 0) << "after 200 frames it roams again";
}

TEST_F(Boss2Test, a_blow_can_knock_it_aside_but_never_on_a_stroll_and_the_kill_wins) {
    // A seed whose roll after `before` others knocks (rand() % 5 == 0) or does not.
    auto seedFor = [](bool knock, int before) {
        for (unsigned s = 1;; ++s) {
            std::srand(s);
            for (int i = 0; i < before; ++i)
                std::rand();
            if ((std::rand() % 5 == 0) == knock) return s;
        }
    };
    // The laser fan's waiting phase rolls nothing; the stroll rolls its turn first.
    struct Case {
        int16_t bType;
        bool knock;
        int16_t expectType;
    } cases[] = {{6, true, 2}, {6, false, 6}, {3, true, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bType);
        Boss2.HP = 100;
        Boss2.bType = c.bType;
        Boss2.Action = 0;
        Boss2.AcLock = c.bType == 3 ? 500 : 1;
        Boss2.fRot = 0.0f;
        Boss2.vPos = D3DXVECTOR3(300.0f, kFloor, 300.0f);
        D3DXMatrixTranslation(&Boss2.mPos, 300.0f, kFloor, 300.0f);
        hero_ = D3DXVECTOR3(300.0f, kFloor, 297.5f);
        Jiki.vPos = hero_;
        SetAttackRot(0.0f);
        std::srand(seedFor(c.knock, c.bType == 3 ? 1 : 0));
        // The blow: strength 5, reach 5, lands 2.5 past the boss.
        Frame(55);
        EXPECT_EQ(Boss2.HP, 95);
        EXPECT_EQ(Boss2.bType, c.expectType);
        if (c.expectType == 2) {
            EXPECT_EQ(Boss2.vBoost, D3DXVECTOR3(5.0f, 0.0f, 0.0f));
            EXPECT_EQ(Boss2.Fly, 1);
        }
    }
    // A killing blow ends in the death state whatever the roll, and frees slots 0 and 1.
    En[0].Type = 26;
    En[1].Type = 26;
    Boss2.bType = 0;
    Boss2.HP = 3;
    std::srand(seedFor(true, 0));
    Frame(55);
    EXPECT_EQ(Boss2.HP, 0);
    EXPECT_EQ(Boss2.bType, 10);
    EXPECT_EQ(Boss2.bFlg, 4);
    EXPECT_EQ(Cam.sEffect, 3);
    EXPECT_EQ(En[0].Type, 19);
    EXPECT_EQ(En[1].Type, 19);
}

TEST_F(Boss2Test, death_puts_up_a_bubble_waits_100_frames_then_bombs_and_ends_on_frame_122) {
    Boss2.bType = 10;
    Boss2.bFlg = 4;
    Boss2.HP = 0;
    Boss2.Action = Boss2.AcLock = 0;
    Frame();
    EXPECT_EQ(En[0].Type, 26);
    EXPECT_EQ(Boss2.mPos._11, 0.0f) << "the boss is gone from the frame it dies";
    int frame = 1;
    while (Boss2.bFlg == 4 && frame < 400) {
        Frame();
        ++frame;
        if (frame == 101) {
            EXPECT_NE(En[1].Type, 18) << "not yet";
        }
        if (frame == 102) {
            EXPECT_EQ(En[1].Type, 18) << "the first bomb";
        }
    }
    // 1 bubble frame, 101 frames of waiting, 20 bomb frames (Action 2 .. 40).
    EXPECT_EQ(frame, 122);
    EXPECT_EQ(Boss2.bFlg, 5);
    for (int i = 1; i < 15; ++i)
        EXPECT_EQ(En[i].Type, 18) << "slot " << i;
    Frame();
    EXPECT_EQ(Boss2.bFlg, 5) << "done: the frame returns at once";
}

// The dying boss's bubble and a fast bubble used a slot's leftovers: a dying boss that hurt
// the hero through a mouse's old speed, and a charge aimed from a matrix nobody updated.
TEST_F(Boss2Test, the_death_bubble_only_slows_whatever_the_slot_held_before) {
    En[0].HW_Rot = 0.0f; // a mouse's spin left in the slot: no reach at all
    En[0].fFall = 10.0f; // and a speed that would make it a fast, hurting bubble
    Boss2.bType = 10;
    Boss2.bFlg = 4;
    Boss2.HP = 0;
    Frame();
    ASSERT_EQ(En[0].Type, 26);
    hero_ = Boss2.vPos + D3DXVECTOR3(6.0f, 0.0f, 0.0f); // inside 5 x 1.5
    int16_t status = 0;
    EXPECT_EQ(Objects(&status), 0);
    EXPECT_EQ(status, 3) << "the hero is slowed";
    EXPECT_EQ(En[0].AcLock, -1) << "it shrinks on, it does not burst";
}

TEST_F(Boss2Test, a_fast_bubble_charges_at_the_hero_from_where_it_is) {
    boss2::MakeBubble(&En[0], D3DXVECTOR3(300.0f, 2.0f, 300.0f), 0.5f, 0.5f, 10.0f, 1);
    // What the slot's mouse left: a frame far away, facing away.
    D3DXMATRIX stale, turn;
    D3DXMatrixRotationY(&turn, 3.1415927f);
    D3DXMatrixTranslation(&stale, 50.0f, 0.0f, 600.0f);
    En[0].mPos = turn * stale;
    hero_ = D3DXVECTOR3(300.0f, 2.0f, 200.0f); // behind the bubble's heading
    Objects();                                 // one drifting frame
    En[0].AcLock = 10;
    En[0].Action = 100;
    Objects(); // the tenth round ends: it turns to the hero and charges
    ASSERT_EQ(En[0].AcLock, 11);
    const float z0 = En[0].vPos.z;
    Objects();
    EXPECT_NEAR(En[0].vPos.z, z0 - 10.0f, 0.1f) << "10 a frame straight at the hero";
    EXPECT_NEAR(En[0].vPos.x, 300.0f, 0.5f);
}

TEST_F(Boss2Test, super_charge_strike_sets_500_then_250_and_bombs_only_its_own_slots) {
    En[15].Type = 1; // a live mouse past the boss's slots
    En[15].Status = 1;
    Boss2.bType = 7;
    Boss2.AcLock = 1;
    Boss2.vBoost = D3DXVECTOR3(0.0f, 0.0f, 20.0f);
    hero_ = Boss2.vPos + D3DXVECTOR3(0.0f, 0.4f, 25.0f);
    EXPECT_EQ(Frame(), 500) << "homing 19.95 ahead: within 10 of the hero";
    EXPECT_EQ(Boss2.bType, 5);
    EXPECT_EQ(Boss2.Fly, 1);
    EXPECT_EQ(Boss2.SubCount, 1);
    hero_ = Boss2.vPos + D3DXVECTOR3(0.0f, 0.0f, 60.0f); // he is thrown clear
    int frames = 0;
    while (!(Boss2.bType == 7 && Boss2.AcLock == 2) && frames < 300) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(Boss2.AcLock, 2) << "the dive lands in the bombs";
    EXPECT_EQ(Frame(), 250);
    EXPECT_EQ(Cam.sEffect, 1);
    Cam.sEffect = 0;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Boss2.bType, 0) << "eight bomb frames, Action 0 .. 14";
    EXPECT_EQ(Boss2.SubCount, 0);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(En[i].Type, 18) << "slot " << i;
    EXPECT_EQ(En[15].Type, 1) << "the mouse past the boss's slots is left alone";
}

TEST_F(Boss2Test, at_anger_2_the_first_choice_is_the_super_charge_and_a_miss_deals_nothing) {
    bLEVEL = 2;
    SuperAttack = 0;
    Boss2.SubCount = 1; // left by an earlier charge that was knocked aside before its bombs
    Boss2.fFall = 0.0f;
    Boss2.vBoost = D3DXVECTOR3(0.01f, 0.01f, 0.01f); // dying impulses: none renewed
    Frame();                                         // lands and chooses
    ASSERT_EQ(Boss2.bType, 7);
    EXPECT_EQ(SuperAttack, 1);
    EXPECT_EQ(Spa.Flg, 1) << "the sparks crackle";
    int frames = 0, worst = 0;
    bool shaken = false;
    while (Boss2.bType != 0 && frames < 2000) {
        // The hero keeps running ahead of the homing charge, which runs out of speed.
        if (Boss2.bType == 7 && Boss2.AcLock < 2) hero_ = Boss2.vPos + D3DXVECTOR3(40, 0, 40);
        int16_t d = Frame();
        worst = std::max<int>(worst, d);
        shaken = shaken || Cam.sEffect == 1;
        Cam.sEffect = 0;
        ++frames;
    }
    EXPECT_EQ(Boss2.bType, 0);
    EXPECT_LT(worst, 250) << "a miss does not deal the strike's 250";
    EXPECT_FALSE(shaken) << "nor shake the camera";
    EXPECT_EQ(Spa.Flg, 0);
}

} // namespace
