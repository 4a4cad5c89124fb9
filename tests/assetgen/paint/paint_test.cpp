// The painter: shapes cover the area they should, colours compose as alpha "over", the
// writers give back the pixels they were handed, colour keys are exact, text has ink.
#include "assetgen/paint/paint.h"

#include <gtest/gtest.h>

#include <cmath>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

using namespace assetgen::paint;

namespace {

// Adds up alpha, so an opaque pixel counts 1 and an edge pixel counts its coverage, which makes
// the result comparable to an area in square pixels.
float InkArea(const Image &img) {
    float sum = 0;
    for (const auto &p : img.Pixels())
        sum += p.a;
    return sum;
}

// px always has four bytes per pixel because stb is asked for 4 channels, whatever comp says, so
// index i % 4 == 3 is alpha.
struct Decoded {
    int w = 0, h = 0, comp = 0;
    std::vector<uint8_t> px; // RGBA
};

// If stb cannot decode the bytes it returns null and px stays empty.
Decoded Decode(const assetgen::Bytes &b) {
    Decoded d;
    uint8_t *p = stbi_load_from_memory(b.data(), int(b.size()), &d.w, &d.h, &d.comp, 4);
    if (p) {
        d.px.assign(p, p + size_t(d.w) * d.h * 4);
        stbi_image_free(p);
    }
    return d;
}

} // namespace

// Each shape is filled white on a blank canvas, and its summed alpha is compared with the analytic
// area, within 1% plus 2 pixels. A radius-30 circle, for example, allows about 30 pixels of error.
TEST(PaintShapes, AntiAliasedShapesCoverTheirGeometricArea) {
    const float pi = 3.14159265f;
    struct Case {
        const char *name;
        Shape shape;
        // Rounded rect: 100·50 minus the four corners' excess (4−π)·12² ≈ 124. Thick line: length
        // √(80²+60²) = 100 times width 8, plus two radius-4 caps making π·16.
        float area;
    } cases[] = {
        {"circle", Circle(64, 64, 30), pi * 30 * 30},
        {"small circle off grid", Circle(20.3f, 40.7f, 5.5f), pi * 5.5f * 5.5f},
        {"ellipse", Ellipse(64, 64, 50, 20), pi * 50 * 20},
        {"rect on fractional edges", Rect(10.25f, 20.5f, 70.75f, 40.5f), 60.5f * 20},
        {"rounded rect", RoundRect(10, 10, 110, 60, 12), 100 * 50 - (4 - pi) * 12 * 12},
        {"triangle", Polygon({{10, 10}, {110, 10}, {10, 90}}), 0.5f * 100 * 80},
        {"concave L", Polygon({{10, 10}, {60, 10}, {60, 30}, {30, 30}, {30, 80}, {10, 80}}),
         50 * 20 + 20 * 50},
        {"thick line", Line(20, 30, 100, 90, 8), 100 * 8 + pi * 16},
        {"rotated rect", Rotate(Rect(34, 54, 94, 74), 64, 64, 30), 60 * 20},
        {"ring", Subtract(Circle(64, 64, 40), Circle(64, 64, 30)), pi * (40 * 40 - 30 * 30)},
    };
    for (const auto &c : cases) {
        Image img(128, 128);
        FillShape(img, c.shape, Rgb(0xFFFFFF));
        // An ellipse's distance is an estimate; everything else is exact to the ramp.
        EXPECT_NEAR(InkArea(img), c.area, c.area * 0.01f + 2) << c.name;
        // Coverage must never add past full opacity; the epsilon allows only float rounding.
        for (const auto &p : img.Pixels())
            ASSERT_LE(p.a, 1.0f + 1e-6f) << c.name;
    }
}

