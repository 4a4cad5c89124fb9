// Each special move started from a prepared mouse, run frame by frame: how long it lasts, how
// far it moves the mouse and the state it ends in.
#include "moves_fixture.h"

#include <algorithm>
#include <functional>

using namespace spectest;

namespace {

using MoveTest = SpecialTest;

struct MoveCase {
    const char *name;
    int16_t Type;
    std::function<void(_Enemy &)> prepare;
    int frames;        // the frame on which the move ends
    D3DXVECTOR3 moved; // world displacement on the ground by then (the mouse faces +z)
    bool grounded;     // the move keeps the mouse on the ground all along
};

TEST_F(MoveTest, EachMoveLastsItsFramesAndEndsChasing) {
    const MoveCase cases[] = {
        // Five swings of 135 degrees at 5 a frame, the first from the middle.
        {"tail wag", 3, [](_Enemy &) {}, 14 + 4 * 27, {0, 0, 0}, true},
        // 23 wind-up frames, then a leap whose phase step grows 0.3 a frame: 100 + 0.3 x
        // 23 x 24 / 2 passes 180 on its 23rd frame.
        {"tackle", 4, [](_Enemy &) {}, 23 + 23, {0, 0, 0}, false},
        {"hop attack",
         7,
         [](_Enemy &e) { e.Action = 1, e.HW_Rot = 100; },
         17 + 9,
         {0, 0, 0},
         false},
        // 81 frames flat, then round again at 1.5 a frame from 10 to past 30.
        {"squash", 8, [](_Enemy &e) { e.wRot = 10, e.AcLock = 80; }, 81 + 14, {0, 0, 0}, true},
        // Four turns of 18 frames at 20 degrees, 0.2 aside a frame. Rolling one way the angle
        // wraps below 0 on the very first frame; the other way it first climbs past 360.
        {"side roll", 10, [](_Enemy &) {}, 1 + 3 * 18, {0.2f * 55, 0, 0}, true},
        {"side roll back",
         10,
         [](_Enemy &e) { e.AcLock = 1; },
         19 + 3 * 18,
         {-0.2f * 73, 0, 0},
         true},
        // 15 flash frames of 3 frames each.
        {"bulb flash", 13, [](_Enemy &e) { e.wRot = 2.5f; }, 45, {0, 0, 0}, true},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        _Enemy &e = Place(5, c.Type, D3DXVECTOR3(200, 0, 200));
        c.prepare(e);
        int ended = 0;
        for (int f = 1; f <= 400 && !ended; ++f) {
            Step(5);
            if (e.Type != c.Type && !(c.Type == 8 && e.Type == 9)) ended = f;
        }
        EXPECT_EQ(ended, c.frames);
        EXPECT_EQ(e.Type, 1);
        if (!c.grounded) continue;
        EXPECT_NEAR(e.vPos.x - 200.0f, c.moved.x, 1e-3f);
        EXPECT_NEAR(e.vPos.z - 200.0f, c.moved.z, 1e-3f);
        EXPECT_NEAR(e.vPos.y, 0.0f, 1e-4f);
    }
}

// The wind-up wiggles +0.2 on every fifth frame and -0.2 on other sevenths, then the leap
// throws the mouse forward and up, spinning about its forward axis.
TEST_F(MoveTest, ATackleWigglesThenLeapsForward) {
    _Enemy &e = Place(5, 4, D3DXVECTOR3(200, 0, 200));
    float x[24] = {};
    for (int f = 1; f <= 23; ++f) {
        Step(5);
        x[f] = e.vPos.x - 200.0f;
    }
    EXPECT_NEAR(x[5], 0.2f, 1e-5f);
    EXPECT_NEAR(x[7], 0.0f, 1e-5f);
    EXPECT_NEAR(x[20], 0.4f, 1e-5f);
    EXPECT_NEAR(x[21], 0.2f, 1e-5f);
    EXPECT_NEAR(x[23], 0.2f, 1e-5f);
    EXPECT_EQ(e.AcLock, 1);
    EXPECT_EQ(e.HW_Rot, 100.0f);
    // The first leap frame: sin 100 degrees x atan(1) x 0.1 up, twice that forward; the
    // second: sin 100.3 degrees x atan(2) x 0.1, the phase having stepped 1 x 0.3.
    const float up[2] = {0.07734662f, 0.10893071f};
    for (float want : up) {
        Frame f = Step(5);
        EXPECT_NEAR(f.step.y, want, 1e-6f);
        EXPECT_NEAR(f.step.z, 2 * want, 2e-6f);
    }
    while (e.Type == 4)
        Step(5);
    EXPECT_GT(e.vPos.z - 200.0f, 3.0f);
}

TEST_F(MoveTest, TheFlashGrowsAndTheFlashFrameAdvancesEveryThirdFrame) {
    _Enemy &e = Place(5, 13, D3DXVECTOR3(200, 0, 200));
    e.wRot = 2.0f;
    for (int f = 1; f <= 9; ++f)
        Step(5);
    EXPECT_EQ(e.Action, 3);
    EXPECT_FLOAT_EQ(e.wRot, 2.0f + 9 * 0.05f);
}

// A hop forward moves 0.5 x AcLock a frame for its 17 frames; with AcLock 0 the mouse hops on
// the spot. The landing may squash it.
TEST_F(MoveTest, AHopForwardCoversHalfItsSpeedFactorEachFrame) {
    for (int16_t speed = 0; speed <= 2; ++speed) {
        SCOPED_TRACE(speed);
        _Enemy &e = Place(5, 6, D3DXVECTOR3(200, 0, 200));
        e.AcLock = speed;
        e.HW_Rot = 100;
        float top = 0.0f;
        int f = 0;
        while (e.Type == 6 && f < 100) {
            Frame fr = Step(5);
            ++f;
            top = std::max(top, e.vPos.y);
            // sin 100 and sin 105 degrees x 0.7: the phase steps 5 a frame.
            if (f <= 2) {
                EXPECT_NEAR(fr.step.y, f == 1 ? 0.68936543f : 0.67614808f, 1e-6f);
            }
        }
        EXPECT_EQ(f, 17);
        EXPECT_TRUE(e.Type == 1 || e.Type == 8);
        EXPECT_NEAR(e.vPos.z - 200.0f, 0.5f * speed * 17, 1e-3f);
        EXPECT_GT(top, 1.0f);
    }
}

TEST_F(MoveTest, ACannonMouseAimsFiresAndRecoils) {
    _Enemy &e = Place(5, 5, D3DXVECTOR3(200, 0, 200), 0.0f, 1);
    e.wRot = 300.0f;
    // Aiming wanders within the barrel's range until it fires.
    for (int f = 0; f < 400 && e.Action == 0; ++f) {
        Step(5);
        EXPECT_GE(e.wRot, 270.0f);
        EXPECT_LE(e.wRot, 340.0f);
    }
    ASSERT_EQ(e.Action, 1);
    Step(5);
    EXPECT_EQ(e.Action, 2);
    EXPECT_EQ(Canon[0].Flg, 1);
    EXPECT_FLOAT_EQ(Canon[0].vPos.y, 1.2f);
    // Recoil: half a unit back on its first frame, over after 11 frames.
    for (int f = 1; f <= 11; ++f)
        Step(5);
    EXPECT_FLOAT_EQ(e.vPos.z, 199.5f);
    EXPECT_EQ(e.Action, 3);
    Step(5);
    EXPECT_EQ(e.Type, 1);
    EXPECT_EQ(e.wRot, 0.0f);

    // The long barrel fires flat shells.
    _Enemy &l = Place(6, 5, D3DXVECTOR3(300, 0, 200), 0.0f, 3);
    l.Action = 1;
    l.wRot = 270.0f;
    Step(6);
    EXPECT_EQ(LCanon[0].Flg, 1);
}

TEST_F(MoveTest, ACannonWithEveryShellBusyGoesStraightBackToChasing) {
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Canon_Init(D3DXVECTOR3(0, 0, 0), 0, 300, 0, 0));
    _Enemy &e = Place(5, 5, D3DXVECTOR3(200, 0, 200), 0.0f, 1);
    e.Action = 1;
    Step(5);
    EXPECT_EQ(e.Action, 3);
    Step(5);
    EXPECT_EQ(e.Type, 1);
    EXPECT_FLOAT_EQ(e.vPos.z, 200.0f); // no recoil
}

} // namespace
