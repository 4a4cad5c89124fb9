// Boss 2 on the GL device (run under Xvfb): the hovering mouse in shades and each of its
// attacks, drawn the way the stage frame draws it, from a camera where the hero would stand.
// Each picture is saved under build/drawing_shots to be looked at; the checks read pixels
// where the boss and its effects must show.
#include "support/drawing.h"

#include "core/globals.h"
#include "boss/boss2.h"
#include "boss/boss2_states.h"
#include "effects/attack_effect.h"
#include "effects/circle.h"
#include "effects/spark.h"
#include "enemy/enemy.h"
#include "enemy/enemy_weapon.h"
#include "gfx/exfile.h"
#include "player/jet.h"
#include "stage/camera.h"

#include <cstdlib>

namespace {

using drawtest::Pixel;

// The clear colour is packed as ARGB, like the values Pixel returns. Painted counts every pixel
// that differs from it.
constexpr uint32_t kClear = 0xFF304060u;

class Boss2Gl : public ::testing::Test {
  protected:
    void SetUp() override {
        draw_ = std::make_unique<drawtest::Drawing>(false);
        ASSERT_TRUE(draw_->ok());
        qm::SetAssetRoot(QM_DATA_DIR);
        // The textures and effect stores that Boss2_Render and Boss2_Effect draw from are set up
        // before the boss loads. TearDown releases them after Boss2_Release.
        CreateETex();
        LoadEfTexs();
        InitTE();
        Enemy_Load();
        At_Init();
        Jet_Init();
        SetSceneLight(draw_->dev());
        draw_->dev()->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
        std::srand(3);
        // Stage 2 is selected for the code that reads NowPlaying. TearDown puts back 1 so that a
        // later test does not inherit stage 2.
        NowPlaying = 2;
        for (_Enemy &e : En)
            Enemy_Init(&e);
        OMC_Init(0.0f);
        Boss2_Load(&Boss2);
        // Battle state 3 is the fight. The first 15 slots are marked Type 19, which Run's enemy
        // loop skips, so only the weapon objects the boss puts in slots are moved.
        Boss2.bFlg = 3;
        E1Num = 15;
        for (int i = 0; i < 15; ++i)
            En[i].Type = 19;
        Boss2.vPos = D3DXVECTOR3(300.0f, 1.15f, 300.0f);
        Boss2.fFall = 0.698f;
        Boss2.fRot = 180.0f; // facing the camera
        D3DXMATRIX r, t;
        D3DXMatrixRotationY(&r, 3.1415927f);
        D3DXMatrixTranslation(&t, 300.0f, 1.15f, 300.0f);
        // In D3DX's row-vector order, r * t first turns the boss by pi about Y and then moves it
        // to its position, which matches fRot = 180 degrees.
        Boss2.mPos = r * t;
    }
    void TearDown() override {
        Boss2_Release();
        ReleaseETex();
        ReleaseEfTexs();
        ReleaseTE();
        Enemy_Release();
        SparkEnd();
        draw_.reset();
        NowPlaying = 1;
    }

