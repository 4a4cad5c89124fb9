// Boss 3's drop, shrink and attacks against numbers worked by hand: how it chooses, what
// each attack puts in its slots and for how long, and what each one costs the hero.
#include "boss3_fixture.h"

#include "audio/sound.h"

#include <cstdlib>

namespace {

using namespace boss3;

class Boss3States : public Boss3Test {
  protected:
    // The ship standing still on the ground at (300, 0.15, 300), the hero `ahead` in front
    // of its bow; one turning frame makes it choose.
    int16_t ChooseOnce(float ahead) {
        Boss1.bType = kTurn;
        Boss1.fFall = 0.0f;
        Boss1.vPos = D3DXVECTOR3(300.0f, Boss1.G_Height, 300.0f);
        Boss1.Action = Boss1.AcLock = 0;
        D3DXMATRIX s, t;
        D3DXMatrixScaling(&s, 0.1f, 0.1f, 0.1f);
        D3DXMatrixTranslation(&t, 300.0f, Boss1.G_Height, 300.0f);
        Boss1.mPos = s * t;
        Boss1.fRot = 0.0f;
        Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 300.0f + ahead);
        ShipFrame();
        return Boss1.bType;
    }
};

TEST_F(Boss3States, the_giant_ship_drops_in_and_shrinks_before_it_fights) {
    // Each frame the height falls by 0.1 + fFall and fFall grows by 0.698: 150 - 1.1 = 148.9,
    // 148.9 - 1.798 = 147.102, ... and on the 20th frame it is below the ground.
    struct Step {
        int frame;
        float y, fall;
    } steps[] = {
        {1, 148.9f, 1.698f},    {2, 147.102f, 2.396f}, {3, 144.606f, 3.094f},
        {18, 23.406f, 13.564f}, {19, 9.742f, 14.262f}, {20, 0.15f, 0.698f},
    };
    Boss1.bFlg = 3;
    E1Num = 25;
    for (int i = 0; i < 25; ++i)
        En[i].Type = 19;
    Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 300.0f);
    int frame = 0;
    for (const Step &s : steps) {
        while (frame < s.frame) {
            ShipFrame();
            ++frame;
        }
        EXPECT_NEAR(Boss1.vPos.y, s.y, 2e-3f) << "frame " << s.frame;
        EXPECT_NEAR(Boss1.fFall, s.fall, 1e-4f) << "frame " << s.frame;
        EXPECT_EQ(Boss1.fScale, 1.0f) << "still giant";
    }
    EXPECT_EQ(Boss1.bType, kShrink) << "the first choice, on the landing frame";

    // 0.01 a frame from 1: on the 91st frame it is below 0.1 and held there.
    int frames = 0;
    while (Boss1.bType == kShrink && frames < 200) {
        ShipFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 91);
    EXPECT_EQ(Boss1.fScale, 0.1f);
    EXPECT_EQ(Boss1.SubCount, 1);
    EXPECT_EQ(Boss1.bType, kTurn);
    EXPECT_EQ(Boss1.HP, 300);
}

TEST_F(Boss3States, nothing_is_chosen_before_the_shrink_whatever_the_dice) {
    Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f));
    Boss1.SubCount = 0;
    Boss1.fScale = 1.0f;
    bLEVEL = 2; // even the forced fireball waits
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::srand(seed);
        EXPECT_EQ(ChooseOnce(30.0f), kShrink) << "seed " << seed;
    }
}

