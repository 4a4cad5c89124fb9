// Boss 1's states against numbers worked by hand, its death, and the faults it must not have:
// bombs in live mice, shoved dead mice, sparks left running, a ball pushing into a wall.
#include "boss_fixture.h"

#include "player/attack.h"

#include <cmath>

namespace {

class Boss1States : public BossTest {
  protected:
    bool Hidden() const {
        for (int i = 0; i < 16; ++i)
            if ((&Boss1.mPos._11)[i] != 0.0f) return false;
        return true;
    }
};

TEST_F(Boss1States, the_landing_ring_spreads_by_degrees) {
    Fighting(D3DXVECTOR3(100.0f, 0.0f, 100.0f), 1);
    Boss1.AcLock = 2;
    Boss1.Action = 0;
    Boss1.wRot = 0.0f;
    Boss1.fFall = 3.0f; // the landing speed: the ring ends past 30
    // g = Action x 0.1 - tan(2 wRot degrees), 0.1 when negative; wRot += 2g.
    const float rings[] = {0.2f, 0.586037f, 1.145118f, 1.865131f};
    for (float w : rings) {
        BossFrame();
        EXPECT_NEAR(Boss1.wRot, w, 1e-4f);
    }
    int frames = 0;
    while (Boss1.bType == 1 && frames++ < 200) {
        EXPECT_LE(Boss1.wRot, 30.0f + 8.0f) << "the ring grows smoothly";
        BossFrame();
    }
    EXPECT_EQ(Boss1.bType, 0) << "the ring ends past 10 x the landing speed";
    EXPECT_LT(frames, 100);
}

TEST_F(Boss1States, the_shock_ring_hurts_only_on_its_edge) {
    Fighting(D3DXVECTOR3(100.0f, 0.0f, 100.0f), 1);
    Boss1.AcLock = 2;
    Boss1.Action = 20;
    Boss1.wRot = 5.0f; // after this frame's growth the edge lies between 4 wRot - 20 and 4 wRot
    Boss1.fFall = 3.0f;
    struct Case {
        float dx, dy;
        int16_t dam;
    } cases[] = {
        {20.0f, 0.0f, 17}, // on the ring (15.4 .. 35.4 this frame)
        {2.0f, 0.0f, 1},   // inside it, only the contact point
        {20.0f, 2.5f, 0},  // above it
        {40.0f, 0.0f, 0},  // beyond it
    };
    for (const Case &c : cases) {
        Boss1.Action = 20;
        Boss1.wRot = 5.0f;
        Boss1.bType = 1;
        Boss1.AcLock = 2;
        Jiki.vPos = Boss1.vPos + D3DXVECTOR3(c.dx, c.dy, 0.0f);
        EXPECT_EQ(BossFrame(), c.dam) << c.dx << "," << c.dy;
    }
}

TEST_F(Boss1States, death_bombs_stay_in_the_boss_slots_and_end_the_battle) {
    Fighting(D3DXVECTOR3(100.0f, 0.0f, 100.0f));
    // Live mice right after the boss's slots.
    for (int i = 25; i < 28; ++i)
        Mouse(i, D3DXVECTOR3(400.0f, 0.0f, 400.0f));
    Boss1.HP = 2;
    Jiki.vPos = D3DXVECTOR3(100.0f, 0.0f, 95.0f);
    SetAttackRot(0.0f);
    BossFrame(35);
    ASSERT_EQ(Boss1.bFlg, 4);
    Cam.sEffect = 0;

    bool sawHidden = false, sawSwell = false;
    int frames = 0;
    while (Boss1.bFlg == 4 && frames < 2000) {
        const int16_t before = Boss1.bType;
        BossFrame();
        ++frames;
        if (before == 15 && Boss1.bType == 15) sawHidden |= Hidden();
        if (before == 5 && Boss1.bType == 5) {
            EXPECT_FALSE(Hidden()) << "the slow blow-up is seen";
            sawSwell |= Boss1.fASize > 1.0f;
        }
        for (int i = 25; i < 28; ++i)
            ASSERT_EQ(En[i].Type, 0) << "slot " << i << " is a live mouse, frame " << frames;
    }
    EXPECT_TRUE(sawHidden);
    EXPECT_TRUE(sawSwell);
    EXPECT_EQ(Boss1.bFlg, 5);
    EXPECT_EQ(En[24].Type, 18) << "the last boss slot did go off";
    // Done: the boss no longer moves.
    D3DXVECTOR3 at = Boss1.vPos;
    BossFrame();
    EXPECT_EQ(Boss1.vPos, at);
}

TEST_F(Boss1States, super_attack_bombs_spare_the_next_mouse) {
    Fighting(D3DXVECTOR3(100.0f, 0.0f, 100.0f), 9);
    Mouse(25, D3DXVECTOR3(400.0f, 0.0f, 400.0f));
    Boss1.AcLock = 4;
    Boss1.Action = 0;
    int frames = 0;
    while (Boss1.bType == 9 && frames++ < 40)
        BossFrame();
    EXPECT_EQ(Boss1.bType, 6);
    EXPECT_EQ(frames, 13) << "two bombs a frame over the 25 slots, as before";
    EXPECT_EQ(En[25].Type, 0);
    EXPECT_EQ(En[24].Type, 18);
}

TEST_F(Boss1States, the_shove_leaves_dying_mice_alone) {
    Fighting(D3DXVECTOR3(100.0f, 0.0f, 100.0f), 13);
    Boss1.AcLock = 100;
    Jiki.vPos = D3DXVECTOR3(300.0f, 0.0f, 300.0f);
    Mouse(30, D3DXVECTOR3(103.0f, 0.0f, 100.0f), 16, -1); // knock-out spin
    Mouse(31, D3DXVECTOR3(100.0f, 0.0f, 104.0f), 17, -1); // vanishing puff
    Mouse(32, D3DXVECTOR3(97.0f, 0.0f, 100.0f), 1, 0);    // an ordinary chasing mouse
    BossFrame();
    EXPECT_EQ(En[30].Type, 16);
    EXPECT_EQ(En[31].Type, 17);
    EXPECT_EQ(En[32].Type, 6);
    EXPECT_EQ(En[32].HW_Rot, 100.0f);
}

// Members of a group attack keep to their group when the boss passes: gathering, standing in
// a tower or marching in a file, a mouse within 7 of the boss is not shoved into a hop.
TEST_F(Boss1States, the_shove_leaves_group_members_alone) {
    struct Row {
        int16_t type, acLock;
        int16_t typeAfter;
    };
    const Row rows[] = {{11, 2, 11}, {12, 0, 12}, {12, 1, 12}, {1, 0, 6}};
    for (const Row &r : rows) {
        Fighting(D3DXVECTOR3(100.0f, 0.0f, 100.0f), 13);
        Boss1.Action = 0;
        Boss1.AcLock = 100;
        Jiki.vPos = D3DXVECTOR3(300.0f, 0.0f, 300.0f);
        Mouse(30, D3DXVECTOR3(103.0f, 0.0f, 100.0f), r.type, 1);
        En[30].AcLock = r.acLock;
        BossFrame();
        EXPECT_EQ(En[30].Type, r.typeAfter) << "state " << r.type << ", place " << r.acLock;
    }
}

TEST_F(Boss1States, sparks_end_with_the_super_attack_however_it_ends) {
    Fighting(D3DXVECTOR3(100.0f, 0.0f, 100.0f), 9);
    Boss1.AcLock = 1;
    Boss1.HP = 2;
    SparkInit();
    ASSERT_EQ(Spa.Flg, 1);
    Jiki.vPos = D3DXVECTOR3(100.0f, 0.0f, 95.0f);
    SetAttackRot(0.0f);
    BossFrame(35); // killed in the middle of it
    EXPECT_EQ(Boss1.bType, 15);
    EXPECT_EQ(Spa.Flg, 0);
    FireInit();
    EXPECT_EQ(Spa.Flg, 2) << "the store is free for the next effect";

    SparkEnd();
    SparkInit();
    Boss1_Load(&Boss1);
    EXPECT_EQ(Spa.Flg, 0) << "a new battle starts with the store free";
}

TEST_F(Boss1States, the_bouncing_ball_comes_back_off_a_wall) {
    // Heading 90: the ball's forward speed carries it along +x into the wall at 675.
    Fighting(D3DXVECTOR3(660.0f, 0.0f, 300.0f), 4);
    Boss1.fRot = 90.0f;
    Boss1.AcLock = 2;
    Boss1.vPos.y = 20.0f;
    Boss1.vSub = D3DXVECTOR3(0.0f, 0.2f, 2.0f);
    Jiki.vPos = D3DXVECTOR3(300.0f, 0.0f, 300.0f);
    float maxX = 0.0f;
    for (int i = 0; i < 40; ++i) {
        BossFrame();
        maxX = std::max(maxX, Boss1.vPos.x);
    }
    EXPECT_LE(maxX, 670.0f);
    EXPECT_LT(Boss1.vPos.x, 640.0f) << "it rolls back into the arena";
}

// A hero standing in a corner with the boss pinned against the wall in front of him: the boss
// completes its turn away (90 degrees at 5 a frame), lets go of the wall and chooses its
// attacks again, so the corner is no safe place to hack at it from.
TEST_F(Boss1States, pinned_in_a_corner_the_boss_leaves_the_wall_and_attacks) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::srand(seed);
        // Against the x = 0 wall by the corner, facing the hero who stands in it.
        Fighting(D3DXVECTOR3(5.0f, 0.0f, 8.0f));
        Boss1.fRot = 208.0f;
        Boss1.Wall = 1;
        Boss1.HW_Rot = Boss1.fRot;
        Boss1.Action = Boss1.AcLock = 0;
        Boss1.HP = 250;
        Jiki.vPos = D3DXVECTOR3(1.5f, 1.55f, 1.5f);
        int firstAttack = -1, firstBlow = -1;
        for (int f = 0; f < 1500 && (firstAttack < 0 || firstBlow < 0); ++f) {
            const int16_t before = Boss1.bType;
            const int16_t dam = BossFrame();
            Cam.sEffect = 0;
            if (firstAttack < 0 && before == 0 && Boss1.bType != 0) firstAttack = f;
            if (firstBlow < 0 && dam > 10) firstBlow = f;
        }
        EXPECT_GE(firstAttack, 0) << "seed " << seed << ": the boss never chose an attack";
        EXPECT_GE(firstBlow, 0) << "seed " << seed << ": the hero was never hurt";
    }
}

TEST_F(Boss1States, missiles_only_from_free_slots) {
    Fighting(D3DXVECTOR3(100.0f, 0.0f, 100.0f), 10);
    En[0].Type = 21; // still flying
    Boss1.Action = 1;
    Boss1.AcLock = 0;
    BossFrame();
    EXPECT_EQ(En[0].Type, 21);
    for (int i = 1; i < 25; ++i)
        EXPECT_EQ(En[i].Type, 19);
    Boss1.Action = 3;
    BossFrame();
    EXPECT_TRUE(En[1].Type == 20 || En[1].Type == 22) << "the first free slot below 3";
}

} // namespace
