// The chase camera against hand-worked numbers: the yaw that trails the hero, pitch and field
// of view while boosting, the camera effects that freeze play, and the lock-on eye.
#include "stage/camera.h"

#include "core/globals.h"
#include "boss/boss.h"
#include "math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const D3DXVECTOR3 kHero(100, 1.55f, 200);

void ExpectVec(D3DXVECTOR3 got, D3DXVECTOR3 want, const char *what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(Camera, yaw_trails_the_hero_by_a_tenth_of_the_whole_degree_gap) {
    struct Case {
        const char *what;
        float camYaw, heroYaw;
        int16_t turnLR, quick, hit, lock;
        std::vector<float> expect; // camera yaw after each frame
    };
    const Case cases[] = {
        {"closing in from the left", 90, 100, 1, 0, 0, 0, {91, 91.9f, 92.7f, 93.4f}},
        {"the hero on the other side is snapped onto", 90, 80, 1, 0, 0, 0, {80, 80}},
        {"turning left", 100, 90, -1, 0, 0, 0, {99, 98.1f}},
        {"no turn input yet: the camera holds", 90, 100, 0, 0, 0, 0, {90, 90}},
        {"under a degree it stops short", 99.5f, 100, 1, 0, 0, 0, {99.5f}},
        {"the first frames of a quick turn hold", 90, 100, 1, 2, 0, 0, {90}},
        {"the fourth frame of a quick turn follows", 90, 100, 1, 4, 0, 0, {91}},
        {"a heavy hit holds", 90, 100, 1, 0, 1, 0, {90}},
        {"a lock follows even through a heavy hit", 90, 100, 1, 0, 1, 1, {91}},
        // Whole turns apart (a dizzy spin never wraps the hero's yaw): the shorter way.
        {"two turns behind", -630, 100, 1, 0, 0, 0, {91, 91.9f}},
        {"two turns ahead", 810, 100, 1, 0, 0, 0, {91}},
        {"holding with no turn input yet, by whole turns only", -630, 100, 0, 0, 0, 0, {90}},
        // Under a whole turn apart the gap stands: a quick turn to the left made while the
        // camera lagged on the right swings on to the left.
        {"half a turn and more after a quick turn", 340.9f, 160, -1, 4, 0, 0, {322.9f, 306.7f}},
    };
    for (const Case &c : cases) {
        OMC_Init(c.camYaw);
        Cam.sTurnLR = c.turnLR;
        Cam.sLock = c.lock;
        for (size_t i = 0; i < c.expect.size(); ++i) {
            OMC_Go(kHero, c.heroYaw, c.hit, c.quick, 0);
            EXPECT_NEAR(Cam.fRot, c.expect[i], 1e-4f) << c.what << ", frame " << i;
        }
    }
}

TEST(Camera, turn_timer_runs_only_while_the_camera_holds_and_ends_after_ten) {
    OMC_Init(0);
    Cam.sTurnTime = 1;
    for (int i = 0; i < 9; ++i)
        OMC_Go(kHero, 0, 0, 0, 0);
    EXPECT_EQ(Cam.sTurnTime, 10);
    OMC_Go(kHero, 0, 0, 0, 0);
    EXPECT_EQ(Cam.sTurnTime, 0);
}

TEST(Camera, boosting_tilts_and_widens_the_view_then_both_settle_back) {
    OMC_Init(0);
    for (int i = 0; i < 10; ++i)
        OMC_Go(kHero, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(Cam.fFov, 70); // level flight: +1 a frame up to 70
    EXPECT_FLOAT_EQ(Cam.fPitch, 0);
    OMC_Go(kHero, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(Cam.fFov, 70);

    for (int i = 0; i < 25; ++i)
        OMC_Go(kHero, 0, 0, 0, 2); // climbing
    EXPECT_FLOAT_EQ(Cam.fPitch, -20);
    OMC_Go(kHero, 0, 0, 0, 3); // diving: +3 a frame, capped at 72
    EXPECT_FLOAT_EQ(Cam.fFov, 72);
    EXPECT_FLOAT_EQ(Cam.fPitch, -19);

    for (int i = 0; i < 12; ++i)
        OMC_Go(kHero, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(Cam.fFov, 60);
    EXPECT_FLOAT_EQ(Cam.fPitch, -7);
    for (int i = 0; i < 7; ++i)
        OMC_Go(kHero, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(Cam.fPitch, 0);

    // The frame follows the pitch: a climbing camera looks up.
    OMC_Init(0);
    for (int i = 0; i < 5; ++i)
        OMC_Go(kHero, 0, 0, 0, 2);
    EXPECT_NEAR(Cam.mCam._32, std::sin(5 * 0.017453292f), 1e-5f);
    EXPECT_FLOAT_EQ(Cam.mCam._41, kHero.x);
    EXPECT_FLOAT_EQ(Cam.mCam._43, kHero.z);
}

// Frames an effect keeps the game frozen (sEffect non-zero after OMC_Go).
int FrozenFrames(int16_t effect) {
    OMC_Init(0);
    Cam.sEffect = effect;
    int n = 0;
    while (Cam.sEffect != 0 && n < 1000) {
        OMC_Go(kHero, 0, 0, 0, 0);
        ++n;
    }
    return n;
}

TEST(Camera, effects_freeze_play_for_their_frames_and_leave_the_eye_where_they_say) {
    // Crushing hit: 60 -> 120 by 1.5 in 41 frames, then one frame snaps back.
    EXPECT_EQ(FrozenFrames(1), 42);
    EXPECT_FLOAT_EQ(Cam.fFov, 60);
    EXPECT_FLOAT_EQ(Cam.vShift.z, 0);
    // Death pull-back: 0.2 a frame to 5.5 behind, where it stays.
    EXPECT_EQ(FrozenFrames(3), 28);
    EXPECT_FLOAT_EQ(Cam.vShift.z, -5.5f);
    // Long pull-back: 78 frames to 15.5 behind, rising to 10.5.
    EXPECT_EQ(FrozenFrames(4), 78);
    EXPECT_FLOAT_EQ(Cam.vShift.z, -15.5f);
    EXPECT_FLOAT_EQ(Cam.vShift.y, 10.5f);
    Cam.sEffect = 5;
    OMC_Go(kHero, 0, 0, 0, 0);
    ExpectVec(Cam.vShift, D3DXVECTOR3(0, 0, 0), "reset");
    EXPECT_EQ(Cam.sEffect, 0);
}

struct Eye {
    D3DXVECTOR3 eye, look;
};

Eye LockedEye(D3DXVECTOR3 boss) {
    OMC_Init(0);
    OMC_Go(kHero, 0, 0, 0, 0);
    Cam.sLock = 1;
    Eye e{D3DXVECTOR3(0, 2.3f, -4.5f), D3DXVECTOR3(0, 0.4f, 3)};
    OMC_Set(&e.eye, &e.look, boss);
    return e;
}

TEST(Camera, lock_on_swings_the_eye_behind_the_hero_toward_the_boss) {
    // Free view: 2.3 above and 4.5 behind, looking 3 ahead.
    OMC_Init(0);
    OMC_Go(kHero, 0, 0, 0, 0);
    Eye free{D3DXVECTOR3(0, 2.3f, -4.5f), D3DXVECTOR3(0, 0.4f, 3)};
    OMC_Set(&free.eye, &free.look, D3DXVECTOR3(0, 0, 0));
    ExpectVec(free.eye, D3DXVECTOR3(100, 3.85f, 195.5f), "free eye");
    ExpectVec(free.look, D3DXVECTOR3(100, 1.95f, 203), "free look-at");

    // The boss straight ahead at the camera's height: no turn, one unit further back.
    Eye ahead = LockedEye(D3DXVECTOR3(100, 1.55f, 260));
    ExpectVec(ahead.eye, D3DXVECTOR3(100, 3.85f, 194.5f), "eye, boss ahead");
    ExpectVec(ahead.look, D3DXVECTOR3(100, 1.95f, 263), "look-at, boss ahead");

    // The boss off to the right at (130, 1.55, 230): the eye goes round to the hero's left
    // and back, staying upright and 2.3 above him, on the line from the boss through him.
    Eye side = LockedEye(D3DXVECTOR3(130, 1.55f, 230));
    EXPECT_NEAR(side.eye.y, 3.85f, 1e-4f);
    float back = 5.5f / std::sqrt(2.0f);
    EXPECT_NEAR(side.eye.x, 100 - back, 1e-3f);
    EXPECT_NEAR(side.eye.z, 200 - back, 1e-3f);
    D3DXMATRIX m;
    GetCamMat(&m);
    EXPECT_NEAR(m._31, std::sqrt(0.5f), 1e-5f); // forward now points at the boss
}

TEST(Camera, billboards_face_the_locked_eye_upright_with_the_boss_straight_behind) {
    NowPlaying = 1;
    Boss1.vPos = D3DXVECTOR3(100, 1.55f, 140);
    OMC_Init(0);
    OMC_Go(kHero, 0, 0, 0, 0);
    Cam.sLock = 1;
    // A sprite at the hero faces the eye in front of him and above him, the eye of OMC_Set:
    // turned round, and looked down on (forward axis pointing down toward it).
    D3DXMATRIX m;
    GetBillBoardRot(&m, kHero);
    EXPECT_NEAR(m._11, -1, 1e-4f);
    EXPECT_NEAR(m._32, -2.3f / std::sqrt(2.3f * 2.3f + 5.5f * 5.5f), 1e-4f);
    EXPECT_NEAR(m._33, -5.5f / std::sqrt(2.3f * 2.3f + 5.5f * 5.5f), 1e-4f);
    Boss1.vPos = D3DXVECTOR3(0, 0, 0);
    NowPlaying = 0;
}

TEST(Camera, lock_on_with_the_boss_straight_behind_turns_round_and_stays_upright) {
    Eye e = LockedEye(D3DXVECTOR3(100, 1.55f, 140));
    // Turned about the up axis: the eye is in front of the hero, above him, looking back.
    EXPECT_NEAR(e.eye.x, 100, 1e-4f);
    EXPECT_NEAR(e.eye.y, 3.85f, 1e-4f);
    EXPECT_NEAR(e.eye.z, 205.5f, 1e-4f);
    EXPECT_NEAR(e.look.y, 1.95f, 1e-4f);
    EXPECT_NEAR(e.look.z, 137, 1e-4f);
    D3DXMATRIX m;
    GetCamMat(&m);
    EXPECT_NEAR(m._22, 1, 1e-5f); // up stays up
    EXPECT_NEAR(m._33, -1, 1e-5f);
}

} // namespace
