// Canvas, colours, paints, noise and layer operations of the painter.
#include "assetgen/paint/paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

static float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Packed as 0xAARRGGBB with alpha in the top byte, each byte scaled to 0..1.
Rgba Hex(uint32_t argb) {
    return {float((argb >> 16) & 255) / 255.0f, float((argb >> 8) & 255) / 255.0f,
            float(argb & 255) / 255.0f, float(argb >> 24) / 255.0f};
}

Rgba Rgb(uint32_t rgb, float a) {
    // Alpha bits are forced on for Hex, then replaced by `a`.
    Rgba c = Hex(0xFF000000u | rgb);
    c.a = a;
    return c;
}

uint32_t ToArgb(const Rgba &c) {
    // Each channel is clamped to 0..1 and rounded to 0..255; e.g. 0.5 gives lround(127.5) = 128.
    auto q = [](float v) { return uint32_t(std::lround(Clamp01(v) * 255.0f)); };
    return (q(c.a) << 24) | (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
}

// t = 0 gives a and t = 1 gives b; t is not clamped.
Rgba Mix(const Rgba &a, const Rgba &b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Rgba Shade(const Rgba &c, float f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    float t = Clamp01(f - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Rgba WithAlpha(const Rgba &c, float a) {
    return {c.r, c.g, c.b, a};
}

// Negative sizes become 0, giving an empty image.
Image::Image(int w, int h, Rgba fill) : w_(std::max(w, 0)), h_(std::max(h, 0)) {
    px_.assign(size_t(w_) * size_t(h_), fill);
}

// Source-over blending on straight (unpremultiplied) colour; pixels outside the image and zero
// coverage are skipped.
void Image::Blend(int x, int y, const Rgba &c, float coverage) {
    if (!Inside(x, y)) return;
    float sa = Clamp01(c.a * coverage);
    if (sa <= 0) return;
    Rgba &d = At(x, y);
    // Combined alpha: a 50% colour over an opaque pixel gives oa = 1 and an even mix; over a
    // transparent pixel dw is 0, so the colour is copied unchanged with alpha 0.5.
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) {
        d = {};
        return;
    }
    // dw is the destination's weight left under the source; dividing by oa turns the premultiplied
    // sum back into straight colour.
    float dw = d.a * (1 - sa);
    d.r = (c.r * sa + d.r * dw) / oa;
    d.g = (c.g * sa + d.g * dw) / oa;
    d.b = (c.b * sa + d.b * dw) / oa;
    d.a = oa;
}

// ---- paints ---------------------------------------------------------------------------------
Paint Solid(Rgba c) {
    return [c](float, float) { return c; };
}

// Expects stops in ascending t: at or below the first stop its colour is returned, past the last
// the last colour; when two stops share a t (span 0) the later colour wins.
Rgba Sample(const std::vector<Stop> &stops, float t) {
    if (stops.empty()) return {};
    if (t <= stops.front().t) return stops.front().c;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].t) {
            float span = stops[i].t - stops[i - 1].t;
            float f = span > 0 ? (t - stops[i - 1].t) / span : 1.0f;
            return Mix(stops[i - 1].c, stops[i].c, f);
        }
    }
    return stops.back().c;
}

Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
    // t is the point's projection onto from→to divided by the squared length: 0 at from, 1 at to,
    // clamped beyond by Sample; a zero-length segment uses 1 so the division stays finite.
    float dx = to.x - from.x, dy = to.y - from.y;
    float len2 = dx * dx + dy * dy;
    if (len2 <= 0) len2 = 1;
    return [=](float x, float y) {
        return Sample(stops, ((x - from.x) * dx + (y - from.y) * dy) / len2);
    };
}

Paint Radial(Vec2 c, float radius, std::vector<Stop> stops) {
    // t is the distance from c over the radius; a non-positive radius is treated as 1.
    float r = radius > 0 ? radius : 1;
    return [=](float x, float y) { return Sample(stops, std::hypot(x - c.x, y - c.y) / r); };
}

Paint Noisy(Paint base, float amount, float scale, uint32_t seed) {
    return [=](float x, float y) {
        Rgba c = base(x, y);
        // Fbm lies in 0..1, so the shift spans -amount..amount and is the same for all three
        // channels, changing only brightness; alpha is kept.
        float n = (Fbm(x / scale, y / scale, 3, seed) - 0.5f) * 2 * amount;
        return Rgba{Clamp01(c.r + n), Clamp01(c.g + n), Clamp01(c.b + n), c.a};
    };
}

