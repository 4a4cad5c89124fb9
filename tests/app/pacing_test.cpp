#include "app/pacing.h"

#include <gtest/gtest.h>

// A frame runs only 16 ms or more after the previous one, whatever the display's rate.
TEST(FramePacing, RunsOnlyAfterSixteenMilliseconds) {
    struct Step {
        DWORD now;
        bool runs;
        DWORD prevAfter;
    };
    // From a frame at 1000 ms: passes come in at various times.
    const Step steps[] = {
        {1000, false, 1000},                     // the same millisecond
        {1007, false, 1000},                     // a 144 Hz vertical sync later
        {1015, false, 1000},                     // one millisecond short
        {1016, true, 1016},                      // exactly 16 ms
        {1024, false, 1016}, {1040, true, 1040}, // late frames are not made up for
        {1100, true, 1100},
    };
    DWORD prev = 1000;
    for (const Step &s : steps) {
        EXPECT_EQ(FrameDue(s.now, prev), s.runs) << "at " << s.now;
        EXPECT_EQ(prev, s.prevAfter) << "at " << s.now;
    }
}

TEST(FramePacing, SurvivesTheMillisecondCounterWrapping) {
    DWORD prev = 0xFFFFFFF8u;
    EXPECT_FALSE(FrameDue(0x00000002u, prev)); // 10 ms later, across the wrap
    EXPECT_TRUE(FrameDue(0x00000008u, prev));  // 16 ms later
    EXPECT_EQ(prev, 0x00000008u);
}

// At 144 Hz a pass comes every ~6.9 ms: the 16 ms rule keeps the game at about 60 frames
// a second instead of 144.
TEST(FramePacing, A144HzDisplayRunsAboutSixtyFramesASecond) {
    DWORD prev = 0;
    int frames = 0;
    for (int pass = 1; pass <= 144 * 10; ++pass) {
        DWORD now = DWORD(pass * 1000 / 144);
        if (FrameDue(now, prev)) ++frames;
    }
    // Every third vsync pass (20.8 ms) qualifies, so 48 a second, 480 in ten. A pacing that
    // made up for late frames would catch up to one every 16 ms: 625.
    EXPECT_GE(frames, 475);
    EXPECT_LE(frames, 485);
}
