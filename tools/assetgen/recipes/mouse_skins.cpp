// The skins of the mouse models: the ordinary grey mice, the missile mouse, the shared eye and
// the three bosses. The models' texture coordinates were laid out loosely, so each skin is
// painted as regions (fur everywhere, a belly, a pink patch for ears, nose and tail, hair or a
// uniform for the bosses) that read as the right character whichever part of the picture a
// face happens to sample. All are opaque 24-bit BMPs without a colour key.
#include "assetgen/core/registry.h"
#include "assetgen/paint/paint.h"
#include "assetgen/paint/style.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace assetgen;
using namespace assetgen::paint;

float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Soft fur: broad clumps of light and shade with fine strands running downwards, so a close
// camera still sees texture and a far one sees an even colour.
float FurShade(float x, float y, uint32_t seed) {
    float clump = Fbm(x / 18.0f, y / 18.0f, 3, seed);
    float strand = ValueNoise(x / 1.3f, y / 5.0f, seed + 7);
    float grain = ValueNoise(x * 0.9f, y * 0.9f, seed + 13);
    return 0.86f + 0.2f * clump + 0.1f * (strand - 0.5f) + 0.06f * (grain - 0.5f);
}

Rgba Scaled(const Rgba &c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
            std::clamp(c.b * f, 0.0f, 1.0f), c.a};
}

// Fills the picture with fur whose base colour comes from `region` at each pixel.
template <typename Region> void PaintFur(Image &img, uint32_t seed, Region region) {
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            img.At(x, y) = Scaled(region(fx, fy), FurShade(fx, fy, seed));
        }
}

// The pink of ears, nose and tail, in a rounded patch in the top-right corner; 0..1 weight.
float PinkPatch(float x, float y, float size) {
    float w = float(size);
    float dx = (x - w) / (0.34f * w), dy = y / (0.34f * w);
    float d = std::sqrt(dx * dx + dy * dy);
    float wobble = 0.05f * std::sin(std::atan2(dy, dx) * 7.0f);
    return 1.0f - Smooth(0.92f + wobble, 1.02f + wobble, d);
}

// A lighter belly across the lower third, its top edge gently wavy.
float Belly(float x, float y, float size) {
    float edge = size * (0.66f + 0.025f * std::sin(x / size * 6.2832f * 2.0f));
    return Smooth(edge - size * 0.03f, edge + size * 0.03f, y);
}

Rgba Furred(Rgba fur, Rgba belly, Rgba pink, float x, float y, float size) {
    Rgba c = Mix(fur, belly, Belly(x, y, size));
    return Mix(c, pink, PinkPatch(x, y, size));
}

Bytes GreyMouse() {
    constexpr int kS = 128;
    Image img(kS, kS);
    PaintFur(img, 301, [](float x, float y) {
        return Furred(Rgb(0x9AA0A8), Rgb(0xDCDDE2), Rgb(0xF2A2B2), x, y, float(kS));
    });
    return EncodeBmp24(img);
}

// A small dome rivet with light from the top left.
void Rivet(Image &img, float cx, float cy, float r) {
    FillShape(img, Circle(cx + 0.6f, cy + 0.8f, r), Rgb(0x1E2018, 0.6f));
    FillShape(img, Circle(cx, cy, r),
              Radial({cx - r * 0.35f, cy - r * 0.35f}, r * 1.4f,
                     {{0, Rgb(0xE4E8E0)}, {0.45f, Rgb(0x8E9482)}, {1, Rgb(0x3C4034)}}));
}

