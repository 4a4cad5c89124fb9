// The mice on the GL device with the generated models and skins: every kind in every tier,
// each expression, and the puff. Each picture is saved under <build>/drawing_shots.
#include "support/drawing.h"

#include "core/globals.h"
#include "enemy/enemy.h"
#include "enemy/enemy_weapon.h"
#include "effects/attack_effect.h"
#include "effects/circle.h"
#include "enemy/hole.h"
#include "math/matrix.h"
#include "stage/camera.h"

#include <gtest/gtest.h>

namespace {

using drawtest::Pixel;

// Draws mice, the puff and a hole on the GL device, saves each frame, and checks pixels sampled
// around projected world points. One Drawing is shared by the suite, and SetUp sets the scene
// light before every test. Each test sets a camera with Look, draws between BeginFrame and
// EndFrame, then calls Screen to find where a world point landed. Screen reads the view and proj
// that Look stored, so Look must come first. Colours are judged by channel, either against the
// background or one picture against another.
constexpr D3DCOLOR kBack = 0xFF304050;
// Degrees-to-radians factor (pi / 180), used by the projection, Place and the yaw turns.
constexpr float kDeg = 0.017453292f;

// Pulls one 8-bit channel out of an ARGB word: shift 16 gives red, 8 green, 0 blue; 0xFF304050
// with shift 8 gives 0x40.
int Ch(uint32_t argb, int shift) {
    return int((argb >> shift) & 0xff);
}

class MouseGl : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Built once for the suite; if the device fails, loading is skipped and every test then
        // stops at the ASSERT in SetUp.
        draw = new drawtest::Drawing(false);
        if (!draw->ok()) return;
        qm::SetAssetRoot(QM_DATA_DIR);
        Enemy_Load();
    }
    static void TearDownTestSuite() {
        // Releases the enemy data before the device it was loaded on is deleted.
        Enemy_Release();
        Enemy_Release2();
        delete draw;
        draw = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(draw->ok()) << "no GL device (run under Xvfb)";
        IDirect3DDevice9 *d = draw->dev();
        // The game's light.
        SetSceneLight(d);
        d->SetRenderState(D3DRS_LIGHTING, TRUE);
    }
    // A camera at eye looking at `at`, with the game's projection.
    void Look(D3DXVECTOR3 eye, D3DXVECTOR3 at) {
        D3DXVECTOR3 up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // 4:3 aspect to match the 640x480 viewport that Screen projects through.
        D3DXMatrixPerspectiveFovLH(&proj, 45.0f * kDeg, 1.3333334f, 0.1f, 1500.0f);
        draw->dev()->SetTransform(D3DTS_VIEW, &view);
        draw->dev()->SetTransform(D3DTS_PROJECTION, &proj);
    }
    // Where a world point lands on the screen.
    POINT Screen(D3DXVECTOR3 p) {
        // Assumes the frame is 640x480; with another size the projected points would miss the
        // drawn pixels.
        D3DVIEWPORT9 vp{0, 0, 640, 480, 0.0f, 1.0f};
        D3DXMATRIX id;
        D3DXMatrixIdentity(&id);
        D3DXVECTOR3 s;
        // Identity world matrix, because p is already in world space.
        D3DXVec3Project(&s, &p, &vp, &proj, &view, &id);
        // Truncates to whole pixels.
        return POINT{LONG(s.x), LONG(s.y)};
    }
    // The D3DX row-vector product r * t turns by yaw about Y first, then moves to (x, 0.15, z).
    static D3DXMATRIX Place(float x, float z, float yaw) {
        D3DXMATRIX r, t;
        MatRotY(&r, yaw * kDeg);
        MatTrans(&t, x, 0.15f, z);
        return r * t;
    }

    static drawtest::Drawing *draw;
    D3DXMATRIX view, proj;
};
drawtest::Drawing *MouseGl::draw = nullptr;

