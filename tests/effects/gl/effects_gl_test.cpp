// The hero's effects on the GL device, in the additive pass as the frame draws it: an attack
// ribbon trailing an arc, the green charge particles, dust bursts, and the big smoke. The
// shots are saved for a person to look at; the checks read the colours where each must show.
#include "support/drawing.h"

#include "effects/attack_effect.h"
#include "effects/power.h"
#include "effects/smoke.h"
#include "stage/camera.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr D3DCOLOR kBack = 0xFF283828;

class EffectsGl : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(false); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(drawing->ok()) << "no GL device (run under Xvfb)";
        qm::SetAssetRoot(QM_DATA_DIR);
        LoadEfTexs();
        Pow_Load();
        Smoke_Load();
        At_Init();
        BSFlg = 0;
        // The chase camera's eye at rest, which the billboards turn toward.
        D3DXMatrixIdentity(&Cam.mCam);
        Cam.vShift = D3DXVECTOR3(0, 0, 0);
        Cam.sLock = 0;
        IDirect3DDevice9 *d = drawing->dev();
        D3DXVECTOR3 eye(0, 2.3f, -4.5f), at(0, 1.2f, 3), up(0, 1, 0);
        D3DXMATRIX view, proj;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&proj, 0.785f, 640.0f / 480.0f, 0.1f, 200.0f);
        d->SetTransform(D3DTS_VIEW, &view);
        d->SetTransform(D3DTS_PROJECTION, &proj);
    }
    void TearDown() override {
        if (!drawing->ok()) return;
        ReleaseEfTexs();
        Pow_Release();
        Pow_End();
        ReleaseEfTexs();
        EXPECT_EQ(lpSmoke, nullptr);
        EXPECT_EQ(lpPow, nullptr);
    }
    // Opens the additive pass the way the frame does, runs `draw`, closes it.
    template <typename F> std::vector<uint8_t> Additive(F draw) {
        IDirect3DDevice9 *d = drawing->dev();
        drawing->BeginFrame(kBack);
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        draw();
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_LIGHTING, TRUE);
        return drawing->EndFrame();
    }
    // Pixels in a rectangle where channel `hi` (16 red, 8 green, 0 blue) beats the others by
    // `by` over the background.
    static int Dominant(const std::vector<uint8_t> &s, int x0, int y0, int x1, int y1, int hi,
                        int by) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = drawtest::Pixel(s, x, y);
                int c[3] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
                int k = hi == 16 ? 0 : hi == 8 ? 1 : 2;
                n += c[k] > c[(k + 1) % 3] + by && c[k] > c[(k + 2) % 3] + by;
            }
        return n;
    }
    static int Brighter(const std::vector<uint8_t> &s, int x0, int y0, int x1, int y1, int by) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = drawtest::Pixel(s, x, y);
                int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
                n += sum > 0x28 + 0x38 + 0x28 + by;
            }
        return n;
    }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *EffectsGl::drawing = nullptr;

} // namespace

TEST_F(EffectsGl, ribbon_particles_and_dust_show_in_the_additive_pass) {
    std::srand(21);
    // A ribbon swung round a quarter circle upright on the left, its band facing the camera.
    int16_t h = -1;
    for (int k = 0; k <= 9; ++k) {
        D3DXMATRIX r, t, m;
        D3DXMatrixRotationZ(&r, float(k) * 9.0f * 0.017453292f);
        D3DXMatrixTranslation(&t, -2.5f, 1.0f, 5.0f);
        D3DXMATRIX arm;
        D3DXMatrixTranslation(&arm, 0, 1.5f, 0);
        m = arm * r * t;
        if (k == 0)
            At_Set(m, &h, 2.0f);
        else
            At_Update(m, h);
    }
    ASSERT_EQ(h, 0);
    mAtack[0].R = 40, mAtack[0].G = 120, mAtack[0].B = 250;
    // Charge particles straight ahead of a hero at the origin, after three seconds of charge.
    Pow_Init(D3DXVECTOR3(0, 1.2f, 3.0f), 0);
    for (int f = 0; f < 180; ++f)
        Pow_Main();
    // Dust on the right, ten frames after a hard landing.
    Smoke_Init(D3DXVECTOR3(2.5f, 0.3f, 3));
    Smoke_Init(D3DXVECTOR3(2.8f, 0.3f, 3.5f));
    for (int f = 0; f < 10; ++f)
        Smoking();
    auto shot = Additive([] {
        At_Render();
        Smoke_Render();
        Pow_Draw();
    });
    drawtest::SavePng("effects_ribbon_power_dust", shot);
    EXPECT_GT(Dominant(shot, 0, 100, 260, 420, 0, 40), 500) << "blue ribbon on the left";
    EXPECT_GT(Dominant(shot, 200, 60, 440, 360, 8, 60), 40) << "green particles ahead";
    EXPECT_GT(Brighter(shot, 420, 150, 640, 420, 60), 300) << "dust on the right";
}

