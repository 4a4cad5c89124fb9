// Texture loaders and the damage tint.
#include "support/drawing.h"

#include "gfx/texture.h"

#include <cmath>

namespace {

// The 1e-6 tolerance absorbs float rounding in the tinted colour values.
void ExpectColor(const D3DCOLORVALUE &c, float r, float g, float b, float a, const char *what) {
    EXPECT_NEAR(c.r, r, 1e-6f) << what;
    EXPECT_NEAR(c.g, g, 1e-6f) << what;
    EXPECT_NEAR(c.b, b, 1e-6f) << what;
    EXPECT_NEAR(c.a, a, 1e-6f) << what;
}

TEST(DamageTint, a_hit_reddens_diffuse_and_ambient_and_the_default_comes_back) {
    D3DMATERIAL9 mat{};
    mat.Diffuse = {0.5f, 0.2f, 0.9f, 1.0f};
    mat.Ambient = {0.1f, 0.7f, 0.4f, 0.5f};
    mat.Specular = {0.3f, 0.3f, 0.3f, 1.0f};
    // A nonzero damage value makes SetDammedMat save the colours and then tint them. Diffuse goes
    // from (0.5, 0.2, 0.9) to (1.0, 0.0, 0.4): red rises, green and blue fall, and alpha is kept.
    SetDammaged(3);
    SetDammedMat(&mat);
    ExpectColor(mat.Diffuse, 1.0f, 0.0f, 0.4f, 1.0f, "red diffuse");
    ExpectColor(mat.Ambient, 0.9f, 0.2f, 0.0f, 0.5f, "red ambient, alpha kept");
    ExpectColor(mat.Specular, 0.3f, 0.3f, 0.3f, 1.0f, "specular untouched");
    // SetDefMat writes back the colours saved by the earlier SetDammedMat.
    SetDefMat(&mat);
    ExpectColor(mat.Diffuse, 0.5f, 0.2f, 0.9f, 1.0f, "diffuse back");
    ExpectColor(mat.Ambient, 0.1f, 0.7f, 0.4f, 0.5f, "ambient back");
}

TEST(DamageTint, without_a_hit_neither_call_touches_the_material) {
    D3DMATERIAL9 mat{};
    mat.Diffuse = {0.5f, 0.2f, 0.9f, 1.0f};
    mat.Ambient = mat.Diffuse;
    SetDammaged(3);
    D3DMATERIAL9 other = mat;
    // Colours are saved from other while a hit is set, so any restore into mat would reveal them.
    SetDammedMat(&other); // saves other's colours
    // With damage 0, neither SetDammedMat nor SetDefMat changes the material passed in.
    SetDammaged(0);
    SetDammedMat(&mat);
    ExpectColor(mat.Diffuse, 0.5f, 0.2f, 0.9f, 1.0f, "no tint");
    // Diffuse is zeroed so that any restore would show up as a change.
    mat.Diffuse = {0.0f, 0.0f, 0.0f, 0.0f};
    SetDefMat(&mat);
    ExpectColor(mat.Diffuse, 0.0f, 0.0f, 0.0f, 0.0f, "no restore either");
}

class TextureLoading : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(true); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(drawing->ok()) << "no headless device"; }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *TextureLoading::drawing = nullptr;

TEST_F(TextureLoading, load_text_takes_the_asked_size_or_the_files_and_keys_one_colour) {
    std::vector<uint32_t> px(8 * 4, 0xFF204060);
    px[0] = 0xFFFF00FF;
    // Texel 1 differs from the magenta key by only a few steps, which shows that keying matches
    // one exact colour.
    px[1] = 0xFFFD05FF;
    drawtest::WritePicture("Data\\Graphic\\Sprite\\sheet.bmp", 8, 4, px);
    struct Case {
        int w, h;
        unsigned long key;
        UINT expectW, expectH;
        uint32_t texel0, texel1;
    } cases[] = {
        {0, 0, 0xFFFF00FF, 8, 4, 0x00000000, 0xFFFD05FF},
        {8, 0, 0xFFFD05FF, 8, 4, 0xFFFF00FF, 0x00000000},
        {16, 8, 0, 16, 8, 0xFFFF00FF, 0xFFFD05FF},
    };
    for (const Case &c : cases) {
        IDirect3DTexture9 *tex = nullptr;
        LoadText(&tex, "Data\\Graphic\\Sprite\\sheet.bmp", c.w, c.h, c.key);
        ASSERT_NE(tex, nullptr);
        D3DSURFACE_DESC desc{};
        tex->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, c.expectW);
        EXPECT_EQ(desc.Height, c.expectH);
        // LoadText builds a single level, with no mip chain.
        EXPECT_EQ(tex->GetLevelCount(), 1u);
        std::vector<uint32_t> t = drawtest::ReadTexture(tex);
        EXPECT_EQ(t[0], c.texel0) << c.w << "x" << c.h;
        EXPECT_EQ(t[1], c.texel1) << c.w << "x" << c.h;
        if (c.expectW > 8) {
            EXPECT_EQ(t[8], 0u) << "no scaling: the rest stays empty";
        }
        tex->Release();
    }
}

TEST_F(TextureLoading, load_text2_makes_a_full_mip_chain_and_a_missing_file_stays_empty) {
    drawtest::WritePicture("Data\\Graphic\\sky.jpg", 16, 8, std::vector<uint32_t>(128, 0xFF8090A0));
    IDirect3DTexture9 *tex = nullptr;
    LoadText2(&tex, "Data\\Graphic\\sky.jpg");
    ASSERT_NE(tex, nullptr);
    // A 16 by 8 picture gives levels 16x8, 8x4, 4x2, 2x1 and 1x1, which makes 5.
    EXPECT_EQ(tex->GetLevelCount(), 5u);
    D3DSURFACE_DESC desc{};
    tex->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    tex->Release();

    IDirect3DTexture9 *missing = nullptr;
    // Stderr is captured and discarded, so the expected messages about missing files stay out of
    // the test output.
    testing::internal::CaptureStderr();
    LoadText(&missing, "Data\\Graphic\\Sprite\\absent.bmp", 64, 64, 0xFFFF00FF);
    LoadText2(&missing, "Data\\Graphic\\absent.jpg");
    testing::internal::GetCapturedStderr();
    // Both loaders leave the pointer null when the file is absent.
    EXPECT_EQ(missing, nullptr);
}

} // namespace
