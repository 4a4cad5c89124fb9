// The effect textures the game adds onto the scene (light on black): the explosion and bulb
// flash sheets, hit sparks, smoke puffs, the trail and wind textures, particles, the sound
// ring and the note. Sizes are the ones the game loads them at, so nothing is resampled.
//
// Sheets of 4 x 4 cells are stepped through by frame number, left to right, top to bottom;
// every cell keeps a black margin so filtering never bleeds a neighbour in. Trail textures
// are laid across u (the trail's width) and along v (its length).
#include "assetgen/core/registry.h"
#include "assetgen/paint/paint.h"
#include "assetgen/recipes/effects_draw.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace assetgen;
using fx::Image;
using fx::Rgba;
using paint::Rgb;

constexpr float kPi = 3.14159265f;

float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// ---- the explosion sheet: flash, fireball, smoke (cell 3 doubles as the flame) --------------
// Adds a 64 x 64 cell into sheet cell n, faded to black over its last pixels so that nothing
// reaches the neighbours.
void PutCell(Image &sheet, int n, const Image &cell) {
    int ox = 64 * (n % 4), oy = 64 * (n / 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float edge = std::min(std::min(float(x), 63.0f - float(x)),
                                  std::min(float(y), 63.0f - float(y)));
            float k = Smooth(0.5f, 4.0f, edge);
            const Rgba &c = cell.At(x, y);
            Rgba &p = sheet.At(ox + x, oy + y);
            p = {p.r + c.r * k, p.g + c.g * k, p.b + c.b * k, 1};
        }
}

Image ExplosionFrame(int n) {
    Image img = fx::Black(64, 64);
    const float cx = 32, cy = 32;
    uint32_t seed = 300u + uint32_t(n);
    if (n < 3) { // the first flash: a hot core that swells, with a few short rays
        float r = 9.0f + 6.0f * float(n);
        fx::AddGlow(img, cx, cy, std::min(r * 1.6f, 30.0f), {1.0f, 0.7f, 0.25f, 0.8f}, 2);
        fx::AddGlow(img, cx, cy, r, {1, 1, 0.85f, 1}, 1.3f);
        for (int k = 0; k < 6; ++k) {
            float a = float(k) * kPi / 3 + float(n) * 0.4f, len = std::min(r * 1.5f, 26.0f);
            fx::AddStreak(img, cx, cy, cx + std::cos(a) * len, cy + std::sin(a) * len, 1.4f,
                          {1, 0.85f, 0.5f, 0.7f});
        }
        return img;
    }
    // The fireball: heat falls off from the middle, torn by noise that grows with time; late
    // frames burn out from the inside into a dim ring of smoke.
    float t = float(n - 3) / 12.0f; // 0 at the flame cell, 1 at the last frame
    float radius = 22.0f + 6.0f * std::sqrt(t);
    float peak = 1.05f - 0.8f * t;
    float hollow = t * t * 0.7f;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            if (n == 3 && dy < 0) dy *= 0.7f; // the flame licks upwards
            float d = std::hypot(dx, dy) / radius;
            float turb = paint::Fbm((float(x) + 0.5f) / 7.0f, (float(y) + 0.5f) / 7.0f, 4, seed);
            float q = d + (turb - 0.5f) * (0.45f + 0.5f * t);
            float body = std::clamp(1 - q, 0.0f, 1.0f);
            float ring = 1 - hollow * std::clamp(1 - d * 1.4f, 0.0f, 1.0f);
            float heat = peak * std::pow(body, 0.7f) * ring;
            Rgba c = fx::Heat(heat);
            float smoke = body * t * 0.22f;
            Rgba &p = img.At(x, y);
            p.r += c.r + smoke * 0.8f;
            p.g += c.g + smoke * 0.7f;
            p.b += c.b + smoke * 0.65f;
        }
    return img;
}

Bytes ExplosionSheet() {
    Image img = fx::Black(256, 256);
    for (int n = 0; n < 16; ++n)
        PutCell(img, n, ExplosionFrame(n));
    return fx::OpaqueBmp(img);
}

// ---- the bulb flash sheet: a rayed glare that flares up, turns and dies in 15 frames -------
Bytes FlashSheet() {
    Image img = fx::Black(256, 256);
    for (int n = 0; n < 15; ++n) {
        Image cell = fx::Black(64, 64);
        const float cx = 32, cy = 32;
        float power = n < 4 ? float(n + 1) / 5.0f + 0.2f : float(15 - n) / 11.0f;
        float len = std::min(27.0f, 12.0f + 1.5f * float(n));
        fx::AddGlow(cell, cx, cy, 10.0f + float(n), {1, 0.95f, 0.7f, power}, 1.6f);
        fx::AddGlow(cell, cx, cy, 26, {1, 0.85f, 0.4f, power * 0.35f}, 2);
        for (int k = 0; k < 8; ++k) {
            float a = float(k) * kPi / 4 + float(n) * 0.07f;
            float l = k % 2 ? len * 0.6f : len;
            fx::AddStreak(cell, cx, cy, cx + std::cos(a) * l, cy + std::sin(a) * l, 1.3f,
                          {1, 1, 0.85f, power});
        }
        PutCell(img, n, cell);
    }
    return fx::OpaqueBmp(img);
}