TEST_F(Boss3States, what_the_ship_chooses_and_when) {
    Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f));
    auto Reset = [] {
        for (int i = 0; i < 25; ++i)
            En[i].Type = 19;
        Boss1.bType = kTurn;
    };
    // Far off the bow, free slots: a drawn 15..19 becomes 2..6, so every choice attacks.
    int idle = 0;
    for (int i = 0; i < 200; ++i) {
        Reset();
        idle += ChooseOnce(150.0f) == kTurn;
    }
    EXPECT_EQ(idle, 0);
    // Near and calm, a quarter of the draws do nothing.
    idle = 0;
    for (int i = 0; i < 200; ++i) {
        Reset();
        idle += ChooseOnce(30.0f) == kTurn;
    }
    EXPECT_GT(idle, 25);
    EXPECT_LT(idle, 80);
    // Angry and within 10: always the ring.
    bLEVEL = 1;
    for (int i = 0; i < 50; ++i) {
        Reset();
        ASSERT_EQ(ChooseOnce(8.0f), kRing);
        EXPECT_GE(Boss1.fFall, 1000.0f);
        EXPECT_LE(Boss1.fFall, 1450.0f);
    }
    // A busy slot: no gatling, missiles or lasers, ever.
    bLEVEL = 0;
    for (int i = 0; i < 300; ++i) {
        Reset();
        En[7].Type = 28;
        int16_t t = ChooseOnce(60.0f);
        ASSERT_TRUE(t != kGatling && t != kMissiles && t != kLasers) << "choice " << t;
    }
    // Anger 2 forces the fireball once; later it comes back rarely, and slower.
    bLEVEL = 2;
    SuperAttack = 0;
    Reset();
    EXPECT_EQ(ChooseOnce(8.0f), kFireball);
    EXPECT_EQ(SuperAttack, 1);
    int again = 0;
    for (int i = 0; i < 600; ++i) {
        Reset();
        SuperAttack = 1;
        if (ChooseOnce(60.0f) == kFireball) {
            ++again;
            EXPECT_EQ(SuperAttack, 2);
        }
    }
    EXPECT_GT(again, 5);
    EXPECT_LT(again, 40) << "about one in 15 of the 9 draws above 10";
}

TEST_F(Boss3States, the_shock_ring_speeds_up_and_hurts_on_its_band) {
    Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f), kRing);
    Boss1.fFall = 1000.0f;
    Jiki.vPos = D3DXVECTOR3(600.0f, 1.55f, 600.0f);
    // g = Action x 0.1 - cos(2 wRot), 0.1 while negative; wRot += 3g. The first nine frames
    // the cosine wins: 0.3 each. Frame 10: 1 - cos(5.4 deg) = 0.00444; frame 11: 1.1 -
    // cos(5.426 deg) = 0.10448.
    const float rings[] = {0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f, 2.1f, 2.4f, 2.7f, 2.7133f, 3.0268f};
    for (float w : rings) {
        ShipFrame();
        EXPECT_NEAR(Boss1.wRot, w, 2e-4f);
    }

    // With wRot 90 the cosine is -1: at frame count 10, g = 2 and wRot becomes 96, so the
    // ring's radius is 48 and it hurts from 8 to 48 out.
    struct Case {
        float dx, heroY;
        int16_t dam;
    } cases[] = {
        {20.0f, 1.55f, 27}, {47.0f, 1.55f, 27}, {5.0f, 1.55f, 0},
        {50.0f, 1.55f, 0},  {20.0f, 2.5f, 0}, // above it
    };
    for (const Case &c : cases) {
        Boss1.bType = kRing;
        Boss1.Action = 9;
        Boss1.wRot = 90.0f;
        Boss1.fFall = 1000.0f;
        Boss1.vPos = D3DXVECTOR3(300.0f, Boss1.G_Height, 300.0f);
        Jiki.vPos = D3DXVECTOR3(300.0f + c.dx, c.heroY, 300.0f);
        EXPECT_EQ(ShipFrame(), c.dam) << c.dx << ", " << c.heroY;
        EXPECT_NEAR(Boss1.wRot, 96.0f, 1e-3f);
    }
    // It ends once wRot passes 10 x its limit.
    Boss1.wRot = 9999.0f;
    Boss1.fFall = 1000.0f;
    ShipFrame();
    EXPECT_EQ(Boss1.bType, kTurn);
    EXPECT_EQ(Boss1.fFall, 0.0f);
    EXPECT_EQ(Boss1.wRot, 0.0f);
}

