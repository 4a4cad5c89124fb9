// Small stage pictures: the metal ramps of the cel-shaded strong mice and weapons, the floor
// decorations of the three stages, the overhead view's markers and the hero's condition icons.
#include "assetgen/core/registry.h"
#include "assetgen/paint/paint.h"
#include "assetgen/paint/style.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace assetgen;
using paint::Image;
using paint::Rgb;
using paint::Rgba;
namespace pal = paint::palette;

float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// ---- metal ramps ------------------------------------------------------------------------------
// The metal pass looks a texel up by the surface's camera-space normal n through a fixed
// matrix: u = 0.5 + 0.5 n.a and v = 0.5 - 0.5 n.b, where b = (1, 1, -3) / |..| points back
// towards the viewer from the upper right and a lies sideways. So the top rows are what faces
// the viewer and that light, and the rows below turn away from it: a surface facing straight
// at the camera reads row 3, a silhouette rows 18 to 46. Bands of flat colour down
// the rows give the cel look; across the columns the colour only leans a little warmer or
// cooler, as brushed metal does.
struct MetalLook {
    uint32_t shine, light, mid, dark, rim;
};

Bytes MetalRamp(const MetalLook &m) {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float facing = 1 - 2 * (float(y) + 0.5f) / 64; // n.b
            float side = 2 * (float(x) + 0.5f) / 64 - 1;   // n.a
            // The highlight is a spot near where the face-on normals land (side ~ 0.3).
            float spot = facing + 0.05f - 0.8f * (side - 0.3f) * (side - 0.3f);
            Rgba c = Rgb(m.rim);
            c = paint::Mix(c, Rgb(m.dark), Smooth(0.05f, 0.1f, facing));
            c = paint::Mix(c, Rgb(m.mid), Smooth(0.45f, 0.5f, facing));
            c = paint::Mix(c, Rgb(m.light), Smooth(0.76f, 0.8f, facing));
            c = paint::Mix(c, Rgb(m.shine), Smooth(0.93f, 0.96f, spot));
            c = paint::Shade(c, 1.0f + 0.06f * side);
            img.At(x, y) = c;
        }
    return paint::EncodeBmp24(img);
}

const MetalLook kBronze{0xFFE2B8, 0xD9904A, 0x9A5A26, 0x5A3012, 0x2A140A};
const MetalLook kSilver{0xFFFFFF, 0xD4DAE2, 0x8E96A2, 0x4E5460, 0x22262E};
const MetalLook kGold{0xFFF8D0, 0xFFD040, 0xC8900E, 0x7A5200, 0x3A2600};

// ---- floor decorations (drawn upright, their foot at 3/4 of the height on the floor) --------
Bytes Weed() {
    Image img(64, 64);
    const float bx = 32, by = 50;
    struct Blade {
        float lean, height, width;
        uint32_t col;
    };
    const Blade blades[] = {{-20, 30, 6, 0x4E9A32}, {14, 34, 6, 0x5CB23A}, {-6, 42, 7, 0x72C84A},
                            {24, 24, 5, 0x4E9A32},  {4, 38, 6, 0x86D85A},  {-26, 20, 5, 0x5CB23A}};
    for (const Blade &b : blades) {
        float tipX = bx + b.lean, tipY = by - b.height;
        float midX = bx + b.lean * 0.35f, midY = by - b.height * 0.55f;
        paint::Shape blade = paint::Polygon({{bx - b.width * 0.5f + b.lean * 0.1f, by},
                                             {midX - b.width * 0.45f, midY},
                                             {tipX, tipY},
                                             {midX + b.width * 0.45f, midY},
                                             {bx + b.width * 0.5f + b.lean * 0.1f, by}});
        paint::FillOutlined(img, blade, Rgb(b.col), pal::kInk, 2);
    }
    // A little flower peeks out of the tuft.
    for (int k = 0; k < 5; ++k) {
        float a = float(k) * 72 * 0.0174533f;
        paint::FillOutlined(img, paint::Circle(40 + std::cos(a) * 4, 20 + std::sin(a) * 4, 3.2f),
                            Rgb(0xFFFFFF), pal::kInk, 1.2f);
    }
    paint::FillShape(img, paint::Circle(40, 20, 2.6f), pal::kGold);
    return paint::KeyedBmp(img, paint::kKeyMagenta);
}