// ---- noise ----------------------------------------------------------------------------------
uint32_t Rng::Next() {
    // Xorshift steps on the state s; the output is multiplied by a constant to mix the bits.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s * 0x2545F491u;
}
float Rng::Uniform() {
    // Top 24 bits over 2^24, giving a value in [0, 1).
    return float(Next() >> 8) / 16777216.0f;
}
float Rng::Range(float lo, float hi) {
    return lo + (hi - lo) * Uniform();
}

static float Lattice(int x, int y, uint32_t seed) {
    // Hashes integer lattice coordinates and the seed to a value in 0..1, both ends included,
    // since it divides by 2^24 - 1; equal inputs give equal values.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / 16777215.0f;
}

float ValueNoise(float x, float y, uint32_t seed) {
    // floor rather than truncation, so negative coordinates fall in the right cell.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // Smoothstep weights make the blend's slope zero at cell borders.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    // Bilinear blend of the four corner values.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    // Each octave multiplies the frequency by 2.03, halves the amplitude and uses its own seed;
    // dividing by the summed amplitudes (1.75 for three octaves) keeps the result in 0..1, and
    // zero octaves return 0.
    for (int o = 0; o < octaves; ++o) {
        sum += ValueNoise(x, y, seed + uint32_t(o) * 101u) * amp;
        norm += amp;
        amp *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return norm > 0 ? sum / norm : 0;
}

void AddNoise(Image &img, float amount, float scale, uint32_t seed, int octaves) {
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            Rgba &p = img.At(x, y);
            // Fully transparent pixels are left untouched; noise is sampled at pixel centres.
            if (p.a <= 0) continue;
            float n =
                (Fbm((x + 0.5f) / scale, (y + 0.5f) / scale, octaves, seed) - 0.5f) * 2 * amount;
            p.r = Clamp01(p.r + n);
            p.g = Clamp01(p.g + n);
            p.b = Clamp01(p.b + n);
        }
}

// ---- fills and layers -----------------------------------------------------------------------
void Fill(Image &img, const Paint &p) {
    // The paint is evaluated at pixel centres and blended over the existing content.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            img.Blend(x, y, p(x + 0.5f, y + 0.5f));
}

void Fill(Image &img, Rgba c) {
    Fill(img, Solid(c));
}

// Opacity acts as coverage in Blend, and Blend's Inside check drops parts that fall outside dst.
void Blit(Image &dst, const Image &src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx)
            dst.Blend(x + sx, y + sy, src.At(sx, sy), opacity);
}

// Bilinear sample on premultiplied colour so transparent neighbours do not darken edges.
static Rgba SampleBilinear(const Image &src, float u, float v) {
    // Shifting by half a pixel makes a pixel centre sample that pixel exactly; neighbours past the
    // border are clamped to it.
    float fx = u - 0.5f, fy = v - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    float r = 0, g = 0, b = 0, a = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int sx = std::clamp(x0 + i, 0, src.Width() - 1),
                sy = std::clamp(y0 + j, 0, src.Height() - 1);
            float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            const Rgba &p = src.At(sx, sy);
            r += p.r * p.a * w;
            g += p.g * p.a * w;
            b += p.b * p.a * w;
            a += p.a * w;
        }
    if (a <= 0) return {};
    return {r / a, g / a, b / a, a};
}

