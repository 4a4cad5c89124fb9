/*
 * Adds light into pictures in place: each Add helper sums a colour scaled by a falloff into the
 * pixels without clamping, so overlapping lights can stack above 1, and OpaqueBmp clamps the sum
 * and writes it out. Black gives the canvas to add onto, while WrapFbm and Heat supply seamless
 * noise and fire colours for the pictures built on these helpers.
 */
#include "assetgen/recipes/effects_draw.h"

#include <algorithm>
#include <cmath>

namespace assetgen::fx {

Image Black(int w, int h) {
    return Image(w, h, Rgba{0, 0, 0, 1});
}

void AddGlow(Image &img, float cx, float cy, float radius, Rgba c, float power) {
    // The scan box is the light's square, clipped to the image; each pixel is sampled at its
    // centre.
    int x0 = std::max(0, int(cx - radius)), x1 = std::min(img.Width() - 1, int(cx + radius) + 1);
    int y0 = std::max(0, int(cy - radius)), y1 = std::min(img.Height() - 1, int(cy + radius) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / radius;
            if (d >= 1) continue;
            // With power 2, a pixel half-way out gets (0.5)^2 = 0.25 of the colour, further scaled
            // by c.a.
            float v = std::pow(1 - d, power) * c.a;
            Rgba &p = img.At(x, y);
            p.r += c.r * v;
            p.g += c.g * v;
            p.b += c.b * v;
        }
}

void AddStreak(Image &img, float x0, float y0, float x1, float y1, float sigma, Rgba c) {
    // Beyond 3.5 sigma the Gaussian is about exp(-6.1), roughly 0.002, so the scan box stops
    // there.
    float reach = sigma * 3.5f;
    int bx0 = std::max(0, int(std::min(x0, x1) - reach)),
        bx1 = std::min(img.Width() - 1, int(std::max(x0, x1) + reach) + 1);
    int by0 = std::max(0, int(std::min(y0, y1) - reach)),
        by1 = std::min(img.Height() - 1, int(std::max(y0, y1) + reach) + 1);
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            float px = float(x) + 0.5f - x0, py = float(y) + 0.5f - y0;
            // Clamping t to the segment rounds the streak's ends, and a zero-length segment makes
            // a round spot.
            float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0;
            float ex = px - t * dx, ey = py - t * dy;
            float v = std::exp(-(ex * ex + ey * ey) / (2 * sigma * sigma)) * c.a;
            Rgba &p = img.At(x, y);
            p.r += c.r * v;
            p.g += c.g * v;
            p.b += c.b * v;
        }
}

void AddShapeGlow(Image &img, const paint::Shape &shape, Rgba core, Rgba halo, float blur) {
    Image body(img.Width(), img.Height());
    // Only the alpha of the white fill is used, as a coverage mask; the blurred copy spreads that
    // mask into the halo.
    paint::FillShape(body, shape, Rgba{1, 1, 1, 1});
    Image soft = body;
    paint::Blur(soft, blur);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            float b = body.At(x, y).a * core.a, h = soft.At(x, y).a * halo.a;
            Rgba &p = img.At(x, y);
            p.r += core.r * b + halo.r * h;
            p.g += core.g * b + halo.g * h;
            p.b += core.b * b + halo.b * h;
        }
}

float WrapFbm(float x, float y, float period, float scale, int octaves, uint32_t seed) {
    // Cross-fade between the noise here and one period to the left: both ends then read the
    // same values, so the seam disappears.
    float t = std::fmod(x, period) / period;
    // fmod keeps the sign of x, so a negative x is wrapped back into 0..1.
    if (t < 0) t += 1;
    float xs = t * period;
    float a = paint::Fbm(xs / scale, y / scale, octaves, seed);
    float b = paint::Fbm((xs - period) / scale, y / scale, octaves, seed);
    // At t = 0 the value is a at 0, and as t nears 1 it tends to b at 0, which is the same noise,
    // so both edges match.
    float v = a * (1 - t) + b * t;
    // The blend flattens the middle; stretch it back around 0.5.
    float flat = std::sqrt((1 - t) * (1 - t) + t * t);
    return std::clamp(0.5f + (v - 0.5f) / flat, 0.0f, 1.0f);
}

Rgba Heat(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return paint::Sample({{0.0f, {0, 0, 0, 1}},
                          {0.3f, {0.55f, 0.05f, 0.02f, 1}},
                          {0.55f, {0.95f, 0.35f, 0.05f, 1}},
                          {0.8f, {1.0f, 0.8f, 0.25f, 1}},
                          {1.0f, {1, 1, 0.9f, 1}}},
                         t);
}

Bytes OpaqueBmp(Image img) {
    // img is taken by value, so the caller's picture is unchanged; alpha is forced to 1.
    for (Rgba &p : img.Pixels())
        p = {std::clamp(p.r, 0.0f, 1.0f), std::clamp(p.g, 0.0f, 1.0f), std::clamp(p.b, 0.0f, 1.0f),
             1};
    return paint::EncodeBmp24(img);
}

} // namespace assetgen::fx