Bytes Dust() {
    Image img(64, 64);
    paint::Shape bunny = paint::Circle(32, 40, 11);
    paint::Rng rng(401);
    for (int i = 0; i < 9; ++i) {
        float a = rng.Range(0, 6.283f), d = rng.Range(6, 11);
        bunny = paint::Union(bunny, paint::Circle(32 + std::cos(a) * d, 40 + std::sin(a) * d * 0.7f,
                                                  rng.Range(4, 7)));
    }
    paint::FillOutlined(img, bunny,
                        paint::Linear({0, 28}, {0, 52}, {{0, Rgb(0xD8D4CC)}, {1, Rgb(0x9A968E)}}),
                        Rgb(0x4A4640), 2);
    paint::AddNoise(img, 0.06f, 2, 402);
    // Fluff sticking out, and a couple of crumbs beside it.
    for (int i = 0; i < 10; ++i) {
        float a = rng.Range(0, 6.283f);
        float x0 = 32 + std::cos(a) * 14, y0 = 40 + std::sin(a) * 10;
        paint::FillShape(img, paint::Line(x0, y0, x0 + std::cos(a) * 4, y0 + std::sin(a) * 4, 1.3f),
                         Rgb(0x6A665E));
    }
    paint::FillOutlined(img, paint::Circle(12, 50, 3.5f), Rgb(0xC88A40), pal::kInk, 1.2f);
    paint::FillOutlined(img, paint::Circle(52, 52, 2.8f), Rgb(0xE0A858), pal::kInk, 1.2f);
    return paint::KeyedBmp(img, paint::kKeyMagenta);
}

Bytes StarChip() {
    Image img(64, 64);
    paint::Shape star = paint::Star(32, 34, 27, 12, 5, -90);
    paint::FillOutlined(img, star,
                        paint::Linear({0, 8}, {0, 60}, {{0, Rgb(0xFFF6A0)}, {1, Rgb(0xFFB818)}}),
                        Rgb(0xB85A00), 3);
    paint::FillShape(img, paint::Ellipse(26, 26, 5, 3), Rgba{1, 1, 1, 0.85f});
    return paint::KeyedBmp(img, paint::kKeyRose);
}

// ---- overhead view markers: four 32 x 32 quarters, forward at the top ------------------------
void MouseMarker(Image &img, float ox, float oy, Rgba body, bool crown) {
    auto P = [&](float x, float y) { return paint::Vec2{ox + x, oy + y}; };
    // Seen from above: round ears either side, a body that narrows to the nose at the top.
    for (float ex : {8.5f, 23.5f})
        paint::FillOutlined(img, paint::Circle(P(ex, 13).x, P(ex, 13).y, 4.5f),
                            paint::Shade(body, 1.3f), Rgb(0xFFFFFF), 1.5f);
    paint::Shape m = paint::Union(paint::Ellipse(P(16, 20).x, P(16, 20).y, 7.5f, 8.5f),
                                  paint::Polygon({P(10, 16), P(16, 3), P(22, 16)}));
    paint::FillShape(img,
                     paint::Line(P(16, 26).x, P(16, 26).y, P(19, 28.5f).x, P(19, 28.5f).y, 1.6f),
                     Rgb(0xFFFFFF));
    paint::FillOutlined(img, m, body, Rgb(0xFFFFFF), 1.5f);
    paint::FillShape(img, paint::Circle(P(16, 4.5f).x, P(16, 4.5f).y, 1.8f), Rgb(0xFF9AB0));
    if (crown)
        paint::FillOutlined(img,
                            paint::Polygon({P(11, 26), P(11, 19), P(13.5f, 22), P(16, 17),
                                            P(18.5f, 22), P(21, 19), P(21, 26)}),
                            pal::kGold, pal::kInk, 1);
}

Bytes MiniChara() {
    Image img(64, 64);
    MouseMarker(img, 0, 0, Rgb(0xE83838), false);
    MouseMarker(img, 32, 0, Rgb(0xA028D8), true);
    // The hero: a bright arrow with a round head, pointing the way he faces.
    paint::Shape arrow =
        paint::Polygon({{48 - 32, 34}, {61 - 32, 60}, {48 - 32, 53}, {35 - 32, 60}});
    paint::FillOutlined(img, arrow, Rgb(0x40E0FF), pal::kInk, 1.5f);
    paint::FillOutlined(img, paint::Circle(16, 48, 4.5f), Rgb(0xFFFFFF), pal::kInk, 1.2f);
    // A mouse hole: a dark pit in an earthen ring.
    paint::FillOutlined(img, paint::Circle(48, 48, 12), Rgb(0xB87A3A), pal::kInk, 1.5f);
    paint::FillShape(img, paint::Circle(48, 48, 7.5f), Rgb(0x1A0E06));
    paint::FillShape(img, paint::Circle(45.5f, 45.5f, 2), Rgb(0xE8B070));
    return paint::KeyedBmp(img, paint::kKeyMagenta);
}

// ---- condition icons: two 64 x 128 halves that alternate round a band over the hero --------
paint::Shape Spiral(float cx, float cy, float r, float turns, float width) {
    std::vector<paint::Vec2> pts;
    for (int i = 0; i <= 80; ++i) {
        float t = float(i) / 80, a = t * turns * 6.2832f;
        pts.push_back({cx + std::cos(a) * r * t, cy + std::sin(a) * r * t});
    }
    return paint::Polyline(pts, width);
}

