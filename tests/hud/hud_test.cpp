// The HUD's numbers worked by hand: the counter's digits and their jump, the bar widths, the
// condition icon's precedence and the boss gauge's source rows.
#include "hud/hud.h"

#include <gtest/gtest.h>

namespace {

struct Digits {
    int16_t d[5];
};

Digits Shown(int32_t n) {
    Draw_Num(n);
    Digits out{};
    for (int i = 0; i < 5; ++i)
        out.d[i] = DefNum[i];
    return out;
}

void ExpectDigits(int32_t n, std::initializer_list<int16_t> want) {
    Digits got = Shown(n);
    int i = 0;
    for (int16_t w : want) {
        EXPECT_EQ(got.d[i], w) << "place " << i << " of " << n;
        ++i;
    }
}

} // namespace

TEST(Counter, digits_and_their_one_frame_jump) {
    struct Step {
        int32_t n;
        int16_t up[5];
    };
    // From 9 to 10 the tens jump and the units wrap without jumping; from 19 to 20 only the
    // tens; the same number twice jumps nothing.
    const Step steps[] = {
        {0, {0, 0, 0, 0, 0}},     {9, {0, 0, 0, 0, 1}},  {10, {0, 0, 0, 1, 0}},
        {19, {0, 0, 0, 0, 1}},    {20, {0, 0, 0, 1, 0}}, {20, {0, 0, 0, 0, 0}},
        {12345, {1, 1, 1, 1, 1}},
    };
    for (const Step &s : steps) {
        Draw_Num(s.n);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(NumUp[i], s.up[i]) << s.n << " place " << i;
    }
    ExpectDigits(12, {0, 0, 0, 1, 2});
    ExpectDigits(40701, {4, 0, 7, 0, 1});
}

TEST(Counter, holds_to_five_places_before_formatting) {
    // Unclamped, 123456 would show its first five characters "12345" and a negative count
    // a minus sign read as a digit.
    ExpectDigits(123456, {9, 9, 9, 9, 9});
    ExpectDigits(99999, {9, 9, 9, 9, 9});
    ExpectDigits(-5, {0, 0, 0, 0, 0});
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(DefNum[i], 0);
}

TEST(HeroPanel, bar_widths_shrink_in_steps_of_five_points) {
    const struct {
        int16_t v;
        int hp, en;
    } rows[] = {
        {0, 0, 0},     {1, 2, 1},       {5, 2, 1},       {6, 4, 3},
        {250, 91, 75}, {495, 180, 148}, {496, 182, 150}, {500, 182, 150},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(HpBarWidth(r.v), r.hp) << "hp " << r.v;
        EXPECT_EQ(EnBarWidth(r.v), r.en) << "energy " << r.v;
    }
}

TEST(HeroPanel, condition_icon_precedence) {
    const struct {
        int16_t hp, en, st, icon;
    } rows[] = {
        {500, 500, 0, 0}, {500, 49, 0, 4},   {99, 49, 0, 3},  {99, 500, 2, 1},   {500, 500, 1, 2},
        {500, 500, 3, 6}, {50, 10, 1000, 5}, {100, 50, 0, 0}, {500, 500, -2, 0}, {80, 500, -1, 3},
    };
    for (const auto &r : rows)
        EXPECT_EQ(StatusIcon(r.hp, r.en, r.st), r.icon)
            << "hp " << r.hp << " en " << r.en << " st " << r.st;
}

TEST(BossGauge, fill_rows_slide_down_as_hit_points_fall) {
    const struct {
        int16_t hp, max;
        LONG top, bottom;
    } rows[] = {
        {250, 250, 10, 388}, // full: the strip's bottom row is 388 - 1 of the sheet
        {125, 250, -184, 194}, {0, 250, -378, 0}, {100, 100, 10, 388}, {1, 300, -376, 1},
    };
    for (const auto &r : rows) {
        LONG top = 0, bottom = 0;
        BossFillRows(r.hp, r.max, &top, &bottom);
        EXPECT_EQ(top, r.top) << r.hp << "/" << r.max;
        EXPECT_EQ(bottom, r.bottom) << r.hp << "/" << r.max;
        // The strip is always 378 rows tall, so its bottom stays on screen row 428.
        EXPECT_NEAR(double(bottom - top), 378.0, 1.0);
    }
}
