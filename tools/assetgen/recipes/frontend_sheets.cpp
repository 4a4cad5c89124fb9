// The front-end sprite sheets: the letters and score digits of the ranking and result screens,
// and the captions of the options, ranking and result screens. Each caption is lettered in the
// game's own words at the rectangle the screen cuts it from.
#include "assetgen/paint/characters.h"
#include "assetgen/paint/style.h"

#include <string>

namespace {

using namespace assetgen;
using namespace assetgen::paint;

// The shared styles. The title is larger, at 48 with an outline of 3.5, while labels, values and
// the pink value are all 34 with an outline of 3. kPink is used only for パワフル.
const Lettering kTitle{48, Rgb(0xFFFBE8), Rgb(0xFFB52E), palette::kInk, 3.5f, true};
const Lettering kLabel{34, Rgb(0xFFFFFF), Rgb(0x9FE0FF), palette::kInk, 3, true};
const Lettering kValue{34, Rgb(0xFFFDE0), Rgb(0xFFD84A), palette::kInk, 3, true};
const Lettering kPink{34, Rgb(0xFFF0F4), Rgb(0xFF8AA8), palette::kInk, 3, true};

// Letters A-M in row 0 and N-Z in row 1, cells of 52 x 43.
Bytes AlphabetSheet() {
    // Thirteen cells of 52 give 676 pixels and two rows of 43 give 86, so the rest of the 1024 x
    // 128 sheet stays unpainted.
    Image sheet(1024, 128);
    Lettering st{44, Rgb(0xFFFFFF), Rgb(0xFFC83A), palette::kInk, 3, true};
    for (int n = 0; n < 26; ++n) {
        // For example, N (n = 13) lands in row 1, column 0, in the cell {0, 43, 52, 86}.
        int row = n / 13, col = n % 13;
        LetterAt(sheet, {52 * col, 43 * row, 52 * (col + 1), 43 * (row + 1)},
                 std::string(1, char('A' + n)), st);
    }
    return KeyedBmp(sheet, kKeyMagenta);
}

// Score digits, 34 high, drawn 28 apart by the score writer.
Bytes ScoreDigitSheet() {
    Image sheet(512, 64);
    Lettering st{40, Rgb(0xFFFFFF), Rgb(0xFFE27A), palette::kInk, 2.5f, true, 0.75f};
    for (int d = 0; d < 10; ++d) {
        // Each cell is 26 wide on a 28 pitch, leaving a 2-pixel gap. Digit 3, for example, sits at
        // {84, 0, 110, 34}.
        PixRect r{28 * d, 0, 28 * d + 26, 34};
        // Zero alone gets one extra pixel of width, with its right edge at 27.
        if (d == 0) r.r = 27;
        LetterAt(sheet, r, std::string(1, char('0' + d)), st);
    }
    return KeyedBmp(sheet, kKeyMagenta);
}

// A pointing cursor: a fat arrow in the style of the letters.
Image CursorPiece(int w, int h, bool up) {
    Image piece(w, h);
    float cx = w * 0.5f, cy = h * 0.5f;
    // The up arrow is a triangle with its apex at the top centre and its base along the bottom.
    // The side arrow is a head pointing right, from the right edge back to 45% of the width,
    // joined to a rounded shaft from the left edge to 55% so the two overlap.
    Shape arrow =
        up ? Polygon({{cx, 2.5f}, {float(w) - 3, float(h) - 3}, {3, float(h) - 3}})
           : Union(Polygon({{float(w) - 3, cy}, {w * 0.45f, 3}, {w * 0.45f, float(h) - 3}}),
                   RoundRect(3, cy - h * 0.17f, w * 0.55f, cy + h * 0.17f, 2));
    // The fill fades from pale yellow at the top to orange at the bottom.
    FillOutlined(piece, arrow,
                 Linear({0, 0}, {0, float(h)}, {{0, Rgb(0xFFF6B0)}, {1, Rgb(0xFF8A2A)}}),
                 palette::kInk, 2.5f);
    return piece;
}

Bytes OptionSheet() {
    Image sheet(256, 512);
    LetterAt(sheet, {0, 0, 218, 59}, "オプション", kTitle);
    // The 38 x 40 cursor fills exactly the 38 x 40 rectangle to the right of the title.
    PlacePiece(sheet, {218, 9, 256, 49}, CursorPiece(38, 40, false));
    LetterAt(sheet, {0, 64, 178, 105}, "画面モード", kLabel);
    LetterAt(sheet, {0, 105, 162, 147}, "ウインドウ", kValue);
    LetterAt(sheet, {0, 147, 239, 189}, "フルスクリーン", kValue);
    LetterAt(sheet, {0, 190, 210, 229}, "ゲームモード", kLabel);
    LetterAt(sheet, {0, 231, 142, 263}, "ノーマル", kValue);
    LetterAt(sheet, {0, 265, 157, 306}, "パワフル", kPink);
    // The three caption sheets use kKeyRose, while the letter and digit sheets use kKeyMagenta.
    return KeyedBmp(sheet, kKeyRose);
}

Bytes RankSheet() {
    Image sheet(256, 256);
    LetterAt(sheet, {0, 0, 251, 53}, "ランキング", kTitle);
    LetterAt(sheet, {0, 53, 121, 107}, "なまえ", kLabel);
    LetterAt(sheet, {121, 53, 252, 107}, "スコア", kLabel);
    // Place numbers 1-5 in medal colours, then the place mark.
    const Rgba medal[5][2] = {{Rgb(0xFFF8C0), Rgb(0xFFB800)},
                              {Rgb(0xFFFFFF), Rgb(0xB8C4D0)},
                              {Rgb(0xFFE8D0), Rgb(0xD8843A)},
                              {Rgb(0xFFFFFF), Rgb(0x9FE0FF)},
                              {Rgb(0xFFFFFF), Rgb(0x9FE0FF)}};
    // The place numbers take 33-wide cells from x 0 to 165 in gold, silver, bronze and then two
    // blues. 位 starts right after them at 165.
    for (int k = 1; k <= 5; ++k)
        LetterAt(sheet, {33 * (k - 1), 107, 33 * k, 150}, std::to_string(k),
                 {44, medal[k - 1][0], medal[k - 1][1], palette::kInk, 3, true, 0.8f});
    LetterAt(sheet, {165, 107, 210, 150}, "位",
             {32, Rgb(0xFFFFFF), Rgb(0xFFD84A), palette::kInk, 3, true});
    return KeyedBmp(sheet, kKeyRose);
}

Bytes ResultSheet() {
    Image sheet(256, 256);
    LetterAt(sheet, {0, 0, 140, 50}, "リザルト", kTitle);
    LetterAt(sheet, {0, 53, 121, 100}, "撃破数", kLabel);
    LetterAt(sheet, {126, 62, 165, 100}, "点", kLabel);
    LetterAt(sheet, {7, 102, 125, 132}, "ステージ", kLabel);
    // The stage numbers take 24-wide cells at x 130..154, 154..178 and 178..202.
    for (int s = 1; s <= 3; ++s)
        LetterAt(sheet, {130 + 24 * (s - 1), 102, 130 + 24 * s, 132}, std::to_string(s), kValue);
    LetterAt(sheet, {146, 0, 171, 25}, "×", kValue);
    // The values 50, 100 and 150 stack in rows 0..25, 25..50 and 50..75 at x 172..236, beside the
    // × at 146..171.
    for (int s = 1; s <= 3; ++s)
        LetterAt(sheet, {172, 25 * (s - 1), 236, 25 * s}, std::to_string(50 * s), kValue);
    LetterAt(sheet, {142, 31, 171, 45}, "=",
             {20, Rgb(0xFFFFFF), Rgb(0xFFD84A), palette::kInk, 2, true});
    LetterAt(sheet, {0, 134, 182, 193}, "トータル", kTitle);
    LetterAt(sheet, {184, 135, 254, 175}, "点", kValue);
    LetterAt(sheet, {0, 195, 220, 252}, "ランクイン！",
             {48, Rgb(0xFFF0F4), Rgb(0xFF6A8A), palette::kInk, 3.5f, true});
    // The 34 x 25 up cursor matches its rectangle at 217..251 by 102..127.
    PlacePiece(sheet, {217, 102, 251, 127}, CursorPiece(34, 25, true));
    return KeyedBmp(sheet, kKeyRose);
}

// Each Register ties an output path to the function that makes that file's bytes.
Register alphabet("Data/Graphic/Sprite/アルファベット.bmp", AlphabetSheet);
Register scnumber("Data/Graphic/Sprite/scnumber.bmp", ScoreDigitSheet);
Register option("Data/Graphic/Sprite/オプションテクスト.bmp", OptionSheet);
Register rank("Data/Graphic/Sprite/ランクテクスト.bmp", RankSheet);
Register result("Data/Graphic/Sprite/スコアテクスト.bmp", ResultSheet);

} // namespace
