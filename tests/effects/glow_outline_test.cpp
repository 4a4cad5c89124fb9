// The lit outline of a glow sheet's cells: outside it every bilinear read is black, so
// leaving it out adds nothing; the outline and its rim together still cover the whole cell,
// so the depth a glow writes is unchanged.
#include "support/drawing.h"

#include "effects/glow_outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Sheet {
    int w, h;
    std::vector<uint32_t> argb;
    uint32_t At(int x, int y) const { return argb[size_t((y % h + h) % h) * w + (x % w + w) % w]; }
    // The colour channels' sum read bilinearly at texel coordinates (x, y), wrapping.
    float Read(float x, float y) const {
        const float fx = x - 0.5f, fy = y - 0.5f;
        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        float sum = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                const float wx = dx ? fx - float(x0) : 1 - (fx - float(x0));
                const float wy = dy ? fy - float(y0) : 1 - (fy - float(y0));
                const uint32_t p = At(x0 + dx, y0 + dy);
                sum += wx * wy * float((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF));
            }
        return sum;
    }
};

// p inside the convex polygon (s, t)[0..n) or on its edge, either winding.
bool InPolygon(const float *s, const float *t, int n, float ps, float pt, float slack) {
    int sign = 0;
    for (int a = 0; a < n; ++a) {
        const int b = (a + 1) % n;
        const float es = s[b] - s[a], et = t[b] - t[a];
        const float len = std::sqrt(es * es + et * et);
        if (len == 0) continue;
        const float cross = (es * (pt - t[a]) - et * (ps - s[a])) / len;
        if (std::fabs(cross) <= slack) continue;
        const int c = cross > 0 ? 1 : -1;
        if (sign != 0 && c != sign) return false;
        sign = c;
    }
    return true;
}

bool InRim(const GlowOutline &o, float ps, float pt) {
    for (int a = 0; a + 2 < o.rim; a += 3)
        if (InPolygon(o.rs + a, o.rt + a, 3, ps, pt, 1e-5f)) return true;
    return false;
}

float Area(const float *s, const float *t, int n) {
    float a = 0;
    for (int k = 0; k < n; ++k)
        a += s[k] * t[(k + 1) % n] - s[(k + 1) % n] * t[k];
    return std::fabs(a) / 2;
}

class GlowOutlines : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(true); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *GlowOutlines::drawing = nullptr;

} // namespace

