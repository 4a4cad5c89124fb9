/*
 * Tests for the option screen (scene 6): it is opened, its two rows are toggled by key presses,
 * and then config.dat and the globals are checked after attack saves or boost discards. Press
 * holds a key for one frame and then releases it, because each row changes once per press, not
 * once per held frame.
 */
#include "frontend/option.h"
#include "frontend/scene.h"
#include "frontend_fixture.h"

using Bytes = std::vector<unsigned char>;

class Options : public FrontEndTest {
  protected:
    // Scene 6 loads on its first frame; OptionUp being 1 confirms that before any key is sent.
    void Open() {
        NowPlaying = 6;
        Frame();
        ASSERT_EQ(OptionUp, 1);
    }
    void Press(int key) {
        Frame({key});
        Frame();
    }
};

TEST_F(Options, toggles_once_per_press_and_saves_on_attack) {
    Open();
    EXPECT_EQ(ReadBytes("config.dat"), (Bytes{0, 0, 0, 0})) << "opening creates the file";
    Frames(10, {kRight});
    EXPECT_EQ(Fsc[0], 1) << "holding a direction toggles once";
    Frame();
    Frame({kLeft});
    EXPECT_EQ(Fsc[0], 0) << "each new press toggles again";
    Frame();
    Press(kRight);
    Press(kDown);
    EXPECT_EQ(NowConfig, 1);
    Press(kLeft);
    EXPECT_EQ(Fsc[1], 1);
    Frame({kAttack});
    EXPECT_EQ(NowPlaying, 8);
    EXPECT_EQ(NextGame, 0);
    // Row 0 ends at 1 (right, left, right) and lands in byte 0; row 1 is set to 1 by the left
    // press and lands in byte 2.
    EXPECT_EQ(ReadBytes("config.dat"), (Bytes{1, 0, 1, 0}));
    EXPECT_EQ(GameMode, 1) << "the game mode applies at once";
    EXPECT_EQ(FULLSCREEN, 0) << "the screen mode waits for the next start";
    EXPECT_EQ(OptionUp, 0);
}

TEST_F(Options, boost_discards_the_changes) {
    Open();
    Press(kRight);
    Press(kDown);
    Press(kRight);
    Frame({kBoost});
    EXPECT_EQ(NowPlaying, 8);
    EXPECT_EQ(ReadBytes("config.dat"), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(GameMode, 0);
}

TEST_F(Options, attack_wins_over_boost_in_the_same_frame) {
    Open();
    Press(kRight);
    Frame({kAttack, kBoost});
    EXPECT_EQ(ReadBytes("config.dat"), (Bytes{1, 0, 0, 0}));
}

TEST_F(Options, developer_mode_shows_as_on_and_one_toggle_clears_it) {
    // A stored 2 in byte 2 shows as Fsc[1] == 2; a single right press turns it to 0, and that 0 is
    // what gets saved.
    WriteBytes("config.dat", {0, 0, 2, 0});
    Open();
    EXPECT_EQ(Fsc[1], 2);
    Press(kDown);
    Press(kRight);
    EXPECT_EQ(Fsc[1], 0);
    Frame({kAttack});
    EXPECT_EQ(ReadBytes("config.dat"), (Bytes{0, 0, 0, 0}));
}
