// The hero's movement under the player's keys, against numbers worked by hand.
#include "hero_fixture.h"

using namespace herotest;

namespace {

// The stage starts with the hero 100 units up: he falls 0.1 more each frame and the fall
// itself is a blow (attack 11) once its speed passes 2, from frame 21 until he lands on
// frame 45, exactly on the floor.
TEST_F(HeroTest, StageStartDropLandsOnFrame45) {
    struct Row {
        int frame;
        float y;
        int16_t atk;
    };
    // y after frame n = 100 - (0.1 n + 0.049 n (n - 1)).
    const Row rows[] = {{1, 99.9f, 0},    {2, 99.702f, 0},  {3, 99.406f, 0}, {20, 79.38f, 0},
                        {21, 77.32f, 11}, {44, 2.892f, 11}, {45, 1.55f, 0},  {46, 1.55f, 0}};
    for (const Row &r : rows) {
        while (frame_ < r.frame)
            Frame();
        EXPECT_NEAR(Jiki.vPos.y, r.y, 2e-3f) << "frame " << r.frame;
        EXPECT_EQ(Jiki.sAttack, r.atk) << "frame " << r.frame;
    }
    EXPECT_EQ(Jiki.vPos.y, Jiki.G_Height);
    // The stage box keeps him a unit inside its corner.
    EXPECT_EQ(Jiki.vPos.x, 1.0f);
    EXPECT_EQ(Jiki.vPos.z, 1.0f);
}

// Walking, turning and the turn's hand-off to the camera, each from standing at yaw 0.
TEST_F(HeroTest, WalkingAndTurning) {
    struct Row {
        const char *what;
        std::vector<Span> script;
        float yaw, x, z;
    };
    const Row rows[] = {
        {"ten steps forward", {{10, {kUp}}}, 0.0f, 0.0f, 4.8f},
        {"turning right 2 degrees a frame", {{10, {kRight}}}, 20.0f, 0.0f, 0.0f},
        // While turning the yaw is not wrapped; the first still frame brings it to 0..360.
        {"turning left past 0", {{10, {kLeft}}}, -20.0f, 0.0f, 0.0f},
        {"then a still frame", {{10, {kLeft}}, {1, {}}}, 340.0f, 0.0f, 0.0f},
        {"both turn keys cancel", {{10, {kLeft, kRight}}}, 0.0f, 0.0f, 0.0f},
        {"a quarter turn, then walking along +x", {{45, {kRight}}, {5, {kUp}}}, 90.0f, 2.4f, 0.0f},
        // Back with no turn key is a quick turn: 30 degrees a frame for six frames.
        {"quick turn", {{6, {kDown}}}, -180.0f, 0.0f, 0.0f},
    };
    for (const Row &r : rows) {
        SetUp();
        Land();
        for (const Span &s : r.script)
            Run(s);
        EXPECT_NEAR(Jiki.fRot, r.yaw, 1e-3f) << r.what;
        EXPECT_NEAR(X(), r.x, 1e-3f) << r.what;
        EXPECT_NEAR(Z(), r.z, 1e-3f) << r.what;
        EXPECT_EQ(Jiki.vPos.y, Jiki.G_Height) << r.what;
    }
}

TEST_F(HeroTest, WrappingTheYawShiftsTheCameraByTheSameTurn) {
    Land();
    Cam.fRot = -15.0f;
    Run({10, {kLeft}});
    EXPECT_EQ(Cam.sTurnLR, -1);
    Frame();
    EXPECT_NEAR(Jiki.fRot, 340.0f, 1e-3f);
    EXPECT_NEAR(Cam.fRot, 345.0f, 1e-3f);
}

// The quick turn: 180 degrees in six frames, then 34 frames in which back does nothing.
TEST_F(HeroTest, QuickTurnTimeline) {
    Land();
    struct Row {
        int frame;
        float yaw;
        int16_t quick;
    };
    const Row rows[] = {{1, -30.0f, 2},   {6, -180.0f, 7}, {7, 180.0f, 8},
                        {39, 180.0f, 40}, {40, 180.0f, 0}, {41, 150.0f, 2}};
    for (const Row &r : rows) {
        while (frame_ < r.frame)
            Frame({kDown});
        EXPECT_NEAR(Jiki.fRot, r.yaw, 1e-3f) << "frame " << r.frame;
        EXPECT_EQ(Jiki.sQuick, r.quick) << "frame " << r.frame;
    }
}

// A tap of the button jumps on its release: 2.5 up, less 0.098 a frame, against a fall that
// grows by 0.098 a frame. The apex comes 12 frames after the take-off.
TEST_F(HeroTest, JumpArc) {
    Land();
    Frame({kBoost});
    EXPECT_EQ(Jiki.sJump, 0);
    Frame();
    EXPECT_EQ(Jiki.sJump, 1);
    // Take-off: 2.5 - 0.098 with the landing's fall already cleared.
    EXPECT_NEAR(Jiki.vPos.y, 1.55f + 2.402f, 1e-4f);
    EXPECT_EQ(SkinAnim, 2);
    // Frame k of the flight rises 2.498 - 0.196 k.
    for (int k = 2; k <= 12; ++k)
        Frame();
    const float apex = 1.55f + 2.402f + 11 * 2.498f - 0.196f * 77;
    EXPECT_NEAR(Jiki.vPos.y, apex, 2e-3f);
    Frame();
    EXPECT_LT(Jiki.vPos.y, apex);
    int landed = 0;
    for (int i = 0; i < 40 && !landed; ++i) {
        Frame();
        if (Jiki.vPos.y == Jiki.G_Height) landed = 13 + i + 1;
    }
    EXPECT_EQ(landed, 25);
    EXPECT_EQ(Jiki.sJump, 0);
    EXPECT_EQ(Jiki.vPow.y, 0.0f);
}

// Holding the button: nothing for ten frames, a boost from the 11th with more than 50 energy,
// 1 a frame ahead (2.48 with forward held), a net energy cost of 1 a frame; releasing with
// forward held carries 1.48 on, decaying by 0.05 from that same frame.
TEST_F(HeroTest, BoostGlideAndRelease) {
    Land();
    Run({10, {kBoost}});
    EXPECT_EQ(Jiki.sBoost, 0);
    EXPECT_EQ(Z(), 0.0f);
    Frame({kBoost});
    EXPECT_EQ(Jiki.sBoost, 1);
    EXPECT_NEAR(Z(), 1.0f, 1e-5f);
    EXPECT_EQ(Jiki.sEnergy, 498); // 500, capped, less 2
    EXPECT_EQ(SkinAnim, 1);
    Run({4, {kBoost, kUp}});
    // Forward while boosting dives, and a dive into the ground levels off.
    EXPECT_NEAR(Z(), 1.0f + 4 * 2.48f, 1e-4f);
    EXPECT_EQ(Jiki.sBoost, 1);
    EXPECT_EQ(Jiki.sEnergy, 494);
    Frame({kUp});
    EXPECT_EQ(Jiki.sBoost, 0);
    EXPECT_NEAR(Jiki.vPow.z, 1.43f, 1e-5f);
    EXPECT_NEAR(Z(), 1.0f + 4 * 2.48f + 0.48f + 1.43f, 1e-4f);
}

// A boost in the air glides: the fall restarts every frame, so he sinks only 0.1 a frame;
// back climbs by 0.025 a frame more.
TEST_F(HeroTest, BoostInTheAirGlidesAndClimbs) {
    Jiki.vPos.y = 50.0f;
    Jiki.sBoostCount = 10;
    Frame({kBoost});
    ASSERT_EQ(Jiki.sBoost, 1);
    float y = Jiki.vPos.y;
    Run({5, {kBoost}});
    EXPECT_NEAR(Jiki.vPos.y, y - 0.5f, 1e-4f);
    EXPECT_EQ(SkinAnim, 2);
    y = Jiki.vPos.y;
    Run({4, {kBoost, kDown}});
    EXPECT_EQ(Jiki.sBoost, 2);
    // 0.025 + 0.05 + 0.075 + 0.1 of climb against 4 x 0.1 of sinking.
    EXPECT_NEAR(Jiki.vPos.y, y + 0.25f - 0.4f, 1e-4f);
}

// A turn key held with the button for six frames dashes sideways at 2, decaying by 0.05 a
// frame, and the boost carries on while the button is held.
TEST_F(HeroTest, SideDash) {
    Land();
    Run({5, {kBoost, kRight}});
    EXPECT_EQ(Jiki.sBoost, 0);
    Frame({kBoost, kRight});
    EXPECT_EQ(Jiki.sBoost, 1);
    EXPECT_NEAR(Jiki.vPow.x, 1.95f, 1e-5f);
    Frame({kBoost, kRight});
    EXPECT_NEAR(Jiki.vPow.x, 1.9f, 1e-5f);
    EXPECT_EQ(Jiki.sBoost, 1);
}

TEST_F(HeroTest, TheButtonWithoutEnergy) {
    struct Row {
        const char *what;
        int16_t energy;
        int16_t stock;
        int holdFrames;
        int16_t boost, jump;
    };
    const Row rows[] = {
        // With 50 energy or less a long hold does nothing and the count restarts (40 plus
        // ten frames of regeneration is 50 on the 11th).
        {"fifty energy", 40, 0, 11, 0, 0},
        // With none the button jumps at once; no boost, no dash.
        {"no energy", 0, 0, 1, 0, 1},
    };
    for (const Row &r : rows) {
        SetUp();
        Land();
        Jiki.sEnergy = r.energy;
        Jiki.sStock = r.stock;
        if (r.energy == 0) {
            // Energy regenerates at the end of the frame, so empty it just before.
            Jiki.sEnergy = 0;
            Frame({kBoost});
        } else {
            Run({r.holdFrames, {kBoost}});
        }
        EXPECT_EQ(Jiki.sBoost, r.boost) << r.what;
        EXPECT_EQ(Jiki.sJump, r.jump) << r.what;
        EXPECT_EQ(Jiki.sBoostCount, 0) << r.what;
    }
}

// A boost that drains the energy uses a battery and goes on.
TEST_F(HeroTest, BoostDrainingTheEnergyUsesABattery) {
    Land();
    Jiki.sBoostCount = 10;
    Jiki.sEnergy = 51;
    Jiki.sStock = 2;
    Frame({kBoost});
    ASSERT_EQ(Jiki.sBoost, 1);
    for (int i = 0; i < 60 && Jiki.sStock == 2; ++i)
        Frame({kBoost});
    EXPECT_EQ(Jiki.sStock, 1);
    EXPECT_EQ(Jiki.sEnergy, 250);
    EXPECT_EQ(Jiki.sBoost, 1);
}

// Vertical momentum belongs to a jump or a boost: left over after a boost cut off by an
// empty tank, or after a continue, it would bounce the hero for good or hold him below the
// floor.
TEST_F(HeroTest, VerticalMomentumDoesNotOutliveItsBoost) {
    struct Row {
        const char *what;
        float vPowY;
        bool climbOutOfEnergy;
    };
    const Row rows[] = {
        {"a climbing boost cut off at zero energy", 0.0f, true},
        {"a dive's momentum left by a continue", -1.0f, false},
        {"a climb's momentum left by a continue", 1.5f, false},
    };
    for (const Row &r : rows) {
        SetUp();
        Land();
        if (r.climbOutOfEnergy) {
            Jiki.sEnergy = 60;
            Run({11, {kBoost}});
            ASSERT_EQ(Jiki.sBoost, 1) << r.what;
            // The climb drains a net 1 a frame: the tank is empty about 60 frames on, and
            // the boost ends there although the button is still held.
            for (int i = 0; i < 300 && Jiki.sBoost != 0; ++i)
                Frame({kBoost, kDown});
            ASSERT_EQ(Jiki.sBoost, 0) << r.what;
            EXPECT_EQ(Jiki.vPow.y, 0.0f) << r.what;
            EXPECT_GT(Jiki.vPos.y, Jiki.G_Height + 20.0f) << r.what;
            // Still held, with too little energy to start again: he falls back down.
            Run({45, {kBoost, kDown}});
            EXPECT_EQ(Jiki.sBoost, 0) << r.what;
            EXPECT_EQ(Jiki.vPos.y, Jiki.G_Height) << r.what;
        } else {
            Jiki.vPow.y = r.vPowY;
        }
        Run({300, {}});
        EXPECT_EQ(Jiki.vPos.y, Jiki.G_Height) << r.what;
        EXPECT_EQ(Jiki.vPow.y, 0.0f) << r.what;
        Frame();
        EXPECT_EQ(Jiki.vPos.y, Jiki.G_Height) << r.what;
    }
}

// Confusion swaps forward with back and left with right; slowness moves a fifth as far.
TEST_F(HeroTest, ConfusedAndSlowed) {
    struct Row {
        int16_t status;
        std::vector<int> keys;
        float yaw, z;
    };
    const Row rows[] = {
        {2, {kDown}, 0.0f, 0.48f * 5},
        {2, {kRight}, -10.0f, 0.0f},
        {3, {kUp}, 0.0f, 0.48f * 0.2f * 5},
    };
    for (const Row &r : rows) {
        SetUp();
        Land();
        Jiki.sStatus = r.status;
        Run({5, r.keys});
        EXPECT_NEAR(Jiki.fRot, r.yaw, 1e-4f) << r.status;
        EXPECT_NEAR(Z(), r.z, 1e-4f) << r.status;
    }
}

} // namespace