Bytes MissileMouse() {
    constexpr int kS = 128;
    constexpr int kPanel = 32;
    Image img(kS, kS);
    // Brushed olive steel: streaks along x, with larger patches drifting towards bare steel.
    for (int y = 0; y < kS; ++y)
        for (int x = 0; x < kS; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float patch = Fbm(fx / 30.0f, fy / 30.0f, 3, 311);
            float brush = ValueNoise(fx / 24.0f, fy / 1.2f, 312);
            Rgba c = Mix(Rgb(0x6B7046), Rgb(0x8C939A), Smooth(0.45f, 0.75f, patch));
            // A soft sheen down the middle of every panel suggests curved plates.
            float across = std::fmod(fy, float(kPanel)) / kPanel;
            float sheen = 0.92f + 0.16f * std::sin(across * 3.14159f);
            img.At(x, y) = Scaled(c, sheen * (0.9f + 0.2f * brush));
        }
    // The warning stripe, with thin light edges so it stays crisp against the olive.
    const float s0 = 52, s1 = 76;
    FillShape(img, Rect(0, s0 - 2, kS, s1 + 2), Rgb(0xE8E2C8));
    FillShape(
        img, Rect(0, s0, kS, s1),
        Linear({0, s0}, {0, s1}, {{0, Rgb(0xE0383A)}, {0.5f, Rgb(0xC22024)}, {1, Rgb(0x8A1418)}}));
    // Panel seams: a dark groove with a light lip below it.
    for (int k = 0; k <= kS; k += kPanel) {
        float p = float(k);
        FillShape(img, Rect(0, p - 1.0f, kS, p + 0.2f), Rgb(0x23261A, 0.85f));
        FillShape(img, Rect(0, p + 0.2f, kS, p + 1.0f), Rgb(0xC8CCB8, 0.45f));
        FillShape(img, Rect(p - 1.0f, 0, p + 0.2f, kS), Rgb(0x23261A, 0.85f));
        FillShape(img, Rect(p + 0.2f, 0, p + 1.0f, kS), Rgb(0xC8CCB8, 0.45f));
    }
    // Rivets along every seam, skipping the stripe.
    for (int k = 0; k < kS; k += kPanel)
        for (int j = 0; j < kS; j += 8) {
            float a = float(k) + 4.5f, b = float(j) + 4.0f;
            if (b > s0 - 4 && b < s1 + 4) continue;
            Rivet(img, a, b, 1.7f);
            Rivet(img, b, a, 1.7f);
        }
    AddNoise(img, 0.03f, 2.0f, 313, 2);
    return EncodeBmp24(img);
}

Bytes Eye() {
    constexpr int kS = 128;
    const float c = kS * 0.5f;
    Image img(kS, kS);
    // The white is a little cooler towards the rim, the way a ball of white looks lit.
    Fill(img, Radial({c - 10, c - 12}, kS * 0.8f,
                     {{0, Rgb(0xFFFFFF)}, {0.55f, Rgb(0xF4F6FA)}, {1, Rgb(0xC8CEDA)}}));
    const float r = 34;
    FillShape(img, Circle(c + 2, c + 3, r + 2), Rgb(0x8890A0, 0.45f)); // a soft contact shadow
    FillShape(img, Circle(c, c, r),
              Radial({c - 8, c - 8}, r * 1.3f,
                     {{0, Rgb(0x262A36)}, {0.6f, Rgb(0x0C0C12)}, {1, Rgb(0x000000)}}));
    FillShape(img, Ellipse(c - 12, c - 13, 10, 8), Rgb(0xFFFFFF));
    FillShape(img, Circle(c + 12, c + 13, 4), Rgb(0xFFFFFF, 0.85f));
    StrokeShape(img, Circle(c, c, r), 1.5f, palette::kInk);
    StrokeShape(img, Rect(0, 0, kS, kS), 3.0f, palette::kInk);
    return EncodeBmp24(img);
}