TEST_F(GlowOutlines, outside_the_outline_every_read_is_black_and_the_rim_covers_the_rest) {
    struct Case {
        std::string what;
        int w, h, cols, rows;
        std::vector<std::pair<int, int>> lit;
        std::vector<int> empty; // cells with nothing lit in or beside them
    };
    const std::vector<Case> cases = {
        {"one texel in the middle", 16, 16, 1, 1, {{8, 8}}, {}},
        {"a diagonal streak", 32, 32, 1, 1, {{5, 20}, {6, 21}, {7, 22}, {20, 6}}, {}},
        // A texel on a cell's right edge is read from its neighbour's left edge too.
        {"a texel on the seam of two cells", 16, 8, 2, 1, {{7, 4}}, {}},
        // Reads wrap: the sheet's first column shows at the far edge of its last cell.
        {"a texel in the first column", 16, 16, 2, 2, {{0, 3}}, {2, 3}},
        {"a 4 x 4 sheet, most cells dark",
         32,
         32,
         4,
         4,
         {{3, 3}, {12, 4}, {20, 20}, {30, 9}, {1, 29}},
         {2, 3, 4, 5, 6, 8, 9, 11, 13, 14, 15}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Sheet sheet{c.w, c.h, std::vector<uint32_t>(size_t(c.w * c.h), 0xFF000000)};
        for (auto [x, y] : c.lit)
            sheet.argb[size_t(y * c.w + x)] = 0xFFC08040;
        IDirect3DTexture9 *tex =
            drawtest::MakeTexture(drawing->dev(), UINT(c.w), UINT(c.h), sheet.argb);
        ASSERT_NE(tex, nullptr);
        std::vector<GlowOutline> out(size_t(c.cols * c.rows));
        MeasureGlowOutlines(tex, c.cols, c.rows, out.data());
        tex->Release();
        const int cw = c.w / c.cols, ch = c.h / c.rows;
        for (int cell = 0; cell < c.cols * c.rows; ++cell) {
            SCOPED_TRACE("cell " + std::to_string(cell));
            const GlowOutline &o = out[size_t(cell)];
            const bool empty = std::find(c.empty.begin(), c.empty.end(), cell) != c.empty.end();
            EXPECT_EQ(o.n == 0, empty);
            if (o.n > 0) {
                EXPECT_LT(Area(o.s, o.t, o.n), 0.9f) << "the black part is cut away";
            }
            int leaks = 0, holes = 0;
            for (int j = 0; j <= 64; ++j)
                for (int i = 0; i <= 64; ++i) {
                    const float s = float(i) / 64, t = float(j) / 64;
                    const bool inOutline = o.n > 0 && InPolygon(o.s, o.t, o.n, s, t, 1e-5f);
                    const float x = float(cell % c.cols * cw) + s * float(cw);
                    const float y = float(cell / c.cols * ch) + t * float(ch);
                    leaks += !inOutline && sheet.Read(x, y) > 0;
                    holes += !inOutline && !InRim(o, s, t);
                }
            EXPECT_EQ(leaks, 0) << "lit reads outside the outline";
            EXPECT_EQ(holes, 0) << "points in neither the outline nor the rim";
        }
    }
}

TEST_F(GlowOutlines, sheets_that_cannot_be_read_keep_every_cell_whole) {
    std::vector<GlowOutline> out(4);
    out[0].n = 0; // must be overwritten
    MeasureGlowOutlines(nullptr, 2, 2, out.data());
    for (const GlowOutline &o : out) {
        EXPECT_EQ(o.n, 4);
        EXPECT_EQ(o.rim, 0);
        EXPECT_FLOAT_EQ(Area(o.s, o.t, o.n), 1.0f);
    }
    // A grid that does not divide the sheet is not guessed at.
    IDirect3DTexture9 *tex =
        drawtest::MakeTexture(drawing->dev(), 10, 10, std::vector<uint32_t>(100, 0xFF000000));
    ASSERT_NE(tex, nullptr);
    MeasureGlowOutlines(tex, 3, 1, out.data());
    tex->Release();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(out[size_t(k)].n, 4);
}

TEST_F(GlowOutlines, a_quad_maps_the_cell_corners_onto_its_own_vertices_to_the_bit) {
    const _TLVERTEX q[4] = {{{-1.3f, 0.7f, 2.1f}, 0x80FF8040, {0.75f, 0.25f}},
                            {{2.9f, 0.7f, 2.3f}, 0x80FF8040, {1.0f, 0.25f}},
                            {{2.9f, -3.1f, 2.6f}, 0x80FF8040, {1.0f, 0.5f}},
                            {{-1.3f, -3.1f, 2.4f}, 0x80FF8040, {0.75f, 0.5f}}};
    const float s[5] = {0, 1, 1, 0, 0.25f}, t[5] = {0, 0, 1, 1, 0.5f};
    _TLVERTEX out[5];
    MapOntoQuad(q, s, t, 5, out);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(std::memcmp(&out[k].Pos, &q[k].Pos, sizeof q[k].Pos), 0) << k;
        EXPECT_EQ(std::memcmp(&out[k].Tex, &q[k].Tex, sizeof q[k].Tex), 0) << k;
    }
    // Inside, the map is the parallelogram's: a quarter along, half way down.
    EXPECT_NEAR(out[4].Pos.x, -1.3f + 0.25f * 4.2f, 1e-5f);
    EXPECT_NEAR(out[4].Pos.y, 0.7f - 0.5f * 3.8f, 1e-5f);
    EXPECT_NEAR(out[4].Tex.x, 0.8125f, 1e-6f);
    EXPECT_NEAR(out[4].Tex.y, 0.375f, 1e-6f);
    EXPECT_EQ(out[4].Color, 0x80FF8040u);
}