// The ramp must be soft. A radius-20 circle has about 126 pixels of circumference, and at least 40
// of them must be partial, while the centre and a far corner stay exactly 1 and 0.
TEST(PaintShapes, EdgesAreSoftButInteriorAndOutsideAreExact) {
    Image img(64, 64);
    FillShape(img, Circle(32, 32, 20), Rgb(0xFF0000));
    EXPECT_FLOAT_EQ(img.At(32, 32).a, 1.0f);
    EXPECT_FLOAT_EQ(img.At(2, 2).a, 0.0f);
    int partial = 0;
    for (const auto &p : img.Pixels())
        partial += (p.a > 0.05f && p.a < 0.95f);
    EXPECT_GT(partial, 40); // an aliased edge would have almost none
}

TEST(PaintShapes, StrokeAndOutlineSitOnTheEdge) {
    Image img(100, 100);
    // A width-4 stroke centred on the radius-30 edge covers a band of about 2π·30·4 ≈ 754 pixels,
    // and leaves the centre empty.
    StrokeShape(img, Circle(50, 50, 30), 4, Rgb(0xFFFFFF));
    EXPECT_NEAR(InkArea(img), 2 * 3.14159265f * 30 * 4, 20);
    EXPECT_FLOAT_EQ(img.At(50, 50).a, 0.0f);

    Image o(100, 100);
    // Pixel x = 71 is 21 from the centre: past the fill radius of 20 but inside the 3-wide
    // outline, so it must be opaque black.
    FillOutlined(o, Circle(50, 50, 20), Rgb(0xFFFFFF), Rgb(0x000000), 3);
    EXPECT_FLOAT_EQ(o.At(50, 50).r, 1.0f);
    EXPECT_FLOAT_EQ(o.At(50 + 21, 50).r, 0.0f); // inside the outline band
    EXPECT_FLOAT_EQ(o.At(50 + 21, 50).a, 1.0f);
}

TEST(PaintColour, BlendComposesOverAndPaintsInterpolate) {
    // Half-alpha red over opaque blue gives r = b = 0.5 with alpha 1. Over a transparent pixel,
    // colour is not premultiplied: it stays at 1 and only alpha takes 0.25.
    Image img(2, 1, Rgb(0x0000FF));
    img.Blend(0, 0, Rgb(0xFF0000, 0.5f));
    EXPECT_NEAR(img.At(0, 0).r, 0.5f, 1e-5);
    EXPECT_NEAR(img.At(0, 0).b, 0.5f, 1e-5);
    EXPECT_NEAR(img.At(0, 0).a, 1.0f, 1e-5);
    Image clear(1, 1);
    clear.Blend(0, 0, Rgb(0x00FF00, 0.25f));
    // Over nothing, the colour stays pure and only alpha is partial.
    EXPECT_NEAR(clear.At(0, 0).g, 1.0f, 1e-5);
    EXPECT_NEAR(clear.At(0, 0).a, 0.25f, 1e-5);
    img.Blend(5, 5, Rgb(0xFFFFFF)); // outside: ignored, not a crash

    // From x 0 to 100 the ramp is horizontal, so y is irrelevant and x 50 gives 0.5. For the
    // radial paint, (15,10) is 5 from the centre, which is t 0.5, the green stop; (30,10) is 20
    // away and clamps to blue.
    Paint lin = Linear({0, 0}, {100, 0}, {{0, Rgb(0x000000)}, {1, Rgb(0xFFFFFF)}});
    EXPECT_NEAR(lin(0, 7).r, 0.0f, 1e-5);
    EXPECT_NEAR(lin(50, 7).r, 0.5f, 1e-5);
    EXPECT_NEAR(lin(150, 7).r, 1.0f, 1e-5); // clamped past the end
    Paint rad =
        Radial({10, 10}, 10, {{0, Rgb(0xFF0000)}, {0.5f, Rgb(0x00FF00)}, {1, Rgb(0x0000FF)}});
    EXPECT_NEAR(rad(15, 10).g, 1.0f, 1e-5);
    EXPECT_NEAR(rad(30, 10).b, 1.0f, 1e-5);

    // Eight-bit channels, alpha included, must survive Hex and ToArgb exactly.
    EXPECT_EQ(ToArgb(Hex(0xFFFF00FF)), 0xFFFF00FFu);
    EXPECT_EQ(ToArgb(Hex(0x80123456)), 0x80123456u);
}

