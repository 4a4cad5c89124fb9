// The font on the headless device: glyph quads, layout by the DT_ flags, clipping, the atlas.
#include "support/drawing.h"

#include <map>
#include <set>

namespace {

// This is the layout of one logged vertex: a screen position with rhw, a packed colour and one
// texture coordinate pair. Quads reads each draw record's raw bytes in steps of sizeof(Vertex), so
// this layout must match what the font writes.
struct Vertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

// One drawn glyph: its screen box and its atlas texels.
struct Quad {
    float left, top, right, bottom;
    float u0, v0, u1, v1;
    D3DCOLOR color;
    IDirect3DBaseTexture9 *page;
};

// Rebuilds glyphs from every record in qm::DrawLog(). Each run of six vertices (two triangles)
// becomes one Quad holding the min/max of its positions and texture coordinates, the first
// vertex's colour and the record's texture0. Leftover vertices short of six are ignored.
std::vector<Quad> Quads() {
    std::vector<Quad> out;
    for (const qm::DrawRecord &r : qm::DrawLog()) {
        std::vector<Vertex> v(r.vertices.size() / sizeof(Vertex));
        std::memcpy(v.data(), r.vertices.data(), v.size() * sizeof(Vertex));
        for (size_t i = 0; i + 6 <= v.size(); i += 6) {
            // Positions start at ±1e9 and texture coordinates at ±9, beyond any value a glyph can
            // have, so the first vertex sets every bound.
            Quad q{1e9f, 1e9f, -1e9f, -1e9f, 9, 9, -9, -9, v[i].color, r.texture0};
            for (size_t k = i; k < i + 6; ++k) {
                // 0.5 is added back to every position. The layout test requires whole pixels, so
                // vertices are expected at half-pixel positions, e.g. x = 99.5 gives left = 100.
                q.left = std::min(q.left, v[k].x + 0.5f),
                q.right = std::max(q.right, v[k].x + 0.5f);
                q.top = std::min(q.top, v[k].y + 0.5f),
                q.bottom = std::max(q.bottom, v[k].y + 0.5f);
                q.u0 = std::min(q.u0, v[k].u), q.u1 = std::max(q.u1, v[k].u);
                q.v0 = std::min(q.v0, v[k].v), q.v1 = std::max(q.v1, v[k].v);
            }
            out.push_back(q);
        }
    }
    return out;
}

class Font : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(true); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    // Each test starts with logging on and an empty log. TearDown switches logging off again.
    void SetUp() override {
        ASSERT_TRUE(drawing->ok()) << "no headless device";
        ASSERT_NE(lpFont, nullptr);
        qm::SetDrawLogEnabled(true);
        qm::ClearDrawLog();
    }
    void TearDown() override { qm::SetDrawLogEnabled(false); }
    // Draws one text and returns its glyph quads.
    std::vector<Quad> Draw(const char *text, RECT rect, DWORD format, INT count = -1,
                           D3DCOLOR color = 0xFFFFFFFF) {
        // The log is cleared again here, so the returned quads come only from this call even when
        // one test draws several texts.
        qm::ClearDrawLog();
        lpFont->DrawTextA(nullptr, text, count, &rect, format, color);
        return Quads();
    }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *Font::drawing = nullptr;

TEST_F(Font, every_visible_character_is_one_quad_and_the_text_is_one_draw) {
    struct Case {
        const char *text;
        // "FPS: 60" has seven characters but six quads, because the space draws nothing. The three
        // lines of the last case hold 16, 11 and 8 characters, and the newlines draw nothing,
        // which makes 35.
        size_t glyphs;
    } cases[] = {
        {"ABC", 3},
        {"FPS: 60", 6},
        {"ブーストボタン：タイトルに戻る", 15},
        {"上下キー：アルファベット切り替え\n左右キー：入力位置変更\n攻撃ボタン：決定", 35},
    };
    for (const Case &c : cases) {
        std::vector<Quad> q = Draw(c.text, {350, 450, 0, 0}, DT_NOCLIP);
        EXPECT_EQ(q.size(), c.glyphs) << c.text;
        // All glyphs of one text must come from one atlas page and one draw record.
        EXPECT_EQ(qm::DrawLog().size(), 1u) << "one atlas page, one draw: " << c.text;
    }
}

TEST_F(Font, japanese_glyphs_carry_ink_and_differ_from_one_another) {
    const char *text = "終了確認タイトルに戻る";
    std::vector<Quad> q = Draw(text, {10, 10, 0, 0}, DT_NOCLIP);
    // The 11 characters are 終了確認 (4), タイトル (4), に (1) and 戻る (2).
    ASSERT_EQ(q.size(), 11u);
    std::set<std::vector<uint32_t>> distinct;
    for (const Quad &g : q) {
        auto *page = static_cast<IDirect3DTexture9 *>(g.page);
        std::vector<uint32_t> texels = drawtest::ReadTexture(page);
        D3DSURFACE_DESC desc{};
        page->GetLevelDesc(0, &desc);
        std::vector<uint32_t> glyph;
        int ink = 0;
        // The glyph's u/v bounds are turned into texel rows and columns of its atlas page, e.g. v0
        // = 0.25 with Height 512 starts at row 128. Texels with alpha above 128 count as ink.
        for (int y = int(g.v0 * desc.Height); y < int(g.v1 * desc.Height); ++y)
            for (int x = int(g.u0 * desc.Width); x < int(g.u1 * desc.Width); ++x) {
                uint32_t t = texels[size_t(y) * desc.Width + size_t(x)];
                glyph.push_back(t);
                if ((t >> 24) > 128) ++ink;
            }
        EXPECT_GT(ink, 12) << "a glyph with ink, not an empty box";
        // The whole texel vector is the key, so glyphs showing identical pictures collapse into
        // one entry and the final count drops below 11.
        distinct.insert(glyph);
        EXPECT_LE(g.bottom - g.top, 17.0f) << "fits a 16-pixel line";
    }
    EXPECT_EQ(distinct.size(), 11u) << "eleven different characters, eleven pictures";
}

TEST_F(Font, text_is_laid_out_from_the_rectangle_by_the_alignment_flags) {
    RECT measure{0, 0, 0, 0};
    // DT_CALCRECT returns the line height, 16, and writes the extent into measure without drawing.
    // Its right edge is the width used in the cases below.
    EXPECT_EQ(lpFont->DrawTextA(nullptr, "HELLO", -1, &measure, DT_CALCRECT, ~0u), 16);
    const int width = measure.right;
    ASSERT_GT(width, 30);
    EXPECT_EQ(measure.bottom, 16);
    EXPECT_TRUE(qm::DrawLog().empty()) << "measuring draws nothing";

    // Pens in the 100..400 × 200..300 rectangle: centre is 100 + (300 - width)/2 with integer
    // division, and right is 400 - width. A single bottom line starts at 300 - 16 = 284, and a
    // vertically centred one at 200 + (100 - 16)/2 = 242.
    struct Case {
        const char *name;
        DWORD format;
        float left;
        float top; // of the line
    } cases[] = {
        {"left top", DT_LEFT | DT_NOCLIP, 100, 200},
        {"centre", DT_CENTER | DT_NOCLIP, float(100 + (300 - width) / 2), 200},
        {"right", DT_RIGHT | DT_NOCLIP, float(400 - width), 200},
        {"single line, bottom", DT_SINGLELINE | DT_BOTTOM | DT_NOCLIP, 100, 284},
        {"single line, centred vertically", DT_SINGLELINE | DT_VCENTER | DT_NOCLIP, 100, 242},
    };
    for (const Case &c : cases) {
        std::vector<Quad> q = Draw("HELLO", {100, 200, 400, 300}, c.format);
        ASSERT_EQ(q.size(), 5u) << c.name;
        // The first glyph's box starts within a couple of pixels of the pen (its bearing).
        EXPECT_NEAR(q[0].left, c.left, 2.0f) << c.name;
        EXPECT_GE(q[0].top, c.top) << c.name;
        EXPECT_LE(q[0].bottom, c.top + 16) << c.name;
        for (const Quad &g : q) {
            // The comparison with floor is exact, so any fractional offset left in a glyph
            // position fails it.
            EXPECT_EQ(g.left, std::floor(g.left)) << "glyphs sit on whole pixels";
            EXPECT_EQ(g.top, std::floor(g.top));
        }
    }
    // With a zero rectangle and DT_NOCLIP each line holds one glyph, so the two quads give the
    // line spacing directly.
    std::vector<Quad> two = Draw("A\nA", {0, 0, 0, 0}, DT_NOCLIP);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].top - two[0].top, 16.0f) << "lines are 16 pixels apart";
    EXPECT_EQ(two[1].left, two[0].left);
}

