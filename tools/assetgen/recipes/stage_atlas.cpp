// The three stage pictures: one atlas per stage holding every surface of its props, laid out
// by stage_atlas.h. Each piece tiles with itself, since large surfaces repeat it cell by cell.
#include "assetgen/core/registry.h"
#include "assetgen/paint/paint.h"
#include "assetgen/paint/style.h"
#include "stage_atlas.h"

#include <cmath>

namespace {

using namespace assetgen;
using namespace assetgen::stagekit;
using paint::Image;
using paint::Rgb;
using paint::Rgba;

// Paints f(x, y) over a piece, with x and y local to it in 0..1.
template <typename F> void Piece(Image &img, PixBox b, F f) {
    // The box is half-open, x0 to x1 and y0 to y1, and u, v are taken at pixel centres. For a
    // 64-pixel-wide piece the first column gets 0.5 / 64 ≈ 0.008 and the last 63.5 / 64 ≈ 0.992,
    // so no sample lands exactly on 0 or 1. The absolute x and y are passed too, for effects tied
    // to the pixel rather than to the piece.
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            img.At(x, y) = f((float(x - b.x0) + 0.5f) / float(b.x1 - b.x0),
                             (float(y - b.y0) + 0.5f) / float(b.y1 - b.y0), x, y);
}

// Noise that wraps at the piece's edges, so the cells of a large surface join.
float TileNoise(float u, float v, float scale, uint32_t seed) {
    // k is 2π, so cos and sin of u·k trace a circle, and u = 0 and u = 1 sample the same point;
    // that is what makes the edges join.
    const float k = 6.2831853f;
    float a = paint::Fbm(std::cos(u * k) * scale + 50, std::sin(u * k) * scale + 50, 3, seed);
    // The v circle uses another centre and seed + 7, so the two axes do not sample the same noise.
    float b = paint::Fbm(std::cos(v * k) * scale + 90, std::sin(v * k) * scale + 90, 3, seed + 7);
    // The average of two one-axis loops: each axis wraps on its own, and the result stays in the
    // range of the two Fbm values.
    return 0.5f * (a + b);
}

// t is clamped to 0..1, so callers may stretch contrast. With n * 1.3 - 0.15, n = 0.1 gives -0.02,
// which becomes 0 (all a), and n = 0.9 gives 1.02, which becomes 1 (all b).
Rgba Lerp(uint32_t a, uint32_t b, float t) {
    return paint::Mix(Rgb(a), Rgb(b), std::fmin(std::fmax(t, 0.0f), 1.0f));
}

// ---- the yard --------------------------------------------------------------------------------
Bytes YardAtlas() {
    using namespace yard;
    Image img(kSize, kSize);
    Piece(img, kGrass, [](float u, float v, int, int) {
        float n = TileNoise(u, v, 2.5f, 11);
        // The absolute value of a product of two sines, in 0..1, gives diagonal streaks.
        float blade = std::fabs(std::sin((u * 37 + v * 11) * 6.283f) * std::sin(v * 53 * 6.283f));
        Rgba c = Lerp(0x3E8A2A, 0x7CC04A, n * 1.3f - 0.15f);
        // The blades brighten the grass by a factor between 0.92 and 1.06.
        return paint::Shade(c, 0.92f + 0.14f * blade);
    });
    Piece(img, kBoards, [](float u, float v, int, int) {
        // Upright boards, four to a piece, with dark gaps and wood grain.
        float board = u * 4;
        // f is the position across one board. The gaps take the outer 5% on each side, so a seam
        // is a tenth of a board wide, also where cells meet.
        float f = board - std::floor(board);
        // int(board) is 0 to 3 because u < 1, so each of the four boards gets its own grain seed.
        float grain = TileNoise(u * 4, v * 0.3f, 3, 21 + int(board));
        Rgba c = Lerp(0x8A5A30, 0xB07A44, grain);
        if (f < 0.05f || f > 0.95f) c = Rgb(0x3A2410);
        if (v > 0.08f && v < 0.12f) c = paint::Shade(c, 0.8f); // a cross rail's shadow
        return c;
    });
    Piece(img, kPaint, [](float u, float v, int, int) {
        float n = TileNoise(u, v, 2, 31);
        return Lerp(0xF4F0E6, 0xD8D2C4, n);
    });
    Piece(img, kPost, [](float u, float v, int, int) {
        return Lerp(0x5A3A1E, 0x7A5230, TileNoise(u * 3, v * 0.5f, 3, 41));
    });
    Piece(img, kSand, [](float u, float v, int x, int y) {
        float n = TileNoise(u, v, 4, 51);
        // A hash of the absolute pixel position. k / 97 > 0.93 only for k = 91..96, so about 6
        // pixels in 97 are darkened to 0.8.
        float speck = float((x * 7919 + y * 104729) % 97) / 97.0f;
        return paint::Shade(Lerp(0xD8B878, 0xF0D8A0, n), speck > 0.93f ? 0.8f : 1.0f);
    });
    Piece(img, kConcrete, [](float u, float v, int, int) {
        float n = TileNoise(u, v, 5, 61);
        Rgba c = Lerp(0x8C8C88, 0xB8B8B0, n);
        if (std::fabs(v - 0.5f) < 0.02f) c = paint::Shade(c, 0.75f); // a joint
        return c;
    });
    // The signboard: a painted warning of a mouse under a red ring on cream.
    paint::PixRect s{kSign.x0, kSign.y0, kSign.x1, kSign.y1};
    // The brown fill of the whole box is left showing as a 4-pixel frame around the cream board
    // painted next.
    paint::FillShape(img, paint::Rect(float(s.l), float(s.t), float(s.r), float(s.b)),
                     Rgb(0x6A4424));
    paint::FillShape(img, paint::RoundRect(s.l + 4.0f, s.t + 4.0f, s.r - 4.0f, s.b - 4.0f, 4),
                     Rgb(0xFFF2C8));
    float cx = (s.l + s.r) * 0.5f, cy = (s.t + s.b) * 0.5f;
    // The grey mouse (body, two ears and a tail) goes first, so the red ring and slash drawn after
    // it lie on top.
    paint::FillShape(img, paint::Ellipse(cx, cy + 4, 16, 10), Rgb(0x8A8A96));
    paint::FillShape(img, paint::Circle(cx - 12, cy - 6, 6), Rgb(0x8A8A96));
    paint::FillShape(img, paint::Circle(cx + 12, cy - 6, 6), Rgb(0x8A8A96));
    paint::FillShape(img, paint::Line(cx + 16, cy + 6, cx + 28, cy + 12, 2), Rgb(0x8A8A96));
    paint::StrokeShape(img, paint::Circle(cx, cy, 24), 5, Rgb(0xD02020));
    paint::FillShape(img, paint::Line(cx - 17, cy - 17, cx + 17, cy + 17, 5), Rgb(0xD02020));
    // One green star sits 14 pixels in from each side edge, at the centre's height.
    for (float sx : {s.l + 14.0f, s.r - 14.0f})
        paint::FillShape(img, paint::Star(sx, cy, 8, 4, 5), Rgb(0x4A9A3A));
    return paint::EncodeBmp24(img);
}

// ---- the kitchen -----------------------------------------------------------------------------
Bytes KitchenAtlas() {
    using namespace kitchen;
    Image img(kSize, kSize);
    Piece(img, kTiles, [](float u, float v, int, int) {
        // Big checker tiles with grout.
        float tu = u * 2, tv = v * 2;
        // Two tiles per side, with fu and fv the position within a tile.
        float fu = tu - std::floor(tu), fv = tv - std::floor(tv);
        // Parity of the tile index: with two tiles per side the checker repeats exactly when cells
        // are laid side by side.
        bool dark = (int(tu) + int(tv)) % 2 == 1;
        float n = TileNoise(u, v, 3, 71);
        Rgba c = dark ? Lerp(0x8A5A48, 0x9E6A56, n) : Lerp(0xEDE4D0, 0xFAF4E4, n);
        // Grout covers 3% at each tile edge and overrides the tile colour.
        if (fu < 0.03f || fu > 0.97f || fv < 0.03f || fv > 0.97f) c = Rgb(0x6A6258);
        return c;
    });
    Piece(img, kWallpaper, [](float u, float v, int, int) {
        // Soft stripes with a small flower between.
        float stripe = std::sin(u * 4 * 6.283f) * 0.5f + 0.5f;
        Rgba c = Lerp(0xF6E8C8, 0xEAD6AE, stripe * 0.6f);
        // du is the distance from the middle of each of the four stripe periods. The test is an
        // ellipse twice as tall as wide, about 0.11 of a period across and 0.22 of the piece high,
        // giving one flower per stripe.
        float du = std::fabs((u * 4 - std::floor(u * 4)) - 0.5f), dv = std::fabs(v - 0.5f);
        if (du * du + dv * dv * 0.25f < 0.012f) c = Rgb(0xE89A8A);
        return c;
    });
    Piece(img, kWallTile, [](float u, float v, int, int) {
        float tu = u * 4, tv = v * 2;
        float fu = tu - std::floor(tu), fv = tv - std::floor(tv);
        // The colour grades down each tile, so each of the 4 × 2 tiles is lighter at its bottom.
        Rgba c = Lerp(0xB8DCE4, 0xD4ECF0, fv);
        if (fu < 0.04f || fu > 0.96f || fv < 0.06f || fv > 0.94f) c = Rgb(0xF4F4F0);
        return c;
    });
    Piece(img, kCabinet, [](float u, float v, int, int) {
        // One cupboard door with a raised panel and a knob.
        Rgba c = Lerp(0xC89058, 0xDCA66A, TileNoise(u * 2, v * 0.4f, 3, 81));
        bool frame = u < 0.1f || u > 0.9f || v < 0.08f || v > 0.92f;
        // A shaded ring between the frame and the raised panel.
        if (!frame && (u < 0.16f || u > 0.84f || v < 0.14f || v > 0.86f))
            c = paint::Shade(c, 0.82f);
        if (u < 0.02f || u > 0.98f) c = Rgb(0x5A3A1E);
        float dx = u - 0.8f, dy = v - 0.5f;
        // 0.0016 is 0.04 squared: a round knob of radius 0.04 at (0.8, 0.5).
        if (dx * dx + dy * dy < 0.0016f) c = Rgb(0xD8D8D0);
        return c;
    });
    Piece(img, kStone, [](float u, float v, int, int) {
        float n = TileNoise(u, v, 6, 91);
        return Lerp(0x6A6E74, 0x9AA0A6, n * 1.4f - 0.2f);
    });
    Piece(img, kStove, [](float u, float v, int, int) {
        Rgba c = Rgb(0x24262A);
        for (float bx : {0.28f, 0.72f})
            for (float by : {0.28f, 0.72f}) {
                float d = std::sqrt((u - bx) * (u - bx) + (v - by) * (v - by));
                // fmod(d * 40, 2) - 1 falls within ±0.5 for half of every 0.05 of radius, giving
                // alternating red and dark rings out to 0.17.
                if (d < 0.17f && std::fabs(std::fmod(d * 40, 2.0f) - 1) < 0.5f) c = Rgb(0x8A3020);
                // Drawn after the rings, so the grey hub covers their middle.
                if (d < 0.05f) c = Rgb(0x505458);
            }
        if (u < 0.03f || u > 0.97f || v < 0.03f || v > 0.97f) c = Rgb(0xB0B4B8);
        return c;
    });
    Piece(img, kTableWood, [](float u, float v, int, int) {
        float grain = std::sin((u * 3 + TileNoise(u, v, 2, 101) * 2) * 6.283f * 3) * 0.5f + 0.5f;
        // The sine is mapped to 0.15..0.85, keeping the grain off both extreme colours.
        return Lerp(0x9A6A3A, 0xB8844C, grain * 0.7f + 0.15f);
    });
    Piece(img, kChairWood, [](float u, float v, int, int) {
        return Lerp(0x7A4A26, 0x986034, TileNoise(u * 2, v * 0.5f, 3, 111));
    });
    Piece(img, kFridgeDoor, [](float u, float v, int, int) {
        Rgba c = Lerp(0xF8FAFC, 0xDCE2E8, u);
        if (u < 0.03f || u > 0.97f || v < 0.02f || v > 0.98f) c = Rgb(0x9AA4AE);
        return c;
    });
    Piece(img, kFridgeSide,
          [](float u, float v, int, int) { return Lerp(0xECF0F4, 0xCCD4DC, v * 0.6f + u * 0.2f); });
    Piece(img, kMetal, [](float u, float v, int, int) {
        // |sin(uπ)| peaks at u = 0.5, giving a bright band down the middle, as on a rounded bar.
        return Lerp(0x9AA0A8, 0xE4E8EC, std::fabs(std::sin(u * 3.14159f)) * 0.8f + v * 0.1f);
    });
    return paint::EncodeBmp24(img);
}

// ---- the open ground -------------------------------------------------------------------------
Bytes FieldAtlas() {
    using namespace field;
    Image img(kSize, kSize);
    Piece(img, kGround, [](float u, float v, int x, int y) {
        float n = TileNoise(u, v, 3, 121);
        float m = TileNoise(u * 2, v * 2, 6, 122);
        Rgba c = Lerp(0x5A4A34, 0x7A6444, n * 1.3f - 0.15f);
        // Noise at twice the frequency, above 0.62, tints patches 60% towards green.
        if (m > 0.62f) c = paint::Mix(c, Rgb(0x4E6A30), 0.6f);
        // Only k = 96..100 of 101 pass 0.95, so about 5% of pixels are brightened by 1.25.
        float speck = float((x * 7919 + y * 104729) % 101) / 101.0f;
        if (speck > 0.95f) c = paint::Shade(c, 1.25f);
        return c;
    });
    Piece(img, kRock, [](float u, float v, int, int) {
        float n = TileNoise(u, v, 4, 131);
        Rgba c = Lerp(0x5C5A58, 0x8E8A84, n * 1.4f - 0.2f);
        // A thin contour where the noise crosses 0.5 reads as cracks.
        if (std::fabs(n - 0.5f) < 0.015f) c = Rgb(0x3A3836); // cracks
        return c;
    });
    Piece(img, kMoss, [](float u, float v, int, int) {
        float n = TileNoise(u, v, 4, 141);
        float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
        // Uses kGround's scale and seed, 3 and 121.
        Rgba ground = Lerp(0x5A4A34, 0x7A6444, TileNoise(u, v, 3, 121));
        Rgba moss = Lerp(0x3E5A26, 0x6A8A3A, n);
        // Fades into the plain ground at its rim, so the patch has no square edge.
        return paint::Mix(moss, ground, std::fmin(1.0f, std::fmax(0.0f, (d - 0.3f) * 5)));
    });
    Piece(img, kDark, [](float u, float v, int, int) {
        return Lerp(0x2A2622, 0x3E3832, TileNoise(u, v, 3, 151));
    });
    // JPEG at quality 92, to match the .jpg path registered for this atlas.
    return paint::EncodeJpeg(img, 92);
}

// Each path's extension matches the encoder its recipe ends with: BMP for the first two, JPEG for
// the third.
Register yard("Data/X_File/マップ/ステージ１/マップ.bmp", YardAtlas);
Register kitchenPic("Data/X_File/マップ/ステージ２/マップ２.bmp", KitchenAtlas);
Register field("Data/X_File/マップ/ステージ３/マップ３.jpg", FieldAtlas);

} // namespace