// ---- hit spark: a sharp star (frame 1), then a breaking ring (frame 2) -----------------------
Bytes ClashSheet() {
    Image img = fx::Black(256, 128);
    fx::AddGlow(img, 64, 64, 60, {1, 0.55f, 0.15f, 0.55f}, 2.2f);
    fx::AddShapeGlow(img, paint::Star(64, 64, 50, 14, 8, -90), {1, 1, 0.85f, 1},
                     {1, 0.75f, 0.3f, 0.9f}, 6);
    fx::AddShapeGlow(img, paint::Star(64, 64, 34, 10, 4, -45), {1, 1, 1, 0.6f}, {1, 1, 1, 0}, 1);
    fx::AddGlow(img, 64, 64, 16, {1, 1, 1, 1}, 1);

    paint::Rng rng(71);
    for (int y = 0; y < 128; ++y)
        for (int x = 128; x < 256; ++x) {
            float dx = float(x) + 0.5f - 192, dy = float(y) + 0.5f - 64;
            float d = std::hypot(dx, dy), a = std::atan2(dy, dx);
            float broken = Smooth(0.35f, 0.6f, paint::ValueNoise(a * 3.0f + 10, 0.5f, 72));
            float v = std::exp(-(d - 44) * (d - 44) / 30.0f) * broken;
            Rgba &p = img.At(x, y);
            p.r += v;
            p.g += v * 0.8f;
            p.b += v * 0.4f;
        }
    for (int k = 0; k < 14; ++k) {
        float a = rng.Range(0, 2 * kPi), d = rng.Range(30, 56);
        float x = 192 + std::cos(a) * d, y = 64 + std::sin(a) * d;
        fx::AddStreak(img, x, y, x + std::cos(a) * 6, y + std::sin(a) * 6, 1.2f,
                      {1, 0.9f, 0.5f, 0.9f});
    }
    fx::AddGlow(img, 192, 64, 20, {1, 0.6f, 0.2f, 0.35f}, 2);
    return fx::OpaqueBmp(img);
}

// ---- smoke: four different puffs, one per quarter --------------------------------------------
Bytes SmokePuffs() {
    Image img = fx::Black(128, 128);
    for (int q = 0; q < 4; ++q) {
        int ox = 64 * (q % 2), oy = 64 * (q / 2);
        uint32_t seed = 80u + uint32_t(q);
        float squash = 1.0f + 0.12f * float(q); // each puff a little differently shaped
        // A cone of density broken by noise gives a billowing edge; the side towards the top
        // left, where the noise thins, is lit.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float dx = (float(x) + 0.5f - 32) * squash, dy = (float(y) + 0.5f - 32) / squash;
                float r = std::hypot(dx, dy) / 27;
                float fx0 = float(ox + x) / 12, fy0 = float(oy + y) / 12;
                float n = paint::Fbm(fx0, fy0, 3, seed);
                float nLit = paint::Fbm(fx0 - 0.3f, fy0 - 0.3f, 3, seed);
                float dens = (1 - r) + (n - 0.5f) * 0.6f;
                float cover = Smooth(0.0f, 0.4f, dens);
                float lit =
                    std::clamp(0.75f + (n - nLit) * 2.0f, 0.5f, 1.0f) * (0.8f + 0.2f * (1 - r));
                float v =
                    cover * lit *
                    (1 - Smooth(28, 31.5f, std::hypot(float(x) + 0.5f - 32, float(y) + 0.5f - 32)));
                img.At(ox + x, oy + y) = {v * 0.95f, v * 0.95f, v, 1};
            }
    }
    return fx::OpaqueBmp(img);
}

// ---- trail textures: bright along the middle of u, even along v ------------------------------
Bytes SparkTrail() {
    Image img = fx::Black(256, 256);
    fx::AddField(img, {1, 0.75f, 0.3f, 1}, [](float x, float) {
        float d = (x - 128) / 46;
        return 0.55f * std::exp(-d * d);
    });
    fx::AddField(img, {1, 1, 0.9f, 1}, [](float x, float y) {
        float d = (x - 128) / 12;
        float twinkle = 0.85f + 0.3f * paint::ValueNoise(y / 9, 3, 95);
        return std::exp(-d * d) * twinkle;
    });
    return fx::OpaqueBmp(img);
}

Bytes JetTrail() {
    Image img = fx::Black(128, 128);
    fx::AddField(img, {1, 1, 1, 1}, [](float x, float) {
        float d = (x - 64) / 26, core = (x - 64) / 7;
        float streaks = 0.8f + 0.4f * paint::ValueNoise(x / 3, 0.5f, 97);
        return 0.6f * std::exp(-d * d) * streaks + 0.7f * std::exp(-core * core);
    });
    return fx::OpaqueBmp(img);
}