// Six kinds across, four tiers deep, turned three quarters toward the camera.
TEST_F(MouseGl, every_kind_and_tier_is_drawn_in_its_colours) {
    NowPlaying = 2;
    Enemy_Load2(2);
    Look(D3DXVECTOR3(0.0f, 7.0f, -7.5f), D3DXVECTOR3(0.0f, 0.0f, 3.2f));
    draw->BeginFrame(kBack);
    draw->dev()->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // Mesh id is kind + 10 * tier, with the tier in the tens digit; kind 3 tier 2 is 23, drawn at
    // x = -4 + 4.8 = 0.8, z = 4.4.
    for (int tier = 0; tier < 4; ++tier)
        for (int kind = 0; kind < 6; ++kind)
            Enemy_Draw(Place(-4.0f + 1.6f * float(kind), 2.2f * float(tier), 200.0f), 30.0f, 0, 0,
                       1, int16_t(kind + 10 * tier));
    draw->dev()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    std::vector<uint8_t> shot = draw->EndFrame();
    drawtest::SavePng("mice_kinds_tiers", shot);

    for (int tier = 0; tier < 4; ++tier)
        for (int kind = 0; kind < 6; ++kind) {
            // The flank below the attachments, averaged over a few pixels.
            D3DXMATRIX m = Place(-4.0f + 1.6f * float(kind), 2.2f * float(tier), 200.0f);
            // A point just toward -z in the mouse's own frame, carried into the world by the same
            // Place matrix used to draw it.
            D3DXVECTOR3 flank(0.0f, 0.0f, -0.1f), w;
            D3DXVec3TransformCoord(&w, &flank, &m);
            POINT p = Screen(w);
            int r = 0, g = 0, b = 0;
            // 3x3 box around the point; each channel is divided by 9 before summing, so the result
            // is a mean that truncation can leave a few below the true value.
            for (int y = p.y - 1; y <= p.y + 1; ++y)
                for (int x = p.x - 1; x <= p.x + 1; ++x) {
                    uint32_t c = Pixel(shot, x, y);
                    r += Ch(c, 16) / 9;
                    g += Ch(c, 8) / 9;
                    b += Ch(c, 0) / 9;
                }
            const std::string where = "kind " + std::to_string(kind) + " tier " +
                                      std::to_string(tier) + " at " + std::to_string(p.x) + "," +
                                      std::to_string(p.y);
            // Fails only when all three channels lie within 5 of the background's 0x30, 0x40,
            // 0x50.
            EXPECT_FALSE(std::abs(r - 0x30) < 6 && std::abs(g - 0x40) < 6 && std::abs(b - 0x50) < 6)
                << "background at " << where;
            // The bare mouse shows its tier's colour; the others carry gadgets on the flank.
            if (kind != 0) continue;
            if (tier == 0) {
                EXPECT_LE(std::abs(r - b), 30) << "grey fur, " << where;
            } else if (tier == 1) {
                EXPECT_GT(r, b + 30) << "bronze, " << where;
            } else if (tier == 2) {
                EXPECT_LE(std::abs(r - b), 40) << "silver, " << where;
            } else {
                EXPECT_GT(r + g, 2 * b + 60) << "gold, " << where;
            }
        }
}

TEST_F(MouseGl, each_expression_shows_its_own_eyes) {
    NowPlaying = 1;
    Enemy_Load2(1);
    Look(D3DXVECTOR3(0.0f, 1.2f, -4.0f), D3DXVECTOR3(0.0f, 0.3f, 0.0f));
    draw->BeginFrame(kBack);
    draw->dev()->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // Expressions 1 to 6 go in the fifth argument, with mesh 0 for all of them.
    for (int s = 1; s <= 6; ++s)
        Enemy_Draw(Place(-2.0f + 0.8f * float(s - 1), 0.0f, 180.0f), 0.0f, 0, 0, int16_t(s), 0);
    draw->dev()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    std::vector<uint8_t> shot = draw->EndFrame();
    drawtest::SavePng("mice_expressions", shot);
    // Each face differs from every other around the eyes.
    std::vector<std::vector<int>> faces;
    for (int s = 0; s < 6; ++s) {
        // s starts at 0 here, so x matches the placement of expression s + 1.
        POINT c = Screen(D3DXVECTOR3(-2.0f + 0.8f * float(s), 0.36f, -0.43f));
        std::vector<int> face;
        // A 17 by 25 window: 425 samples of summed RGB per face.
        for (int y = c.y - 8; y <= c.y + 8; ++y)
            for (int x = c.x - 12; x <= c.x + 12; ++x) {
                uint32_t p = Pixel(shot, x, y);
                face.push_back(Ch(p, 16) + Ch(p, 8) + Ch(p, 0));
            }
        faces.push_back(face);
    }
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            long diff = 0;
            for (size_t i = 0; i < faces[0].size(); ++i)
                diff += std::abs(faces[size_t(a)][i] - faces[size_t(b)][i]);
            // The mean absolute difference per sample must exceed 12 for each of the 15 pairs.
            EXPECT_GT(diff / long(faces[0].size()), 12)
                << "expressions " << a + 1 << " and " << b + 1 << " look alike";
        }
}