    // Each frame runs the boss first and then the sparks. Only then are the weapon objects moved:
    // every slot of Type 18 or above, except 19 and 25. The hero stands at hero_, and damage and
    // knock-outs are thrown away.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            int16_t dam = 0;
            int32_t ko = 0;
            Boss2_Main(&Boss2, hero_, 0, &dam, &ko);
            Sparking();
            int16_t status = 0;
            for (_Enemy &e : En)
                if (e.Type >= 18 && e.Type != 19 && e.Type != 25)
                    Enemy_Sub(&e, hero_, 0, &dam, &ko, &status);
        }
    }

    // The boss as the stage frame draws it: lit pass, then the additive pass with the bolts'
    // trails, the ribbons and the blasts.
    std::vector<uint8_t> Shoot(const char *name, float back = 14.0f, float up = 4.0f,
                               float lookY = 2.0f) {
        IDirect3DDevice9 *dev = draw_->dev();
        draw_->BeginFrame(kClear);
        const D3DXVECTOR3 &b = Boss2.vPos;
        // The eye stands `back` units toward -z from the boss and `up` high, and it looks at the
        // boss's x and z at height lookY.
        D3DXVECTOR3 eye(b.x, up, b.z - back), at(b.x, lookY, b.z), vUp(0, 1, 0);
        D3DXMATRIX view, proj;
        D3DXMatrixLookAtLH(&view, &eye, &at, &vUp);
        // The 60-degree field and the 4:3 aspect match the 640x480 image that the rectangles below
        // index.
        D3DXMatrixPerspectiveFovLH(&proj, 60.0f * 0.017453292f, 1.3333334f, 1.0f, 1500.0f);
        dev->SetTransform(D3DTS_VIEW, &view);
        dev->SetTransform(D3DTS_PROJECTION, &proj);
        // The camera record sits 2.3 below and 4.5 toward +z from the eye. This is the offset
        // Boss3Gl::Look uses at a yaw of 0, so that code reading Cam faces this eye.
        D3DXMatrixTranslation(&Cam.mCam, eye.x, eye.y - 2.3f, eye.z + 4.5f);
        Cam.vShift = D3DXVECTOR3(0, 0, 0);
        Cam.sLock = 0;
        dev->SetRenderState(D3DRS_LIGHTING, TRUE);
        Boss2_Render();
        dev->SetRenderState(D3DRS_LIGHTING, FALSE);
        // A destination factor of ONE adds the effect colours on top of the lit pass. The blend
        // and the lighting are put back at the end of the frame.
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        Boss2_Effect();
        // With culling off, trails and ribbons draw whichever face is turned to the eye.
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        Jet_Render();
        At_Render();
        for (const _Enemy &e : En)
            if (e.Type == 18) Bom(e.vPos, 3.5f, e.Action, 3);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetRenderState(D3DRS_LIGHTING, TRUE);
        std::vector<uint8_t> rgba = draw_->EndFrame();
        drawtest::SavePng(name, rgba);
        return rgba;
    }

    // Pixels of a rectangle for which `pick` holds.
    template <class F>
    static int Count(const std::vector<uint8_t> &rgba, int x0, int y0, int x1, int y1, F pick) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = Pixel(rgba, x, y);
                // The channels are taken out of the packed pixel: red from bits 16 to 23, green
                // from bits 8 to 15 and blue from bits 0 to 7. `pick` also gets the raw pixel.
                if (pick(int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), p)) ++n;
            }
        return n;
    }
    static int Painted(const std::vector<uint8_t> &rgba, int x0, int y0, int x1, int y1) {
        // Any pixel that is not exactly the clear colour counts, even a faint blend.
        return Count(rgba, x0, y0, x1, y1, [](int, int, int, uint32_t p) { return p != kClear; });
    }
    static int Dark(const std::vector<uint8_t> &rgba, int x0, int y0, int x1, int y1) {
        // Near-black pixels, such as the shades, pass this test.
        return Count(rgba, x0, y0, x1, y1,
                     [](int r, int g, int b, uint32_t) { return r < 40 && g < 40 && b < 50; });
    }

    std::unique_ptr<drawtest::Drawing> draw_;
    // The hero stands 120 units toward -z from the boss at z = 300.
    D3DXVECTOR3 hero_{300.0f, 1.55f, 180.0f};
};

TEST_F(Boss2Gl, the_hovering_mouse_in_shades_faces_the_hero) {
    Run(1);
    Boss2.bType = 6; // held still while the picture is taken
    Boss2.AcLock = 1;
    auto shot = Shoot("boss2_hover", 7.0f, 2.5f, 1.5f);
    EXPECT_GT(Painted(shot, 220, 100, 420, 420), 15000) << "a body filling the middle";
    EXPECT_GT(Dark(shot, 240, 100, 400, 260), 300) << "the shades across its face";
    EXPECT_LT(Painted(shot, 0, 0, 60, 60), 10);
}

TEST_F(Boss2Gl, the_spinning_charge_trails_a_ribbon) {
    Boss2.bType = 1;
    Boss2.vBoost = D3DXVECTOR3(0.0f, 0.0f, 2.4f);
    Boss2.fRot = 90.0f; // charging across the view
    Run(9);
    ASSERT_EQ(Boss2.bType, 1);
    ASSERT_NE(Boss2.EffectNo, -1);
    auto shot = Shoot("boss2_charge", 20.0f);
    EXPECT_GT(Painted(shot, 120, 120, 520, 400), 3000) << "the tumbling boss";
    int ribbon = Count(shot, 0, 0, 640, 480, [](int r, int g, int b, uint32_t) {
        // The ribbon test wants a bright pixel whose strongest and weakest channels differ by more
        // than 80. This keeps out grey and white.
        int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
        return hi > 120 && hi - lo > 80;
    });
    EXPECT_GT(ribbon, 400) << "its coloured ribbon behind it";
}

