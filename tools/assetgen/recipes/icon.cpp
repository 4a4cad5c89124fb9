// The desktop icon: the hero's face on a round badge of the yard's grass, the picture a
// player finds the game by in the menu. Each size is painted for itself rather than shrunk
// from the largest, and the small one drops the fine detail (the fence, the scarf's knot) and
// keeps thick outlines and a big face, so it still reads as the hero at 48 pixels.
#include "assetgen/paint/characters.h"
#include "assetgen/paint/style.h"

#include <algorithm>

namespace {

using namespace assetgen;
using namespace assetgen::paint;

Bytes Icon(int size) {
    const float s = float(size), c = s / 2;
    const bool small = size < 96;
    Image img(size, size);
    const float rim = std::max(1.5f, s * 0.03f);
    // The badge: sky at the top, the yard's grass below, an outlined disc.
    const Shape badge = Circle(c, c, s * 0.5f - rim);
    FillOutlined(img, badge,
                 Linear({0, 0}, {0, s},
                        {{0, Rgb(0x9ED8FF)},
                         {0.55f, palette::kSky},
                         {0.56f, palette::kLeaf},
                         {1, Shade(palette::kLeaf, 0.7f)}}),
                 palette::kInk, rim);
    if (!small) {
        // Fence posts along the horizon, behind the hero.
        for (int i = -3; i <= 3; ++i) {
            const float x = c + float(i) * s * 0.13f, top = s * 0.47f;
            FillShape(
                img,
                Intersect(RoundRect(x - s * 0.025f, top, x + s * 0.025f, s * 0.62f, s * 0.01f),
                          badge),
                Rgb(0xE9D2A4));
        }
        FillShape(img, Intersect(Rect(0, s * 0.52f, s, s * 0.545f), badge), Rgb(0xD8BC88));
    }
    // The red scarf round the neck, below the head.
    const float headR = s * (small ? 0.33f : 0.3f), headY = c - s * (small ? 0.04f : 0.06f);
    const float scarfY = headY + headR * 0.95f;
    FillOutlined(img,
                 Intersect(RoundRect(c - headR * 0.95f, scarfY - headR * 0.2f, c + headR * 0.95f,
                                     scarfY + headR * 0.22f, headR * 0.12f),
                           badge),
                 Rgb(0xE8403A), palette::kInk, std::max(1.2f, s * 0.012f));
    if (!small)
        FillOutlined(img,
                     Polygon({{c + headR * 0.45f, scarfY},
                              {c + headR * 0.9f, scarfY + headR * 0.55f},
                              {c + headR * 0.55f, scarfY + headR * 0.6f}}),
                     Rgb(0xC8302A), palette::kInk, std::max(1.2f, s * 0.01f));
    DrawHeroHead(img, c, headY, headR, Eyes::Open, Mouth::Grin);
    return EncodePng(img, true);
}

Register icon48("Data/Icon/quillmoor_48.png", [] { return Icon(48); });
Register icon128("Data/Icon/quillmoor_128.png", [] { return Icon(128); });
Register icon256("Data/Icon/quillmoor_256.png", [] { return Icon(256); });

} // namespace