TEST_F(Font, without_noclip_glyphs_are_cut_to_the_rectangle) {
    // The rectangle is 10 pixels high, less than a 16-pixel line, so free glyphs spill below y =
    // 20 and clipped ones must be trimmed, not just kept or dropped.
    std::vector<Quad> free = Draw("WWWWWWWW", {10, 10, 40, 20}, DT_NOCLIP);
    std::vector<Quad> cut = Draw("WWWWWWWW", {10, 10, 40, 20}, DT_LEFT);
    ASSERT_EQ(free.size(), 8u);
    ASSERT_LT(cut.size(), free.size()) << "glyphs wholly outside are dropped";
    float freeBottom = 0;
    for (const Quad &g : free)
        freeBottom = std::max(freeBottom, g.bottom);
    EXPECT_GT(freeBottom, 20.0f);
    // Dividing the pixel width by 512 assumes an atlas page 512 texels wide, so trimming a glyph
    // by n pixels must shrink its u span by n/512.
    for (const Quad &g : cut) {
        EXPECT_GE(g.left, 10.0f);
        EXPECT_LE(g.right, 40.0f);
        EXPECT_GE(g.top, 10.0f);
        EXPECT_LE(g.bottom, 20.0f);
        // The cut keeps texels and pixels one to one.
        EXPECT_NEAR((g.right - g.left) / 512.0f, g.u1 - g.u0, 1e-6f);
    }
}

