/*
 * Paints scenery pieces by composing the shape, paint and layer calls from paint.h. Most functions
 * build signed-distance shapes and fill them straight into the caller's image, so the order of
 * calls decides what overlaps what. Several pieces first lay a darker or translucent copy of the
 * shape (grown, shifted or outlined) and then the shape itself, which gives their outlines and
 * shadows. Random placement comes from a seeded Rng, so the same seed gives the same picture, and
 * ScreenJpeg turns a finished screen into the stored background bytes.
 */
#include "assetgen/paint/scenery.h"
#include "assetgen/paint/style.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

namespace {
const float kPi = 3.14159265f;
// Outline colour for the hills and fence; KitchenScene uses palette::kInk from style.h instead.
const Rgba kInk = Rgb(0x2A1A10);
} // namespace

void Sky(Image &img, Rgba top, Rgba horizon, float horizonY) {
    Fill(img, Linear({0, 0}, {0, horizonY}, {{0, top}, {1, horizon}}));
}

// The glow disc, 2.6 times the radius and fading from 55% alpha to none, goes first; the core's
// highlight centre sits 0.3r up and left, so its lighter side faces the top-left.
void Sun(Image &img, float cx, float cy, float r, Rgba core, Rgba glow) {
    FillShape(img, Circle(cx, cy, r * 2.6f),
              Radial({cx, cy}, r * 2.6f, {{0, WithAlpha(glow, 0.55f)}, {1, WithAlpha(glow, 0)}}));
    FillShape(
        img, Circle(cx, cy, r),
        Radial({cx - r * 0.3f, cy - r * 0.3f}, r * 1.3f, {{0, Shade(core, 1.4f)}, {1, core}}));
}

// Each ray is a triangle from the centre spanning half of its 360/rays slot, so rays and gaps are
// equal: 12 rays give 15-degree rays every 30 degrees. The tips are placed width plus height away.
void SunRays(Image &img, float cx, float cy, int rays, Rgba c, float spinDeg) {
    float far = float(img.Width() + img.Height());
    for (int i = 0; i < rays; ++i) {
        float a0 = (spinDeg + 360.0f * i / rays) * kPi / 180, a1 = a0 + kPi / rays;
        FillShape(img,
                  Polygon({{cx, cy},
                           {cx + std::cos(a0) * far, cy + std::sin(a0) * far},
                           {cx + std::cos(a1) * far, cy + std::sin(a1) * far}}),
                  c);
    }
}

void Cloud(Image &img, float cx, float cy, float w, Rgba c) {
    // All sizes are in hundredths of w: w = 200 gives u = 2 and a middle puff of radius 56.
    float u = w / 100.0f;
    Shape s = Union(Union(Circle(cx - 25 * u, cy, 20 * u), Circle(cx, cy - 12 * u, 28 * u)),
                    Union(Circle(cx + 27 * u, cy - 2 * u, 21 * u),
                          RoundRect(cx - 45 * u, cy - 4 * u, cx + 48 * u, cy + 18 * u, 11 * u)));
    // The blue-grey shadow copy, offset down-right, takes a quarter of c's alpha so a faint cloud
    // casts a faint shadow.
    FillShape(img, Translate(s, 3 * u, 5 * u), WithAlpha(Rgb(0x5A7AA0), 0.25f * c.a));
    FillShape(
        img, s,
        Linear({0, cy - 40 * u}, {0, cy + 18 * u}, {{0, c}, {1, Mix(c, Rgb(0xC8D8EC), 0.6f)}}));
}

void Hills(Image &img, float baseY, float amp, float waves, float phase, Rgba top, Rgba bottom,
           uint32_t seed) {
    std::vector<Vec2> pts;
    // 65 points on the sum of two sines, then two points 10 px past the bottom corners close the
    // polygon under the wave.
    int n = 64;
    for (int i = 0; i <= n; ++i) {
        float x = img.Width() * float(i) / n;
        float y = baseY - amp * std::sin(phase + waves * 2 * kPi * i / n) -
                  amp * 0.35f * std::sin(phase * 1.7f + waves * 5.1f * kPi * i / n);
        pts.push_back({x, y});
    }
    pts.push_back({float(img.Width()) + 10, float(img.Height()) + 10});
    pts.push_back({-10, float(img.Height()) + 10});
    Shape hill = Polygon(pts);
    // The grown copy in half-alpha ink shows only as a 2.5 px rim beyond the fill drawn over it.
    FillShape(img, Grow(hill, 2.5f), WithAlpha(kInk, 0.5f));
    FillShape(img, hill,
              Noisy(Linear({0, baseY - amp}, {0, float(img.Height())}, {{0, top}, {1, bottom}}),
                    0.04f, 40, seed));
}