TEST_F(Boss3States, the_drill_hurts_at_its_tip_for_250_frames) {
    Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f), kDrill);
    InitBossMotion(Boss1.mPos);
    SetBossMotionType(15);
    // The tip is (8.5, 0, 95) of the hull at scale 0.1: (300.85, 0.15, 309.5) facing +z.
    struct Case {
        float x, z;
        int16_t dam;
    } cases[] = {
        {300.85f, 309.5f, 25}, {300.85f, 313.0f, 25}, {300.85f, 316.0f, 0}, {306.0f, 309.5f, 0}};
    for (const Case &c : cases) {
        Boss1.fRot = 0.0f;
        Boss1.AcLock = 0;
        Boss1.bType = kDrill;
        Jiki.vPos = D3DXVECTOR3(c.x, 1.55f, c.z);
        EXPECT_EQ(ShipFrame(), c.dam) << c.x << ", " << c.z;
    }
    EXPECT_NE(Boss1.EffectNo, -1) << "the drill trails its ribbon";
    EXPECT_EQ(bMType, 15) << "and spins";

    // The hero 45 degrees off to the right: the ship turns half a degree a frame to him.
    Jiki.vPos = D3DXVECTOR3(340.0f, 1.55f, 340.0f);
    Boss1.AcLock = 0;
    Boss1.fRot = 0.0f;
    int frames = 0;
    while (Boss1.bType == kDrill && frames < 400) {
        ShipFrame();
        ++frames;
        if (frames == 10) {
            EXPECT_NEAR(Boss1.fRot, 5.0f, 1e-4f);
        }
    }
    EXPECT_EQ(frames, 251);
    EXPECT_NEAR(Boss1.fRot, 45.0f, 0.5f) << "and then keeps its bow on him";
    EXPECT_EQ(Boss1.EffectNo, -1) << "the ribbon ends with the thrust";
}

TEST_F(Boss3States, guns_fill_the_slots) {
    Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f), kGatling);
    Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 400.0f);
    InitBossMotion(Boss1.mPos);
    SetBossMotionType(17); // the cap flips open, 20 degrees a frame
    // A bullet every sixth frame, from slot 0 on; after the 25th the cap shuts.
    int frames = 0;
    while (Boss1.bType == kGatling && frames < 400) {
        ShipFrame();
        ++frames;
        if (frames == 6) {
            EXPECT_EQ(En[0].Type, 28);
        }
        if (frames == 11) {
            EXPECT_EQ(En[1].Type, 19);
        }
    }
    EXPECT_EQ(frames, 150);
    EXPECT_EQ(CountType(28), 25);
    EXPECT_EQ(bMType, 18) << "and shuts again, 10 degrees a frame";
    EXPECT_EQ(mBoss_Hair.Rot[0], -110.0f);

    // Missiles: one a frame from the gun bay, 13 while calm, 25 once angry.
    for (int16_t level : {0, 1}) {
        Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f), kMissiles);
        bLEVEL = level;
        Boss1.Fly = 10;
        frames = 0;
        while (Boss1.bType == kMissiles && frames < 100) {
            ShipFrame();
            ++frames;
        }
        EXPECT_EQ(frames, level == 0 ? 13 : 25);
        EXPECT_EQ(CountType(20), level == 0 ? 13 : 25);
        EXPECT_EQ(Boss1.Fly, 0);
    }

    // Lasers: twelve bolts at once, eleven frames later twelve more, each spread once.
    Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f), kLasers);
    ShipFrame();
    EXPECT_EQ(CountType(27), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(En[i].Action, i);
    frames = 1;
    while (Boss1.bType == kLasers && frames < 100) {
        ShipFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 13);
    EXPECT_EQ(CountType(27), 24);
    EXPECT_EQ(En[23].Action, 11);
    EXPECT_EQ(En[24].Type, 19);
}

TEST_F(Boss3States, thunder_strikes_every_free_slot_and_crackles_for_ten_rounds) {
    Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f), kThunder);
    En[4].Type = 18; // still bursting: no bolt there
    SparkInit();
    int frames = 0;
    while (Boss1.AcLock == 0 && frames < 100) {
        ShipFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 26) << "slots 0 to 25 looked at, one a frame";
    EXPECT_EQ(CountType(29), 24);
    EXPECT_EQ(En[4].Type, 18);
    while (Boss1.bType == kThunder && frames < 1000) {
        ShipFrame();
        ++frames;
        ASSERT_TRUE(Boss1.bType != kThunder || Spa.Flg == 1);
    }
    EXPECT_EQ(frames, 26 + 10 * 26);
    EXPECT_EQ(Spa.Flg, 0) << "the sparks stop with it";
}

