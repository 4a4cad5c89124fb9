/*
 * Tests ScNumDigits, which splits a score into seven digit places, and the ranking screen (scene
 * 5), which creates score.sav when there is none and leaves on boost.
 */
#include "frontend/rank.h"
#include "frontend/scene.h"
#include "frontend/scorefile.h"
#include "frontend_fixture.h"

#include <array>

TEST(ScoreDigits, numbers_sit_right_aligned_and_leading_zeros_stay_empty) {
    struct Case {
        int32_t value;
        std::array<int, 7> digits;
    } cases[] = {
        {0, {-1, -1, -1, -1, -1, -1, -1}}, // zero draws nothing
        {5, {-1, -1, -1, -1, 5, -1, -1}},
        {12750, {1, 2, 7, 5, 0, -1, -1}},
        {100000, {1, 0, 0, 0, 0, 0, -1}},
        {9999999, {9, 9, 9, 9, 9, 9, 9}},
        {1000000, {1, 0, 0, 0, 0, 0, 0}},
        // Damaged files can hold any value; nothing outside the seven places is read.
        {2147483647, {2, 1, 4, 7, 4, 8, 3}},
        {-12, {-1, 0, 0, 1, 2, -1, -1}},
    };
    for (const Case &c : cases) {
        int d[7];
        // Any negative place counts as empty, so the check maps it to -1 and compares only empty
        // against a digit.
        ScNumDigits(c.value, d);
        for (int i = 0; i < 7; ++i) {
            int want = c.digits[i];
            EXPECT_EQ(d[i] >= 0 ? d[i] : -1, want) << c.value << " place " << i;
        }
    }
}

class Ranking : public FrontEndTest {};

TEST_F(Ranking, opening_without_a_file_writes_the_defaults_and_boost_returns) {
    NowPlaying = 5;
    Frame();
    EXPECT_EQ(SafeLoading, 1);
    std::vector<unsigned char> file = ReadBytes("score.sav");
    // The file holds five 36-byte entries; result_test reads the third at bytes 72 to 107, with
    // its score from offset 32.
    ASSERT_EQ(file.size(), 180u);
    EXPECT_EQ(file[0], 0x01);
    EXPECT_EQ(file[1], 0x0E);
    EXPECT_EQ(file[2], 0x01);
    // With no key held for twenty frames, the screen stays on the ranking.
    Frames(20);
    EXPECT_EQ(NowPlaying, 5);
    Frame({kBoost});
    EXPECT_EQ(NowPlaying, 8);
    EXPECT_EQ(NextGame, 0);
    EXPECT_EQ(RankUp, 0);
}

TEST_F(Ranking, boost_works_with_the_window_inactive) {
    NowPlaying = 5;
    Frame();
    // Even with the window inactive, boost still leaves the screen.
    ActiveWindow = 0;
    Frame({kBoost});
    EXPECT_EQ(NowPlaying, 8);
}
