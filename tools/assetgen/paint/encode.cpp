// Writers of the painted pictures through stb_image_write, into memory.
#include "assetgen/paint/paint.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace assetgen::paint {

static uint8_t Q(float v) {
    // Clamps to 0..1, then rounds to a byte: 0.5 gives 128, -0.2 gives 0, 1.3 gives 255.
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Four bytes per pixel in r, g, b, a order, in the order Pixels() holds them.
std::vector<uint8_t> ToRgba8(const Image &img) {
    std::vector<uint8_t> out;
    out.reserve(img.Pixels().size() * 4);
    for (const auto &p : img.Pixels()) {
        out.push_back(Q(p.r));
        out.push_back(Q(p.g));
        out.push_back(Q(p.b));
        out.push_back(Q(p.a));
    }
    return out;
}

static std::vector<uint8_t> ToRgb8(const Image &img) {
    std::vector<uint8_t> out;
    out.reserve(img.Pixels().size() * 3);
    for (const auto &p : img.Pixels()) {
        out.push_back(Q(p.r));
        out.push_back(Q(p.g));
        out.push_back(Q(p.b));
    }
    return out;
}

// stb write callback: it appends each chunk stb produces to the Bytes passed as ctx.
static void Append(void *ctx, void *data, int size) {
    auto *out = static_cast<Bytes *>(ctx);
    const auto *b = static_cast<const uint8_t *>(data);
    out->insert(out->end(), b, b + size);
}

// The 24-bit BMP drops alpha; EncodeBmp32 keeps it.
Bytes EncodeBmp24(const Image &img) {
    Bytes out;
    auto px = ToRgb8(img);
    stbi_write_bmp_to_func(Append, &out, img.Width(), img.Height(), 3, px.data());
    return out;
}

Bytes EncodeBmp32(const Image &img) {
    Bytes out;
    auto px = ToRgba8(img);
    stbi_write_bmp_to_func(Append, &out, img.Width(), img.Height(), 4, px.data());
    return out;
}

Bytes EncodePng(const Image &img, bool alpha) {
    Bytes out;
    if (alpha) {
        auto px = ToRgba8(img);
        // Row stride is width times channels, since the byte buffers hold rows back to back.
        stbi_write_png_to_func(Append, &out, img.Width(), img.Height(), 4, px.data(),
                               img.Width() * 4);
    } else {
        auto px = ToRgb8(img);
        stbi_write_png_to_func(Append, &out, img.Width(), img.Height(), 3, px.data(),
                               img.Width() * 3);
    }
    return out;
}

Bytes EncodeJpeg(const Image &img, int quality) {
    Bytes out;
    auto px = ToRgb8(img);
    // `quality` goes to stb unchanged.
    stbi_write_jpg_to_func(Append, &out, img.Width(), img.Height(), 3, px.data(), quality);
    return out;
}

// Pixels whose alpha is below threshold become the opaque key colour; the others become opaque
// with their colour kept, not blended.
void FlattenOnKey(Image &img, Rgba key, float threshold) {
    // Only the colour bytes are compared; alpha is masked off.
    uint32_t k = ToArgb(WithAlpha(key, 1)) & 0xFFFFFF;
    for (auto &p : img.Pixels()) {
        if (p.a < threshold) {
            p = WithAlpha(key, 1);
            continue;
        }
        p.a = 1;
        // A painted pixel that rounds to the key would vanish in the game; move it one step.
        if ((ToArgb(p) & 0xFFFFFF) == k) p.g += (key.g < 0.5f ? 1.0f : -1.0f) / 255.0f;
    }
}

// Composites each pixel over opaque bg by its alpha clamped to 0..1, so the result is fully
// opaque.
void Flatten(Image &img, Rgba bg) {
    for (auto &p : img.Pixels()) {
        Rgba c = WithAlpha(bg, 1);
        float a = std::clamp(p.a, 0.0f, 1.0f);
        p = {c.r + (p.r - c.r) * a, c.g + (p.g - c.g) * a, c.b + (p.b - c.b) * a, 1};
    }
}

} // namespace assetgen::paint
