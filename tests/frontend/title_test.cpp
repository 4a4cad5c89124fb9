/*
 * Drives the title screen's drum menu one frame at a time, either through tUpdate alone or through
 * the whole frame loop. Four items sit a quarter turn apart: start, options, ranking and quit.
 * sti.Angle therefore rests at 90 times sti.Select, and a turn moves it 3 degrees a frame for 30
 * frames, wrapping below 0 and past 360. Tests set sti directly, step with held keys, and read
 * Select, Angle, Turning and Decided, or NowPlaying and NextGame once an item is chosen.
 */
#include "frontend/scene.h"
#include "frontend/title.h"
#include "frontend_fixture.h"

#include <vector>

class Title : public FrontEndTest {
  protected:
    // One frame of the title alone: hold the keys, then make a single tUpdate call.
    void Step(std::initializer_list<int> keys) {
        Hold(keys);
        tUpdate();
    }
};

TEST_F(Title, quarter_turns_take_thirty_frames_and_wrap_both_ways) {
    struct Case {
        const char *what;
        int16_t from;
        int key;
        int16_t select;
        float firstAngle; // after the first frame
        int frames;       // until the drum stands
    } cases[] = {
        {"left from start wraps to quit", 0, kLeft, 3, 357.0f, 30},
        {"right from quit runs past 360 to start", 3, kRight, 0, 273.0f, 31},
        {"right from start", 0, kRight, 1, 3.0f, 30},
        {"left from options", 1, kLeft, 0, 87.0f, 30},
        {"right from ranking", 2, kRight, 3, 183.0f, 30},
    };
    for (const Case &c : cases) {
        // A fresh sTITLE per case, with Angle matching Select as the drum stands.
        sti = sTITLE{};
        sti.Select = c.from;
        sti.Angle = 90.0f * c.from;
        Step({c.key});
        EXPECT_EQ(sti.Select, c.select) << c.what;
        EXPECT_FLOAT_EQ(sti.Angle, c.firstAngle) << c.what;
        // The first step counts as one frame; the cap of 100 ends the loop if Turning never
        // clears.
        int frames = 1;
        while (sti.Turning && frames < 100) {
            Step({});
            ++frames;
        }
        // Turning from quit to start takes one frame more than the others before Angle is back at
        // 0.
        EXPECT_EQ(frames, c.frames) << c.what;
        EXPECT_FLOAT_EQ(sti.Angle, 90.0f * c.select) << c.what;
    }
}

TEST_F(Title, keys_while_turning_wait_for_the_drum) {
    sti = sTITLE{};
    Step({kLeft, kRight}); // left is taken first; right finds the drum turning
    EXPECT_EQ(sti.Select, 3);
    EXPECT_EQ(sti.TurnDir, -1);
    // The turn began on the first step, so 29 more frames finish it.
    for (int i = 1; i < 30; ++i) {
        Step({kAttack});
        ASSERT_EQ(sti.Decided, 0) << "attack is ignored while the drum turns, frame " << i;
    }
    EXPECT_EQ(sti.Turning, 0);
    Step({kAttack});
    EXPECT_EQ(sti.Decided, 1) << "attack confirms on the first frame after the turn";
}

TEST_F(Title, holding_a_direction_keeps_turning) {
    sti = sTITLE{};
    std::vector<int16_t> stops;
    // Holding right for 90 frames gives three 30-frame turns. Turning is clear only on the last
    // frame of each, so one stop is recorded per turn, and the held key starts the next turn at
    // once.
    for (int i = 0; i < 90; ++i) {
        Step({kRight});
        if (!sti.Turning) stops.push_back(sti.Select);
    }
    EXPECT_EQ(stops, (std::vector<int16_t>{1, 2, 3}));
}

TEST_F(Title, inactive_window_neither_turns_nor_reacts) {
    Frame(); // loads the title
    // With the window inactive, 40 frames of held keys change neither the drum nor the scene.
    ActiveWindow = 0;
    Frames(40, {kRight, kAttack});
    EXPECT_EQ(sti.Select, 0);
    EXPECT_EQ(sti.Angle, 0.0f);
    EXPECT_EQ(NowPlaying, 0);
}

TEST_F(Title, captions_name_each_item) {
    struct Case {
        int16_t select;
        const char *text;
        int left;
    } cases[] = {{0, "ゲームを開始します", 250},
                 {1, "オプションを設定します", 240},
                 {2, "ランキングを閲覧します", 240},
                 {3, "ゲームを終了します", 250}};
    for (const Case &c : cases) {
        int left = 0;
        EXPECT_STREQ(TitleCaption(c.select, &left), c.text);
        // The two longer captions start 10 further left.
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(Title, each_item_leads_to_its_scene) {
    struct Case {
        std::vector<int> turns;
        int16_t scene;
    } cases[] = {{{}, 1}, {{kRight}, 6}, {{kRight, kRight}, 5}, {{kLeft}, 7}};
    for (const Case &c : cases) {
        NowPlaying = 0;
        // Resetting the scene and TInit makes Frame load the title afresh.
        TInit = 0;
        Frame();
        for (int key : c.turns) {
            Frame({key});
            // 35 frames give the 30-frame turn time to finish before the next key.
            Frames(35);
        }
        Frame({kAttack});
        if (c.scene == 7) {
            EXPECT_EQ(NowPlaying, 7) << "quit needs no loading screen";
        } else {
            EXPECT_EQ(NowPlaying, 8);
            EXPECT_EQ(NextGame, c.scene);
        }
        EXPECT_EQ(TInit, 0) << "the next visit starts afresh";
        // Frees what the loading screen set up and clears its counter, so the next case starts
        // clean.
        LoadRelease();
        LoopCount = 0;
    }
}

TEST_F(Title, loading_screen_lasts_51_frames_and_loads_on_the_40th) {
    for (int16_t next : {0, 1, 5, 6}) {
        NowPlaying = 0;
        // SetLoadLoop enters scene 8 bound for next; BGMFlg is set to 1 so its drop to 0 on frame
        // 40 can be seen.
        SetLoadLoop(next);
        BGMFlg = 1;
        int shown = 0;
        // The cap of 200 ends the loop if the scene never changes.
        while (NowPlaying == 8 && shown < 200) {
            Frame();
            ++shown;
            // LoadGames runs inside the 40th frame and hands the music back to the loop.
            if (shown == 39) {
                EXPECT_EQ(BGMFlg, 1) << next;
            }
            if (shown == 40) {
                EXPECT_EQ(BGMFlg, 0) << next;
            }
        }
        EXPECT_EQ(shown, 51) << "to scene " << next;
        EXPECT_EQ(NowPlaying, next);
        EXPECT_EQ(LoopCount, 0);
    }
}
