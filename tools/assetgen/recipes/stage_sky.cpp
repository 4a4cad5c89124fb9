// The skies of stages 1 and 3. The game wraps a sky picture once round a cylinder of radius
// 700 and height 700 around the arena (top row at the cylinder's rim, bottom row just below
// the floor) and closes it with a flat "light" picture 700 up, whose middle is the zenith.
// The picture's left and right edges meet, so every layer repeats across the width; the
// light picture's colour from 0.93 of its half-width outwards is exactly the sky picture's top
// colour, so the cylinder's rim shows no seam. The horizon rows fade into the stage's fog
// colour (white, orange or dark grey for stage 1's three skies, dark grey for stage 3), which
// is what the distant ground fades into.
#include "assetgen/core/registry.h"
#include "assetgen/paint/paint.h"
#include "assetgen/recipes/effects_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace assetgen;
using paint::Image;
using paint::Rgb;
using paint::Rgba;

constexpr int kW = 2048, kH = 512; // the cylinder is 6.3 times wider than it is high
constexpr int kLight = 128;

float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Rgba Over(const Rgba &under, const Rgba &c, float a) {
    return paint::Mix(under, c, std::clamp(a, 0.0f, 1.0f));
}

struct SkyLook {
    std::vector<paint::Stop> gradient; // top (v = 0) to bottom (v = 1)
    uint32_t seed;
};

Image Gradient(const SkyLook &look) {
    Image img(kW, kH);
    for (int y = 0; y < kH; ++y) {
        Rgba c = paint::Sample(look.gradient, (float(y) + 0.5f) / float(kH));
        for (int x = 0; x < kW; ++x)
            img.At(x, y) = c;
    }
    return img;
}

// Puffy clouds in the band v0..v1: lit tops, shaded undersides.
void Clouds(Image &img, float v0, float v1, Rgba lit, Rgba shade, float cover, float squash,
            uint32_t seed) {
    for (int y = int(v0 * kH); y < int(v1 * kH); ++y) {
        float v = (float(y) + 0.5f) / float(kH);
        float band = Smooth(v0, v0 + 0.08f, v) * (1 - Smooth(v1 - 0.08f, v1, v));
        for (int x = 0; x < kW; ++x) {
            float fx = float(x) + 0.5f, fy = (float(y) + 0.5f) * squash;
            float n = fx::WrapFbm(fx, fy, kW, 200, 5, seed);
            float d = Smooth(1 - cover, 1 - cover + 0.18f, n) * band;
            if (d <= 0) continue;
            // Brighter where the cloud thins upwards: the sun is above.
            float above = fx::WrapFbm(fx, fy - 10 * squash, kW, 200, 5, seed);
            float light = std::clamp(0.6f + (n - above) * 6, 0.0f, 1.0f);
            img.At(x, y) = Over(img.At(x, y), paint::Mix(shade, lit, light), d * 0.95f);
        }
    }
}

// A far skyline along a wavy ridge near vTop: rounded tree crowns and a few houses, or, for
// mountains, a ridge made rough by finer noise.
void Skyline(Image &img, float vTop, float amplitude, Rgba col, bool houses, bool windows,
             uint32_t seed, bool trees = true) {
    std::vector<float> top(kW);
    for (int x = 0; x < kW; ++x) {
        float hills = fx::WrapFbm(float(x), 0, kW, 220, 3, seed);
        float rough = trees ? fx::WrapFbm(float(x), 50, kW, 22, 2, seed + 7) * 0.35f
                            : fx::WrapFbm(float(x), 50, kW, 40, 4, seed + 7) * 0.8f;
        top[x] = (vTop + (0.5f - hills) * amplitude - rough * amplitude) * kH;
    }
    paint::Rng rng(seed);
    Image layer(kW, kH);
    if (houses) {
        for (int i = 0; i < 16; ++i) {
            float cx = rng.Range(0, kW), w = rng.Range(40, 90), h = rng.Range(30, 55);
            float base = vTop * kH + amplitude * kH * 0.3f;
            for (float shift : {-float(kW), 0.0f, float(kW)}) {
                float x0 = cx + shift - w / 2, x1 = cx + shift + w / 2;
                paint::FillShape(layer, paint::Rect(x0, base - h, x1, float(kH)), col);
                paint::FillShape(layer,
                                 paint::Polygon({{x0 - 6, base - h},
                                                 {cx + shift, base - h - w * 0.4f},
                                                 {x1 + 6, base - h}}),
                                 col);
                if (windows)
                    for (int k = 0; k < 3; ++k)
                        if (rng.Uniform() < 0.6f)
                            paint::FillShape(
                                layer,
                                paint::Rect(x0 + 8 + float(k) * (w - 16) / 3, base - h + 10,
                                            x0 + 16 + float(k) * (w - 16) / 3, base - h + 20),
                                Rgb(0xFFD070));
            }
        }
    }
    // Round tree crowns on the ridge, each a cluster of three discs.
    for (int i = 0; trees && i < 70; ++i) {
        float cx = rng.Range(0, kW), r = rng.Range(10, 26);
        float base = top[int(cx) % kW] + r * 0.6f;
        for (float shift : {-float(kW), 0.0f, float(kW)})
            for (int k = -1; k <= 1; ++k)
                paint::FillShape(layer,
                                 paint::Circle(cx + shift + float(k) * r * 0.7f,
                                               base - r * (k == 0 ? 1.1f : 0.6f),
                                               r * (k == 0 ? 1.0f : 0.75f)),
                                 col);
    }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            float a = std::clamp(float(y) + 0.5f - top[x], 0.0f, 1.0f);
            if (a > 0) img.At(x, y) = Over(img.At(x, y), col, a);
        }
    paint::Blit(img, layer, 0, 0);
}

