// The generated effect and stage pictures, read back from the Data folder: the sizes the game
// loads them at, black where the game adds them onto the scene, the colour key where it cuts
// sprites out, sheets whose cells stay apart, skies without a seam, metal ramps the right way up.
#include "assetgen/paint/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using assetgen::paint::Image;
using assetgen::paint::Rgba;

namespace {

Image Load(const std::string &path) {
    std::ifstream f(std::filesystem::u8path(std::string(QM_DATA_DIR) + "/" + path),
                    std::ios::binary);
    assetgen::Bytes b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Image img;
    if (b.empty() || !assetgen::paint::DecodeImage(b, img)) ADD_FAILURE() << "cannot read " << path;
    return img;
}

float Luma(const Rgba &c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
bool IsBlack(const Rgba &c, float tol = 8 / 255.0f) {
    return c.r <= tol && c.g <= tol && c.b <= tol;
}
bool Is(const Rgba &c, uint32_t rgb) {
    auto q = [](float v) { return uint32_t(std::lround(v * 255)); };
    return ((q(c.r) << 16) | (q(c.g) << 8) | q(c.b)) == rgb;
}

enum class Kind { Additive, Magenta, Rose, Opaque };

struct PictureCase {
    const char *path;
    int w, h;
    Kind kind;
};

const PictureCase kPictures[] = {
    {"Data/Graphic/Bom2.bmp", 256, 256, Kind::Additive},
    {"Data/Graphic/light.bmp", 256, 256, Kind::Additive},
    {"Data/Graphic/clash.bmp", 256, 128, Kind::Additive},
    {"Data/Graphic/Smoke.bmp", 128, 128, Kind::Additive},
    {"Data/Graphic/Spark.bmp", 256, 256, Kind::Opaque},
    {"Data/Graphic/B086.bmp", 128, 128, Kind::Opaque},
    {"Data/Graphic/FWind.bmp", 256, 256, Kind::Opaque},
    {"Data/Graphic/Hole2.bmp", 256, 256, Kind::Opaque},
    {"Data/Graphic/snow.bmp", 16, 16, Kind::Additive},
    {"Data/Graphic/flow.png", 128, 128, Kind::Additive},
    {"Data/Graphic/Ring.bmp", 256, 256, Kind::Additive},
    {"Data/Graphic/note.bmp", 128, 128, Kind::Additive},
    {"Data/Graphic/Fire.png", 256, 256, Kind::Opaque},
    {"Data/Graphic/Afuro.png", 256, 256, Kind::Opaque},
    {"Data/Graphic/Thunder.bmp", 256, 256, Kind::Opaque},
    {"Data/Graphic/DistantSun.bmp", 256, 256, Kind::Opaque},
    {"Data/Graphic/bronze.bmp", 64, 64, Kind::Opaque},
    {"Data/Graphic/silver.bmp", 64, 64, Kind::Opaque},
    {"Data/Graphic/gold.bmp", 64, 64, Kind::Opaque},
    {"Data/Graphic/Weed.bmp", 64, 64, Kind::Magenta},
    {"Data/Graphic/Dust.bmp", 64, 64, Kind::Magenta},
    {"Data/Graphic/Star.bmp", 64, 64, Kind::Rose},
    {"Data/Graphic/MiniChara.bmp", 64, 64, Kind::Magenta},
    {"Data/Graphic/Piyo.bmp", 128, 128, Kind::Magenta},
    {"Data/Graphic/Conf.bmp", 128, 128, Kind::Magenta},
    {"Data/Graphic/Slow.bmp", 128, 128, Kind::Magenta},
    {"Data/Graphic/Sky/light0.bmp", 128, 128, Kind::Opaque},
    {"Data/Graphic/Sky/light1.bmp", 128, 128, Kind::Opaque},
    {"Data/Graphic/Sky/light2.bmp", 128, 128, Kind::Opaque},
    {"Data/Graphic/Sky/Sun.bmp", 128, 128, Kind::Opaque},
    {"Data/Graphic/Sky/sky0.jpg", 2048, 512, Kind::Opaque},
    {"Data/Graphic/Sky/sky1.jpg", 2048, 512, Kind::Opaque},
    {"Data/Graphic/Sky/sky2.jpg", 2048, 512, Kind::Opaque},
    {"Data/Graphic/Sky/free8.jpg", 2048, 512, Kind::Opaque},
};

} // namespace

TEST(EffectPictures, HaveTheGameSizesAndTheirBackgrounds) {
    for (const PictureCase &c : kPictures) {
        Image img = Load(c.path);
        ASSERT_EQ(img.Width(), c.w) << c.path;
        ASSERT_EQ(img.Height(), c.h) << c.path;
        const Rgba corners[4] = {img.At(0, 0), img.At(c.w - 1, 0), img.At(0, c.h - 1),
                                 img.At(c.w - 1, c.h - 1)};
        size_t keyed = 0;
        uint32_t key = c.kind == Kind::Rose ? 0xFD05FFu : 0xFF00FFu;
        for (const Rgba &p : img.Pixels())
            keyed += Is(p, key);
        switch (c.kind) {
        case Kind::Additive: // added onto the scene: black adds nothing, so no square shows
            for (const Rgba &p : corners)
                EXPECT_TRUE(IsBlack(p)) << c.path;
            break;
        case Kind::Magenta:
        case Kind::Rose: // cut out by the key: a background of key colour around a picture
            for (const Rgba &p : corners)
                EXPECT_TRUE(Is(p, key)) << c.path;
            EXPECT_GT(keyed, img.Pixels().size() / 10) << c.path;
            EXPECT_LT(keyed, img.Pixels().size() * 9 / 10) << c.path;
            break;
        case Kind::Opaque:
            EXPECT_EQ(keyed, 0u) << c.path << " would lose pixels to the colour key";
            break;
        }
    }
}

TEST(EffectPictures, SheetCellsStayApart) {
    // Frames are picked by cell; a cell whose picture reaches its edge would show a sliver of
    // the neighbouring frame under filtering.
    struct Sheet {
        const char *path;
        int cols, rows, used;
    };
    const Sheet sheets[] = {{"Data/Graphic/Bom2.bmp", 4, 4, 16},
                            {"Data/Graphic/light.bmp", 4, 4, 15},
                            {"Data/Graphic/clash.bmp", 2, 1, 2},
                            {"Data/Graphic/Smoke.bmp", 2, 2, 4}};
    for (const Sheet &s : sheets) {
        Image img = Load(s.path);
        int cw = img.Width() / s.cols, ch = img.Height() / s.rows;
        for (int cell = 0; cell < s.cols * s.rows; ++cell) {
            int ox = cw * (cell % s.cols), oy = ch * (cell / s.cols);
            float peak = 0;
            bool edgeBlack = true;
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) {
                    const Rgba &p = img.At(ox + x, oy + y);
                    peak = std::max(peak, Luma(p));
                    bool edge = x < 1 || y < 1 || x >= cw - 1 || y >= ch - 1;
                    if (edge && !IsBlack(p, 12 / 255.0f)) edgeBlack = false;
                }
            EXPECT_TRUE(edgeBlack) << s.path << " cell " << cell;
            if (cell < s.used) {
                EXPECT_GT(peak, 0.15f) << s.path << " cell " << cell << " is empty";
            }
        }
    }
    // The overhead view's markers are quarters of one small picture: each must be drawn and
    // keep a keyed border.
    Image mini = Load("Data/Graphic/MiniChara.bmp");
    for (int q = 0; q < 4; ++q) {
        int ox = 32 * (q % 2), oy = 32 * (q / 2), painted = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool key = Is(mini.At(ox + x, oy + y), 0xFF00FF);
                painted += !key;
                if (x == 0 || y == 0 || x == 31 || y == 31) {
                    EXPECT_TRUE(key) << "marker " << q << " reaches its edge at " << x << "," << y;
                }
            }
        EXPECT_GT(painted, 150) << "marker " << q;
    }
}

