// Background pictures of the menu screens: title, options, ranking and result. Each leaves
// room where its screen draws the menu drum, captions or numbers on top.
#include "assetgen/paint/characters.h"
#include "assetgen/paint/scenery.h"
#include "assetgen/paint/style.h"

namespace {

using namespace assetgen;
using namespace assetgen::paint;

// Title: the game's name over a sunny yard, the hero squaring up to a band of mice. The
// middle is kept open for the turning menu drum; the bottom is darkened for the caption.
Bytes Title() {
    Image s(640, 480);
    Sky(s, Rgb(0x3C8CE8), Rgb(0xBFE8FF), 300);
    SunRays(s, 320, 120, 16, WithAlpha(Rgb(0xFFFFFF), 0.10f), 5);
    Sun(s, 560, 70, 34, Rgb(0xFFE070), Rgb(0xFFF4B0));
    Cloud(s, 90, 180, 120);
    Cloud(s, 420, 200, 90, Rgb(0xFFFFFF, 0.9f));
    Cloud(s, 250, 240, 70, Rgb(0xFFFFFF, 0.8f));
    Hills(s, 285, 16, 1.3f, 0.5f, Rgb(0x8ED46A), Rgb(0x5AA040), 11);
    Fence(s, 330, 60, Rgb(0xE8C890));
    Hills(s, 350, 8, 2.0f, 2.0f, Rgb(0x6CC04A), Rgb(0x2E7A2A), 12);
    GrassTufts(s, 360, 470, 90, Rgb(0x3E9A36), 5);
    // The hero on the left, the mice coming from the right.
    HeroPose hero;
    hero.held = Held::Knife;
    hero.frontArm = 80;
    hero.backArm = -40;
    hero.stride = 0.5f;
    hero.mouth = Mouth::Grin;
    hero.eyes = Eyes::Fierce;
    DrawHero(s, 105, 440, 190, hero);
    MousePose m;
    m.dir = -1;
    DrawMouse(s, 600, 380, 90, m);
    DrawMouse(s, 530, 420, 120, m);
    m.armsUp = 1;
    m.mouth = Mouth::Open;
    DrawMouse(s, 620, 465, 130, m);
    // Darken the bottom strip for the white menu caption.
    FillShape(s, Rect(0, 440, 640, 480),
              Linear({0, 440}, {0, 480},
                     {{0, WithAlpha(Rgb(0x000000), 0)},
                      {0.4f, WithAlpha(Rgb(0x000000), 0.55f)},
                      {1, WithAlpha(Rgb(0x000000), 0.6f)}}));
    Headline(s, "Quillmoor", 320, 112, 96, Rgb(0xFFF6C0), Rgb(0xFF8A1A), 7);
    Caption(s, "クイルムーア", 320, 148, 24, Rgb(0xFFFFFF));
    Sparkle(s, 120, 40, 16, Rgb(0xFFFFFF));
    Sparkle(s, 520, 130, 12, Rgb(0xFFFFFF));
    return ScreenJpeg(s);
}

// Options: a workshop board in blueprint blue with gears; the hero with a spanner in the
// corner the option rows leave free.
Bytes Option() {
    Image s(640, 480);
    Fill(s,
         Noisy(Linear({0, 0}, {0, 480}, {{0, Rgb(0x1E4A8A)}, {1, Rgb(0x123060)}}), 0.03f, 30, 21));
    for (int x = 0; x <= 640; x += 32)
        FillShape(s, Rect(float(x), 0, float(x) + 1, 480), WithAlpha(Rgb(0xFFFFFF), 0.08f));
    for (int y = 0; y <= 480; y += 32)
        FillShape(s, Rect(0, float(y), 640, float(y) + 1), WithAlpha(Rgb(0xFFFFFF), 0.08f));
    auto gear = [&](float cx, float cy, float r, int teeth, float rot, Rgba c) {
        Shape g = Circle(cx, cy, r * 0.82f);
        for (int t = 0; t < teeth; ++t)
            g = Union(g, Rotate(RoundRect(cx - r * 0.14f, cy - r, cx + r * 0.14f, cy, r * 0.05f),
                                cx, cy, rot + 360.0f * t / teeth));
        g = Subtract(g, Circle(cx, cy, r * 0.3f));
        FillOutlined(s, g, c, WithAlpha(Rgb(0x0A1830), c.a), 2);
    };
    gear(560, 90, 70, 12, 0, Rgb(0x5A86C8, 0.55f));
    gear(470, 40, 40, 9, 10, Rgb(0x6A96D8, 0.45f));
    gear(40, 420, 60, 10, 5, Rgb(0x5A86C8, 0.4f));
    Panel(s, 40, 95, 600, 290, WithAlpha(Rgb(0x081830), 0.45f));
    HeroPose hero;
    hero.frontArm = 110;
    hero.backArm = -15;
    hero.held = Held::Kendama;
    hero.eyes = Eyes::Happy;
    DrawHero(s, 540, 440, 140, hero);
    MousePose m;
    m.dir = 1;
    m.angry = false;
    m.eyes = Eyes::Happy;
    m.mouth = Mouth::Smile;
    DrawMouse(s, 430, 440, 70, m);
    FillShape(s, Rect(0, 446, 640, 480), WithAlpha(Rgb(0x000000), 0.45f));
    return ScreenJpeg(s);
}

// Ranking: a night stage with spotlights and laurels at the sides; the five rows stay calm.
Bytes Ranking() {
    Image s(640, 480);
    Fill(s, Radial({320, 120}, 560, {{0, Rgb(0x4A2A7A)}, {1, Rgb(0x120A24)}}));
    for (int i = 0; i < 2; ++i) {
        float x = i ? 600.0f : 40.0f;
        FillShape(
            s,
            Polygon({{x, -10},
                     {x + (i ? -60.0f : 60.0f) - 140, 490},
                     {x + (i ? -60.0f : 60.0f) + 140, 490}}),
            Linear({0, 0}, {0, 480},
                   {{0, WithAlpha(Rgb(0xFFF0C0), 0.22f)}, {1, WithAlpha(Rgb(0xFFF0C0), 0.02f)}}));
    }
    Rng rng(9);
    for (int i = 0; i < 60; ++i)
        Sparkle(s, rng.Range(0, 640), rng.Range(0, 480), rng.Range(2, 6),
                WithAlpha(Rgb(0xFFFFFF), 0.7f));
    // Laurel branches down both sides.
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 9; ++k) {
            float y = 150 + k * 36.0f, x = side ? 615.0f : 25.0f, d = side ? -1.0f : 1.0f;
            Shape leaf = Rotate(Ellipse(x + d * 6, y, 14, 6), x, y, d * (-35.0f));
            FillOutlined(s, leaf, Rgb(0xD8A830), Rgb(0x4A3008), 1.5f);
            Shape leaf2 = Rotate(Ellipse(x + d * 6, y + 16, 14, 6), x, y + 16, d * 35.0f);
            FillOutlined(s, leaf2, Rgb(0xE8C050), Rgb(0x4A3008), 1.5f);
        }
    // A trophy glinting behind the heading.
    float tx = 320, ty = 40;
    Paint gold = Linear({tx - 40, 0}, {tx + 40, 0},
                        {{0, Rgb(0xB07A10)}, {0.4f, Rgb(0xFFF0A0)}, {1, Rgb(0x9A6A08)}});
    Image trophy(640, 480);
    FillOutlined(trophy,
                 Union(Intersect(Circle(tx, ty - 10, 44), Rect(tx - 50, ty - 10, tx + 50, ty + 40)),
                       Rect(tx - 44, ty - 20, tx + 44, ty - 8)),
                 gold, palette::kInk, 2);
    FillOutlined(trophy, Rect(tx - 8, ty + 30, tx + 8, ty + 56), gold, palette::kInk, 2);
    FillOutlined(trophy, RoundRect(tx - 34, ty + 54, tx + 34, ty + 70, 4), gold, palette::kInk, 2);
    Blit(s, trophy, 0, 0, 0.35f);
    Panel(s, 36, 140, 604, 462, WithAlpha(Rgb(0x000000), 0.35f));
    for (int k = 0; k < 5; ++k)
        FillShape(s, Rect(50, 196.0f + 62 * k, 590, 197.0f + 62 * k),
                  WithAlpha(Rgb(0xFFD870), 0.35f));
    return ScreenJpeg(s);
}

// Result: sunset over the yard with confetti; a dark board under the score lines.
Bytes Result() {
    Image s(640, 480);
    Sky(s, Rgb(0x3A2A7A), Rgb(0xFF9A5A), 330);
    Sun(s, 320, 330, 70, Rgb(0xFFB040), Rgb(0xFFD080));
    SunRays(s, 320, 330, 20, WithAlpha(Rgb(0xFFE0A0), 0.08f));
    Hills(s, 345, 14, 1.1f, 1.0f, Rgb(0x4A6A3A), Rgb(0x1E3A20), 31);
    Confetti(s, 160, 4);
    Panel(s, 14, 75, 626, 352, WithAlpha(Rgb(0x10081E), 0.55f));
    Panel(s, 20, 372, 620, 462, WithAlpha(Rgb(0x10081E), 0.6f));
    return ScreenJpeg(s);
}

Register title("Data/Graphic/Others/Title.jpg", Title);
Register option("Data/Graphic/Others/Option.jpg", Option);
Register ranking("Data/Graphic/Others/Ranking.jpg", Ranking);
Register result("Data/Graphic/Others/Result.jpg", Result);

} // namespace
