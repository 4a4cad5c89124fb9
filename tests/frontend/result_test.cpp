/*
 * Tests for the result screen. Open stores the knock-outs of three stages and calls ScoreInit,
 * which moves scene 3 to 4. Each frame then advances DScore through its phases: score computed,
 * wait for the fade-in, line reveals, name entry at 8, and done at 10. The tests check the stage
 * scores and the clamped total, the phase timing, letter editing, the sorted entry in score.sav,
 * and that a score which does not rank leaves the file unchanged.
 */
#include "frontend/endscreens.h"
#include "frontend/result.h"
#include "frontend/scene.h"
#include "frontend/scorefile.h"
#include "frontend_fixture.h"

#include <cstring>

using Bytes = std::vector<unsigned char>;

class Result : public FrontEndTest {
  protected:
    void Open(int32_t ko1, int32_t ko2, int32_t ko3) {
        SetStageKO(ko1, 1);
        SetStageKO(ko2, 2);
        SetStageKO(ko3, 3);
        NowPlaying = 3;
        ScoreInit();
        // ScoreInit itself switches to scene 4, so this check confirms the screen opened.
        ASSERT_EQ(NowPlaying, 4);
    }
    // Frames until the phase is reached; the number run.
    int RunTo(int16_t phase, int limit = 1000) {
        // The result counts the frame that reached the phase, or is -1 if the phase is not reached
        // within the limit.
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (DScore == phase) return i;
        }
        return -1;
    }
    void Press(int key) {
        Frame({key});
        Frame();
    }
};

TEST_F(Result, stage_scores_sum_into_the_total) {
    struct Case {
        int32_t ko[3];
        int32_t scores[3];
        int32_t total;
    } cases[] = {
        {{10, 20, 30}, {500, 2000, 4500}, 7000},
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{100000, 0, 0}, {5000000, 0, 0}, 5000000},
        {{100000, 100000, 100000}, {5000000, 9999999, 9999999}, 9999999}, // clamped
    };
    // Stage s scores 50·s per knock-out: 10, 20 and 30 give 500, 2000 and 4500. A hundred thousand
    // knock-outs on stage 2 give 10,000,000, which is clamped to 9999999, and so is the total.
    for (const Case &c : cases) {
        Open(c.ko[0], c.ko[1], c.ko[2]);
        Frame();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(St_Score[i], c.scores[i]) << c.total;
        EXPECT_EQ(pdata.score, c.total);
        EXPECT_STREQ(pdata.name, "AAA");
        SetFade(6, 0);
    }
}

TEST_F(Result, reveal_waits_for_the_fade_then_steps_every_41_frames) {
    Open(10, 20, 30);
    FAlpha = 255;
    Frame(); // phase 0: the score is computed
    EXPECT_EQ(DScore, 1);
    int toMusic = RunTo(2);
    // 255 down by 2 a frame: the fade-in ends in the 128th frame of the screen.
    EXPECT_EQ(toMusic + 1, 128) << "the knock-out counts show once the fade-in is over";
    EXPECT_EQ(BGMFlg, 0);
    // After the music phase, each reveal phase takes 41 frames; the step to 7 takes 6.
    EXPECT_EQ(RunTo(3), 41);
    EXPECT_EQ(RunTo(4), 41);
    EXPECT_EQ(RunTo(5), 41);
    EXPECT_EQ(RunTo(6), 41);
    EXPECT_EQ(RunTo(7), 6);
    Frame();
    EXPECT_EQ(DScore, 8) << "7000 beats the default table's third place";
}

TEST_F(Result, name_entry_edits_letters_once_per_press_and_saves_sorted) {
    Open(10, 20, 30);
    ASSERT_GT(RunTo(8), 0);
    // Holding up for five frames steps 'A' to 'B' once; the press that follows gives 'C'.
    Frames(5, {kUp}); // held: one step
    Frame();
    Press(kUp);
    EXPECT_EQ(pdata.name[0], 'C');
    Frame({kUp, kDown});
    Frame();
    EXPECT_EQ(pdata.name[0], 'D') << "up and down together step upward only";
    Press(kRight);
    // Stepping the second letter down from A wraps it to Z.
    Press(kDown);
    EXPECT_EQ(pdata.name[1], 'Z') << "before A comes Z";
    Press(kRight);
    Press(kRight);
    // The cursor has had three right presses in all; the third leaves NamePos at 2, and the up
    // press below sets the last letter to 'B'.
    EXPECT_EQ(NamePos, 2) << "the cursor stops at the last letter";
    Press(kUp);
    Press(kLeft);
    Press(kLeft);
    Press(kLeft);
    EXPECT_EQ(NamePos, 0);
    Frame({kAttack});
    Frame();
    EXPECT_EQ(DScore, 10);

    Bytes file = ReadBytes("score.sav");
    ASSERT_EQ(file.size(), 180u);
    // 12750, 11456, then the new 7000 as "DZB".
    Bytes third(file.begin() + 72, file.begin() + 108);
    Bytes want(36, 0);
    // Letters are stored as indices from A (D = 3, Z = 25, B = 1) and the score low byte first
    // from offset 32: 7000 is 0x1B58, giving 0x58 then 0x1B.
    want[0] = 3, want[1] = 25, want[2] = 1;
    want[32] = 7000 & 0xFF, want[33] = 7000 >> 8;
    EXPECT_EQ(third, want);

    // The fade-out ends in the ending.
    EXPECT_GT(FramesUntil(12, 300), 0);
    EXPECT_EQ(UseFade, 4) << "the ending fades in";
}

TEST_F(Result, unchanged_initials_are_stored_as_AAA) {
    // Five hundred stage-1 knock-outs at 50 each give 25000.
    Open(500, 0, 0); // 25000 points: first place
    ASSERT_GT(RunTo(8), 0);
    // This only moves the cursor; no letter is changed.
    Press(kRight);
    Frame({kAttack});
    Frame();
    ASSERT_EQ(Data_Load(), 1);
    EXPECT_EQ(std::string(sdata[0].name, 3), "AAA");
    EXPECT_EQ(sdata[0].score, 25000);
}

TEST_F(Result, a_score_that_does_not_rank_skips_the_entry_and_writes_nothing) {
    Open(0, 0, 0);
    ASSERT_GT(RunTo(7), 0);
    Bytes before = ReadBytes("score.sav");
    // A total of 0 beats no entry, so phase 7 goes straight to 10 without a name entry.
    Frame();
    EXPECT_EQ(DScore, 10);
    EXPECT_GT(FramesUntil(12, 300), 0);
    EXPECT_EQ(ReadBytes("score.sav"), before);
}
