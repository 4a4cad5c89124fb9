// Drawing helpers shared by the effect and stage pictures. Effects the game adds onto the
// scene are painted as light on black: helpers here add colour rather than cover it, and the
// result is written opaque, so black means "nothing added".
#pragma once
#include "assetgen/core/registry.h"
#include "assetgen/paint/paint.h"

#include <cstdint>

namespace assetgen::fx {

using paint::Image;
using paint::Rgba;

// An opaque black canvas.
Image Black(int w, int h);

// Adds c x (1 - d / radius)^power around (cx, cy): a soft round light.
void AddGlow(Image &img, float cx, float cy, float radius, Rgba c, float power = 2);
// Adds c x exp(-d^2 / (2 sigma^2)) around the segment (x0, y0)-(x1, y1): a glowing streak.
void AddStreak(Image &img, float x0, float y0, float x1, float y1, float sigma, Rgba c);
// Adds c x value at every pixel, value given per pixel centre.
template <typename F> void AddField(Image &img, Rgba c, F value) {
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            float v = value(float(x) + 0.5f, float(y) + 0.5f);
            if (v <= 0) continue;
            Rgba &p = img.At(x, y);
            p.r += c.r * v;
            p.g += c.g * v;
            p.b += c.b * v;
        }
}

// Adds a shape as light: its body in `core` and a blurred halo of `blur` pixels in `halo`.
void AddShapeGlow(Image &img, const paint::Shape &shape, Rgba core, Rgba halo, float blur);

// Fractal noise (0..1) that repeats every `period` pixels across x, for pictures wrapped round
// a cylinder or a sphere. `scale` is the feature size in pixels.
float WrapFbm(float x, float y, float period, float scale, int octaves, uint32_t seed);

// Black, deep red, orange, yellow, white for heat 0..1: the colours of fire.
Rgba Heat(float t);

// Clamps the colours and writes an opaque 24-bit BMP (the effect textures' format).
Bytes OpaqueBmp(Image img);

} // namespace assetgen::fx
