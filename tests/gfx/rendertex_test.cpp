// Background screens on the headless device: which picture each scene gets, the two passes
// RenderingTex draws, the states it leaves, and releasing.
#include "support/drawing.h"

#include "core/globals.h"
#include "gfx/rendertex.h"

#include <cstdlib>

namespace {

// A distinct colour per picture, so the loaded texture tells which file it came from.
uint32_t PictureColor(int n) {
    // Red grows by 40 and blue falls by 30 per picture, so n = 1 gives red 40 and blue 225, and n
    // = 6 gives red 240 and blue 75. Every channel stays under 256 for n from 0 to 6.
    return 0xFF000000u | uint32_t(n * 40) << 16 | uint32_t(255 - n * 30);
}

class RenderTex : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // All nine pictures are written once for the suite, before the device opens. The
        // stage-clear files reuse colours 1 and 2 so LoadedPicture reports the stage number, and
        // the title uses colour 0.
        for (int n = 1; n <= 6; ++n)
            drawtest::WritePicture("Data\\Graphic\\Loading\\Loading" + std::to_string(n) + ".jpg",
                                   8, 8, std::vector<uint32_t>(64, PictureColor(n)));
        for (int n = 1; n <= 2; ++n)
            drawtest::WritePicture("Data\\Graphic\\Others\\StageClear" + std::to_string(n) + ".jpg",
                                   8, 8, std::vector<uint32_t>(64, PictureColor(n)));
        drawtest::WritePicture("Data\\Graphic\\Others\\Title.jpg", 8, 8,
                               std::vector<uint32_t>(64, PictureColor(0)));
        drawing = new drawtest::Drawing(true);
    }
    static void TearDownTestSuite() {
        // The render-texture objects are released while the Drawing that owns their device still
        // exists.
        ReleaseRenderTex();
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(drawing->ok()) << "no headless device"; }
    // Logging is switched off after every test, so one test's recording cannot spill into the
    // next.
    void TearDown() override { qm::SetDrawLogEnabled(false); }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *RenderTex::drawing = nullptr;

// Which numbered picture lpBackTex holds (0 when none matches).
int LoadedPicture() {
    // -1 means no background texture is loaded at all, which is what a scene without a picture
    // leaves behind.
    if (!lpBackTex) return -1;
    // Only the first texel is read, because each picture is a single flat colour.
    uint32_t t = drawtest::ReadTexture(lpBackTex)[0];
    for (int n = 0; n <= 6; ++n) {
        uint32_t want = PictureColor(n);
        bool near = true;
        // Blue, green and red (shifts 0, 8 and 16) must each lie within 7 of the expected byte, so
        // a slightly shifted decoded colour still matches. Alpha is ignored.
        for (int s : {0, 8, 16})
            near = near && std::abs(int((t >> s) & 0xff) - int((want >> s) & 0xff)) < 8;
        // The search starts at n = 0, so a result of 0 means either the title colour or no match
        // at all.
        if (near) return n;
    }
    return 0;
}

TEST_F(RenderTex, the_loading_picture_is_the_next_random_number_and_every_scene_draws_one) {
    // The C library's first two numbers after each seed, worked out once: the first picks
    // the picture (n % 6 + 1), the second is what the generator gives after one draw.
    struct Case {
        unsigned seed;
        int picture;
        int following;
    } cases[] = {{1, 2, 846930886}, // 1804289383 % 6 = 1
                 {7, 4, 1863967299},
                 {12345, 4, 858300821},
                 {99, 1, 1878189524}};
    for (const Case &c : cases) {
        std::srand(c.seed);
        // Scene 8 takes its loading picture from the next rand(). With seed 1 that number gives
        // 1804289383 % 6 + 1 = 2.
        InitRenderTex(8);
        EXPECT_EQ(LoadedPicture(), c.picture) << "seed " << c.seed;
        // Reseeding before scene 0 shows the title scene uses up exactly one number, even though
        // its picture is fixed.
        std::srand(c.seed);
        InitRenderTex(0);
        EXPECT_EQ(std::rand(), c.following) << "the title also draws a number, seed " << c.seed;
    }
}

TEST_F(RenderTex, stage_clear_shows_the_picture_of_the_stage_just_cleared) {
    for (int16_t stage : {1, 2}) {
        NowPlaying = stage;
        // Scene 11 picks StageClear1 or StageClear2 from NowPlaying.
        InitRenderTex(11);
        EXPECT_EQ(LoadedPicture(), stage);
        D3DSURFACE_DESC desc{};
        lpBackTex->GetLevelDesc(0, &desc);
        // The pictures are 8 by 8, yet the texture is 512 square, so the stage-clear picture is
        // loaded at a fixed size.
        EXPECT_EQ(desc.Width, 512u);
        EXPECT_EQ(desc.Height, 512u);
    }
    // NowPlaying is put back to 0 so later tests do not run as stage 2.
    NowPlaying = 0;
}