TEST(SkyPictures, WrapWithoutASeamAndMeetTheirZenith) {
    const std::pair<const char *, const char *> skies[] = {
        {"Data/Graphic/Sky/sky0.jpg", "Data/Graphic/Sky/light0.bmp"},
        {"Data/Graphic/Sky/sky1.jpg", "Data/Graphic/Sky/light1.bmp"},
        {"Data/Graphic/Sky/sky2.jpg", "Data/Graphic/Sky/light2.bmp"},
        {"Data/Graphic/Sky/free8.jpg", "Data/Graphic/Sky/Sun.bmp"},
    };
    for (const auto &[skyPath, lightPath] : skies) {
        Image sky = Load(skyPath), light = Load(lightPath);
        ASSERT_GT(sky.Width(), 0);
        ASSERT_GT(light.Width(), 0);
        // Left and right edges meet round the cylinder, so they must read as neighbours.
        float seam = 0;
        for (int y = 0; y < sky.Height(); ++y)
            seam += std::fabs(Luma(sky.At(0, y)) - Luma(sky.At(sky.Width() - 1, y)));
        EXPECT_LT(seam / float(sky.Height()), 0.03f) << skyPath;
        // The light picture closes the top of the cylinder: its rim is the sky's top colour.
        Rgba top{0, 0, 0, 0};
        for (int x = 0; x < sky.Width(); ++x) {
            top.r += sky.At(x, 0).r, top.g += sky.At(x, 0).g, top.b += sky.At(x, 0).b;
        }
        float n = float(sky.Width());
        const Rgba &rim = light.At(0, 0);
        EXPECT_NEAR(rim.r, top.r / n, 0.03f) << lightPath;
        EXPECT_NEAR(rim.g, top.g / n, 0.03f) << lightPath;
        EXPECT_NEAR(rim.b, top.b / n, 0.03f) << lightPath;
    }
}

TEST(MetalRamps, ShadeFromTheTopRowsDown) {
    // The metal pass reads the top rows for surfaces facing the viewer and lower rows as they
    // turn away; upside down, every strong mouse would be lit from behind.
    for (const char *path :
         {"Data/Graphic/bronze.bmp", "Data/Graphic/silver.bmp", "Data/Graphic/gold.bmp"}) {
        Image img = Load(path);
        ASSERT_EQ(img.Height(), 64);
        float previous = 2;
        for (int y = 0; y < 64; ++y) {
            float row = 0;
            for (int x = 0; x < 64; ++x)
                row += Luma(img.At(x, y));
            row /= 64;
            EXPECT_LE(row, previous + 0.01f) << path << " row " << y;
            previous = row;
        }
        float top = Luma(img.At(40, 2)), bottom = Luma(img.At(40, 60));
        EXPECT_GT(top - bottom, 0.5f) << path;
    }
}
