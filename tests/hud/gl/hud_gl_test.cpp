// The HUD drawn on the GL device from the generated sprite sheets, read back where each piece
// must show: the counter's digits, the bars, the icon, the battery column and the boss gauge.
#include "support/drawing.h"

#include "hud/hud.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr D3DCOLOR kBack = 0xFF000000;

class HudGl : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(false); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(drawing->ok()) << "no GL device (run under Xvfb)";
        qm::SetAssetRoot(QM_DATA_DIR);
        Load_Num();
        Load_Bar();
        ASSERT_TRUE(lpNum && lpJikiBar && lpJikiSt && lpBossBar) << "sheets missing";
    }
    void TearDown() override {
        Release_Num();
        Release_Bar();
        Release_Num(); // releasing twice is harmless
        EXPECT_EQ(lpNum, nullptr);
        EXPECT_EQ(lpBossBar, nullptr);
    }
    std::vector<uint8_t> Frame(int32_t ko, int16_t hp, int16_t en, int16_t st, int16_t stock,
                               int16_t bossHp, int16_t bossFlg) {
        drawing->BeginFrame(kBack);
        Draw_Num(ko);
        Draw_Bar(hp, en, st, stock, bossHp, 250, bossFlg);
        return drawing->EndFrame();
    }
    // Pixels of a rectangle brighter than the black background.
    static int Lit(const std::vector<uint8_t> &s, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = drawtest::Pixel(s, x, y);
                n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 90;
            }
        return n;
    }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *HudGl::drawing = nullptr;

} // namespace

TEST_F(HudGl, counter_panel_batteries_and_boss_gauge_show_where_they_belong) {
    Draw_Num(12); // settle the jump of the digits first
    auto full = Frame(12, 500, 500, 0, 3, 250, 3);
    drawtest::SavePng("hud_full", full);
    // "12": only the fourth and fifth places (x 294.. and 332..), the rest hidden.
    EXPECT_EQ(Lit(full, 180, 15, 290, 63), 0);
    EXPECT_GT(Lit(full, 296, 15, 330, 63), 100);
    EXPECT_GT(Lit(full, 334, 15, 368, 63), 100);
    // The panel at (5, 400) and the bars inside it; full bars reach their right ends.
    EXPECT_GT(Lit(full, 8, 402, 250, 468), 4000);
    EXPECT_GT(Lit(full, 72 + 170, 411, 72 + 181, 423), 40) << "hit-point bar end";
    EXPECT_GT(Lit(full, 70 + 140, 435, 70 + 149, 442), 20) << "energy bar end";
    // Three batteries stacked upward from y 350; none at a fourth place.
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(Lit(full, 12, 352 - 32 * i, 40, 380 - 32 * i), 60) << "battery " << i;
    EXPECT_EQ(Lit(full, 10, 254, 42, 286), 0);
    // The boss gauge's fill reaches the top of its frame when full.
    EXPECT_GT(Lit(full, 606, 62, 628, 90), 300);

    // Half the boss's hit points: the fill's top half is empty and its bottom stays.
    auto half = Frame(12, 3, 0, 1000, 0, 125, 3);
    drawtest::SavePng("hud_low", half);
    EXPECT_LT(Lit(half, 606, 62, 628, 200), 100);
    EXPECT_GT(Lit(half, 606, 300, 628, 420), 1500);
    // No batteries; a 2-pixel hit-point bar and an empty energy bar.
    EXPECT_EQ(Lit(half, 12, 290, 40, 380), 0);
    EXPECT_LT(Lit(half, 80, 411, 250, 423), Lit(full, 80, 411, 250, 423) / 4);

    // Outside the fight there is no gauge at all.
    auto calm = Frame(12, 500, 500, 0, 0, 250, 2);
    EXPECT_EQ(Lit(calm, 598, 38, 640, 442), 0);
}

TEST_F(HudGl, a_digit_that_goes_up_jumps_ten_pixels_for_one_frame) {
    Frame(19, 500, 500, 0, 0, 0, 0);
    auto up = Frame(20, 500, 500, 0, 0, 0, 0);
    auto still = Frame(20, 500, 500, 0, 0, 0, 0);
    // The tens digit "2" drawn 10 higher: rows 5..15 lit only in the jumping frame.
    EXPECT_GT(Lit(up, 296, 5, 330, 14), 20);
    EXPECT_EQ(Lit(still, 296, 5, 330, 14), 0);
    // The units digit did not go up (9 to 0) and stays put.
    EXPECT_EQ(Lit(up, 334, 5, 368, 14), 0);
}