void Stars(Image &img, float vMax, int count, uint32_t seed) {
    paint::Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float x = rng.Range(0, kW), v = rng.Uniform();
        v = v * v * vMax; // more near the top, fewer towards the haze
        float b = rng.Range(0.25f, 1.0f) * (1 - v / vMax);
        float r = b > 0.8f ? 2.2f : 1.4f;
        fx::AddGlow(img, x, v * kH, r, {b, b, b * 0.95f + 0.05f, 1}, 1.2f);
    }
}

// The light picture: zenith colour in the middle, the sky's top colour from 0.93 outwards.
Image Zenith(Rgba centre, Rgba rim) {
    Image img(kLight, kLight);
    for (int y = 0; y < kLight; ++y)
        for (int x = 0; x < kLight; ++x) {
            float r = std::hypot(float(x) + 0.5f - kLight / 2.0f, float(y) + 0.5f - kLight / 2.0f) /
                      (kLight / 2.0f);
            img.At(x, y) = paint::Mix(centre, rim, Smooth(0.0f, 0.93f, r));
        }
    return img;
}

Bytes Jpeg(Image img) {
    for (Rgba &p : img.Pixels())
        p = {std::clamp(p.r, 0.0f, 1.0f), std::clamp(p.g, 0.0f, 1.0f), std::clamp(p.b, 0.0f, 1.0f),
             1};
    return paint::EncodeJpeg(img, 92);
}

// Keeps the rim exact after glows were added in the middle.
Bytes LightBmp(Image img, Rgba rim) {
    for (int y = 0; y < kLight; ++y)
        for (int x = 0; x < kLight; ++x) {
            float r = std::hypot(float(x) + 0.5f - kLight / 2.0f, float(y) + 0.5f - kLight / 2.0f) /
                      (kLight / 2.0f);
            if (r >= 0.93f) img.At(x, y) = rim;
        }
    return fx::OpaqueBmp(img);
}

// ---- stage 1, picture 0: a bright day (white fog) ---------------------------------------------
const uint32_t kDayTop = 0x3F7FD6;

Bytes DaySky() {
    Image img = Gradient(
        {{{0, Rgb(kDayTop)}, {0.45f, Rgb(0x74AEEA)}, {0.78f, Rgb(0xC8E0F6)}, {1, Rgb(0xF6FAFD)}},
         1});
    Clouds(img, 0.2f, 0.86f, Rgb(0xFFFFFF), Rgb(0xB4C4D8), 0.5f, 2.2f, 11);
    Skyline(img, 0.84f, 0.06f, Rgb(0xA8C0D2), true, false, 12);
    Skyline(img, 0.9f, 0.05f, Rgb(0x86A4B6), false, false, 13);
    return Jpeg(img);
}

Bytes DayLight() {
    Image img = Zenith(Rgb(0x2C68C8), Rgb(kDayTop));
    fx::AddGlow(img, 64, 64, 40, {1.0f, 0.95f, 0.7f, 0.7f}, 2);
    paint::FillShape(img, paint::Circle(64, 64, 11), Rgb(0xFFFBE8));
    fx::AddGlow(img, 64, 64, 18, {1, 1, 0.9f, 0.5f}, 1);
    return LightBmp(img, Rgb(kDayTop));
}

// ---- stage 1, picture 1: sunset (orange fog) ---------------------------------------------------
const uint32_t kDuskTop = 0x2B1D5C;

Bytes SunsetSky() {
    Image img = Gradient({{{0, Rgb(kDuskTop)},
                           {0.35f, Rgb(0x6A2F7C)},
                           {0.6f, Rgb(0xC8506A)},
                           {0.8f, Rgb(0xF08A3C)},
                           {0.9f, Rgb(0xF8B65C)},
                           {1, Rgb(0xE86A28)}},
                          2});
    // The low sun and its glow, drawn where the picture wraps so both ends share it.
    for (float cx : {600.0f, 600.0f + kW, 600.0f - kW}) {
        fx::AddGlow(img, cx, 0.86f * kH, 420, {1.0f, 0.55f, 0.2f, 0.55f}, 2.2f);
        fx::AddGlow(img, cx, 0.86f * kH, 120, {1.0f, 0.85f, 0.5f, 0.6f}, 1.5f);
        paint::FillShape(img, paint::Circle(cx, 0.86f * kH, 46), Rgb(0xFFE6A0));
    }
    Clouds(img, 0.4f, 0.82f, Rgb(0xFFB070), Rgb(0x7A3A6A), 0.35f, 5.0f, 21);
    Skyline(img, 0.86f, 0.05f, Rgb(0x4A2038), true, false, 22);
    Skyline(img, 0.91f, 0.04f, Rgb(0x2E1426), false, false, 23);
    return Jpeg(img);
}