TEST_F(EffectsGl, the_big_smoke_rises_grey_where_the_hero_fell) {
    std::srand(4);
    int frames = 0;
    while (!BigSmoke_Init(D3DXVECTOR3(0, 0, 4), 0.0f) && frames < 200) {
        BigSmoke_Move();
        ++frames;
    }
    for (int f = 0; f < 20; ++f)
        BigSmoke_Move();
    auto shot = Additive([] { BigSmoke_Render(0.0f); });
    drawtest::SavePng("effects_big_smoke", shot);
    // Grey, not coloured: the column darkens what is behind it and adds at most 50 a channel.
    int lit = Brighter(shot, 160, 0, 480, 300, 12);
    EXPECT_GT(lit, 2000);
    EXPECT_EQ(Dominant(shot, 0, 0, 640, 480, 16, 40), 0);
    // Done, it is gone for good and reports it once.
    int reports = 0;
    for (int f = 0; f < 300; ++f)
        reports += BigSmoke_Move();
    EXPECT_EQ(reports, 1);
}

// A glow drawn through its cell's lit outline shows the same pixels as its whole quad, and
// hides what is drawn behind it afterwards just as the whole quad's depth did: every cell of
// the blast and smoke sheets, close to the camera and turned so perspective bends it. Only
// rounding in the rasterizer's interpolation may differ.
TEST_F(EffectsGl, glows_trimmed_to_their_lit_outline_match_the_whole_quad) {
    IDirect3DDevice9 *d = drawing->dev();
    D3DXMATRIX world, turn, behind;
    D3DXMatrixRotationYawPitchRoll(&turn, 0.9f, 0.4f, 0.2f);
    D3DXMatrixTranslation(&world, 0.3f, 1.2f, 0.2f);
    world = turn * world;
    D3DXMatrixTranslation(&behind, 0.0f, 1.2f, 6.0f);
    const _TLVERTEX probe[4] = {{{-9, 9, 0}, 0xFF2060FF, {0, 0}},
                                {{9, 9, 0}, 0xFF2060FF, {1, 0}},
                                {{9, -9, 0}, 0xFF2060FF, {1, 1}},
                                {{-9, -9, 0}, 0xFF2060FF, {0, 1}}};
    for (int16_t tex : {int16_t(2), int16_t(3), int16_t(4)}) {
        const int grid = tex == 2 ? 2 : 4;
        for (int cell = 0; cell < grid * grid; ++cell) {
            const float du = 1.0f / float(grid);
            const float u = float(cell % grid) * du, v = float(cell / grid) * du;
            const _TLVERTEX q[4] = {{{-2, 2, 0}, 0xFFFFFFFF, {u, v}},
                                    {{2, 2, 0}, 0xFFFFFFFF, {u + du, v}},
                                    {{2, -2, 0}, 0xFFFFFFFF, {u + du, v + du}},
                                    {{-2, -2, 0}, 0xFFFFFFFF, {u, v + du}}};
            auto draw = [&](const GlowOutline &o) {
                return Additive([&] {
                    SetEfTex(tex);
                    d->SetFVF(TLVERTEX_FVF);
                    d->SetTransform(D3DTS_WORLD, &world);
                    DrawGlowQuad(d, q, o, 2);
                    // A blue sheet further off, drawn later: the glow's depth hides part of it.
                    d->SetTexture(0, nullptr);
                    d->SetTransform(D3DTS_WORLD, &behind);
                    d->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, probe, sizeof(_TLVERTEX));
                });
            };
            const std::vector<uint8_t> whole = draw(GlowOutline{});
            const std::vector<uint8_t> trimmed = draw(EfOutline(tex, grid, cell));
            // Colour may differ by rounding, a step a draw. A pixel whose centre lies on the
            // quad's border within rounding may fall either side of the trimmed border.
            int rounding = 0, flipped = 0;
            for (size_t i = 0; i + 3 < whole.size(); i += 4) {
                int m = 0;
                for (int c = 0; c < 3; ++c)
                    m = std::max(m, std::abs(int(whole[i + c]) - int(trimmed[i + c])));
                rounding += m > 0 && m <= 2;
                flipped += m > 2;
            }
            EXPECT_LE(flipped, 2) << "texture " << tex << " cell " << cell << " (" << rounding
                                  << " pixels differ by rounding)";
            if (tex == 3 && cell == 3) drawtest::SavePng("effects_glow_trimmed", trimmed);
        }
    }
}