TEST_F(Boss2Gl, the_spark_field_crackles_yellow_around_it) {
    Boss2.bType = 4;
    Boss2.AcLock = 200;
    SparkInit();
    Run(20);
    auto shot = Shoot("boss2_sparks");
    int yellow = Count(shot, 0, 0, 640, 480,
                       [](int r, int g, int b, uint32_t) { return r > 180 && g > 180 && b < 120; });
    EXPECT_GT(yellow, 300) << "the sparks";
}

TEST_F(Boss2Gl, the_dive_sends_a_blue_shock_ring_over_the_ground) {
    Boss2.bType = 5;
    Boss2.AcLock = 2;
    // The camera is set wide and high so that the ring shows spreading over the ground.
    Boss2.fFall = 12.0f;
    Run(14);
    ASSERT_EQ(Boss2.bType, 5);
    auto shot = Shoot("boss2_ring", 40.0f, 18.0f, 1.0f);
    int blue = Count(shot, 0, 0, 640, 480,
                     [](int r, int, int b, uint32_t) { return b > 150 && b > r + 60; });
    EXPECT_GT(blue, 2000) << "the ring spreading";
}

TEST_F(Boss2Gl, the_laser_fan_sends_twelve_trailing_bolts) {
    Boss2.bType = 6;
    hero_ = D3DXVECTOR3(300.0f, 1.55f, 260.0f);
    Run(4);
    // The bolts fanned downward meet the floor under the hovering boss at once.
    int bolts = 0;
    // Slots 2 to 13 are checked for Type 27. These are twelve slots, one for each bolt of the fan,
    // and eight or more must hold a bolt.
    for (int i = 2; i <= 13; ++i)
        bolts += En[i].Type == 27 ? 1 : 0;
    ASSERT_GE(bolts, 8);
    auto shot = Shoot("boss2_lasers", 12.0f, 4.0f, 2.0f);
    int coloured = Count(shot, 0, 0, 640, 480, [](int r, int g, int b, uint32_t) {
        int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
        return hi > 150 && hi - lo > 100;
    });
    EXPECT_GT(coloured, 1000) << "bright one-colour ribbons";
}

TEST_F(Boss2Gl, bubbles_float_out_at_the_hero) {
    // The two bubbles start 5 units to the left and right of the boss, so each one falls into the
    // half of the image that is checked for it below.
    boss2::MakeBubble(&En[0], Boss2.vPos + D3DXVECTOR3(-5.0f, 3.0f, -3.0f), 0.9f, 1.0f, 1.0f, 1);
    boss2::MakeBubble(&En[1], Boss2.vPos + D3DXVECTOR3(5.0f, 3.0f, -3.0f), 0.5f, 0.5f, 10.0f, 1);
    Boss2.bType = 6;
    Boss2.AcLock = 1;
    Run(1);
    auto shot = Shoot("boss2_bubbles", 16.0f, 5.0f, 3.0f);
    EXPECT_GT(Painted(shot, 60, 40, 260, 300), 4000) << "the slow bubble on the left";
    EXPECT_GT(Painted(shot, 380, 80, 560, 280), 1500) << "the small fast one on the right";
}

TEST_F(Boss2Gl, the_super_charge_ends_in_bombs_and_a_ring) {
    Boss2.bType = 7;
    Boss2.AcLock = 2;
    Boss2.fFall = 0.698f;
    SparkInit();
    Run(4);
    ASSERT_EQ(Boss2.bType, 7);
    int blasts = 0;
    for (int i = 0; i < 15; ++i)
        blasts += En[i].Type == 18 ? 1 : 0;
    // Exactly eight of the first 15 slots must hold a blast.
    EXPECT_EQ(blasts, 8);
    auto shot = Shoot("boss2_super_bombs", 25.0f, 8.0f, 3.0f);
    EXPECT_GT(Painted(shot, 100, 60, 540, 420), 20000) << "blasts all round it";
}

} // namespace
