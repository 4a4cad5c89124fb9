// Cannon shells and confusion rings: their paths against hand-worked numbers, what they do to
// the hero, how long they last and how many can fly.
#include "moves_fixture.h"

#include "player/attack.h"

#include <algorithm>
#include <cmath>

using namespace spectest;

namespace {

using ShotTest = SpecialTest;

const D3DXVECTOR3 kMouse(200, 0, 200);

int BurstFrames(CANON &c, bool flat) {
    int f = 0;
    int16_t dam = 0;
    while (c.Flg != 0 && f < 500) {
        if (flat)
            LCanon_Move(kFarHero, 0, &dam);
        else
            Canon_Move(kFarHero, 0, &dam);
        ++f;
    }
    return f;
}

TEST_F(ShotTest, TheBarrelElevationSetsPitchAndSpeed) {
    struct {
        float elevation, pitch, speed;
    } cases[] = {{270, 340, 0.2f}, {305, 305, 0.305f}, {340, 270, 0.41f}};
    for (auto c : cases) {
        Canon_Clear();
        ASSERT_TRUE(Canon_Init(kMouse, 30, c.elevation, 0, 0));
        EXPECT_FLOAT_EQ(Canon[0].fRotX, c.pitch);
        EXPECT_NEAR(Canon[0].fSpeed, c.speed, 1e-6f);
        EXPECT_EQ(Canon[0].vPos, kMouse + D3DXVECTOR3(0, 1.2f, 0));
        ASSERT_TRUE(Canon_Init(kMouse, 30, c.elevation, 0, 1));
        EXPECT_EQ(LCanon[0].vPos, kMouse + D3DXVECTOR3(0, 0.8f, 0.7f));
    }
}

TEST_F(ShotTest, ALobbedShellClimbsTurnsOverAndFalls) {
    // Pitch 340, speed 0.2: (0, -0.025, 0.2) pitched by 340 degrees is
    // (0, -0.025 cos 340 + 0.2 sin 20, 0.025 sin 340 ... ) = (0, 0.0449117, 0.196489).
    ASSERT_TRUE(Canon_Init(D3DXVECTOR3(1, 0, 1), 0, 270, 0, 0));
    int16_t dam = 0;
    Canon_Move(kFarHero, 0, &dam);
    EXPECT_NEAR(Canon[0].vPos.y - 1.2f, 0.0449117f, 1e-6f);
    EXPECT_NEAR(Canon[0].vPos.z - 1.0f, 0.196489f, 1e-6f);
    EXPECT_FLOAT_EQ(Canon[0].fRotX, 345.0f);

    // Fired straight up it climbs about five units, turns over and dives at 40 degrees, coming
    // down within a short run of the mouse.
    Canon_Clear();
    ASSERT_TRUE(Canon_Init(kMouse, 0, 340, 0, 0));
    float top = 0.0f;
    int f = 0;
    while (Canon[0].Flg == 1 && f < 500) {
        Canon_Move(kFarHero, 0, &dam);
        top = std::max(top, Canon[0].vPos.y);
        ++f;
    }
    EXPECT_GT(top, 4.0f);
    EXPECT_LT(std::fabs(Canon[0].vPos.z - 200.0f), 16.0f);
    EXPECT_EQ(Canon[0].Flg, 2);
    EXPECT_EQ(dam, 0);
    // Its explosion: 15 pictures of 3 frames each, then the slot is free.
    EXPECT_EQ(BurstFrames(Canon[0], false), 45);
}

TEST_F(ShotTest, ShellsHurtTheHeroTheyReachAndBurstOnHim) {
    const D3DXVECTOR3 hero(200, 1.2f, 200.9f);
    for (int16_t type = 0; type <= 1; ++type) {
        Canon_Clear();
        ASSERT_TRUE(Canon_Init(kMouse + D3DXVECTOR3(0, 0, type ? -1.5f : 0.0f), 0, 270, 0, type));
        int16_t dam = 0;
        for (int f = 0; f < 3; ++f) {
            if (type == 0)
                Canon_Move(hero, 0, &dam);
            else
                LCanon_Move(hero, 0, &dam);
        }
        EXPECT_EQ(dam, 11) << "type " << type;
        EXPECT_GE((type ? LCanon : Canon)[0].Flg, 2);
    }
}

TEST_F(ShotTest, ASwingBurstsShellsWithinTwiceItsReachOfItsPoint) {
    // Attack value 22: reach 2, so the point is 2 ahead of the hero and shells within 4 burst.
    SetAttackRot(0);
    const D3DXVECTOR3 hero(100, 0, 100), point(100, 0, 102);
    struct {
        float off;
        int16_t attack;
        bool bursts;
    } cases[] = {{3.5f, 22, true}, {4.5f, 22, false}, {0.0f, 0, false}};
    for (auto c : cases) {
        Canon_Clear();
        ASSERT_TRUE(Canon_Init(point + D3DXVECTOR3(c.off, -1.2f, 0), 0, 270, -10, 0));
        Canon[0].fSpeed = 0.0f; // hold it in place
        int16_t dam = 0;
        Canon_Move(hero, c.attack, &dam);
        EXPECT_EQ(Canon[0].Flg != 1, c.bursts) << c.off << " " << c.attack;
    }
}

TEST_F(ShotTest, AFlatShellBurstsAtTheArenaWall) {
    ASSERT_TRUE(Canon_Init(D3DXVECTOR3(670, 0, 300), 90, 270, 0, 1)); // heading +x
    int16_t dam = 0;
    int f = 0;
    while (LCanon[0].Flg < 10 && f < 50) {
        LCanon_Move(kFarHero, 0, &dam);
        ++f;
    }
    EXPECT_LE(LCanon[0].vPos.x, 675.0f - 0.5f + 1e-3f);
    EXPECT_GE(LCanon[0].Flg, 11);
    EXPECT_LE(f, 5);
    EXPECT_EQ(BurstFrames(LCanon[0], true), 45);
}

// Mended: once its explosion is over a flat shell waits for its ribbon to fade without playing
// the explosion a second time.
TEST_F(ShotTest, AFlatShellsExplosionPlaysOnceWhileItsRibbonFades) {
    ASSERT_TRUE(Canon_Init(kMouse, 0, 270, 0, 1));
    LCanon[0].Flg = 22; // bursting with ribbon 0 still fading
    LCanon[0].fSpeed = 0.0f;
    int16_t dam = 0;
    bool over = false;
    for (int f = 0; f < 120 && LCanon[0].Flg != 0; ++f) {
        LCanon_Move(kFarHero, 0, &dam);
        if (LCanon[0].BomNo == -1) over = true;
        if (over) {
            EXPECT_EQ(LCanon[0].BomNo, -1) << "frame " << f;
        }
    }
    EXPECT_TRUE(over);
}

TEST_F(ShotTest, EachBarrelHasFiveShells) {
    for (int16_t type = 0; type <= 1; ++type) {
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(Canon_Init(kMouse, 0, 300, 0, type));
        EXPECT_FALSE(Canon_Init(kMouse, 0, 300, 0, type));
    }
    Canon_Clear(); // a stage load
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Canon[i].Flg | LCanon[i].Flg, 0);
}