TEST_F(Boss3States, the_creeping_fire_follows_the_hero_then_burns) {
    Ship(D3DXVECTOR3(337.0f, 0.0f, 377.0f), kCreeping);
    Boss1.vSub = Boss1.vPos;
    Jiki.vPos = D3DXVECTOR3(237.0f, 1.55f, 377.0f);
    // A tenth of the way each frame: 337 -> 327 -> 318 -> 309.9.
    for (float x : {327.0f, 318.0f, 309.9f}) {
        EXPECT_EQ(ShipFrame(), 0) << "not lit yet";
        EXPECT_NEAR(Boss1.vSub.x, x, 1e-3f);
        EXPECT_EQ(Boss1.vSub.y, Boss1.G_Height);
    }
    int frames = 3;
    int16_t dam = 0;
    while (Boss1.AcLock == 0 && frames < 400) {
        EXPECT_EQ(dam, 0) << "not lit yet";
        dam = ShipFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 256);
    EXPECT_EQ(Boss1.Action, 255);
    EXPECT_EQ(Spa.Flg, 2) << "lit";
    EXPECT_EQ(dam, 25) << "the hero stands in it from the first lit frame";
    EXPECT_EQ(ShipFrame(), 25);
    Jiki.vPos.x += 6.0f;
    EXPECT_EQ(ShipFrame(), 0);
    frames += 2;
    while (Boss1.bType == kCreeping && frames < 1000) {
        ShipFrame();
        ++frames;
    }
    // Lit on frame 256, 49 frames of burning, 255 of dimming.
    EXPECT_EQ(frames, 256 + 49 + 255);
    EXPECT_EQ(Boss1.vSub, Boss1.vPos);
}

TEST_F(Boss3States, fire_markers_fill_the_floor_and_burn_with_the_boss) {
    Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f), kMarkers);
    En[2].Type = 28;
    Jiki.vPos = D3DXVECTOR3(-100.0f, 1.55f, -100.0f);
    BattleFrame();
    EXPECT_EQ(CountType(30), 24);
    for (int i = 0; i < 25; ++i) {
        if (i == 2) continue;
        EXPECT_GE(En[i].vPos.x, 20.0f);
        EXPECT_LE(En[i].vPos.x, 674.0f);
        EXPECT_GE(En[i].vPos.z, 20.0f);
        EXPECT_LE(En[i].vPos.z, 754.0f);
        EXPECT_EQ(En[i].vPos.y, 0.0f);
    }
    int frames = 1;
    while (Boss1.AcLock == 1 && frames < 400) {
        BattleFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 1 + 256);
    EXPECT_EQ(Spa.Flg, 2);
    // A marker burns the hero standing within 7 of it once lit.
    Jiki.vPos = En[0].vPos + D3DXVECTOR3(3.0f, 1.55f, 0.0f);
    int16_t dam = BattleFrame();
    EXPECT_GE(dam, 15);
    ++frames;
    while (Boss1.bType == kMarkers && frames < 1000) {
        BattleFrame();
        ++frames;
    }
    // Sub-phases 2 to 50 count up (49 frames), then 255 frames of dimming.
    EXPECT_EQ(frames, 1 + 256 + 49 + 255);
    EXPECT_EQ(CountType(30), 0) << "the markers have gone out with it";
}

