// Texture stage operations and alpha blending, read back from the screen.
#include "gl_fixture.h"

namespace {

// One row of the stage table: stage 0 combines arg1 and arg2 with colorOp, stage 1 then applies
// stage1Op to that result and the texture factor, and want is the pixel expected at the quad's
// centre.
struct StageCase {
    const char *name;
    DWORD colorOp, arg1, arg2;
    DWORD stage1Op; // D3DTOP_DISABLE or an op over CURRENT and TFACTOR
    Rgb want;
};

// Texture (200, 100, 50), diffuse (100, 200, 250), texture factor (255, 128, 0).
const StageCase kStageCases[] = {
    {"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, {78, 78, 49}},
    {"select_texture",
     D3DTOP_SELECTARG1,
     D3DTA_TEXTURE,
     D3DTA_DIFFUSE,
     D3DTOP_DISABLE,
     {200, 100, 50}},
    {"select_diffuse",
     D3DTOP_SELECTARG2,
     D3DTA_TEXTURE,
     D3DTA_DIFFUSE,
     D3DTOP_DISABLE,
     {100, 200, 250}},
    {"add_saturates", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, {255, 255, 255}},
    {"complement",
     D3DTOP_SELECTARG1,
     D3DTA_TEXTURE | D3DTA_COMPLEMENT,
     D3DTA_DIFFUSE,
     D3DTOP_DISABLE,
     {55, 155, 205}},
    {"disabled_stage_shows_diffuse",
     D3DTOP_DISABLE,
     D3DTA_TEXTURE,
     D3DTA_DIFFUSE,
     D3DTOP_MODULATE,
     {100, 200, 250}},
    {"second_stage_modulates_factor",
     D3DTOP_SELECTARG1,
     D3DTA_TEXTURE,
     D3DTA_DIFFUSE,
     D3DTOP_MODULATE,
     {200, 50, 0}},
};

class StageOps : public GLDevice, public ::testing::WithParamInterface<StageCase> {};

} // namespace

TEST_P(StageOps, CombineTextureAndDiffuse) {
    const StageCase &c = GetParam();
    ClearTo(0xFF000000);
    // The texel is (200, 100, 50), as the table's note says; modulating it with the diffuse gives
    // 200x100/255 ≈ 78, 100x200/255 ≈ 78 and 50x250/255 ≈ 49.
    IDirect3DTexture9 *t = MakeTexture(1, 1, [](UINT, UINT) { return 0xFFC86432u; });
    dev_->SetTexture(0, t);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
    dev_->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
    dev_->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
    // Stage 1 is set in every case. With D3DTOP_DISABLE only stage 0 reaches the screen, and once
    // stage 0 is disabled the diffuse colour shows whatever stage 1 holds.
    dev_->SetTextureStageState(1, D3DTSS_COLOROP, c.stage1Op);
    dev_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    dev_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    // Factor (255, 128, 0): in second_stage_modulates_factor the texel (200, 100, 50) becomes
    // (200, 100x128/255 ≈ 50, 0).
    dev_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFF8000);
    ScreenQuad(100, 100, 300, 300, D3DCOLOR_XRGB(100, 200, 250));
    EXPECT_RGB_NEAR(Pixel(200, 200), c.want.r, c.want.g, c.want.b, 2);
    // Unbinding before Release leaves no stage pointing at the freed texture when the next case
    // runs.
    dev_->SetTexture(0, nullptr);
    t->Release();
}