void GrassTufts(Image &img, float y0, float y1, int count, Rgba c, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float x = rng.Range(0, float(img.Width())), y = rng.Range(y0, y1);
        // Tuft size runs from 4 at y0 to 12 at y1, so lower tufts look nearer; the max keeps y0 ==
        // y1 from dividing by zero.
        float s = 4 + 8 * (y - y0) / std::max(1.0f, y1 - y0);
        Rgba g = Shade(c, rng.Range(0.8f, 1.15f));
        // Three blades, the middle one taller (1.6 s against 1.1 s) and the side ones leaning out.
        for (int b = -1; b <= 1; ++b)
            FillShape(img,
                      Polygon({{x + b * s * 0.5f - s * 0.2f, y},
                               {x + b * s * 0.9f, y - s * (b ? 1.1f : 1.6f)},
                               {x + b * s * 0.5f + s * 0.2f, y}}),
                      g);
    }
}

void Fence(Image &img, float baseY, float h, Rgba wood) {
    float pw = h * 0.28f, gap = h * 0.12f;
    Paint woodPaint =
        Noisy(Linear({0, baseY - h}, {0, baseY}, {{0, Shade(wood, 1.15f)}, {1, Shade(wood, 0.8f)}}),
              0.05f, 6, 77);
    // Rails are drawn before the pickets so the pickets cover them.
    for (float y : {baseY - h * 0.72f, baseY - h * 0.3f})
        FillOutlined(img, Rect(-5, y, float(img.Width()) + 5, y + h * 0.12f), woodPaint, kInk, 2);
    // Pickets are 0.28h wide with 0.12h gaps; running to width plus pw lets the last one run off
    // the right edge.
    for (float x = gap; x < img.Width() + pw; x += pw + gap) {
        Shape picket = Polygon({{x, baseY},
                                {x, baseY - h + pw * 0.5f},
                                {x + pw * 0.5f, baseY - h},
                                {x + pw, baseY - h + pw * 0.5f},
                                {x + pw, baseY}});
        FillOutlined(img, picket, woodPaint, kInk, 2);
    }
}

void KitchenFloor(Image &img, float horizonY, Rgba a, Rgba b) {
    float cx = img.Width() * 0.5f;
    Rgba mid = Mix(a, b, 0.5f);
    // Four samples a pixel: the far rows of tiles would otherwise shimmer into moire.
    auto tile = [&](float x, float y) {
        // Depth below the horizon becomes distance z = 2400 / depth: depth 40 gives z 60. Rows
        // within half a pixel of the horizon get the mid colour, which also avoids dividing by
        // zero.
        float depth = y - horizonY;
        if (depth <= 0.5f) return mid;
        float z = 2400.0f / depth;
        float wx = (x - cx) * z / 240.0f;
        // Cells are 1.5 wide across and 6 deep; the parity of their sum picks the colour.
        int cell = int(std::floor(wx / 1.5f)) + int(std::floor(z / 6.0f));
        // Distant tiles fade towards mid by z / 160, capped at 85%: z 60 fades by 0.375.
        return Mix((cell & 1) ? a : b, mid, std::clamp(z / 160.0f, 0.0f, 0.85f));
    };
    for (int y = std::max(0, int(horizonY)); y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            Rgba sum{};
            for (int k = 0; k < 4; ++k) {
                Rgba c = tile(x + 0.25f + 0.5f * (k & 1), y + 0.25f + 0.5f * (k >> 1));
                sum = {sum.r + c.r * 0.25f, sum.g + c.g * 0.25f, sum.b + c.b * 0.25f, 1};
            }
            // The floor overwrites the pixels, opaque, rather than blending over them.
            img.At(x, y) = sum;
        }
}

void KitchenScene(Image &img) {
    Fill(img, Linear({0, 0}, {0, 260}, {{0, Rgb(0xFFF2D8)}, {1, Rgb(0xF0D8B0)}}));
    // The loops assume a 640-wide screen: 40 px tiles with a 2 px margin down to row 230, the
    // worktop then covers from row 200.
    for (int x = 0; x < 640; x += 40)
        for (int y = 0; y < 230; y += 40)
            FillOutlined(img, RoundRect(x + 2.0f, y + 2.0f, x + 38.0f, y + 38.0f, 4), Rgb(0xFFFFFF),
                         Rgb(0xC8B898), 1);
    FillOutlined(img, Rect(-5, 200, 645, 232), Rgb(0xB07840), palette::kInk, 2);
    KitchenFloor(img, 232, Rgb(0xF4EAD8), Rgb(0xD8A878));
}

