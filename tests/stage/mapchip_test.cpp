// Ground chips: where they are scattered and how they fade in around the hero.
#include "stage_fixture.h"

#include "stage/mapchip.h"

#include <cstdlib>

namespace {

using stagetest::Stage;

TEST(MapChip, opacity_falls_by_two_and_a_half_a_unit_to_nothing_at_101_6) {
    struct Case {
        float distance;
        int16_t alpha;
    };
    const Case cases[] = {{0, 255}, {40, 155}, {2.3f, 250}, {101.5f, 2}, {101.6f, 0}, {300, 0}};
    for (const Case &c : cases) {
        MChip[0].vPos = D3DXVECTOR3(100, 0, 100);
        MapChip(D3DXVECTOR3(100 + c.distance, 0, 100));
        EXPECT_EQ(MChip[0].sAlpha, c.alpha) << c.distance;
    }
}

TEST_F(Stage, chips_lie_on_the_floor_or_on_a_prop_top_never_at_an_unset_height) {
    Play(2);
    bool onProp = false;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::srand(seed);
        MapChip_Load(2);
        for (const MAPCHIP &c : MChip) {
            EXPECT_EQ(c.sAlpha, 255);
            // The chair seat (18) is the only top within the probe's reach from 20.
            bool floor = c.vPos.y == 0.0f, seat = std::abs(c.vPos.y - 18) < 2e-3f;
            EXPECT_TRUE(floor || seat) << "seed " << seed << ": y " << c.vPos.y;
            onProp = onProp || seat;
        }
    }
    EXPECT_TRUE(onProp);
    EXPECT_NE(lpWeed, nullptr);
    MapChip_Release();
    EXPECT_EQ(lpWeed, nullptr);

    // Stage 3 has no probe: every star floats 0.65 above the ground.
    Play(3);
    MapChip_Load(3);
    for (const MAPCHIP &c : MChip)
        EXPECT_NEAR(c.vPos.y, 0.65f, 1e-5f);
    MapChip_Release();
}

} // namespace