TEST_F(RenderTex, a_scene_without_a_picture_builds_the_rest_and_loads_nothing) {
    InitRenderTex(3);
    EXPECT_EQ(lpBackTex, nullptr);
    EXPECT_NE(lpRenderTex, nullptr);
    EXPECT_NE(lpVB, nullptr);
    EXPECT_NE(lpBackVB, nullptr);
    IDirect3DSurface9 *target = nullptr;
    drawing->dev()->GetRenderTarget(0, &target);
    EXPECT_EQ(target, lpBackbuffer) << "the back buffer is the target again";
    // GetRenderTarget adds a reference, which is dropped here.
    if (target) target->Release();
}

TEST_F(RenderTex, rendering_draws_the_picture_into_the_target_then_the_target_over_the_screen) {
    InitRenderTex(0);
    ASSERT_NE(lpTexSurface, nullptr);
    qm::SetDrawLogEnabled(true);
    // The log is cleared right before the scene, so only RenderingTex's draws are counted.
    qm::ClearDrawLog();
    drawing->dev()->BeginScene();
    RenderingTex();
    drawing->dev()->EndScene();
    const auto &log = qm::DrawLog();
    ASSERT_EQ(log.size(), 2u);
    struct Pass {
        IDirect3DSurface9 *target;
        IDirect3DBaseTexture9 *texture;
        float right, bottom;
        D3DCOLOR color;
    } passes[] = {{lpTexSurface, lpBackTex, 1024, 512, 0x80FFFFFF},
                  {lpBackbuffer, lpRenderTex, 640, 480, 0xFFFFFFFF}};
    for (size_t i = 0; i < 2; ++i) {
        const qm::DrawRecord &r = log[i];
        EXPECT_EQ(r.kind, qm::DrawKind::Primitive);
        EXPECT_EQ(r.primitive, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(r.primitiveCount, 2u);
        EXPECT_EQ(r.fvf, TRVERTEX_FVF);
        EXPECT_EQ(r.stride, 28u);
        EXPECT_EQ(r.renderTarget, passes[i].target) << "pass " << i;
        EXPECT_EQ(r.texture0, passes[i].texture) << "pass " << i;
        EXPECT_EQ(r.zEnable, FALSE);
        EXPECT_EQ(r.lighting, FALSE);
        EXPECT_EQ(r.alphaBlend, FALSE);
        ASSERT_EQ(r.vertices.size(), 4 * sizeof(TRVERTEX));
        TRVERTEX v[4];
        std::memcpy(v, r.vertices.data(), sizeof v);
        // v[3] is the strip's last corner, and its x and y give the quad's size for each pass.
        EXPECT_EQ(v[3].x, passes[i].right);
        EXPECT_EQ(v[3].y, passes[i].bottom);
        EXPECT_EQ(v[3].tu, 1.0f);
        // The first pass tints the picture at half alpha, and the second copies the render texture
        // at full opacity.
        EXPECT_EQ(v[0].color, passes[i].color);
    }
    IDirect3DDevice9 *d = drawing->dev();
    DWORD z = 0, blend = 0, light = 0;
    d->GetRenderState(D3DRS_ZENABLE, &z);
    d->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    d->GetRenderState(D3DRS_LIGHTING, &light);
    // After both passes, depth, blending and lighting are back on and stage 0 has no texture, so
    // later drawing starts from the usual states.
    EXPECT_EQ(z, DWORD(TRUE));
    EXPECT_EQ(blend, DWORD(TRUE));
    EXPECT_EQ(light, DWORD(TRUE));
    IDirect3DBaseTexture9 *bound = nullptr;
    d->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
}

TEST_F(RenderTex, releasing_clears_everything_and_twice_is_harmless) {
    InitRenderTex(0);
    ReleaseRenderTex();
    // The second call runs on pointers already set to null.
    ReleaseRenderTex();
    EXPECT_EQ(lpRenderTex, nullptr);
    EXPECT_EQ(lpTexSurface, nullptr);
    EXPECT_EQ(lpVB, nullptr);
    EXPECT_EQ(lpBackVB, nullptr);
    EXPECT_EQ(lpBackTex, nullptr);
    qm::SetDrawLogEnabled(true);
    qm::ClearDrawLog();
    // There is no expectation here: the test passes as long as this call returns.
    RenderingTex(); // with nothing built it must not crash
}

} // namespace