void MouseHole(Image &img, float cx, float baseY, float w, float h) {
    // A circle of radius w/2 on top of a rectangle reaching baseY makes the arch; its 4 px grown
    // copy is the brown rim.
    Shape hole = Union(Ellipse(cx, baseY - h + w * 0.5f, w * 0.5f, w * 0.5f),
                       Rect(cx - w * 0.5f, baseY - h + w * 0.5f, cx + w * 0.5f, baseY));
    FillShape(img, Grow(hole, 4), Rgb(0x6A4A30));
    FillShape(img, hole,
              Linear({0, baseY - h}, {0, baseY}, {{0, Rgb(0x0A0604)}, {1, Rgb(0x2A1A10)}}));
}

void Confetti(Image &img, int count, uint32_t seed, float y0, float y1) {
    // The default y1 of -1 means the full height.
    if (y1 < 0) y1 = float(img.Height());
    Rng rng(seed);
    const Rgba colours[] = {Rgb(0xFF5A6A), Rgb(0xFFD23A), Rgb(0x5AD0FF),
                            Rgb(0x7CE06A), Rgb(0xC08AFF), Rgb(0xFFFFFF)};
    for (int i = 0; i < count; ++i) {
        float x = rng.Range(0, float(img.Width())), y = rng.Range(y0, y1);
        float s = rng.Range(3, 7), a = rng.Range(0, 180);
        Rgba c = colours[rng.Next() % 6];
        FillShape(img, Rotate(Rect(x - s, y - s * 0.45f, x + s, y + s * 0.45f), x, y, a), c);
    }
}

void Sparkle(Image &img, float cx, float cy, float r, Rgba c) {
    // A four-point star with no rotation, then a soft glow disc over its centre.
    FillShape(img, Star(cx, cy, r, r * 0.22f, 4, 0), c);
    FillShape(img, Circle(cx, cy, r * 0.6f),
              Radial({cx, cy}, r * 0.6f, {{0, WithAlpha(c, 0.6f)}, {1, WithAlpha(c, 0)}}));
}

void Headline(Image &img, const std::string &utf8, float x, float baselineY, float size, Rgba top,
              Rgba bottom, float outline, Rgba line) {
    TextStyle st;
    st.size = size;
    TextLayer t = RenderText(utf8, st);
    // The pen start is set back by half the advance so the text is centred on x.
    int ox = int(std::lround(x - t.advance * 0.5f)) - t.originX,
        oy = int(std::lround(baselineY)) - t.baseline;
    // The gradient is in screen coordinates; only the colour is replaced, each pixel keeps the
    // letter's alpha.
    Paint grad = Linear({0, float(oy)}, {0, float(oy + t.img.Height())},
                        {{0, top}, {0.55f, Mix(top, bottom, 0.5f)}, {1, bottom}});
    for (int y = 0; y < t.img.Height(); ++y)
        for (int x2 = 0; x2 < t.img.Width(); ++x2) {
            Rgba &p = t.img.At(x2, y);
            Rgba c = grad(float(ox + x2), float(oy + y));
            p = {c.r, c.g, c.b, p.a};
        }
    Image outer = OutlineOf(t.img, outline, line);
    // The outline layer is placed ceil(outline) + 1 pixels up and left: outline 6 gives 7.
    int pad = int(std::ceil(outline)) + 1;
    BlitShadowed(img, outer, ox - pad, oy - pad, outline * 0.6f, outline * 0.9f, outline * 0.8f,
                 WithAlpha(Rgb(0x000000), 0.45f));
    Blit(img, t.img, ox, oy);
    // A gloss line across the upper half of the letters.
    Image gloss(t.img.Width(), t.img.Height());
    // The gloss covers the top 40% of rows at a quarter of each letter pixel's alpha.
    for (int y = 0; y < t.img.Height() * 4 / 10; ++y)
        for (int x2 = 0; x2 < t.img.Width(); ++x2)
            gloss.At(x2, y) = WithAlpha(Rgb(0xFFFFFF), t.img.At(x2, y).a * 0.25f);
    Blit(img, gloss, ox, oy);
}

void Caption(Image &img, const std::string &utf8, float x, float baselineY, float size, Rgba c,
             Align align, Rgba line, float outline) {
    TextStyle st;
    st.size = size;
    st.color = c;
    DrawTextOutlined(img, utf8, x, baselineY, st, line, outline, align);
}

void Panel(Image &img, float x0, float y0, float x1, float y1, Rgba c, float radius) {
    FillShape(img, RoundRect(x0, y0, x1, y1, radius), c);
    // The highlight stroke is inset 3 px with the radius cut by 3 so it stays concentric with the
    // panel.
    StrokeShape(img, RoundRect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, radius - 3), 2,
                WithAlpha(Rgb(0xFFFFFF), 0.25f));
}

Bytes ScreenJpeg(const Image &screen) {
    Image square = Resize(screen, 512, 512);
    // Flattening on black after the resize gives the JPEG, which has no alpha, an opaque picture.
    Flatten(square, Rgb(0x000000));
    return EncodeJpeg(square, 92);
}

} // namespace assetgen::paint