// The first boss: brown-grey fur, the top half a mop of tight dark curls.
Bytes AfroBoss() {
    constexpr int kS = 256;
    Image img(kS, kS);
    PaintFur(img, 321, [](float x, float y) {
        return Furred(Rgb(0x8E8076), Rgb(0xD6CCC0), Rgb(0xEE9EAE), x, y, float(kS));
    });
    // A dark underlayer first so no fur shows between the curls.
    const float hairline = kS * 0.5f;
    for (int y = 0; y < kS; ++y)
        for (int x = 0; x < kS; ++x) {
            float edge = hairline - 10 + 8 * std::sin((x + 0.5f) / kS * 6.2832f * 5.0f);
            float w = 1.0f - Smooth(edge - 3, edge + 3, y + 0.5f);
            img.At(x, y) = Mix(img.At(x, y), Rgb(0x140C08), w);
        }
    Rng rng(322);
    for (int i = 0; i < 700; ++i) {
        float r = rng.Range(6, 13);
        float x = rng.Range(-8, kS + 8);
        float y = rng.Range(-8, hairline - r * 0.6f);
        Rgba base = Mix(Rgb(0x1E140E), Rgb(0x3E2C20), rng.Uniform());
        FillShape(img, Circle(x, y, r),
                  Radial({x + r * 0.25f, y + r * 0.3f}, r * 1.2f,
                         {{0, base}, {0.8f, Shade(base, 0.7f)}, {1, Rgb(0x0A0604)}}));
        StrokeShape(img, Circle(x, y, r), 1.0f, Rgb(0x080402, 0.8f));
        // The curl's shine: a short bright arc on its upper left.
        std::vector<Vec2> arc;
        for (int k = 0; k <= 6; ++k) {
            float a = 3.6f + k * 0.16f;
            arc.push_back({x + std::cos(a) * r * 0.6f, y + std::sin(a) * r * 0.6f});
        }
        FillShape(img, Polyline(arc, std::max(1.2f, r * 0.18f)), Rgb(0x9C7A5A, 0.75f));
    }
    return EncodeBmp24(img);
}

// The second boss: blue-grey fur crossed by a band of cool, polished metal.
Bytes HoverBoss() {
    constexpr int kS = 256;
    Image img(kS, kS);
    PaintFur(img, 331, [](float x, float y) {
        return Furred(Rgb(0x7C8AA0), Rgb(0xC8D2E0), Rgb(0xEEA0B2), x, y, float(kS));
    });
    const float b0 = kS * 0.36f, b1 = kS * 0.56f;
    for (int y = 0; y < kS; ++y)
        for (int x = 0; x < kS; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float w = Smooth(b0 - 3, b0 + 1, fy) * (1 - Smooth(b1 - 1, b1 + 3, fy));
            if (w <= 0) continue;
            float t = (fy - b0) / (b1 - b0);
            Rgba metal = Sample({{0, Rgb(0x3A4658)},
                                 {0.25f, Rgb(0xB8C8DC)},
                                 {0.32f, Rgb(0xF2F8FF)},
                                 {0.45f, Rgb(0x8CA0B8)},
                                 {0.8f, Rgb(0x4C5C72)},
                                 {1, Rgb(0x2A3444)}},
                                t);
            float brush = ValueNoise(fx / 30.0f, fy / 1.1f, 332);
            img.At(x, y) = Mix(img.At(x, y), Scaled(metal, 0.92f + 0.14f * brush), w);
        }
    // Thin dark seams where the band meets the fur.
    FillShape(img, Rect(0, b0 - 1, kS, b0 + 1), Rgb(0x1C2430, 0.8f));
    FillShape(img, Rect(0, b1 - 1, kS, b1 + 1), Rgb(0x1C2430, 0.8f));
    return EncodeBmp24(img);
}