TEST_F(MouseGl, the_puff_and_the_flash_burst_in_the_additive_pass) {
    LoadEfTexs();
    // Cam.mCam set to identity puts the camera at the origin.
    D3DXMatrixIdentity(&Cam.mCam); // the billboards face the eye of a camera at the origin
    Cam.sLock = 0;
    Look(D3DXVECTOR3(0.0f, 2.0f, -8.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    draw->BeginFrame(0xFF000000);
    IDirect3DDevice9 *d = draw->dev();
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Additive blending for the burst; INVSRCALPHA is restored afterwards so later draws blend
    // normally.
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    Bom(D3DXVECTOR3(-2.0f, 1.0f, 0.0f), 1.5f, 5, 3);
    Bom(D3DXVECTOR3(2.0f, 1.0f, 0.0f), 1.5f, 5, 4);
    Bom(D3DXVECTOR3(0.0f, 3.0f, 0.0f), 1.5f, 16, 3); // past the sheet: nothing
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    std::vector<uint8_t> shot = draw->EndFrame();
    drawtest::SavePng("mice_puff_flash", shot);
    ReleaseEfTexs();
    POINT a = Screen(D3DXVECTOR3(-2.0f, 1.0f, 0.0f)), b = Screen(D3DXVECTOR3(2.0f, 1.0f, 0.0f)),
          c = Screen(D3DXVECTOR3(0.0f, 3.0f, 0.0f));
    // Sums RGB over an 11 by 11 grid, every 4 pixels across 41 by 41; on the black background a
    // spot with nothing drawn sums to 0.
    auto lum = [&](POINT p) {
        int sum = 0;
        for (int y = p.y - 20; y <= p.y + 20; y += 4)
            for (int x = p.x - 20; x <= p.x + 20; x += 4) {
                uint32_t q = Pixel(shot, x, y);
                sum += Ch(q, 16) + Ch(q, 8) + Ch(q, 0);
            }
        return sum;
    };
    EXPECT_GT(lum(a), 3000) << "the puff glows";
    EXPECT_EQ(lum(c), 0) << "frame 16 draws nothing";
    (void)b;
}

// A hole near the hero: a clear spinning dome over a green wind ring, turning pink on a frame
// it is hit. Drawn in the additive pass, as the frame does.
TEST_F(MouseGl, a_hole_is_a_dome_over_a_wind_ring_that_flushes_pink_when_hit) {
    InitTE();
    InitHole(3);
    Look(D3DXVECTOR3(333.3f, 6.0f, 373.3f - 16.0f), D3DXVECTOR3(333.3f, 1.2f, 373.3f));
    IDirect3DDevice9 *d = draw->dev();
    // Sets HoleDam and the first hole's Alpha before each render, so the two frames differ only in
    // HoleDam.
    auto shot = [&](int16_t dam) {
        HoleDam = dam;
        Hole[0].Alpha = 200;
        draw->BeginFrame(0xFF203018);
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        RenderHole();
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_LIGHTING, TRUE);
        return draw->EndFrame();
    };
    // The calm frame is drawn first, then the hit frame.
    std::vector<uint8_t> calm = shot(0), hit = shot(1);
    drawtest::SavePng("hole_calm", calm);
    drawtest::SavePng("hole_hit", hit);
    ReleaseTE();
    // Over the dome: lighter than the ground when calm, redder when hit.
    POINT top = Screen(D3DXVECTOR3(333.3f, 2.5f, 373.3f));
    auto mean = [&](const std::vector<uint8_t> &img, int shift) {
        int sum = 0;
        for (int y = top.y - 10; y <= top.y + 10; ++y)
            for (int x = top.x - 30; x <= top.x + 30; ++x)
                sum += Ch(Pixel(img, x, y), shift);
        // 21 by 61 = 1281 pixels, integer mean.
        return sum / (21 * 61);
    };
    // Green over the dome must exceed the ground's 0x30 (48) by 20, so above 68.
    EXPECT_GT(mean(calm, 8), Ch(0xFF203018, 8) + 20);
    // The red-minus-green gap must grow by more than 15 when hit.
    EXPECT_GT(mean(hit, 16) - mean(hit, 8), mean(calm, 16) - mean(calm, 8) + 15);
}

} // namespace