TEST_F(Font, the_count_limits_the_bytes_and_the_colour_tints_every_glyph) {
    // A count of 3 stops after "ABC" and 0 draws nothing. The default of -1 draws up to the
    // terminator.
    EXPECT_EQ(Draw("ABCDEF", {0, 0, 0, 0}, DT_NOCLIP, 3).size(), 3u);
    EXPECT_EQ(Draw("ABCDEF", {0, 0, 0, 0}, DT_NOCLIP, 0).size(), 0u);
    for (const Quad &g : Draw("AB", {0, 0, 0, 0}, DT_NOCLIP, -1, 0x8033CC99))
        EXPECT_EQ(g.color, 0x8033CC99u);
}

TEST_F(Font, broken_utf8_draws_what_it_can_and_never_reads_past_the_end) {
    // Each 0xE3 starts a three-byte UTF-8 sequence that is cut short, the first by 'B' and the
    // second by the terminator. 0xFF is never valid UTF-8.
    const char broken[] = {'A', char(0xE3), char(0x82), 'B', char(0xFF), char(0xE3), 0};
    std::vector<Quad> q = Draw(broken, {0, 0, 0, 0}, DT_NOCLIP);
    EXPECT_GE(q.size(), 2u) << "A and B survive";
    EXPECT_EQ(Draw("", {0, 0, 0, 0}, DT_NOCLIP).size(), 0u);
    // A null text with a null rectangle must return 0 without drawing.
    EXPECT_EQ(lpFont->DrawTextA(nullptr, nullptr, -1, nullptr, DT_NOCLIP, ~0u), 0);
}

TEST_F(Font, inside_a_callers_sprite_batch_the_glyphs_join_the_batch) {
    lpSprite->Begin(D3DXSPRITE_ALPHABLEND);
    RECT r{0, 0, 0, 0};
    // With lpSprite passed in, the glyphs go into the caller's batch. After End both texts arrive
    // as one record of 8 primitives: four glyphs at two triangles each.
    lpFont->DrawTextA(lpSprite, "AB", -1, &r, DT_NOCLIP, ~0u);
    lpFont->DrawTextA(lpSprite, "CD", -1, &r, DT_NOCLIP, ~0u);
    EXPECT_TRUE(qm::DrawLog().empty()) << "nothing drawn before the caller's End";
    lpSprite->End();
    ASSERT_EQ(qm::DrawLog().size(), 1u);
    EXPECT_EQ(qm::DrawLog()[0].primitiveCount, 8u);
}

} // namespace

namespace {

TEST(FontFile, the_data_folders_font_file_comes_before_the_systems) {
    // A monospaced face in the data folder tells itself apart from the system's proportional
    // one by measuring: "iiii" and "WWWW" come out equally wide only from the data file.
    const char *mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    // fonts-dejavu-core is among the packages the Makefile installs.
    ASSERT_TRUE(std::filesystem::exists(mono)) << "no monospaced face here to tell by";
    // This test builds its own Drawing rather than using a fixture, since it creates fonts before
    // and after placing the file.
    drawtest::Drawing drawing(true);
    ASSERT_TRUE(drawing.ok());
    // Each call creates a fresh 16-pixel font, so the face is chosen again at creation time. It
    // measures "iiii" and "WWWW" and releases the font.
    auto widths = [&](int &narrow, int &wide) {
        ID3DXFont *font = nullptr;
        ASSERT_EQ(D3DXCreateFontA(drawing.dev(), 16, 0, 1000, 1, FALSE, SHIFTJIS_CHARSET,
                                  OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, nullptr,
                                  &font),
                  D3D_OK);
        RECT a{0, 0, 0, 0}, b{0, 0, 0, 0};
        font->DrawTextA(nullptr, "iiii", -1, &a, DT_CALCRECT, ~0u);
        font->DrawTextA(nullptr, "WWWW", -1, &b, DT_CALCRECT, ~0u);
        narrow = a.right, wide = b.right;
        font->Release();
    };
    int narrow = 0, wide = 0;
    widths(narrow, wide);
    // This requires that the data folder holds no font file yet when the test starts.
    EXPECT_LT(narrow, wide) << "the system's proportional face while the data folder has none";

    const std::string dir = drawtest::DataRoot() + "/Data/Font";
    std::filesystem::create_directories(dir);
    // The face is copied under the name ipaexg.ttf in DataRoot()/Data/Font, where the font is
    // expected to be found first. Being monospaced, it makes both widths equal.
    std::filesystem::copy_file(mono, dir + "/ipaexg.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    testing::internal::CaptureStderr();
    widths(narrow, wide);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing to say when it is there";
    EXPECT_EQ(narrow, wide) << "the data folder's face";
    // Removing the file restores the state the first measurement needs for the next run.
    std::filesystem::remove(dir + "/ipaexg.ttf");
}

} // namespace