// Over 200 points, the same arguments must repeat their value and stay in [0,1], and seed 8 must
// differ from seed 7 by more than 1 in summed absolute difference. Two Rng with one seed must give
// one sequence.
TEST(PaintNoise, DeterministicBoundedAndSeedDependent) {
    float a = 0, b = 0;
    for (int i = 0; i < 200; ++i) {
        float x = i * 0.37f, y = i * 0.11f;
        float n = Fbm(x, y, 4, 7);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        ASSERT_EQ(n, Fbm(x, y, 4, 7));
        a += n;
        b += std::fabs(n - Fbm(x, y, 4, 8));
    }
    EXPECT_GT(b, 1.0f); // another seed gives another field
    Rng r1(3), r2(3);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(r1.Next(), r2.Next());
}

TEST(PaintLayers, BlurResizeAndOutlineKeepWhatTheyShould) {
    Image img(64, 64);
    // The 32×32 square holds 1024 units of ink, and the blur may move it but may change the total
    // by only 2%.
    FillShape(img, Rect(16, 16, 48, 48), Rgb(0xFF8000));
    float before = InkArea(img);
    Blur(img, 3);
    EXPECT_NEAR(InkArea(img), before, before * 0.02f);
    EXPECT_NEAR(img.At(32, 32).r, 1.0f, 1e-4); // colour does not darken where alpha fades
    // At the left edge alpha is only partial, but the orange's green (0x80 ≈ 0.502) stays at 0.5,
    // so colour is not mixed with transparent black.
    EXPECT_NEAR(img.At(16, 32).g, 0.5f, 0.01f);

    Image half = Resize(img, 32, 32);
    // Halving both sides quarters the area, so four times the smaller image's ink should match the
    // source.
    EXPECT_NEAR(InkArea(half) * 4, InkArea(img), 1.0f);

    Image dot(10, 10);
    // A 2×2 dot of 4 pixels. The outlined layer is expected to be 16 wide and to carry more than
    // 16 units of ink.
    FillShape(dot, Rect(4, 4, 6, 6), Rgb(0xFFFFFF));
    Image line = OutlineOf(dot, 2, Rgb(0x000000));
    EXPECT_EQ(line.Width(), 10 + 2 * 3);
    EXPECT_GT(InkArea(line), InkArea(dot) * 4);
}

