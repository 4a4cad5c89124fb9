// The house style of the game's 2D pictures: the palette, the lettering of sprite-sheet pieces
// (bright gradient letters with a dark outline, readable over any background) and the colour-
// keyed BMP output the game's sprite sheets use.
#pragma once
#include "assetgen/paint/paint.h"

namespace assetgen::paint {

namespace palette {
inline const Rgba kInk = Rgb(0x2A1A10); // outlines: a warm near-black
inline const Rgba kCream = Rgb(0xFFF6DC);
inline const Rgba kGold = Rgb(0xFFC83A);
inline const Rgba kOrange = Rgb(0xFF8A2A);
inline const Rgba kSky = Rgb(0x7CC8FF);
inline const Rgba kLeaf = Rgb(0x6CC04A);
inline const Rgba kBerry = Rgb(0xE8486A);
} // namespace palette

// Sheets keyed with opaque magenta, and the slightly different key some sheets use.
inline constexpr uint32_t kKeyMagenta = 0xFFFF00FF;
inline constexpr uint32_t kKeyRose = 0xFFFD05FF;

// A rectangle of a sprite sheet as the game's code writes it: left, top, right, bottom.
struct PixRect {
    int l, t, r, b;
    int W() const { return r - l; }
    int H() const { return b - t; }
};

struct Lettering {
    float size = 40;            // starting size; shrunk until the text fits the piece
    Rgba top = palette::kCream; // gradient of the letters, top to bottom
    Rgba bottom = palette::kGold;
    Rgba line = palette::kInk;
    float outline = 3;
    bool centre = true; // false: left-aligned in the piece
    float squeeze = 1;  // < 1: letters may be narrowed to this fraction to stand taller
};

// Letters filling a w x h piece (shrunk to fit, centred on their ink).
Image LetterPiece(int w, int h, const std::string &utf8, const Lettering &style);
// Draws a piece into the sheet clipped to its rectangle.
void PlacePiece(Image &sheet, const PixRect &r, const Image &piece);
// Lettering straight into a rectangle of the sheet.
void LetterAt(Image &sheet, const PixRect &r, const std::string &utf8, const Lettering &style);

// Flattens onto the key and writes a 24-bit BMP, the format of every keyed sheet.
Bytes KeyedBmp(Image img, uint32_t key);

} // namespace assetgen::paint