TEST_F(Boss3States, the_fireball_charges_homes_in_and_burns) {
    Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f), kFireball);
    SuperAttack = 1;
    Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 400.0f);
    ShipFrame();
    // Over the bow: (0, 150.6, 139.8) of the hull at scale 0.1.
    EXPECT_NEAR(Boss1.vSub.y, 0.15f + 15.06f, 1e-3f);
    EXPECT_NEAR(Boss1.vSub.z, 300.0f + 13.98f, 1e-3f);
    int frames = 0;
    while (Boss1.AcLock == 1 && frames < 200) {
        ShipFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 101) << "0.01 a frame past 1";
    EXPECT_EQ(Boss1.fASize, 1.0f);
    // The first fireball closes 0.3 of the way a frame: 86.02 -> 60.21 -> 42.15 ...
    D3DXVECTOR3 start = Boss1.vSub;
    ShipFrame();
    D3DXVECTOR3 moved = Boss1.vSub - start;
    D3DXVECTOR3 gap = Jiki.vPos - start;
    EXPECT_NEAR(moved.z, 0.3f * gap.z, 1e-3f);
    EXPECT_NEAR(moved.y, 0.3f * gap.y, 1e-3f);
    int16_t dam = 0;
    frames = 0;
    while (Boss1.AcLock == 2 && frames < 100) {
        dam = ShipFrame();
        ++frames;
    }
    EXPECT_EQ(dam, 250) << "the strike";
    EXPECT_EQ(Cam.sEffect, 4);
    EXPECT_EQ(Boss1.Fly, 1);
    Cam.sEffect = 0;
    // The explosion: 100 points in every frame of it, the globe swells past 40 and is gone.
    frames = 0;
    while (Boss1.AcLock == 3 && frames < 400) {
        EXPECT_EQ(ShipFrame(), 100);
        ++frames;
    }
    EXPECT_EQ(frames, 146) << "until 7 wRot passes 255";
    EXPECT_EQ(Boss1.fASize, 0.0f);
    EXPECT_EQ(Cam.sEffect, 5);
    frames = 0;
    while (Boss1.bType == kFireball && frames < 400) {
        EXPECT_EQ(ShipFrame(), 0);
        ++frames;
    }
    EXPECT_EQ(frames, 101);
}

TEST_F(Boss3States, a_later_fireball_is_slower_and_a_wall_stops_it_harmlessly) {
    Ship(D3DXVECTOR3(600.0f, 0.0f, 300.0f), kFireball);
    SuperAttack = 2;
    Boss1.AcLock = 2;
    Boss1.fASize = 1.0f;
    Boss1.vSub = D3DXVECTOR3(600.0f, 15.0f, 300.0f);
    Jiki.vPos = D3DXVECTOR3(700.0f, 1.55f, 300.0f); // beyond the wall at 675
    ShipFrame();
    EXPECT_NEAR(Boss1.vSub.x, 605.0f, 1e-3f) << "a twentieth of the way";
    int16_t dam = 0;
    int frames = 0;
    while (Boss1.AcLock == 2 && frames < 200) {
        dam = static_cast<int16_t>(dam + ShipFrame());
        ++frames;
    }
    EXPECT_EQ(Boss1.AcLock, 3);
    EXPECT_EQ(Boss1.Fly, 0) << "a miss";
    EXPECT_NEAR(Boss1.vSub.x, 667.5f, 1e-3f) << "held off the wall";
    while (Boss1.AcLock == 3)
        dam = static_cast<int16_t>(dam + ShipFrame());
    EXPECT_EQ(dam, 0);
    EXPECT_EQ(Cam.sEffect, 0);
}

TEST_F(Boss3States, the_blow_reaches_twelve_per_unit_in_every_state) {
    // Reach 5 x 12 = 60 from the hit point 5 ahead of the hero swinging toward +z.
    struct Blow {
        int16_t state;
        float heroZ;
        int16_t hp, hpAfter, level;
    } blows[] = {
        {kTurn, 250.0f, 300, 297, 0},    // hit point at 255, 45 away
        {kShrink, 250.0f, 300, 297, 0},  // the shrink too
        {kRing, 236.0f, 300, 297, 0},    // 59 away
        {kThunder, 234.0f, 300, 300, 0}, // 61 away: short
        {kTurn, 250.0f, 201, 198, 1},    {kTurn, 250.0f, 101, 98, 2},
    };
    for (const Blow &b : blows) {
        Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f), b.state);
        if (b.state == kShrink) Boss1.fScale = 0.5f;
        if (b.state == kRing) Boss1.fFall = 1000.0f;
        bLEVEL = 0;
        Boss1.HP = b.hp;
        Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, b.heroZ);
        SetAttackRot(0.0f);
        ShipFrame(35);
        EXPECT_EQ(Boss1.HP, b.hpAfter) << "state " << b.state << " z " << b.heroZ;
        EXPECT_EQ(bLEVEL, b.level) << "state " << b.state << " hp " << b.hp;
    }
}

} // namespace
