// Batteries: paying out energy and stock, the drop and its bounces, kicks, pickup and
// respawn, and where they may be placed.
#include "stage_fixture.h"

#include "stage/battery.h"

#include "math/steering.h"

#include <algorithm>
#include <cstdlib>

namespace {

using stagetest::Stage;

const D3DXVECTOR3 kFar(10, 1.55f, 10);

// A battery resting on open floor at (x, z).
DENCHI Resting(float x, float z) {
    DENCHI d{};
    d.vPos = D3DXVECTOR3(x, 0.3f, z);
    d.G_Height = 0.3f;
    d.fScale = 2;
    d.sState = 1;
    return d;
}

TEST(Battery, pickups_fill_energy_first_and_bank_only_when_full) {
    struct Case {
        int16_t energy, stock;
        int picked;
        int16_t wantEnergy, wantStock;
    };
    const Case cases[] = {
        {300, 0, 1, 500, 0}, // 50 over the top is lost
        {300, 0, 2, 500, 0}, // two at once: still 500, nothing banked
        {100, 0, 1, 350, 0}, {500, 0, 1, 500, 1}, {500, 4, 2, 500, 5}, // a sixth is lost
        {500, 5, 1, 500, 5}, {0, 2, 0, 0, 2},
    };
    for (const Case &c : cases) {
        // The hero stands on the first `picked` batteries; the rest lie far away.
        D3DXVECTOR3 hero(300, 1.55f, 300);
        for (int i = 0; i < 5; ++i)
            De[i] = i < c.picked ? Resting(300, 301) : Resting(600, 700);
        int16_t en = c.energy, st = c.stock;
        Battery(hero, &en, &st);
        EXPECT_EQ(en, c.wantEnergy) << c.energy << " energy, " << c.picked << " picked";
        EXPECT_EQ(st, c.wantStock) << c.stock << " stock, " << c.picked << " picked";
    }
}

TEST(Battery, visibility_follows_the_distance_before_the_frame_moves_it) {
    DENCHI d = Resting(300, 300);
    EXPECT_EQ(UpDateBattery(&d, D3DXVECTOR3(300, 0.3f, 500.5f)), 0);
    EXPECT_EQ(d.sState, -1);
    EXPECT_EQ(UpDateBattery(&d, D3DXVECTOR3(300, 0.3f, 499.5f)), 0);
    EXPECT_EQ(d.sState, 1);
    EXPECT_EQ(UpDateBattery(&d, D3DXVECTOR3(300, 0.3f, 302.9f)), 1);
    EXPECT_EQ(d.sState, 2);
}

TEST_F(Stage, a_collected_battery_shrinks_into_the_hero_and_returns_elsewhere_after_200_frames) {
    Play(1);
    InitBattery(1);
    DENCHI &d = De[0];
    d = Resting(300, 300);
    D3DXVECTOR3 hero(300, 1.55f, 301);
    ASSERT_EQ(UpDateBattery(&d, hero), 1);
    int frames = 1;
    float last = GetLen(d.vPos, hero);
    while (d.sState == 2 && frames < 400) {
        UpDateBattery(&d, hero);
        ++frames;
        if (d.sState == 2) {
            EXPECT_LE(GetLen(d.vPos, hero), last) << "frame " << frames;
            last = GetLen(d.vPos, hero);
        }
    }
    EXPECT_NEAR(frames, 201, 1);
    EXPECT_FLOAT_EQ(d.fScale, 2);
    EXPECT_EQ(d.sMove, 0);
    D3DXVECTOR3 mini[5];
    SetMiniBattery(mini);
    EXPECT_NE(mini[0].y, -10.0f);
}

// Dropped from 20 it falls 0.1 + 0.045 k on its k-th frame: 20 - 0.1 n - 0.045 n (n - 1) / 2
// first reaches 0.3 on frame 28, at a fall speed of 27 x 0.045 = 1.215. It leaves the floor
// at 1.215 + 0.045 = 1.26 a frame against the bounce's lighter pull of 0.0098 a frame, so it
// peaks near 1.26^2 / (2 x 0.0098), about 81 up, 128 frames later; each contact keeps 0.8
// of the speed, and the twelfth, under 0.15, settles it.
TEST_F(Stage, a_battery_dropped_on_open_floor_bounces_before_it_settles) {
    Play(1);
    DENCHI d = Resting(600, 600);
    d.vPos.y = 20;
    int landedOn = 0, peakOn = 0, settledOn = 0, contacts = 0;
    float landingSpeed = 0, peak = 0, firstRebound = 0;
    for (int frame = 1; frame <= 5000 && !settledOn; ++frame) {
        const int16_t before = d.sMove;
        const float speedBefore = d.fFoll;
        UpDateBattery(&d, kFar);
        if (before == 0 && d.sMove == 1) {
            landedOn = frame;
            landingSpeed = speedBefore;
        }
        if (d.vPos.y > peak) {
            peak = d.vPos.y;
            peakOn = frame;
        }
        if (before == 1 && d.fFoll > 0 && speedBefore <= 0) {
            if (++contacts == 1) firstRebound = d.fFoll;
        }
        if (before == 1 && d.sMove == 0) settledOn = frame;
    }
    EXPECT_EQ(landedOn, 28);
    EXPECT_NEAR(landingSpeed, 1.215f, 1e-5f);
    EXPECT_EQ(peakOn, 156);
    EXPECT_NEAR(peak, 80.7213f, 1e-3f);
    EXPECT_NEAR(firstRebound, 1.01472f, 1e-4f); // on frame 286
    EXPECT_EQ(contacts, 11);
    EXPECT_EQ(settledOn, 1331);
    UpDateBattery(&d, kFar);
    EXPECT_FLOAT_EQ(d.vPos.y, 0.3f);
    EXPECT_EQ(d.sMove, 0);
}

TEST_F(Stage, a_mouse_kicks_a_resting_battery_along_its_heading) {
    Play(1);
    InitBattery(1);
    for (int i = 1; i < 5; ++i)
        De[i] = Resting(50, 700);
    // A roll that gives the kick some push and some lift.
    for (unsigned seed = 1;; ++seed) {
        ASSERT_LT(seed, 200u);
        De[0] = Resting(600, 600);
        std::srand(seed);
        HitBattery(D3DXVECTOR3(600, 0.15f, 599), 90); // a mouse facing +x
        if (De[0].vPow.x > 0.5f && De[0].vPow.y > 0.1f) break;
    }
    ASSERT_EQ(De[0].sMove, 2);
    int frames = 0;
    while (De[0].sMove == 2 && frames < 3000) {
        UpDateBattery(&De[0], kFar);
        ++frames;
    }
    EXPECT_GT(De[0].vPos.x, 601.0f) << "the kick did not move it";
    EXPECT_NEAR(De[0].vPos.z, 600, 1e-3f);
    EXPECT_LT(frames, 3000);
    EXPECT_GT(frames, 10) << "it settled at once";
    EXPECT_EQ(De[1].sMove, 0) << "a battery out of reach was kicked";
}

TEST_F(Stage, batteries_are_never_placed_under_a_blocking_prop) {
    Play(2);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        InitBattery(2);
        for (const DENCHI &d : De) {
            EXPECT_EQ(Map_Covered(D3DXVECTOR3(d.vPos.x, d.G_Height, d.vPos.z)), 0)
                << "seed " << seed << " at " << d.vPos.x << ", " << d.vPos.z;
            EXPECT_GE(d.G_Height, 0.3f);
        }
    }
}

TEST_F(Stage, a_battery_placed_over_a_prop_lies_on_its_top_at_once) {
    Play(2);
    // The chair seat (18) is within reach of the probe from 20.
    for (unsigned seed = 1; seed < 4000; ++seed) {
        std::srand(seed);
        DENCHI d{};
        InitsBattery(&d, 2);
        if (std::abs(d.vPos.x - 470) < 15 && std::abs(d.vPos.z - 495) < 15) {
            EXPECT_NEAR(d.G_Height, 18.3f, 2e-3f);
            EXPECT_FLOAT_EQ(d.vPos.y, d.G_Height);
            return;
        }
    }
    GTEST_SKIP() << "no seed put a battery on the chair";
}

} // namespace