// Wind: thin streaks running along v, fading out at both edges of u.
Bytes WindStreaks() {
    Image img = fx::Black(256, 256);
    paint::Rng rng(101);
    for (int i = 0; i < 38; ++i) {
        float x = rng.Range(14, 242), s = rng.Range(1.2f, 4.5f), b = rng.Range(0.25f, 0.8f);
        float wob = rng.Range(2, 7), phase = rng.Range(0, 2 * kPi);
        fx::AddField(img, {b, b, b, 1}, [=](float px, float py) {
            float cx = x + wob * std::sin(py / 256 * 2 * kPi + phase);
            float d = (px - cx) / s;
            return std::exp(-d * d);
        });
    }
    fx::AddField(img, {0.12f, 0.12f, 0.12f, 1}, [](float, float) { return 1.0f; });
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float env = std::pow(std::sin(kPi * (float(x) + 0.5f) / 256), 0.8f);
            Rgba &p = img.At(x, y);
            p = {std::min(p.r, 1.0f) * env, std::min(p.g, 1.0f) * env, std::min(p.b, 1.0f) * env,
                 1};
        }
    return fx::OpaqueBmp(img);
}

// The wind ring round holes and gathering bosses: wisps rising from the ground (v = 1) and
// thinning out towards the flickering top edge (v = 0).
Bytes WindRing() {
    Image img = fx::Black(256, 256);
    fx::AddField(img, {0.85f, 1, 0.9f, 1}, [](float x, float y) {
        float v = y / 256;
        float wisps = fx::WrapFbm(x, y / 6, 256, 14, 4, 111);
        float lift = std::pow(v, 1.3f);
        return Smooth(0.35f, 0.85f, wisps) * lift * 1.2f + lift * 0.25f;
    });
    return fx::OpaqueBmp(img);
}

// ---- particles ------------------------------------------------------------------------------
Bytes SnowDot() {
    Image img = fx::Black(16, 16);
    fx::AddGlow(img, 8, 8, 8, {1, 1, 1, 1}, 1.6f);
    fx::AddGlow(img, 8, 8, 3, {1, 1, 1, 0.6f}, 1);
    return fx::OpaqueBmp(img);
}

Bytes GlowPng() {
    Image img = fx::Black(128, 128);
    fx::AddGlow(img, 64, 64, 63, {1, 1, 1, 1}, 2.4f);
    // Alpha follows brightness, so the glow also works where it is blended normally.
    for (Rgba &p : img.Pixels()) {
        float v = std::min(p.r, 1.0f);
        p = {v, v, v, v};
    }
    return paint::EncodePng(img, true);
}

// ---- confusion projectiles -------------------------------------------------------------------
Bytes SoundRing() {
    Image img = fx::Black(256, 256);
    fx::AddField(img, {0.7f, 0.95f, 1, 1}, [](float x, float y) {
        float d = std::hypot(x - 128, y - 128);
        float wave = 1 + 0.15f * std::sin(std::atan2(y - 128, x - 128) * 12);
        return std::exp(-(d - 92) * (d - 92) / 40.0f) * wave +
               0.35f * std::exp(-(d - 92) * (d - 92) / 220.0f) +
               0.5f * std::exp(-(d - 72) * (d - 72) / 12.0f);
    });
    return fx::OpaqueBmp(img);
}

Bytes MusicNote() {
    Image img = fx::Black(128, 128);
    paint::Shape heads = paint::Union(paint::Rotate(paint::Ellipse(38, 94, 15, 11), 38, 94, -20),
                                      paint::Rotate(paint::Ellipse(90, 84, 15, 11), 90, 84, -20));
    paint::Shape stems =
        paint::Union(paint::Line(51, 90, 51, 30, 6), paint::Line(103, 80, 103, 20, 6));
    paint::Shape beam = paint::Polygon({{48, 26}, {106, 14}, {106, 28}, {48, 40}});
    paint::Shape note = paint::Union(paint::Union(heads, stems), beam);
    fx::AddShapeGlow(img, note, {1, 1, 0.9f, 1}, {1, 0.55f, 0.85f, 1}, 7);
    return fx::OpaqueBmp(img);
}

Register bom("Data/Graphic/Bom2.bmp", ExplosionSheet);
Register light("Data/Graphic/light.bmp", FlashSheet);
Register clash("Data/Graphic/clash.bmp", ClashSheet);
Register smoke("Data/Graphic/Smoke.bmp", SmokePuffs);
Register spark("Data/Graphic/Spark.bmp", SparkTrail);
Register jet("Data/Graphic/B086.bmp", JetTrail);
Register wind("Data/Graphic/FWind.bmp", WindStreaks);
Register hole("Data/Graphic/Hole2.bmp", WindRing);
Register snow("Data/Graphic/snow.bmp", SnowDot);
Register flow("Data/Graphic/flow.png", GlowPng);
Register ring("Data/Graphic/Ring.bmp", SoundRing);
Register note("Data/Graphic/note.bmp", MusicNote);

} // namespace