void BlitScaled(Image &dst, const Image &src, float x, float y, float w, float h, float opacity) {
    // Nothing is drawn for an empty target or source.
    if (w <= 0 || h <= 0 || src.Width() == 0 || src.Height() == 0) return;
    // Shrinking a lot: average first so detail does not alias.
    if (w < src.Width() * 0.5f || h < src.Height() * 0.5f) {
        // Area-averaged by Resize to about the target size, then drawn through the bilinear path
        // below.
        Image small =
            Resize(src, std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
        BlitScaled(dst, small, x, y, w, h, opacity);
        return;
    }
    // Only destination pixels overlapping the rectangle, clipped to dst, are visited.
    int px0 = std::max(0, int(std::floor(x))), py0 = std::max(0, int(std::floor(y)));
    int px1 = std::min(dst.Width(), int(std::ceil(x + w))),
        py1 = std::min(dst.Height(), int(std::ceil(y + h)));
    for (int py = py0; py < py1; ++py)
        for (int px = px0; px < px1; ++px) {
            float cx = px + 0.5f, cy = py + 0.5f;
            // Partial coverage at the rectangle's fractional edges.
            float cov = std::clamp(std::min(cx - x + 0.5f, x + w - cx + 0.5f), 0.0f, 1.0f) *
                        std::clamp(std::min(cy - y + 0.5f, y + h - cy + 0.5f), 0.0f, 1.0f);
            // E.g. x = 10.25: pixel 10's centre 10.5 gives 10.5 - 10.25 + 0.5 = 0.75 coverage.
            if (cov <= 0) continue;
            // Destination pixel centre mapped into source pixel coordinates.
            float u = (cx - x) / w * src.Width(), v = (cy - y) / h * src.Height();
            dst.Blend(px, py, SampleBilinear(src, u, v), cov * opacity);
        }
}

void BlitRotated(Image &dst, const Image &src, float cx, float cy, float degrees, float scale,
                 float opacity) {
    if (src.Width() == 0 || src.Height() == 0 || scale <= 0) return;
    float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    float hw = src.Width() * 0.5f * scale, hh = src.Height() * 0.5f * scale;
    // Half the diagonal of the scaled source plus one pixel, so the square around (cx, cy) holds
    // any rotation.
    float ext = std::sqrt(hw * hw + hh * hh) + 1;
    int x0 = std::max(0, int(cx - ext)), x1 = std::min(dst.Width(), int(cx + ext) + 1);
    int y0 = std::max(0, int(cy - ext)), y1 = std::min(dst.Height(), int(cy + ext) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Back into the source: rotate by -a, unscale.
            float u = (dx * c + dy * s) / scale + src.Width() * 0.5f,
                  v = (-dx * s + dy * c) / scale + src.Height() * 0.5f;
            // Points more than half a pixel outside the source are skipped; within that margin
            // `edge` fades coverage linearly for a smooth border.
            if (u < -0.5f || v < -0.5f || u > src.Width() + 0.5f || v > src.Height() + 0.5f)
                continue;
            float edge = std::clamp(
                std::min({u + 0.5f, v + 0.5f, src.Width() + 0.5f - u, src.Height() + 0.5f - v}),
                0.0f, 1.0f);
            dst.Blend(x, y, SampleBilinear(src, u, v), edge * opacity);
        }
}

Image Resize(const Image &src, int w, int h) {
    // Box filter: each output pixel averages the source area it covers, weighted by overlap, on
    // premultiplied colour; e.g. when halving the width, output x = 1 covers source columns 2 and
    // 3 with weight 1 each.
    Image out(w, h);
    if (w <= 0 || h <= 0 || src.Width() == 0 || src.Height() == 0) return out;
    float sx = float(src.Width()) / w, sy = float(src.Height()) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float ax0 = x * sx, ax1 = (x + 1) * sx, ay0 = y * sy, ay1 = (y + 1) * sy;
            float r = 0, g = 0, b = 0, a = 0, tw = 0;
            for (int j = int(ay0); j < int(std::ceil(ay1)) && j < src.Height(); ++j) {
                float wy = std::min(ay1, float(j + 1)) - std::max(ay0, float(j));
                for (int i = int(ax0); i < int(std::ceil(ax1)) && i < src.Width(); ++i) {
                    float wx = std::min(ax1, float(i + 1)) - std::max(ax0, float(i));
                    float wgt = wx * wy;
                    const Rgba &p = src.At(i, j);
                    r += p.r * p.a * wgt;
                    g += p.g * p.a * wgt;
                    b += p.b * p.a * wgt;
                    a += p.a * wgt;
                    tw += wgt;
                }
            }
            // Colour is unpremultiplied by the alpha sum and alpha is the weighted mean; a fully
            // transparent area leaves the pixel as constructed.
            if (a > 0) out.At(x, y) = {r / a, g / a, b / a, tw > 0 ? a / tw : 0};
        }
    return out;
}

// Parts of the rectangle outside src keep the new image's fill, so a crop may reach past the edges
// or start at negative offsets.
Image Crop(const Image &src, int x, int y, int w, int h) {
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (src.Inside(x + i, y + j)) out.At(i, j) = src.At(x + i, y + j);
    return out;
}

// One box filter of width 2r + 1 along every row (horizontal) or column, written back through
// `line`; the running sum makes the cost the same for any r, and indices past the ends repeat the
// border value.
static void BoxPass(std::vector<float> &ch, int w, int h, int r, bool horizontal) {
    std::vector<float> line(size_t(std::max(w, h)));
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float & {
            return horizontal ? ch[size_t(l) * w + i] : ch[size_t(i) * w + l];
        };
        // Running sum with clamped edges.
        float sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += at(std::clamp(i, 0, n - 1));
        for (int i = 0; i < n; ++i) {
            line[size_t(i)] = sum / float(2 * r + 1);
            // Slides the window: adds the sample entering and drops the one leaving.
            sum += at(std::clamp(i + r + 1, 0, n - 1)) - at(std::clamp(i - r, 0, n - 1));
        }
        for (int i = 0; i < n; ++i)
            at(i) = line[size_t(i)];
    }
}

