// The still screens at the ends of a stage or a run: game over, the two stage clears and the
// closing thank-you. Each keeps the bottom strip dark for the key help the screen prints there.
#include "assetgen/paint/characters.h"
#include "assetgen/paint/scenery.h"
#include "assetgen/paint/style.h"

#include <cmath>

namespace {

using namespace assetgen;
using namespace assetgen::paint;

void HelpStrip(Image &s) {
    FillShape(s, Rect(0, 436, 640, 480),
              Linear({0, 436}, {0, 480},
                     {{0, WithAlpha(Rgb(0x000000), 0)},
                      {0.35f, WithAlpha(Rgb(0x000000), 0.55f)},
                      {1, WithAlpha(Rgb(0x000000), 0.65f)}}));
}

// The hero drawn into a layer, so he can lie down or tumble.
Image HeroLayer(float height, const HeroPose &pose) {
    // The layer is a square 1.3 times the figure's height. DrawHero gets the layer's horizontal
    // centre and a point half a height below its vertical centre. For height 160 that is a 208 x
    // 208 layer drawn at (104, 184). The caller then turns the whole layer with BlitRotated.
    Image layer(int(height * 1.3f), int(height * 1.3f));
    DrawHero(layer, layer.Width() * 0.5f, layer.Height() * 0.5f + height * 0.5f, height, pose);
    return layer;
}

// Boss 1: a big mouse crowned with an afro.
void DrawAfroMouse(Image &img, float x, float fy, float height, MousePose pose) {
    // pose is taken by value, so this fur stays with the boss and the caller's pose is not
    // changed.
    pose.fur = Rgb(0xA89A90);
    DrawMouse(img, x, fy, height, pose);
    // u scales every offset to the mouse's height, so the numbers below are in units of a
    // 100-pixel-tall mouse. hx sits 4 units towards the side given by pose.dir.
    float u = height / 100.0f, hx = x + pose.dir * 4 * u, hy = fy - 58 * u;
    Shape afro = Circle(hx, hy - 24 * u, 20 * u);
    // Eleven puffs, stepped 22 degrees from -200 to 20 degrees, lie on an ellipse 24 units wide
    // and 16 high. With y growing downwards, the negative angles are above, so the puffs ring the
    // top and end just below the centre line on both sides.
    for (int k = 0; k < 11; ++k) {
        float a = (-200 + k * 22) * 3.14159f / 180;
        afro = Union(afro,
                     Circle(hx + std::cos(a) * 24 * u, hy - 20 * u + std::sin(a) * 16 * u, 10 * u));
    }
    // The outline width has a floor of 1.2, so small bosses keep an edge; at height 90, u is 0.9
    // and the width is 2.16.
    FillOutlined(
        img, afro,
        Radial({hx - 8 * u, hy - 34 * u}, 44 * u, {{0, Rgb(0x7A4A2E)}, {1, Rgb(0x2E1A10)}}),
        palette::kInk, std::max(1.2f, 2.4f * u));
    // Curls: little light rings all over, so it reads as hair and not as a bush.
    Rng rng{uint32_t(height)};
    // The generator is seeded with the height, so the same size always gives the same curls. A
    // centre whose distance value to the afro is above -4 units is skipped, which keeps the rings
    // off the outline, so fewer than 26 may be drawn.
    for (int k = 0; k < 26; ++k) {
        float cx = hx + rng.Range(-30, 30) * u, cy = hy - 22 * u + rng.Range(-22, 14) * u;
        if (afro.dist(cx, cy) > -4 * u) continue;
        StrokeShape(img, Circle(cx, cy, 3.2f * u), std::max(1.0f, 1.3f * u), Rgb(0xA8724A));
    }
    // The sunglasses a boss wears.
    FillOutlined(img, RoundRect(hx - 14 * u, hy - 9 * u, hx + 16 * u, hy + 1 * u, 4 * u),
                 Rgb(0x141418), palette::kInk, std::max(1.0f, 1.2f * u));
    // A short white line across the left of the lenses is the glint.
    FillShape(img, Line(hx - 8 * u, hy - 6 * u, hx - 3 * u, hy - 6 * u, 1.5f * u),
              WithAlpha(Rgb(0xFFFFFF), 0.7f));
}

Bytes GameOver() {
    Image s(640, 480);
    Fill(s, Radial({320, 200}, 520, {{0, Rgb(0x4A3A6A)}, {1, Rgb(0x0E0A1A)}}));
    Hills(s, 360, 10, 1.2f, 0.4f, Rgb(0x3A4A3A), Rgb(0x141C14), 41);
    // Rain streaks.
    Rng rng(17);
    // Each streak falls 22 pixels while drifting 6 to the right. x starts at -40 so slanted
    // streaks also reach the left edge, and y stops at 440 so the rain ends at the help strip.
    for (int i = 0; i < 120; ++i) {
        float x = rng.Range(-40, 640), y = rng.Range(-20, 440);
        FillShape(s, Line(x, y, x + 6, y + 22, 1.5f), WithAlpha(Rgb(0xA0B0E0), 0.35f));
    }
    HeroPose h;
    h.eyes = Eyes::Spiral;
    h.mouth = Mouth::Wobble;
    h.frontArm = 150;
    h.backArm = -150;
    h.scarfFlying = false;
    // The hero is drawn into his own layer and turned -82 degrees, so he lies on the ground.
    BlitRotated(s, HeroLayer(160, h), 310, 372, -82);
    // Four stars stand at 0, 90, 180 and 270 degrees on a flat ellipse, 46 by 12, round (250,
    // 318). That puts them at (296, 318), (250, 330), (204, 318) and (250, 306).
    for (int k = 0; k < 4; ++k) {
        float a = k * 90.0f * 3.14159f / 180;
        FillOutlined(s, Star(250 + std::cos(a) * 46, 318 + std::sin(a) * 12, 11, 5, 5),
                     Rgb(0xFFE860), palette::kInk, 2);
    }
    MousePose m;
    m.angry = false;
    m.eyes = Eyes::Happy;
    m.mouth = Mouth::Grin;
    m.armsUp = 1;
    m.dir = 1;
    DrawMouse(s, 90, 420, 120, m);
    // Only dir changes between the mice, so all three keep the happy, grinning, arms-up face set
    // above.
    m.dir = -1;
    DrawMouse(s, 540, 425, 130, m);
    DrawMouse(s, 460, 400, 80, m);
    Headline(s, "GAME OVER", 320, 150, 92, Rgb(0xFFD0D0), Rgb(0xC81E2A), 7);
    Caption(s, "ゲームオーバー", 320, 196, 28, Rgb(0xFFFFFF));
    HelpStrip(s);
    return ScreenJpeg(s);
}

Bytes StageClear1() {
    Image s(640, 480);
    Sky(s, Rgb(0x3C8CE8), Rgb(0xBFE8FF), 300);
    SunRays(s, 400, 260, 18, WithAlpha(Rgb(0xFFFFFF), 0.12f));
    Cloud(s, 540, 190, 100);
    // The far hills, the fence and the near hills are painted back to front, so the fence stands
    // between the two ranges.
    Hills(s, 290, 14, 1.3f, 0.9f, Rgb(0x8ED46A), Rgb(0x5AA040), 51);
    Fence(s, 330, 58, Rgb(0xE8C890));
    Hills(s, 350, 8, 1.8f, 2.3f, Rgb(0x6CC04A), Rgb(0x2E7A2A), 52);
    GrassTufts(s, 360, 470, 80, Rgb(0x3E9A36), 53);
    // The afro boss, beaten flat on his back.
    Image boss(260, 240);
    MousePose b;
    b.dir = 1;
    b.eyes = Eyes::Spiral;
    b.mouth = Mouth::Open;
    b.angry = false;
    // The boss is drawn upright into his own 260 x 240 layer, then blitted turned 72 degrees onto
    // his back.
    DrawAfroMouse(boss, 130, 230, 170, b);
    BlitRotated(s, boss, 480, 345, 72);
    HeroPose h;
    h.held = Held::Knife;
    h.frontArm = 140;
    h.backArm = -60;
    h.eyes = Eyes::Happy;
    h.mouth = Mouth::Grin;
    DrawHero(s, 190, 430, 200, h);
    Confetti(s, 120, 61, 0, 300);
    Headline(s, "STAGE 1 CLEAR!", 320, 110, 72, Rgb(0xFFF6C0), Rgb(0xFF8A1A), 6);
    Caption(s, "ステージ１クリア！", 320, 152, 28, Rgb(0xFFFFFF));
    HelpStrip(s);
    return ScreenJpeg(s);
}

Bytes StageClear2() {
    Image s(640, 480);
    KitchenScene(s);
    // The hovering boss, crashed: a tilted saucer with smoke and its pilot seeing stars.
    float cx = 470, cy = 380;
    Image craft(300, 220);
    MousePose b;
    b.eyes = Eyes::Spiral;
    b.mouth = Mouth::Wobble;
    b.angry = false;
    b.dir = -1;
    // The order builds the saucer. The pilot comes first, then the translucent dome over him so he
    // shows through the glass, then the hull at y 142, which covers his lower body.
    DrawMouse(craft, 150, 130, 100, b);
    FillShape(craft, Ellipse(150, 96, 62, 58),
              Radial({130, 70}, 70,
                     {{0, WithAlpha(Rgb(0xFFFFFF), 0.5f)}, {1, WithAlpha(Rgb(0xA8E0FF), 0.25f)}}));
    StrokeShape(craft, Ellipse(150, 96, 62, 58), 3, palette::kInk);
    FillOutlined(
        craft, Ellipse(150, 142, 120, 30),
        Linear({0, 112}, {0, 172}, {{0, Rgb(0xE8EEF4)}, {0.5f, Rgb(0x9AA8B8)}, {1, Rgb(0x4A5868)}}),
        palette::kInk, 3);
    // Five lights 40 pixels apart, from x 70 to 230, run along the hull.
    for (int k = 0; k < 5; ++k)
        FillOutlined(craft, Circle(70.0f + k * 40, 150, 7), Rgb(0xFFD040), palette::kInk, 2);
    // The pilot, dome, hull and lights are tilted -18 degrees as one piece.
    BlitRotated(s, craft, cx, cy, -18);
    // The smoke rises up and to the right. Each of the five puffs is 16 further right, 28 higher,
    // 6 larger and 0.08 fainter than the last, from radius 16 at 0.55 to radius 40 at about 0.23.
    for (int k = 0; k < 5; ++k)
        FillShape(s, Circle(cx + 40 + k * 16.0f, cy - 60 - k * 28.0f, 16.0f + k * 6),
                  WithAlpha(Rgb(0x6A6A72), 0.55f - k * 0.08f));
    HeroPose h;
    h.held = Held::Kendama;
    h.frontArm = 140;
    h.backArm = -70;
    h.eyes = Eyes::Happy;
    h.mouth = Mouth::Grin;
    DrawHero(s, 170, 440, 200, h);
    Confetti(s, 110, 71, 0, 300);
    Headline(s, "STAGE 2 CLEAR!", 320, 110, 72, Rgb(0xFFFFFF), Rgb(0x3AA8FF), 6);
    Caption(s, "ステージ２クリア！", 320, 152, 28, Rgb(0xFFFFFF));
    HelpStrip(s);
    return ScreenJpeg(s);
}

Bytes Thankyou() {
    Image s(640, 480);
    Sky(s, Rgb(0x20205A), Rgb(0xFF9A6A), 330);
    Rng rng(81);
    // Stars are placed only in the top 200 pixels of the sky.
    for (int i = 0; i < 50; ++i)
        Sparkle(s, rng.Range(0, 640), rng.Range(0, 200), rng.Range(2, 5),
                WithAlpha(Rgb(0xFFFFFF), 0.8f));
    // Fireworks.
    const float bursts[3][3] = {{110, 90, 60}, {530, 70, 50}, {420, 180, 36}};
    const Rgba colours[3] = {Rgb(0xFF6A8A), Rgb(0x7CE0FF), Rgb(0xFFE060)};
    // Each bursts row holds centre x, centre y and radius. Sixteen rays, 22.5 degrees apart, run
    // from 0.35 of the radius out to the full radius, each with a white dot at its tip. For the
    // first burst they run from 21 to 60 pixels out.
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 16; ++k) {
            float a = k * 22.5f * 3.14159f / 180, r = bursts[b][2];
            float x0 = bursts[b][0] + std::cos(a) * r * 0.35f,
                  y0 = bursts[b][1] + std::sin(a) * r * 0.35f;
            FillShape(
                s, Line(x0, y0, bursts[b][0] + std::cos(a) * r, bursts[b][1] + std::sin(a) * r, 3),
                colours[b]);
            FillShape(s,
                      Circle(bursts[b][0] + std::cos(a) * r, bursts[b][1] + std::sin(a) * r, 3.5f),
                      Rgb(0xFFFFFF));
        }
    // The sun is painted after the fireworks, and the hills after the sun, so the hills are drawn
    // over it.
    Sun(s, 320, 340, 60, Rgb(0xFFB040), Rgb(0xFFD080));
    Hills(s, 345, 12, 1.2f, 0.2f, Rgb(0x5A7A3A), Rgb(0x1E3A20), 91);
    // Friends at last: the hero between the mice, all waving.
    MousePose m;
    m.angry = false;
    m.eyes = Eyes::Happy;
    m.mouth = Mouth::Smile;
    m.armsUp = 1;
    m.dir = 1;
    DrawMouse(s, 170, 420, 110, m);
    DrawMouse(s, 80, 430, 80, m);
    m.dir = -1;
    DrawMouse(s, 470, 420, 110, m);
    // The afro boss gets its own copy of m, so its fur does not reach the other mice. dir is still
    // -1, so it faces the same way as the mouse at 470.
    DrawAfroMouse(s, 570, 430, 90, m);
    HeroPose h;
    h.frontArm = 140;
    h.backArm = -140;
    h.eyes = Eyes::Happy;
    h.mouth = Mouth::Grin;
    DrawHero(s, 320, 430, 180, h);
    Headline(s, "Thank you for playing!", 320, 250, 50, Rgb(0xFFFFFF), Rgb(0xFFC83A), 5);
    Caption(s, "遊んでくれてありがとう！", 320, 290, 26, Rgb(0xFFFFFF));
    HelpStrip(s);
    return ScreenJpeg(s);
}

// Each global pairs an output path with the function that builds its bytes. As namespace-scope
// objects, they are constructed with the program's other globals.
Register gameover("Data/Graphic/Others/GameOver.jpg", GameOver);
Register clear1("Data/Graphic/Others/StageClear1.jpg", StageClear1);
Register clear2("Data/Graphic/Others/StageClear2.jpg", StageClear2);
Register thanks("Data/Graphic/Others/Thankyou.jpg", Thankyou);

} // namespace