Bytes Piyo() {
    Image img(128, 128);
    // A dizzy chick, and a star.
    paint::FillOutlined(img, paint::Ellipse(32, 72, 22, 24), Rgb(0xFFE040), pal::kInk, 3);
    paint::FillOutlined(img, paint::Circle(32, 44, 15), Rgb(0xFFE868), pal::kInk, 3);
    paint::FillOutlined(img, paint::Polygon({{44, 42}, {56, 47}, {44, 51}}), pal::kOrange,
                        pal::kInk, 2);
    paint::FillShape(img, Spiral(30, 41, 6, 2, 2), pal::kInk);
    paint::FillOutlined(img, paint::Ellipse(26, 74, 9, 12), Rgb(0xF0C020), pal::kInk, 2);
    paint::FillOutlined(img, paint::Rect(24, 94, 28, 104), pal::kOrange, pal::kInk, 1.5f);
    paint::FillOutlined(img, paint::Rect(36, 94, 40, 104), pal::kOrange, pal::kInk, 1.5f);
    paint::FillOutlined(img, paint::Star(96, 64, 28, 12, 5, -90),
                        paint::Linear({0, 36}, {0, 92}, {{0, Rgb(0xFFF6A0)}, {1, Rgb(0xFFB818)}}),
                        pal::kInk, 3);
    return paint::KeyedBmp(img, paint::kKeyMagenta);
}

Bytes Conf() {
    Image img(128, 128);
    paint::Image swirl(128, 128);
    paint::FillShape(swirl, Spiral(32, 64, 24, 2.6f, 7), Rgb(0xB050F0));
    paint::BlitOutlined(img, swirl, 0, 0, 2.5f, pal::kInk);
    paint::TextStyle q;
    q.size = 92;
    paint::Paint fill = paint::Linear({0, 20}, {0, 100}, {{0, Rgb(0xFFFFFF)}, {1, Rgb(0xC8A0FF)}});
    paint::DrawTextOutlined(img, "?", 96, 98, q, pal::kInk, 4, paint::Align::Centre, &fill);
    return paint::KeyedBmp(img, paint::kKeyMagenta);
}

Bytes Slow() {
    Image img(128, 128);
    // A snail, and an hourglass.
    paint::FillOutlined(img, paint::RoundRect(6, 78, 58, 92, 7), Rgb(0xC8E08A), pal::kInk, 2.5f);
    paint::FillOutlined(img, paint::Line(46, 80, 52, 64, 3), Rgb(0xC8E08A), pal::kInk, 1.5f);
    paint::FillOutlined(img, paint::Circle(52, 63, 3), Rgb(0xC8E08A), pal::kInk, 1.5f);
    paint::FillOutlined(img, paint::Circle(28, 66, 18), Rgb(0xD88A3A), pal::kInk, 3);
    paint::FillShape(img, Spiral(28, 66, 14, 2, 2.5f), pal::kInk);
    paint::Shape glass =
        paint::Polygon({{78, 34}, {114, 34}, {100, 64}, {114, 94}, {78, 94}, {92, 64}});
    paint::FillOutlined(img, glass, Rgb(0xD8F0FF), pal::kInk, 3);
    paint::FillShape(img, paint::Polygon({{84, 40}, {108, 40}, {96, 60}}), Rgb(0xF0C060));
    paint::FillShape(img, paint::Polygon({{96, 72}, {108, 88}, {84, 88}}), Rgb(0xF0C060));
    paint::FillOutlined(img, paint::Rect(72, 28, 120, 34), Rgb(0x9A5A26), pal::kInk, 2);
    paint::FillOutlined(img, paint::Rect(72, 94, 120, 100), Rgb(0x9A5A26), pal::kInk, 2);
    return paint::KeyedBmp(img, paint::kKeyMagenta);
}

Register bronze("Data/Graphic/bronze.bmp", [] { return MetalRamp(kBronze); });
Register silver("Data/Graphic/silver.bmp", [] { return MetalRamp(kSilver); });
Register gold("Data/Graphic/gold.bmp", [] { return MetalRamp(kGold); });
Register weed("Data/Graphic/Weed.bmp", Weed);
Register dust("Data/Graphic/Dust.bmp", Dust);
Register star("Data/Graphic/Star.bmp", StarChip);
Register mini("Data/Graphic/MiniChara.bmp", MiniChara);
Register piyo("Data/Graphic/Piyo.bmp", Piyo);
Register conf("Data/Graphic/Conf.bmp", Conf);
Register slow("Data/Graphic/Slow.bmp", Slow);

} // namespace