TEST(PaintText, ShippedFontDrawsLatinAndJapaneseAndSurvivesBadBytes) {
    struct Case {
        const char *text;
    } cases[] = {{"Quillmoor"}, {"オプション"}, {"ランキング 123"}};
    for (const auto &c : cases) {
        TextStyle st;
        st.size = 32;
        TextLayer t = RenderText(c.text, st);
        EXPECT_GT(t.img.Width(), 40) << c.text;
        EXPECT_GT(InkArea(t.img), 100) << c.text;
        EXPECT_GT(t.advance, 0) << c.text;
        st.size = 64;
        // Doubling the size from 32 to 64 should double the width, within 10% of the smaller
        // advance.
        EXPECT_NEAR(TextWidth(c.text, st), 2 * t.advance, t.advance * 0.1f) << c.text;
    }
    TextStyle st;
    st.bold = false;
    float light = InkArea(RenderText("Quill", st).img);
    st.bold = true;
    // Bold must lay down at least 20% more ink than the regular weight.
    EXPECT_GT(InkArea(RenderText("Quill", st).img), light * 1.2f);
    // A cut sequence ends in replacements instead of a code point made from what lies past
    // the string; a stray continuation byte is one replacement.
    const struct {
        std::string bytes;
        std::vector<uint32_t> want;
    } decodes[] = {
        {"ab\xE3\x82", {'a', 'b', 0xFFFD, 0xFFFD}},       {"\x80\xFF", {0xFFFD, 0xFFFD}},
        {"x\xF0\x9F\x98", {'x', 0xFFFD, 0xFFFD, 0xFFFD}}, {"\xC3", {0xFFFD}},
        {"\xE3\x82\xA2\xC3\xA9", {0x30A2, 0xE9}},         {"\xF0\x9F\x98\x80", {0x1F600}},
    };
    for (const auto &d : decodes)
        EXPECT_EQ(DecodeUtf8(d.bytes), d.want) << d.bytes;
    // The four explicit bytes cut a three-byte sequence, and they must measure the same as "ab"
    // followed by two U+FFFD written out in UTF-8, matching the first decode case.
    EXPECT_EQ(TextWidth(std::string("ab\xE3\x82", 4), st),
              TextWidth("ab\xEF\xBF\xBD\xEF\xBF\xBD", st));
    Image img(200, 60);
    DrawTextInBox(img, "A very long caption that cannot fit", 0, 0, 200, 60, st, Rgb(0), 2);
    // Shrunk to fit: nothing left of the box's edge columns.
    for (int y = 0; y < 60; ++y) {
        EXPECT_EQ(img.At(0, y).a, 0.0f);
        EXPECT_EQ(img.At(199, y).a, 0.0f);
    }
}

TEST(PaintOutput, WritersGiveBackThePixels) {
    // Each channel follows a gradient, and alpha drops to 0.5 wherever (x + y) % 3 is 0, so
    // encoders that drop alpha show it and row padding is exercised.
    Image img(37, 19); // odd width: BMP rows are padded
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 37; ++x)
            img.At(x, y) = {x / 36.0f, y / 18.0f, 0.25f, (x + y) % 3 ? 1.0f : 0.5f};
    auto rgba = ToRgba8(img);
    struct Case {
        const char *name;
        assetgen::Bytes bytes;
        bool alpha;
        int tolerance;
    } cases[] = {
        {"png", EncodePng(img), true, 0},         {"png rgb", EncodePng(img, false), false, 0},
        {"bmp24", EncodeBmp24(img), false, 0},    {"bmp32", EncodeBmp32(img), true, 0},
        {"jpeg", EncodeJpeg(img, 95), false, 24},
    };
    // Every encoding is decoded by stb and compared byte for byte with ToRgba8. Alpha is skipped
    // for formats written without it, and only JPEG may be off, by up to 24 levels.
    for (const auto &c : cases) {
        Decoded d = Decode(c.bytes);
        ASSERT_EQ(d.w, 37) << c.name;
        ASSERT_EQ(d.h, 19) << c.name;
        int worst = 0;
        for (size_t i = 0; i < d.px.size(); ++i) {
            if (i % 4 == 3 && !c.alpha) continue;
            worst = std::max(worst, std::abs(int(d.px[i]) - int(rgba[i])));
        }
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
    EXPECT_EQ(EncodeBmp24(img)[0], 'B');
    EXPECT_EQ(EncodeBmp24(img).size(), 54u + 19u * 112u); // 37*3 = 111, padded to 112
    // Equal input must give equal bytes for both encoders.
    EXPECT_EQ(EncodeJpeg(img), EncodeJpeg(img));
    EXPECT_EQ(EncodePng(img), EncodePng(img));
}

