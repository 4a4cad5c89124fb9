#include "boss/boss.h"
#include "frontend/result.h"
#include "frontend/scene.h"
#include "frontend_fixture.h"
#include "player/jiki.h"
#include "stage/camera.h"

class InGame : public FrontEndTest {
  protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        NowPlaying = 1;
    }
};

TEST_F(InGame, pause_toggles_once_per_press_and_dims_the_stage) {
    StageFrame({kPause});
    EXPECT_EQ(PAUSE, 1);
    EXPECT_EQ(UseFade, 3);
    EXPECT_EQ(FAlpha, 155);
    EXPECT_EQ(BGMFlg, 2) << "the music pauses";
    for (int i = 0; i < 10; ++i)
        StageFrame({kPause});
    EXPECT_EQ(PAUSE, 1) << "holding the key toggles once";
    StageFrame();
    StageFrame({kPause});
    EXPECT_EQ(PAUSE, 0);
    EXPECT_EQ(UseFade, 0);
    EXPECT_EQ(BGMFlg, 0);
}

// A pause and its resume leave the fade as it was before the pause: none running stays none,
// with no alpha left over from the pause veil, and a fade-in cut by the pause runs on from
// where it stood. The boss's closing fade after a pause then takes its 128 steps from clear
// again, not 50 from the veil's 155 with a jump to 61% black.
TEST_F(InGame, a_pause_leaves_the_fade_as_it_was) {
    struct Row {
        int32_t mode;
        int16_t alpha;
        int16_t alphaAfter; // the pause frame's own step runs first
    };
    for (const Row &r : {Row{0, 0, 0}, Row{4, 200, 198}}) {
        UseFade = r.mode;
        FAlpha = r.alpha;
        StageFrame({kPause});
        ASSERT_EQ(PAUSE, 1);
        StageFrame();
        StageFrame({kPause});
        ASSERT_EQ(PAUSE, 0);
        EXPECT_EQ(UseFade, r.mode) << r.mode;
        EXPECT_EQ(FAlpha, r.alphaAfter) << r.mode;
        StageFrame();
    }

    UseFade = 0;
    FAlpha = 0;
    StageFrame({kPause});
    StageFrame();
    StageFrame({kPause});
    Boss1.bFlg = 5;
    Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 300.0f);
    int frames = 0;
    while (NowPlaying == 1 && frames < 300) {
        StageFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 129);
}

TEST_F(InGame, boost_while_paused_returns_to_the_title) {
    StageFrame({kPause});
    StageFrame({kPause, kBoost}); // still the pause press: boost is latched
    EXPECT_EQ(NowPlaying, 1);
    StageFrame();
    StageFrame({kBoost});
    EXPECT_EQ(NowPlaying, 8);
    EXPECT_EQ(NextGame, 0);
    EXPECT_EQ(PAUSE, 0);
    EXPECT_EQ(UseFade, 0);
    EXPECT_EQ(FramesUntil(0), 51);
}

TEST_F(InGame, pause_and_boost_together_while_paused_resume_the_game) {
    StageFrame({kPause});
    StageFrame();
    StageFrame({kPause, kBoost});
    EXPECT_EQ(NowPlaying, 1);
    EXPECT_EQ(PAUSE, 0);
}

TEST_F(InGame, pause_is_locked_from_the_boss_defeat_on) {
    for (int16_t flg : {4, 5, 6}) {
        Boss1.bFlg = flg;
        StageFrame({kPause});
        EXPECT_EQ(PAUSE, 0) << "bFlg " << flg;
        StageFrame();
        Boss1.bFlg = 0;
        UseFade = 0;
    }
}

TEST_F(InGame, nothing_moves_while_paused_or_inactive) {
    Jiki.KO_Count = 25;
    ActiveWindow = 0;
    StageFrame();
    EXPECT_EQ(eLEVEL, 1);
    ActiveWindow = 1;
    StageFrame({kPause}); // this frame's logic still runs before the key is read
    int16_t level = eLEVEL;
    Jiki.KO_Count = 99;
    StageFrame();
    StageFrame();
    EXPECT_EQ(eLEVEL, level);
}

TEST_F(InGame, enemy_level_rises_one_step_per_frame) {
    Jiki.KO_Count = 21;
    StageFrame();
    EXPECT_EQ(eLEVEL, 2);
    StageFrame();
    EXPECT_EQ(eLEVEL, 3);
    StageFrame();
    EXPECT_EQ(eLEVEL, 3);
}

