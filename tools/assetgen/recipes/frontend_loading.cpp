// The six loading pictures: little scenes of the hero and the mice, each with the loading
// caption. One is picked at random every time the game loads.
#include "assetgen/paint/characters.h"
#include "assetgen/paint/scenery.h"
#include "assetgen/paint/style.h"

#include <cmath>

namespace {

using namespace assetgen;
using namespace assetgen::paint;

// The dark panel spans x 372 to 630, so the headline centred at 500 sits in its middle. The
// Japanese caption is left-aligned at x 16, in the opposite corner. Every loading scene calls this
// last, over its picture.
void LoadingCaption(Image &s) {
    Panel(s, 372, 418, 630, 470, WithAlpha(Rgb(0x000000), 0.5f), 20);
    Headline(s, "NOW LOADING", 500, 454, 30, Rgb(0xFFFFFF), Rgb(0xFFD23A), 3.5f);
    Caption(s, "ロード中…", 16, 464, 20, Rgb(0xFFFFFF), Align::Left);
}

// 1: the chase across the yard.
Bytes Loading1() {
    Image s(640, 480);
    Sky(s, Rgb(0x4A9AF0), Rgb(0xCFEFFF), 300);
    Cloud(s, 120, 90, 110);
    Cloud(s, 470, 60, 80, Rgb(0xFFFFFF, 0.9f));
    Hills(s, 290, 14, 1.2f, 0.3f, Rgb(0x8ED46A), Rgb(0x5AA040), 1);
    Fence(s, 320, 56, Rgb(0xE8C890));
    Hills(s, 340, 6, 1.8f, 1.4f, Rgb(0x6CC04A), Rgb(0x2E7A2A), 2);
    GrassTufts(s, 350, 470, 70, Rgb(0x3E9A36), 3);
    HeroPose h;
    h.stride = 1;
    h.frontArm = 60;
    h.backArm = -60;
    h.eyes = Eyes::Squeeze;
    h.mouth = Mouth::Open;
    // The hero runs at x 470; the three mice behind him on the left all face right (dir 1).
    DrawHero(s, 470, 420, 170, h);
    // Speed lines behind him.
    for (int i = 0; i < 5; ++i)
        FillShape(s, Line(330, 300.0f + i * 22, 380 - i * 8.0f, 300.0f + i * 22, 4),
                  WithAlpha(Rgb(0xFFFFFF), 0.8f));
    MousePose m;
    m.dir = 1;
    m.mouth = Mouth::Open;
    m.armsUp = 1;
    DrawMouse(s, 90, 410, 110, m);
    DrawMouse(s, 200, 430, 130, m);
    // Only the mouth changes, so the third mouse keeps the raised arms of the first two.
    m.mouth = Mouth::Grin;
    DrawMouse(s, 290, 400, 80, m);
    LoadingCaption(s);
    return ScreenJpeg(s);
}

// 2: a knife duel with a big mouse in the kitchen.
Bytes Loading2() {
    Image s(640, 480);
    KitchenScene(s);
    MouseHole(s, 560, 232, 50, 60);
    HeroPose h;
    h.held = Held::Knife;
    h.frontArm = 95;
    h.backArm = 70;
    h.eyes = Eyes::Fierce;
    h.mouth = Mouth::Grin;
    DrawHero(s, 190, 430, 200, h);
    MousePose m;
    m.dir = -1;
    DrawMouse(s, 440, 440, 210, m);
    // The flash between the fighters is a large white star with a smaller yellow one on top,
    // turned -70 degrees.
    FillShape(s, Star(330, 250, 40, 14, 8), WithAlpha(Rgb(0xFFFFFF), 0.9f));
    FillShape(s, Star(330, 250, 26, 9, 8, -70), Rgb(0xFFE040));
    LoadingCaption(s);
    return ScreenJpeg(s);
}

// 3: mice peeking out of their holes in a wall.
Bytes Loading3() {
    Image s(640, 480);
    Fill(s,
         Noisy(Linear({0, 0}, {0, 480}, {{0, Rgb(0xC89A6A)}, {1, Rgb(0x9A6A40)}}), 0.05f, 14, 31));
    // Bricks are 60 by 36. Every other row starts 30 pixels to the left, half a brick, and each
    // outline is inset 2 pixels, which leaves mortar gaps.
    for (int y = 0; y < 480; y += 36)
        for (int x = (y / 36) % 2 ? -30 : 0; x < 640; x += 60)
            StrokeShape(s, RoundRect(float(x) + 2, float(y) + 2, float(x) + 58, float(y) + 34, 3),
                        1.5f, WithAlpha(Rgb(0x5A3A20), 0.5f));
    // This first floor fill is the ground the holes are drawn on; the same fill is painted again
    // after the mice.
    FillShape(s, Rect(0, 380, 640, 480),
              Linear({0, 380}, {0, 480}, {{0, Rgb(0x7A5030)}, {1, Rgb(0x4A2A14)}}));
    // All three holes sit on the floor line at y 380, and each mouse below is drawn at one hole's
    // x.
    const float holes[3][2] = {{130, 380}, {330, 380}, {520, 380}};
    for (auto &h : holes)
        MouseHole(s, h[0], h[1], 110, 130);
    MousePose m;
    m.angry = false;
    m.mouth = Mouth::Smile;
    m.dir = 1;
    DrawMouse(s, 130, 400, 130, m);
    m.dir = -1;
    m.eyes = Eyes::Happy;
    DrawMouse(s, 330, 410, 120, m);
    // The third mouse keeps dir -1 from the second but is set back to open eyes and made angry.
    m.eyes = Eyes::Open;
    m.angry = true;
    m.mouth = Mouth::Grin;
    DrawMouse(s, 520, 400, 130, m);
    // The wall's lower lip hides the mice's feet, so they peek out of the holes.
    FillShape(s, Rect(0, 380, 640, 480),
              Linear({0, 380}, {0, 480}, {{0, Rgb(0x7A5030)}, {1, Rgb(0x4A2A14)}}));
    FillShape(s, Rect(0, 378, 640, 382), palette::kInk);
    HeroPose h;
    h.eyes = Eyes::Open;
    h.mouth = Mouth::Open;
    h.frontArm = 150;
    // Only the hero's head is drawn, in the top left corner, with the "!?" caption beside it.
    DrawHeroHead(s, 70, 70, 44, Eyes::Open, Mouth::Open, 1);
    Caption(s, "!?", 125, 50, 40, Rgb(0xFFE040));
    LoadingCaption(s);
    return ScreenJpeg(s);
}

// 4: boosting high over the swarm.
Bytes Loading4() {
    Image s(640, 480);
    // The sky gradient runs the full 480-pixel height, so it fills the picture down to the hills.
    Sky(s, Rgb(0x2A6AD8), Rgb(0xAADCFF), 480);
    Cloud(s, 520, 360, 120);
    Cloud(s, 110, 300, 90, Rgb(0xFFFFFF, 0.85f));
    Hills(s, 410, 10, 1.5f, 0.8f, Rgb(0x7CCA5A), Rgb(0x3E8A34), 4);
    // Jet trail below the hero.
    FillShape(s, Polyline({{120, 470}, {200, 380}, {260, 260}, {300, 200}}, 26),
              WithAlpha(Rgb(0xFFFFFF), 0.55f));
    // A narrower yellow core is laid over the last three points of the wide white trail.
    FillShape(s, Polyline({{200, 380}, {260, 260}, {300, 200}}, 12),
              WithAlpha(Rgb(0xFFE080), 0.8f));
    HeroPose h;
    h.frontArm = 160;
    h.backArm = -150;
    h.stride = 0.8f;
    h.eyes = Eyes::Happy;
    h.mouth = Mouth::Grin;
    h.held = Held::Kunai;
    DrawHero(s, 330, 230, 170, h);
    MousePose m;
    m.dir = 1;
    m.mouth = Mouth::Open;
    m.armsUp = 1;
    // Five mice, 130 pixels apart from x 60 to 580, stand alternately 15 pixels higher, which
    // makes an uneven line.
    for (int i = 0; i < 5; ++i)
        DrawMouse(s, 60.0f + i * 130, 470.0f - (i % 2) * 15, 80, m);
    for (int i = 0; i < 4; ++i)
        Sparkle(s, 400.0f + i * 50, 120.0f + (i % 2) * 60, 10, Rgb(0xFFFFFF));
    LoadingCaption(s);
    return ScreenJpeg(s);
}

// 5: the tuna's laser on open ground at dusk.
Bytes Loading5() {
    Image s(640, 480);
    Sky(s, Rgb(0x1A1A4A), Rgb(0xE87A5A), 330);
    Sun(s, 520, 320, 40, Rgb(0xFFB060), Rgb(0xFFC080));
    Hills(s, 330, 12, 1.0f, 2.2f, Rgb(0x8A7A4A), Rgb(0x3A301A), 5);
    HeroPose h;
    h.held = Held::Tuna;
    h.frontArm = 90;
    h.backArm = 80;
    h.eyes = Eyes::Fierce;
    h.mouth = Mouth::Open;
    DrawHero(s, 130, 440, 180, h);
    // The beam: a white core in a cyan glow.
    Image beam(640, 480);
    // The glow is painted into its own layer and blurred there, so the blur softens only the beam
    // and not the scene. The sharp core, 14 pixels wide, then goes straight onto the picture over
    // it.
    FillShape(beam, Line(215, 355, 640, 355, 36), WithAlpha(Rgb(0x40E0FF), 0.45f));
    Blur(beam, 6);
    Blit(s, beam, 0, 0);
    FillShape(s, Line(215, 355, 640, 355, 14), Rgb(0xE8FFFF));
    MousePose m;
    m.dir = -1;
    m.eyes = Eyes::Spiral;
    m.mouth = Mouth::Open;
    m.angry = false;
    m.armsUp = 1;
    DrawMouse(s, 470, 330, 100, m);
    DrawMouse(s, 570, 420, 90, m);
    // Six sparkles, 35 pixels apart from x 420 to 595, have y cycling through 340, 352 and 364
    // along the beam.
    for (int i = 0; i < 6; ++i)
        Sparkle(s, 420.0f + i * 35, 340.0f + (i % 3) * 12, 12, Rgb(0xE8FFFF));
    LoadingCaption(s);
    return ScreenJpeg(s);
}

// 6: a battery break: the hero snacks on energy while a mouse sneaks up.
Bytes Loading6() {
    Image s(640, 480);
    Sky(s, Rgb(0x70C0FF), Rgb(0xE8F8FF), 280);
    Sun(s, 90, 80, 40, Rgb(0xFFE070), Rgb(0xFFF4B0));
    Hills(s, 280, 18, 0.9f, 1.6f, Rgb(0x9ADA7A), Rgb(0x5AA040), 6);
    GrassTufts(s, 300, 470, 80, Rgb(0x3E9A36), 7);
    HeroPose h;
    h.frontArm = 120;
    h.backArm = -10;
    h.eyes = Eyes::Happy;
    h.mouth = Mouth::Smile;
    DrawHero(s, 250, 420, 190, h);
    DrawBattery(s, 318, 262, 60, 25);
    DrawBattery(s, 140, 420, 50, 90);
    DrawBattery(s, 90, 440, 50, 80);
    MousePose m;
    m.dir = -1;
    m.angry = true;
    m.mouth = Mouth::Grin;
    // armsUp is 0.6 here, a value between the 0 and 1 used in the other scenes.
    m.armsUp = 0.6f;
    DrawMouse(s, 500, 430, 120, m);
    Caption(s, "そ～っ…", 540, 280, 22, Rgb(0xFFFFFF));
    LoadingCaption(s);
    return ScreenJpeg(s);
}

// Each loading picture is registered under its own path in the Loading folder.
Register l1("Data/Graphic/Loading/Loading1.jpg", Loading1);
Register l2("Data/Graphic/Loading/Loading2.jpg", Loading2);
Register l3("Data/Graphic/Loading/Loading3.jpg", Loading3);
Register l4("Data/Graphic/Loading/Loading4.jpg", Loading4);
Register l5("Data/Graphic/Loading/Loading5.jpg", Loading5);
Register l6("Data/Graphic/Loading/Loading6.jpg", Loading6);

} // namespace
