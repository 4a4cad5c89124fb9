/*
 * Drives the screens that follow a stage: game over after a death, stage clear after a beaten
 * boss, and the ending, each reached through StageFrame and then stepped frame by frame with held
 * keys. Each screen ignores keys for 127 frames while its fade-in runs, then attack or boost
 * choose the next scene. Leaving through scene 8 takes 51 frames to reach the scene NextGame
 * names. Game over's attack restarts the same stage at once, with the hero's health, status and
 * boost reset and his kills, energy, stock and place kept.
 */
#include "boss/boss.h"
#include "frontend/endscreens.h"
#include "frontend/result.h"
#include "frontend/scene.h"
#include "frontend_fixture.h"
#include "player/jiki.h"
#include "stage/camera.h"

class EndScreens : public FrontEndTest {
  protected:
    // Puts the hero in death state -5 on the given stage and runs one stage frame, which must open
    // game over, scene 9.
    void Die(int16_t stage) {
        FAlpha = 255; // left by the death's fade-out
        NowPlaying = stage;
        // A stage without holes starts its boss battle, whose warning would hold the game
        // over back: the hero dies with the fight already under way.
        Boss1.bFlg = Boss2.bFlg = 3;
        Jiki.sStatus = -5;
        StageFrame();
        ASSERT_EQ(NowPlaying, 9);
    }
};

TEST_F(EndScreens, keys_wait_for_the_fade_in_then_attack_continues_the_stage) {
    Jiki.KO_Count = 37;
    Jiki.sEnergy = 120;
    Jiki.sStock = 2;
    Jiki.vPos = D3DXVECTOR3(10.0f, 1.0f, 20.0f);
    Jiki.sHp = 0;
    Jiki.sBoost = 3;
    Die(2);
    EXPECT_EQ(PlayedStage, 2);
    EXPECT_EQ(UseFade, 4);
    // Held through the whole fade-in, the keys act on the first frame after it.
    for (int i = 0; i < 127; ++i) {
        Frame({kAttack, kBoost});
        ASSERT_EQ(NowPlaying, 9) << "frame " << i;
    }
    // The 128th frame is the first that reads the keys; with both held, attack is taken.
    Frame({kAttack, kBoost});
    EXPECT_EQ(NowPlaying, 2) << "attack wins over boost and needs no loading screen";
    EXPECT_EQ(Jiki.sHp, 500);
    EXPECT_EQ(Jiki.sStatus, 0);
    EXPECT_EQ(Jiki.sBoost, 0);
    EXPECT_EQ(Jiki.KO_Count, 37);
    EXPECT_EQ(Jiki.sEnergy, 120);
    EXPECT_EQ(Jiki.sStock, 2);
    EXPECT_EQ(Jiki.vPos, D3DXVECTOR3(10.0f, 1.0f, 20.0f));
    EXPECT_EQ(UseFade, 0);
}

TEST_F(EndScreens, boost_from_game_over_returns_to_the_title) {
    Die(1);
    // 128 frames run out the fade-in; boost then goes through the loading screen with NextGame 0,
    // the title, reached 51 frames later.
    Frames(128);
    Frame({kBoost});
    EXPECT_EQ(NowPlaying, 8);
    EXPECT_EQ(NextGame, 0);
    EXPECT_EQ(FramesUntil(0), 51);
}

TEST_F(EndScreens, death_waits_for_the_boss_warning_jingle) {
    NowPlaying = 1;
    Jiki.sStatus = -5;
    // While BGMFlg is set the death does not open game over; the first frame after it clears does.
    BGMFlg = 1;
    StageFrame();
    EXPECT_EQ(NowPlaying, 1);
    BGMFlg = 0;
    StageFrame();
    EXPECT_EQ(NowPlaying, 9);
}

TEST_F(EndScreens, beaten_boss_leads_to_stage_clear_then_the_next_stage) {
    // bFlg 7 marks a beaten boss, held in Boss2 on stage 2 and in Boss1 otherwise. Stages 1 and 2
    // open stage clear, scene 11, where attack after the fade-in loads the following stage; stage
    // 3 opens the result screen, scene 4, so its case stops there. Each stage's kills are stored
    // in StKO_Count.
    struct Case {
        int16_t stage, clearScene, next;
    } cases[] = {{1, 11, 2}, {2, 11, 3}, {3, 4, -1}};
    for (const Case &c : cases) {
        NowPlaying = c.stage;
        UseFade = 0;
        FAlpha = 255;
        Jiki.KO_Count = 40 + c.stage;
        (c.stage == 2 ? Boss2.bFlg : Boss1.bFlg) = 7;
        StageFrame();
        EXPECT_EQ(NowPlaying, c.clearScene) << "stage " << c.stage;
        EXPECT_EQ(StKO_Count[c.stage - 1], 40 + c.stage);
        // Both flags are cleared so the next case starts with no beaten boss.
        Boss1.bFlg = Boss2.bFlg = 0;
        if (c.next < 0) continue;
        EXPECT_EQ(PlayedStageSc, c.stage);
        Frames(128);
        Frame({kAttack});
        EXPECT_EQ(NowPlaying, 8);
        EXPECT_EQ(NextGame, c.next);
        EXPECT_EQ(FramesUntil(c.next), 51);
    }
}

TEST_F(EndScreens, boss_defeat_fades_out_before_the_stage_ends) {
    NowPlaying = 1;
    // bFlg 5 becomes 6 on the first frame and starts fade 5; pause held on every later frame never
    // takes hold.
    Boss1.bFlg = 5;
    StageFrame();
    EXPECT_EQ(Boss1.bFlg, 6);
    EXPECT_EQ(UseFade, 5);
    int frames = 1;
    while (NowPlaying == 1 && frames < 300) {
        StageFrame({kPause});
        ++frames;
    }
    EXPECT_EQ(NowPlaying, 11);
    EXPECT_EQ(frames, 129) << "alpha 0 to full in 128 frames, then one frame to hand over";
    EXPECT_EQ(PAUSE, 0) << "pause is locked once the boss is beaten";
}

TEST_F(EndScreens, death_fade_ends_in_game_over) {
    NowPlaying = 3;
    Jiki.sStatus = -4;
    // With the hero in state -4 and fade 5 running, the stage ends in game over once the fade
    // completes, and PlayedStage keeps stage 3 for a continue.
    SetFade(5, 0);
    int frames = 0;
    while (NowPlaying == 3 && frames < 300) {
        StageFrame();
        ++frames;
    }
    EXPECT_EQ(NowPlaying, 9);
    EXPECT_EQ(PlayedStage, 3);
}

TEST_F(EndScreens, ending_answers_only_boost) {
    FAlpha = 255;
    // GameClearInit opens the ending, scene 12; after its fade-in attack leaves it there, and
    // boost goes to the loading screen with NextGame 0.
    GameClearInit();
    EXPECT_EQ(NowPlaying, 12);
    Frames(128);
    Frames(10, {kAttack});
    EXPECT_EQ(NowPlaying, 12);
    Frame({kBoost});
    EXPECT_EQ(NowPlaying, 8);
    EXPECT_EQ(NextGame, 0);
}