// A ring starts still and small: it moves atan(fLife in radians) x 0.1 before ageing by 5.
TEST_F(ShotTest, ARingDriftsSpeedingUpAndConfusesOnlyWhileYoung) {
    InitRing(D3DXVECTOR3(1, 0, 1), 0, 0);
    EXPECT_FLOAT_EQ(ring[0].vPos.y, 0.9f);
    D3DXVECTOR3 hero(300, 0, 300);
    for (int u = 0; u < 3; ++u)
        UpDateRing(&ring[0], hero);
    // 0 + atan(0.0872665) + atan(0.1745329), times 0.1.
    EXPECT_NEAR(ring[0].vPos.z - 1.0f, 0.0259840f, 1e-6f);

    // A hero standing on the ring is confused by updates 1 to 30, never after; the 52nd
    // update frees the slot.
    ClearRing();
    InitRing(D3DXVECTOR3(50, 0, 50), 0, 1);
    int last = 0, updates = 0;
    while (ring[0].Flg && updates < 100) {
        ++updates;
        int16_t st = 0;
        Ring(ring[0].vPos, &st);
        if (st == 2) last = updates;
    }
    EXPECT_EQ(last, 30);
    EXPECT_EQ(updates, 52);
}

TEST_F(ShotTest, FiveRingsAtMostAndTwoTouchesConfuseOnce) {
    for (int i = 0; i < 6; ++i)
        InitRing(D3DXVECTOR3(1.5f * float(i), 0, 0), 0, int16_t(i % 2));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ring[i].vPos.x, 1.5f * float(i));
    int16_t st = 0;
    Ring(D3DXVECTOR3(0.75f, 0.9f, 0), &st); // touching the first two
    EXPECT_EQ(st, 2);
    EXPECT_EQ(rUsed, 0);
    st = 0;
    Ring(D3DXVECTOR3(300, 0, 300), &st);
    EXPECT_EQ(st, 0);
}

} // namespace