// The third boss: dark grey fur, a glossy black pompadour on top and a navy captain's coat
// with gold buttons below.
Bytes CaptainBoss() {
    constexpr int kS = 512;
    Image img(kS, kS);
    PaintFur(img, 341, [](float x, float y) {
        return Furred(Rgb(0x55585F), Rgb(0x9C9EA6), Rgb(0xE096A6), x, y, float(kS));
    });
    // The pompadour: lacquered black, swept in long curves that catch a cold highlight.
    const float hair = kS * 0.3f;
    for (int y = 0; y < kS; ++y)
        for (int x = 0; x < kS; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float edge = hair + 14 * std::sin(fx / kS * 6.2832f * 3.0f);
            float w = 1.0f - Smooth(edge - 3, edge + 3, fy);
            if (w <= 0) continue;
            // Strands follow a wave that rolls forward; the gloss rides their crests.
            float phase = fy / 19.0f + 2.2f * std::sin(fx / 70.0f) +
                          0.8f * Fbm(fx / 40.0f, fy / 40.0f, 2, 342);
            float crest = std::pow(0.5f + 0.5f * std::sin(phase * 3.14159f), 16.0f);
            float roll = 0.5f + 0.5f * std::sin(fy / hair * 3.14159f); // brighter mid-roll
            Rgba c = Mix(Rgb(0x08080C), Rgb(0x16181E), 0.5f + 0.5f * std::sin(phase * 3.14159f));
            c = Mix(c, Rgb(0xB8C4DC), crest * (0.35f + 0.5f * roll));
            img.At(x, y) = Mix(img.At(x, y), c, w);
        }
    // The coat: navy serge over the bottom, edged with gold piping.
    const float coat = kS * 0.7f;
    for (int y = 0; y < kS; ++y)
        for (int x = 0; x < kS; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float w = Smooth(coat - 1, coat + 1, fy);
            if (w <= 0) continue;
            float weave = 0.5f + 0.25f * std::sin((fx + fy) * 1.6f) +
                          0.25f * ValueNoise(fx / 3.0f, fy / 3.0f, 343);
            Rgba c = Scaled(Rgb(0x1C2A52), 0.88f + 0.2f * weave);
            img.At(x, y) = Mix(img.At(x, y), c, w);
        }
    FillShape(img, Rect(0, coat - 1, kS, coat + 6),
              Linear({0, coat - 1}, {0, coat + 6},
                     {{0, Rgb(0xFFE68A)}, {0.5f, Rgb(0xE0A830)}, {1, Rgb(0x8A5C14)}}));
    // The coat's front edge down the middle, and two rows of buttons either side of it.
    const float mid = kS * 0.5f;
    FillShape(img, Rect(mid - 1.5f, coat + 6, mid + 1.5f, kS), Rgb(0x0A1228));
    for (int row = 0; row < 3; ++row)
        for (float side : {-1.0f, 1.0f}) {
            float cx = mid + side * 34, cy = coat + 30 + row * 42;
            const float r = 11;
            FillShape(img, Circle(cx + 2, cy + 3, r), Rgb(0x050A18, 0.6f));
            FillOutlined(img, Circle(cx, cy, r),
                         Radial({cx - 4, cy - 4}, r * 1.5f,
                                {{0, Rgb(0xFFF4B8)}, {0.4f, Rgb(0xF0C040)}, {1, Rgb(0x8C5A10)}}),
                         Rgb(0x3A2408), 1.5f);
            StrokeShape(img, Circle(cx, cy, r * 0.55f), 1.2f, Rgb(0x9A6818, 0.8f));
        }
    // A plain white corner for the ship's steel and paint, which show their material colours.
    FillShape(img, Rect(0, 0, 20, 20), Rgb(0xFFFFFF));
    return EncodeBmp24(img);
}

Register grey("Data/X_File/マウス/Mouse.bmp", GreyMouse);
Register missile("Data/X_File/マウス/ミサイルタイプ/MouseMs.bmp", MissileMouse);
Register eye("Data/X_File/マウス/MouseEye.bmp", Eye);
Register afro("Data/X_File/マウス/ボス/アフロマウス.bmp", AfroBoss);
Register hover("Data/X_File/マウス/ボス２/ジョニー.bmp", HoverBoss);
Register captain("Data/X_File/マウス/ボス３/リーゼントマウス.bmp", CaptainBoss);

} // namespace
