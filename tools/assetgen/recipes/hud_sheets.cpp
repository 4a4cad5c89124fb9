// The in-game HUD sheets: the knock-out digits, the hero panel with its bars and battery icon,
// the condition icons, the boss gauge, the lock-on marker and the one-texel fade veil.
// Every piece sits exactly at the rectangle the HUD code cuts it from.
#include "assetgen/paint/characters.h"
#include "assetgen/paint/style.h"

#include <cmath>

namespace {

using namespace assetgen;
using namespace assetgen::paint;

// Knock-out digits, 48 high, tinted light green by the HUD: painted white so the tint shows true.
Bytes NumberSheet() {
    static const PixRect cells[10] = {{0, 0, 38, 48},    {42, 0, 76, 48},   {79, 0, 115, 48},
                                      {118, 0, 155, 48}, {158, 0, 194, 48}, {197, 0, 234, 48},
                                      {237, 0, 273, 48}, {276, 0, 313, 48}, {316, 0, 352, 48},
                                      {355, 0, 391, 48}};
    Image sheet(512, 64);
    Lettering st;
    st.size = 60;
    st.top = Rgb(0xFFFFFF);
    st.bottom = Rgb(0xC8D0D0);
    st.outline = 3;
    for (int d = 0; d < 10; ++d)
        LetterAt(sheet, cells[d], std::string(1, char('0' + d)), st);
    return KeyedBmp(sheet, kKeyMagenta);
}

// Glossy bar: a vertical gradient with a highlight band, so any cut-off width looks whole.
void GlossBar(Image &img, const PixRect &r, Rgba base) {
    Paint p = Linear({0, float(r.t)}, {0, float(r.b)},
                     {{0, Shade(base, 1.6f)},
                      {0.35f, Shade(base, 1.15f)},
                      {0.55f, base},
                      {1, Shade(base, 0.55f)}});
    FillShape(img, Rect(float(r.l), float(r.t), float(r.r), float(r.b)), p);
    // Fine diagonal stripes read as "energy" and show movement when the bar shrinks.
    for (int x = r.l - r.H(); x < r.r; x += 8)
        FillShape(img,
                  Intersect(Line(float(x), float(r.b), float(x + r.H()), float(r.t), 2.5f),
                            Rect(float(r.l), float(r.t), float(r.r), float(r.b))),
                  WithAlpha(Rgb(0xFFFFFF), 0.18f));
}

Bytes HeroPanelSheet() {
    Image sheet(256, 128);
    // Panel frame (0, 0, 256, 70). The screen puts its top-left at (5, 400); the hit-point bar
    // lands at panel (67, 9), the energy bar at (65, 34) and the condition icon at (10, 12).
    Shape panel = RoundRect(2, 2, 254, 68, 16);
    FillOutlined(sheet, panel,
                 Linear({0, 2}, {0, 68}, {{0, Rgb(0x33406A, 0.92f)}, {1, Rgb(0x161C34, 0.92f)}}),
                 palette::kInk, 2);
    StrokeShape(sheet, RoundRect(4.5f, 4.5f, 251.5f, 65.5f, 14), 2, palette::kGold);
    // Troughs behind the bars, a pixel larger than the bars on every side.
    FillOutlined(sheet, RoundRect(64, 6, 252, 28, 5), Rgb(0x0C0A14), Rgb(0x6A5A3A), 1.5f);
    FillOutlined(sheet, RoundRect(62, 31, 218, 46, 4), Rgb(0x0C0A14), Rgb(0x6A5A3A), 1.5f);
    // The icon's round socket.
    FillOutlined(sheet, Circle(33.7f, 35.5f, 27),
                 Radial({33.7f, 35.5f}, 27, {{0, Rgb(0x2A3258)}, {1, Rgb(0x0C0A14)}}),
                 palette::kGold, 2);
    LetterAt(sheet, {220, 30, 254, 48}, "EN",
             {13, Rgb(0xF0FFFF), Rgb(0x7CE8FF), palette::kInk, 2, true});
    LetterAt(sheet, {64, 48, 250, 66}, "Quillmoor",
             {12, palette::kCream, palette::kGold, palette::kInk, 2, true});
    // Hit-point bar row (0, 70, 182, 86) and energy bar row (0, 92, 150, 101).
    GlossBar(sheet, {0, 70, 182, 86}, Rgb(0xF03A4C));
    GlossBar(sheet, {0, 92, 150, 101}, Rgb(0x27B8F0));
    // Battery icon (182, 70, 214, 102).
    Image icon(32, 32);
    DrawBattery(icon, 16, 16.5f, 28, 20);
    PlacePiece(sheet, {182, 70, 214, 102}, icon);
    return KeyedBmp(sheet, kKeyMagenta);
}

// Condition icons, 48 x 48 each: the hero's face as he feels, on a coloured disc.
Bytes StatusSheet() {
    struct Icon {
        Rgba disc;
        Eyes eyes;
        Mouth mouth;
    } icons[7] = {
        {Rgb(0x4CC864), Eyes::Open, Mouth::Smile},    // 0 fine
        {Rgb(0xA070E0), Eyes::Open, Mouth::Wobble},   // 1 confused
        {Rgb(0xF0C030), Eyes::Spiral, Mouth::Wobble}, // 2 dizzy
        {Rgb(0xE84040), Eyes::Squeeze, Mouth::Frown}, // 3 low hit points
        {Rgb(0x7888A0), Eyes::Tired, Mouth::Flat},    // 4 low energy
        {Rgb(0xFF7A1A), Eyes::Fierce, Mouth::Grin},   // 5 power mode
        {Rgb(0x40B8D8), Eyes::Tired, Mouth::Open},    // 6 slowed
    };
    Image sheet(512, 64);
    for (int k = 0; k < 7; ++k) {
        Image icon(48, 48);
        const Icon &c = icons[k];
        FillOutlined(icon, Circle(24, 24, 22.5f),
                     Radial({18, 16}, 30, {{0, Shade(c.disc, 1.5f)}, {1, Shade(c.disc, 0.8f)}}),
                     palette::kInk, 1.5f);
        if (k == 5) // flames behind the head
            for (int f = 0; f < 7; ++f) {
                float a = (-150 + f * 20) * 3.14159f / 180;
                FillShape(
                    icon,
                    Star(24 + std::cos(a) * 15, 24 + std::sin(a) * 15, 7, 3, 3, float(f * 17)),
                    Rgb(0xFFE040));
            }
        DrawHeroHead(icon, 24, 27, 15, c.eyes, c.mouth, 0);
        if (k == 1) { // a question mark
            Lettering q{18, Rgb(0xFFFFFF), Rgb(0xE0D0FF), palette::kInk, 2, true};
            PlacePiece(icon, {30, 0, 48, 20}, LetterPiece(18, 20, "?", q));
        }
        if (k == 2)
            for (int s = 0; s < 3; ++s)
                FillOutlined(icon, Star(10 + s * 14, 8 + (s % 2) * 3, 5, 2.2f, 5), Rgb(0xFFF27A),
                             palette::kInk, 1);
        if (k == 3) { // a plaster on the forehead
            FillOutlined(icon, Rotate(RoundRect(14, 14, 26, 19, 2), 20, 16.5f, -20), Rgb(0xF4D2B0),
                         palette::kInk, 1);
            FillOutlined(icon, Circle(38, 36, 3), Rgb(0x7CC8FF), palette::kInk, 1); // a tear
        }
        if (k == 4) { // an empty battery
            FillOutlined(icon, RoundRect(36, 30, 46, 46, 2), Rgb(0x303848), palette::kInk, 1);
            FillShape(icon, Rect(38, 42, 44, 44), Rgb(0xE84040));
        }
        if (k == 6) { // a bubble and a sweat drop
            StrokeShape(icon, Circle(38, 12, 7), 1.5f, Rgb(0xFFFFFF));
            FillShape(icon, Circle(36, 10, 1.8f), Rgb(0xFFFFFF));
            FillOutlined(icon, Polygon({{10, 14}, {7, 21}, {13, 21}}), Rgb(0x9AD8FF), palette::kInk,
                         1);
        }
        PlacePiece(sheet, {48 * k, 0, 48 * k + 48, 48}, icon);
    }
    return KeyedBmp(sheet, kKeyMagenta);
}

// Boss gauge: a frame (0, 0, 34, 400) whose window (2..32, 10..388) stays clear, and the fill in
// columns 34..64 that the HUD slides down as the boss weakens. Everything below row 388 is left
// clear, so a cut reaching past the fill (or wrapping round the sheet) shows nothing.
Bytes BossBarSheet() {
    Image sheet(64, 512);
    Paint gold =
        Linear({0, 0}, {34, 0}, {{0, Rgb(0x8A5A10)}, {0.4f, Rgb(0xFFE07A)}, {1, Rgb(0x7A4A08)}});
    Shape frame = Subtract(RoundRect(0.5f, 0.5f, 33.5f, 399.5f, 8), Rect(2, 10, 32, 388));
    FillShape(sheet, frame, gold);
    StrokeShape(sheet, RoundRect(0.5f, 0.5f, 33.5f, 399.5f, 8), 1, palette::kInk);
    StrokeShape(sheet, Rect(2, 10, 32, 388), 1, palette::kInk);
    // Notches every quarter on the rims.
    for (int q = 1; q < 4; ++q) {
        float y = 10 + 378 * q / 4.0f;
        FillShape(sheet, Rect(0, y - 1, 2.5f, y + 1), palette::kInk);
        FillShape(sheet, Rect(31.5f, y - 1, 34, y + 1), palette::kInk);
    }
    FillOutlined(sheet, Circle(17, 5, 3.2f), Rgb(0xE8303A), palette::kInk, 1);
    FillOutlined(sheet, Circle(17, 394, 4), Rgb(0xE8303A), palette::kInk, 1);
    // The fill: hot at the bottom, angry red near full.
    Paint fill =
        Linear({0, 388}, {0, 1}, {{0, Rgb(0xFFD23A)}, {0.45f, Rgb(0xFF7A1A)}, {1, Rgb(0xD81E3A)}});
    FillShape(sheet, Rect(34, 0, 64, 388), fill);
    FillShape(sheet, Rect(36, 0, 42, 388), WithAlpha(Rgb(0xFFFFFF), 0.35f));
    for (int y = 8; y < 388; y += 12)
        FillShape(sheet, Rect(34, float(y), 64, float(y) + 1.5f), WithAlpha(Rgb(0x000000), 0.2f));
    return KeyedBmp(sheet, kKeyMagenta);
}

// Lock-on marker: frame 0 while locked, frame 1 while the lock is held. Painted white: the game
// tints it cyan or red.
Bytes LockOnSheet() {
    Image sheet(128, 64);
    for (int f = 0; f < 2; ++f) {
        float cx = 32 + 64 * f, cy = 32;
        Rgba w = Rgb(0xFFFFFF), ink = Rgb(0x303030);
        Shape ring = Subtract(Circle(cx, cy, 22), Circle(cx, cy, f ? 17 : 19));
        Shape marks = Circle(cx, cy, 3);
        for (int k = 0; k < 4; ++k) {
            float a = k * 90.0f;
            Shape tick = f ? Polygon({{cx, cy - 20}, {cx - 7, cy - 31}, {cx + 7, cy - 31}})
                           : Rect(cx - 2, cy - 31, cx + 2, cy - 13);
            marks = Union(marks, Rotate(tick, cx, cy, a));
        }
        if (f)
            for (int k = 0; k < 4; ++k)
                marks =
                    Union(marks, Rotate(Subtract(Subtract(Circle(cx, cy, 29), Circle(cx, cy, 26)),
                                                 Union(Rect(cx - 40, cy - 9, cx + 40, cy + 9),
                                                       Rect(cx - 9, cy - 40, cx + 9, cy + 40))),
                                        cx, cy, 0));
        Shape all = Union(ring, marks);
        FillOutlined(sheet, all, w, ink, 1.5f);
    }
    return KeyedBmp(sheet, kKeyMagenta);
}

// The fade veil is one white texel: the game colours it black or white with the vertex colour.
Bytes FadeTexel() {
    Image one(1, 1, Rgb(0xFFFFFF));
    return EncodeBmp24(one);
}

Register number("Data/Graphic/Sprite/number.bmp", NumberSheet);
Register bar("Data/Graphic/Sprite/JStBar.bmp", HeroPanelSheet);
Register status("Data/Graphic/Sprite/Status.bmp", StatusSheet);
Register boss("Data/Graphic/Sprite/BStBar.bmp", BossBarSheet);
Register lockon("Data/Graphic/Sprite/LockOn.bmp", LockOnSheet);
Register fade("Data/Graphic/Sprite/fade.bmp", FadeTexel);

} // namespace
