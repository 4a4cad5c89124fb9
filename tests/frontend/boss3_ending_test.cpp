// The end of the game: the warship's death plays out on stage 3, the stage fades into the
// result screen, the player types his initials into the ranking, the ending follows, and
// boost goes back to the title.
#include "core/globals.h"
#include "boss/stage_boss.h"
#include "enemy/enemy.h"
#include "frontend/result.h"
#include "frontend/scene.h"
#include "frontend/scorefile.h"
#include "frontend_fixture.h"
#include "player/jiki.h"

#include <string>

class GameEnd : public FrontEndTest {
  protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        NowPlaying = 3;
        Boss3_Load(&Boss1);
        E1Num = 25;
        for (int i = 0; i < 100; ++i) {
            En[i].Type = i < 25 ? 19 : 0;
            En[i].Status = i < 25 ? -1 : -2;
            En[i].EffectNo = -1;
        }
        // The ship at fighting size, its hit points just gone; the hero on the floor, away.
        Boss1.vPos = D3DXVECTOR3(337.0f, Boss1.G_Height, 377.0f);
        Boss1.fScale = 0.1f;
        Boss1.SubCount = 1;
        Boss1.fFall = 0.0f;
        Boss1.HP = 0;
        Boss1.bType = 11;
        Boss1.bFlg = 4;
        Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 250.0f);
    }
    void TearDown() override {
        Boss3_Release();
        FrontEndTest::TearDown();
    }
};

TEST_F(GameEnd, the_sunk_warship_leads_through_the_result_and_the_ending_to_the_title) {
    SetStageKO(40, 1);
    SetStageKO(30, 2);
    Jiki.KO_Count = 20;
    // 146 frames of flash, 21 of bombs, and in the frame the death ends the fade starts.
    int frames = 0;
    while (Boss1.bFlg == 4 && frames < 1000) {
        StageFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 167);
    EXPECT_EQ(Boss1.bFlg, 6);
    EXPECT_EQ(UseFade, 5);
    // 128 fade steps later the result screen opens.
    frames = 0;
    while (NowPlaying == 3 && frames < 1000) {
        StageFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 128);
    ASSERT_EQ(NowPlaying, 4);
    EXPECT_EQ(StKO_Count[2], 20);

    // 40 x 50 + 30 x 100 + 20 x 150 = 8000, which ranks: the name entry comes.
    for (frames = 0; DScore != 8 && frames < 1000; ++frames)
        Frame();
    ASSERT_EQ(DScore, 8);
    EXPECT_EQ(pdata.score, 8000);
    Frame({kUp});
    Frame();
    Frame({kRight});
    Frame();
    Frame({kUp});
    Frame();
    Frame({kUp});
    Frame();
    Frame({kAttack});
    Frame();
    EXPECT_EQ(std::string(pdata.name, 3), "BCA");
    ASSERT_GT(FramesUntil(12, 400), 0) << "the ending";

    ASSERT_EQ(Data_Load(), 1);
    bool stored = false;
    for (const SCOREDATA &s : sdata)
        stored |= std::string(s.name, 3) == "BCA" && s.score == 8000;
    EXPECT_TRUE(stored) << "the initials are in the saved ranking";

    // The ending waits for its fade-in; attack does nothing, boost leaves for the title.
    Frames(200, {kAttack});
    EXPECT_EQ(NowPlaying, 12);
    Frame({kBoost});
    Frame();
    EXPECT_EQ(NowPlaying, 8) << "through the loading screen";
    EXPECT_GT(FramesUntil(0, 200), 0) << "back at the title";
}