// Pixel 0 is empty and must become exactly the key. Pixel 1 at alpha 0.8 becomes its colour,
// opaque. Pixel 2 is opaque in the key colour and must end up differing from the key, so it is not
// keyed out. Pixel 3 at alpha 0.3 is treated as unpainted and becomes the key.
TEST(PaintOutput, FlattenOnKeyLeavesExactKeyOnlyWhereNothingIsPainted) {
    const Rgba key = Hex(0xFFFF00FF);
    Image img(4, 1);
    img.At(1, 0) = Rgb(0x102030, 0.8f);
    img.At(2, 0) = Rgb(0xFF00FF); // painted in the key colour by accident
    img.At(3, 0) = Rgb(0x00FF00, 0.3f);
    FlattenOnKey(img, key);
    EXPECT_EQ(ToArgb(img.At(0, 0)), 0xFFFF00FFu);
    EXPECT_EQ(ToArgb(img.At(1, 0)), 0xFF102030u);
    EXPECT_NE(ToArgb(img.At(2, 0)), 0xFFFF00FFu);
    EXPECT_EQ(ToArgb(img.At(3, 0)), 0xFFFF00FFu);
}

#include "assetgen/paint/style.h"

// A sheet's piece may only paint inside its own rectangle, and must keep its outermost pixels
// clear: the sprite batcher filters across the edge of a cut, so ink on the border would bleed
// a neighbour's colour into the piece on screen.
TEST(PaintLettering, PiecesStayInsideTheirRectangleWithAClearBorder) {
    struct Case {
        const char *text;
        int w, h;
        float squeeze;
    } cases[] = {
        {"オプション", 218, 59, 1},
        {"フルスクリーン", 239, 42, 1},
        {"A caption far too long for its little box", 60, 20, 1},
        {"0", 27, 34, 0.75f},
        {"位", 45, 43, 1},
        {"=", 29, 14, 1},
    };
    for (const auto &c : cases) {
        Image sheet(300, 120);
        Lettering st;
        st.squeeze = c.squeeze;
        // The piece's rectangle starts at (20,10) on a larger sheet, so ink that escapes on any
        // side lands on checked pixels.
        LetterAt(sheet, {20, 10, 20 + c.w, 10 + c.h}, c.text, st);
        float inside = 0;
        for (int y = 0; y < sheet.Height(); ++y)
            for (int x = 0; x < sheet.Width(); ++x) {
                float a = sheet.At(x, y).a;
                bool in = x >= 20 && y >= 10 && x < 20 + c.w && y < 10 + c.h;
                // The last column is 19 + w. For w = 218 that is x = 237, the final x inside the
                // rectangle.
                bool border = in && (x == 20 || y == 10 || x == 19 + c.w || y == 9 + c.h);
                if (!in) {
                    ASSERT_EQ(a, 0.0f) << c.text << " at " << x << "," << y;
                }
                if (border) {
                    ASSERT_LT(a, 0.5f) << c.text << " on the border at " << x << "," << y;
                }
                if (in) inside += a;
            }
        // With 8%, for example, a 218×59 piece needs more than 1029 units of ink.
        EXPECT_GT(inside, c.w * c.h * 0.08f) << c.text; // the letters fill a fair part of the piece
    }
}

// The 40×10 bar has 400 units of ink, centred on (50,50). Unrotated it spans x 30..70 and y
// 45..55, so (60,50) is covered and (50,60) is not. At 90° those roles swap, and at 45° (57,57)
// lies on the diagonal while (57,43) is off it.
TEST(PaintLayers, BlitRotatedTurnsALayerAboutItsCentre) {
    Image bar(40, 10);
    FillShape(bar, Rect(0, 0, 40, 10), Rgb(0xFFFFFF));
    struct Case {
        float degrees;
        int onX, onY, offX, offY; // a pixel the bar covers and one it must not
    } cases[] = {{0, 60, 50, 50, 60}, {90, 50, 60, 60, 50}, {45, 57, 57, 57, 43}};
    for (const auto &c : cases) {
        Image dst(100, 100);
        BlitRotated(dst, bar, 50, 50, c.degrees);
        EXPECT_NEAR(InkArea(dst), 400, 12) << c.degrees;
        EXPECT_GT(dst.At(c.onX, c.onY).a, 0.9f) << c.degrees;
        EXPECT_EQ(dst.At(c.offX, c.offY).a, 0.0f) << c.degrees;
    }
}
