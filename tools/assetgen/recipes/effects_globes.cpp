// The pictures the bosses wrap round their globe: the first boss's afro ball, the second's
// electric bubbles, the third's fireball, and the fire that is added onto the scene. A globe
// maps u once round its equator and v from the top pole to the bottom one, so each picture
// repeats across its width.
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

constexpr int kS = 256;
constexpr float kPi = 3.14159265f;

float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Bytes Afro() {
    Image img(kS, kS);
    // Contour lines of noise curl like tight hair; a slower noise varies the shade in tufts.
    for (int y = 0; y < kS; ++y)
        for (int x = 0; x < kS; ++x) {
            float n = fx::WrapFbm(float(x), float(y), kS, 16, 3, 201);
            float tuft = fx::WrapFbm(float(x), float(y), kS, 40, 3, 203);
            float curl = 0.5f + 0.5f * std::sin(n * 70.0f);
            Rgba base = paint::Mix(Rgb(0x160D08), Rgb(0x3A2416), tuft);
            Rgba c = paint::Mix(base, Rgb(0x7A5232), std::pow(curl, 3.0f) * (0.5f + 0.5f * tuft));
            // The troughs between curls are thin, so the hair on the far side of the ball
            // shows through them and the ball looks fluffy rather than painted.
            c.a = 0.55f + 0.45f * Smooth(0.05f, 0.45f, curl);
            img.At(x, y) = c;
        }
    return paint::EncodePng(img, true);
}

// A bubble crackling with electricity: deep blue glass crossed by bright forked arcs.
Bytes Thunder() {
    Image img(kS, kS);
    for (int y = 0; y < kS; ++y)
        for (int x = 0; x < kS; ++x) {
            float n = fx::WrapFbm(float(x), float(y), kS, 40, 4, 211);
            Rgba c = paint::Mix(Rgb(0x10184A), Rgb(0x3A5AC8), Smooth(0.3f, 0.8f, n));
            img.At(x, y) = c;
        }
    paint::Rng rng(212);
    for (int bolt = 0; bolt < 9; ++bolt) {
        float x = rng.Range(0, kS), y = rng.Range(0, kS);
        float dir = rng.Range(0, 2 * kPi);
        for (int seg = 0; seg < 9; ++seg) {
            float len = rng.Range(10, 22);
            dir += rng.Range(-0.9f, 0.9f);
            float nx = x + std::cos(dir) * len,
                  ny = std::clamp(y + std::sin(dir) * len, 2.0f, kS - 2.0f);
            for (float shift : {-float(kS), 0.0f, float(kS)}) {
                fx::AddStreak(img, x + shift, y, nx + shift, ny, 4.5f, {0.3f, 0.7f, 1.0f, 0.45f});
                fx::AddStreak(img, x + shift, y, nx + shift, ny, 1.1f, {0.9f, 1.0f, 1.0f, 1.0f});
            }
            if (rng.Uniform() < 0.3f) { // a short fork
                float fdir = dir + rng.Range(-1.4f, 1.4f);
                float fx1 = nx + std::cos(fdir) * 10, fy1 = ny + std::sin(fdir) * 10;
                for (float shift : {-float(kS), 0.0f, float(kS)})
                    fx::AddStreak(img, nx + shift, ny, fx1 + shift, fy1, 1.0f,
                                  {0.7f, 0.9f, 1, 0.8f});
            }
            x = nx;
            y = ny;
        }
    }
    return fx::OpaqueBmp(img);
}

// A small sun: boiling granules of orange and yellow with a few dark spots.
Bytes DistantSun() {
    Image img(kS, kS);
    for (int y = 0; y < kS; ++y)
        for (int x = 0; x < kS; ++x) {
            float g = fx::WrapFbm(float(x), float(y), kS, 10, 3, 221);
            float big = fx::WrapFbm(float(x), float(y), kS, 60, 3, 222);
            float spots = Smooth(0.8f, 0.86f, fx::WrapFbm(float(x), float(y), kS, 18, 2, 223));
            float heat = 0.62f + 0.25f * g + 0.2f * (big - 0.5f) - 0.35f * spots;
            img.At(x, y) = fx::Heat(heat);
        }
    return fx::OpaqueBmp(img);
}

// Fire for adding onto the scene: flames rise from the bottom row and die out upwards.
Bytes Fire() {
    Image img = fx::Black(kS, kS);
    for (int y = 0; y < kS; ++y)
        for (int x = 0; x < kS; ++x) {
            float v = (float(y) + 0.5f) / kS;
            float tongues = fx::WrapFbm(float(x), float(y) * 0.35f, kS, 18, 4, 231);
            float heat = std::pow(v, 0.9f) * (0.55f + 0.9f * tongues) - 0.2f;
            img.At(x, y) = fx::Heat(heat * 1.1f);
        }
    return paint::EncodePng(img, false);
}

Register afro("Data/Graphic/Afuro.png", Afro);
Register thunder("Data/Graphic/Thunder.bmp", Thunder);
Register sun("Data/Graphic/DistantSun.bmp", DistantSun);
Register fire("Data/Graphic/Fire.png", Fire);

} // namespace