// Each instance is named after its row's name field, so those names must be unique and valid as
// test names.
INSTANTIATE_TEST_SUITE_P(Table, StageOps, ::testing::ValuesIn(kStageCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GLDevice, MissingTextureReadsWhite) {
    ClearTo(0xFF000000);
    // With no texture bound, modulate reads the texture as white, so the quad keeps its own vertex
    // colour.
    dev_->SetTexture(0, nullptr);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    ScreenQuad(100, 100, 300, 300, D3DCOLOR_XRGB(10, 120, 230));
    EXPECT_RGB_NEAR(Pixel(200, 200), 10, 120, 230, 1);
}

namespace {

struct BlendCase {
    const char *name;
    BOOL enable;
    DWORD src, dst;
    Rgb want;
};

// Background (100, 100, 100); the quad is (200, 50, 0) with alpha 128.
const BlendCase kBlendCases[] = {
    {"off", FALSE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, {200, 50, 0}},
    {"alpha", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, {150, 75, 50}},
    {"additive", TRUE, D3DBLEND_ONE, D3DBLEND_ONE, {255, 150, 100}},
    {"alpha_additive", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE, {200, 125, 100}},
    {"inverse_source_colour", TRUE, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, {22, 80, 100}},
    {"both_source_alpha", TRUE, D3DBLEND_BOTHSRCALPHA, D3DBLEND_ZERO, {150, 75, 50}},
};

class Blends : public GLDevice, public ::testing::WithParamInterface<BlendCase> {};

} // namespace

TEST_P(Blends, MixWithTheBackground) {
    const BlendCase &c = GetParam();
    ClearTo(D3DCOLOR_XRGB(100, 100, 100));
    dev_->SetTexture(0, nullptr);
    // Alpha comes from the vertex colour alone, so the blend sees 128/255 ≈ 0.5 whatever the
    // colour stage does.
    dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, c.enable);
    dev_->SetRenderState(D3DRS_SRCBLEND, c.src);
    dev_->SetRenderState(D3DRS_DESTBLEND, c.dst);
    // Traced over the (100, 100, 100) background: alpha gives 200x0.5 + 100x0.5 ≈ 150 for red.
    // Inverse source colour gives 100 x (255-200)/255 ≈ 22. Both-source-alpha overrides the ZERO
    // destination factor and matches plain alpha.
    ScreenQuad(100, 100, 300, 300, D3DCOLOR_ARGB(128, 200, 50, 0));
    EXPECT_RGB_NEAR(Pixel(200, 200), c.want.r, c.want.g, c.want.b, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, Blends, ::testing::ValuesIn(kBlendCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GLDevice, AlphaTestDiscardsBelowTheReference) {
    ClearTo(0xFF000000);
    dev_->SetTexture(0, nullptr);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    dev_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    dev_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // The first quad's alpha of 99 fails greater-or-equal against 100 and leaves black. The second
    // quad's alpha of exactly 100 passes, which checks that the boundary is inclusive.
    dev_->SetRenderState(D3DRS_ALPHAREF, 100);
    ScreenQuad(100, 100, 200, 200, D3DCOLOR_ARGB(99, 255, 0, 0));
    ScreenQuad(300, 100, 400, 200, D3DCOLOR_ARGB(100, 0, 255, 0));
    EXPECT_RGB_NEAR(Pixel(150, 150), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(350, 150), 0, 255, 0, 0);
}

// Two textures, both new to GL when the draw is made: each stage must see its own.
TEST_F(GLDevice, TwoStagesSampleTheirOwnTextures) {
    ClearTo(0xFF000000);
    IDirect3DTexture9 *red = MakeTexture(1, 1, [](UINT, UINT) { return 0xFFFF0000u; });
    IDirect3DTexture9 *blue = MakeTexture(1, 1, [](UINT, UINT) { return 0xFF0000FFu; });
    dev_->SetTexture(0, red);
    dev_->SetTexture(1, blue);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Stage 1 adds its blue texel to stage 0's red. The pixel is (255, 0, 255) only when each
    // stage samples its own texture; sharing one texture would give pure red or pure blue.
    dev_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    dev_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    dev_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    ScreenQuad(100, 100, 200, 200, 0xFFFFFFFF);
    EXPECT_RGB_NEAR(Pixel(150, 150), 255, 0, 255, 0);
    // Both stages are cleared before the releases, so no stage keeps either texture after this
    // test.
    dev_->SetTexture(0, nullptr);
    dev_->SetTexture(1, nullptr);
    red->Release();
    blue->Release();
}