Bytes SunsetLight() {
    Image img = Zenith(Rgb(0x1C1244), Rgb(kDuskTop));
    paint::Rng rng(31);
    for (int i = 0; i < 14; ++i) {
        float x = rng.Range(24, 104), y = rng.Range(24, 104);
        fx::AddGlow(img, x, y, 2.0f, {1, 1, 1, rng.Range(0.3f, 0.8f)}, 1);
    }
    return LightBmp(img, Rgb(kDuskTop));
}

// ---- stage 1, picture 2: night (dark fog) ------------------------------------------------------
const uint32_t kNightTop = 0x070A1E;

Bytes NightSky() {
    Image img = Gradient(
        {{{0, Rgb(kNightTop)}, {0.6f, Rgb(0x0F1634)}, {0.88f, Rgb(0x1C2446)}, {1, Rgb(0x12121C)}},
         3});
    Stars(img, 0.8f, 900, 41);
    Clouds(img, 0.45f, 0.85f, Rgb(0x3A4270), Rgb(0x121830), 0.3f, 3.0f, 42);
    Skyline(img, 0.85f, 0.06f, Rgb(0x06060C), true, true, 43);
    return Jpeg(img);
}

Bytes NightLight() {
    Image img = Zenith(Rgb(0x04061A), Rgb(kNightTop));
    paint::Rng rng(51);
    for (int i = 0; i < 40; ++i) {
        float x = rng.Range(8, 120), y = rng.Range(8, 120);
        fx::AddGlow(img, x, y, 1.8f, {1, 1, 1, rng.Range(0.3f, 0.9f)}, 1);
    }
    fx::AddGlow(img, 64, 64, 34, {0.6f, 0.7f, 0.9f, 0.35f}, 2);
    paint::FillShape(img, paint::Circle(64, 64, 13), Rgb(0xF4F0D8));
    for (auto [x, y, r] : {std::tuple{60.f, 60.f, 3.f}, {68.f, 67.f, 2.2f}, {61.f, 69.f, 1.6f}})
        paint::FillShape(img, paint::Circle(x, y, r), Rgb(0xD0CCB4));
    return LightBmp(img, Rgb(kNightTop));
}

// ---- stage 3: a dark, burning dusk over open ground (dark fog) ---------------------------------
const uint32_t kEmberTop = 0x0C0616;

Bytes Stage3Sky() {
    Image img = Gradient({{{0, Rgb(kEmberTop)},
                           {0.5f, Rgb(0x241034)},
                           {0.78f, Rgb(0x5A1A2E)},
                           {0.9f, Rgb(0x8C2E1C)},
                           {1, Rgb(0x2A1010)}},
                          4});
    Stars(img, 0.55f, 500, 61);
    Clouds(img, 0.35f, 0.8f, Rgb(0x7A3040), Rgb(0x180A18), 0.4f, 4.0f, 62);
    // Jagged mountains: sharper noise, two ranges.
    Skyline(img, 0.86f, 0.16f, Rgb(0x1E0E1A), false, false, 63, false);
    Skyline(img, 0.93f, 0.08f, Rgb(0x0E060C), false, false, 64, false);
    return Jpeg(img);
}

Bytes Stage3Sun() {
    Image img = Zenith(Rgb(0x1A0818), Rgb(kEmberTop));
    fx::AddGlow(img, 64, 64, 52, {1.0f, 0.3f, 0.1f, 0.6f}, 2);
    paint::FillShape(img, paint::Circle(64, 64, 18), Rgb(0xFF8A3A));
    fx::AddGlow(img, 64, 64, 16, {1, 0.9f, 0.6f, 0.8f}, 1.2f);
    return LightBmp(img, Rgb(kEmberTop));
}

Register s0("Data/Graphic/Sky/sky0.jpg", DaySky);
Register s1("Data/Graphic/Sky/sky1.jpg", SunsetSky);
Register s2("Data/Graphic/Sky/sky2.jpg", NightSky);
Register l0("Data/Graphic/Sky/light0.bmp", DayLight);
Register l1("Data/Graphic/Sky/light1.bmp", SunsetLight);
Register l2("Data/Graphic/Sky/light2.bmp", NightLight);
Register s8("Data/Graphic/Sky/free8.jpg", Stage3Sky);
Register sun("Data/Graphic/Sky/Sun.bmp", Stage3Sun);

} // namespace