TEST_F(InGame, lock_on_only_in_the_boss_fight) {
    StageFrame({kLock});
    EXPECT_EQ(Cam.sLock, 0) << "no lock before the fight";
    StageFrame();
    Boss1.bFlg = 3;
    StageFrame({kLock});
    EXPECT_EQ(Cam.sLock, 1);
    for (int i = 0; i < 20; ++i)
        StageFrame({kLock});
    EXPECT_EQ(Cam.sLock, 2) << "held more than 20 frames";
    StageFrame();
    StageFrame({kLock});
    EXPECT_EQ(Cam.sLock, 0);
    StageFrame();
    StageFrame({kLock});
    EXPECT_EQ(Cam.sLock, 1);
    Jiki.sStatus = 1; // dizzy
    StageFrame();
    EXPECT_EQ(Cam.sLock, 0);
}

TEST_F(InGame, overhead_view_toggles_per_press) {
    SkyView = 1;
    StageFrame({kView});
    EXPECT_EQ(SkyView, 0);
    StageFrame({kView});
    EXPECT_EQ(SkyView, 0);
    StageFrame();
    StageFrame({kView});
    EXPECT_EQ(SkyView, 1);
}

TEST_F(InGame, camera_effect_freezes_the_world) {
    Jiki.KO_Count = 25;
    Cam.sEffect = 1;
    StageFrame();
    EXPECT_EQ(eLEVEL, 1);
    Cam.sEffect = 0;
}

TEST_F(InGame, billboards_turn_their_face_toward_the_eye) {
    // With the camera frame at rest the eye is (0, 2.3, -4.5).
    const D3DXVECTOR3 eye(0.0f, 2.3f, -4.5f);
    for (D3DXVECTOR3 at : {D3DXVECTOR3(0.0f, 2.3f, 10.0f), D3DXVECTOR3(10.0f, 0.0f, -4.5f),
                           D3DXVECTOR3(-3.0f, 8.0f, 2.0f)}) {
        D3DXMATRIX m;
        GetBillBoardRot(&m, at);
        EXPECT_EQ(m._41, 0.0f);
        EXPECT_EQ(m._42, 0.0f);
        EXPECT_EQ(m._43, 0.0f);
        // The quad's forward axis points from the eye to the billboard.
        D3DXVECTOR3 fwd(0.0f, 0.0f, 1.0f), want = at - eye;
        D3DXVec3TransformNormal(&fwd, &fwd, &m);
        D3DXVec3Normalize(&want, &want);
        EXPECT_NEAR(fwd.x, want.x, 1e-5f);
        EXPECT_NEAR(fwd.y, want.y, 1e-5f);
        EXPECT_NEAR(fwd.z, want.z, 1e-5f);
    }
}

TEST_F(InGame, the_beaten_boss_fades_the_stage_out_into_the_stage_clear) {
    Boss1.bFlg = 5;
    Jiki.KO_Count = 7;
    // The hero stands on the floor away from the mice, so his fall is no blow to them.
    Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 300.0f);
    StageFrame();
    EXPECT_EQ(Boss1.bFlg, 6);
    EXPECT_EQ(UseFade, 5);
    int frames = 1;
    while (NowPlaying == 1 && frames < 300) {
        StageFrame();
        ++frames;
    }
    // 128 fade steps of 2 after the frame that started it.
    EXPECT_EQ(frames, 129);
    EXPECT_EQ(NowPlaying, 11);
    EXPECT_EQ(StKO_Count[0], 7);
}

TEST_F(InGame, a_beaten_boss_and_a_dead_hero_in_one_frame_open_the_stage_clear_only) {
    // Both fade-outs ride on the one fade, which turns black on this frame.
    Boss1.bFlg = 6;
    Jiki.sStatus = -4;
    Jiki.KO_Count = 12;
    StKO_Count[0] = 0;
    UseFade = 5;
    FAlpha = 254;
    StageFrame();
    EXPECT_EQ(NowPlaying, 11);
    EXPECT_EQ(StKO_Count[0], 12) << "stored for the stage that was played";
    EXPECT_NE(NowPlaying, 9) << "no game-over screen on top";
}