void Blur(Image &img, float radius) {
    int w = img.Width(), h = img.Height();
    if (radius <= 0 || w == 0 || h == 0) return;
    // Three box passes of radius r approximate a Gaussian of sigma ~ r.
    int r = std::max(1, int(std::lround(radius * 0.8f)));
    std::vector<float> ch[4];
    for (auto &c : ch)
        c.resize(size_t(w) * h);
    // Premultiplied channels, so transparent pixels add no colour to their neighbours.
    for (size_t i = 0; i < img.Pixels().size(); ++i) {
        const Rgba &p = img.Pixels()[i];
        ch[0][i] = p.r * p.a;
        ch[1][i] = p.g * p.a;
        ch[2][i] = p.b * p.a;
        ch[3][i] = p.a;
    }
    for (auto &c : ch)
        for (int pass = 0; pass < 3; ++pass) {
            BoxPass(c, w, h, r, true);
            BoxPass(c, w, h, r, false);
        }
    for (size_t i = 0; i < img.Pixels().size(); ++i) {
        float a = ch[3][i];
        // Near-zero alpha becomes fully transparent instead of being divided by.
        img.Pixels()[i] =
            a > 1e-6f ? Rgba{ch[0][i] / a, ch[1][i] / a, ch[2][i] / a, Clamp01(a)} : Rgba{};
    }
}

Image OutlineOf(const Image &layer, float width, Rgba c) {
    // Grown by the outline on every side; the result is offset by `pad` from the layer.
    int pad = int(std::ceil(width)) + 1;
    int w = layer.Width() + 2 * pad, h = layer.Height() + 2 * pad;
    Image out(w, h);
    int r = int(std::ceil(width));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            // Searches the square of radius r around the source position for the strongest
            // coverage, skipping the remaining rows once full coverage is found.
            for (int dy = -r; dy <= r && best < 1; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    int sx = x - pad + dx, sy = y - pad + dy;
                    if (!layer.Inside(sx, sy)) continue;
                    float a = layer.At(sx, sy).a;
                    if (a <= best) continue;
                    // Soft disc of radius width around each covered pixel.
                    float d = std::sqrt(float(dx * dx + dy * dy));
                    // Coverage falls from 1 to 0 over the disc's last pixel, weighted by the
                    // neighbour's alpha: with width 2, d ≤ 1.5 gives 1, d = 2 gives 0.5, and d ≥
                    // 2.5 gives nothing.
                    float cov = Clamp01(width + 0.5f - d) * a;
                    best = std::max(best, cov);
                }
            if (best > 0) out.At(x, y) = WithAlpha(c, c.a * best);
        }
    return out;
}

void BlitOutlined(Image &dst, const Image &layer, int x, int y, float width, Rgba c) {
    int pad = int(std::ceil(width)) + 1;
    // Outline first, then the layer over it, so only the grown rim shows.
    Blit(dst, OutlineOf(layer, width, c), x - pad, y - pad);
    Blit(dst, layer, x, y);
}

void BlitShadowed(Image &dst, const Image &layer, int x, int y, float dx, float dy, float blur,
                  Rgba c) {
    // A margin of three times the blur holds the blur's spread.
    int pad = int(std::ceil(blur * 3)) + 1;
    Image sh(layer.Width() + 2 * pad, layer.Height() + 2 * pad);
    for (int j = 0; j < layer.Height(); ++j)
        for (int i = 0; i < layer.Width(); ++i)
            sh.At(i + pad, j + pad) = WithAlpha(c, c.a * layer.At(i, j).a);
    Blur(sh, blur);
    // Shadow offset rounded to whole pixels, then the layer drawn over it.
    Blit(dst, sh, x - pad + int(std::lround(dx)), y - pad + int(std::lround(dy)));
    Blit(dst, layer, x, y);
}

// Multiplies colour only; alpha is untouched.
void Tint(Image &img, Rgba c) {
    for (auto &p : img.Pixels()) {
        p.r *= c.r;
        p.g *= c.g;
        p.b *= c.b;
    }
}

void Vignette(Image &img, float strength) {
    float cx = img.Width() * 0.5f, cy = img.Height() * 0.5f;
    float rmax = std::hypot(cx, cy);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            // d is 0 at the centre and 1 at the corners.
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / rmax;
            // No darkening within 0.45, then a quadratic ramp reaching `strength` at the corners:
            // d = 0.725 gives 0.5² = 0.25, so f = 1 - 0.25·strength.
            float f = 1 - strength * Clamp01((d - 0.45f) / 0.55f) * Clamp01((d - 0.45f) / 0.55f);
            Rgba &p = img.At(x, y);
            p.r *= f;
            p.g *= f;
            p.b *= f;
        }
}

} // namespace assetgen::paint
