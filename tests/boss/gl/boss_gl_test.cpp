// Boss 1 on the GL device (run under Xvfb): the boss in each of its attacks, drawn the way
// the stage frame draws it, from a camera standing where the hero would. Each picture is
// saved under build/drawing_shots to be looked at; the checks read pixels where the boss,
// its afro globe and its effects must show.
#include "support/drawing.h"

#include "core/globals.h"
#include "boss/boss.h"
#include "boss/boss1.h"
#include "effects/attack_effect.h"
#include "effects/circle.h"
#include "effects/spark.h"
#include "enemy/enemy.h"
#include "enemy/enemy_weapon.h"
#include "gfx/exfile.h"
#include "stage/camera.h"

#include <cstdlib>

namespace {

using drawtest::Pixel;

class BossGl : public ::testing::Test {
  protected:
    void SetUp() override {
        draw_ = std::make_unique<drawtest::Drawing>(false);
        ASSERT_TRUE(draw_->ok());
        qm::SetAssetRoot(QM_DATA_DIR);
        // What start-up loads for the whole run: the eyes, the effect and wind textures.
        CreateETex();
        LoadEfTexs();
        InitTE();
        Enemy_Load();
        SetSceneLight(draw_->dev());
        draw_->dev()->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
        std::srand(3);
        NowPlaying = 1;
        for (_Enemy &e : En)
            Enemy_Init(&e);
        OMC_Init(0.0f);
        Boss1_Load(&Boss1);
        Boss1.bFlg = 3;
        E1Num = 25;
        for (int i = 0; i < 25; ++i)
            En[i].Type = 19;
        Boss1.vPos = D3DXVECTOR3(300.0f, Boss1.G_Height, 300.0f);
        Boss1.fFall = 0.0f;
        Boss1.fRot = 180.0f; // facing the camera
    }
    void TearDown() override {
        Boss1_Release();
        ReleaseETex();
        ReleaseEfTexs();
        ReleaseTE();
        Enemy_Release();
        SparkEnd();
        draw_.reset();
    }

    // Frames of the boss with the hero far in front of it, so nothing it does reaches him.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            int16_t dam = 0;
            int32_t ko = 0;
            Boss1_Main(&Boss1, hero_, 0, &dam, &ko);
            Sparking();
            int16_t status = 0;
            for (_Enemy &e : En)
                if (e.Type >= 18 && e.Type != 19 && e.Type != 25)
                    Enemy_Sub(&e, hero_, 0, &dam, &ko, &status);
        }
    }

    // The boss as the stage frame draws it: lit pass, then the additive pass.
    std::vector<uint8_t> Shoot(const char *name, float back = 32.0f, float up = 10.0f) {
        IDirect3DDevice9 *dev = draw_->dev();
        draw_->BeginFrame(0xFF304060);
        D3DXVECTOR3 eye(300.0f, up, 300.0f - back), at(300.0f, 5.0f, 300.0f), vUp(0, 1, 0);
        D3DXMATRIX view, proj;
        D3DXMatrixLookAtLH(&view, &eye, &at, &vUp);
        D3DXMatrixPerspectiveFovLH(&proj, 60.0f * 0.017453292f, 1.3333334f, 1.0f, 1500.0f);
        dev->SetTransform(D3DTS_VIEW, &view);
        dev->SetTransform(D3DTS_PROJECTION, &proj);
        // The billboards face this eye.
        D3DXMatrixTranslation(&Cam.mCam, 300.0f, up - 2.3f, 300.0f - back + 4.5f);
        Cam.vShift = D3DXVECTOR3(0, 0, 0);
        Cam.sLock = 0;
        dev->SetRenderState(D3DRS_LIGHTING, TRUE);
        Enemy_Render(); // the missiles in the boss's slots
        Boss1_Render();
        dev->SetRenderState(D3DRS_LIGHTING, FALSE);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        Boss1_Effect();
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetRenderState(D3DRS_LIGHTING, TRUE);
        std::vector<uint8_t> rgba = draw_->EndFrame();
        drawtest::SavePng(name, rgba);
        return rgba;
    }

    // Pixels of a rectangle that differ from the clear colour.
    static int Painted(const std::vector<uint8_t> &rgba, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel(rgba, x, y) != 0xFF304060u) ++n;
        return n;
    }

    // Pixels of a rectangle whose colour passes `is`.
    template <typename Is>
    static int Count(const std::vector<uint8_t> &rgba, int x0, int y0, int x1, int y1, Is is) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = Pixel(rgba, x, y);
                n += is(int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)) ? 1 : 0;
            }
        return n;
    }

    // Orange-yellow pixels, as fire adds them.
    static int Fiery(const std::vector<uint8_t> &rgba) {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                uint32_t p = Pixel(rgba, x, y);
                int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                if (r > 200 && g > 90 && b < 140) ++n;
            }
        return n;
    }

    std::unique_ptr<drawtest::Drawing> draw_;
    D3DXVECTOR3 hero_{300.0f, 0.0f, 200.0f};
};

TEST_F(BossGl, the_afro_mouse_stands_in_the_middle) {
    Run(2);
    auto shot = Shoot("boss1_roam");
    EXPECT_GT(Painted(shot, 260, 160, 380, 320), 8000) << "a big body in the middle";
    EXPECT_LT(Painted(shot, 0, 0, 100, 100), 10) << "and nothing in the corner";
}

TEST_F(BossGl, the_afro_grows_into_a_ball_for_the_roll) {
    Boss1.bType = 3;
    Run(40); // the hop grows the globe to full size
    ASSERT_GT(Boss1.fASize, 0.9f);
    auto shot = Shoot("boss1_afro_roll", 45.0f);
    EXPECT_GT(Painted(shot, 200, 0, 440, 240), 10000) << "a ball of hair";
}

TEST_F(BossGl, the_super_attack_holds_a_fireball_in_sparks) {
    Boss1.bType = 9;
    Boss1.fFall = 4.0f;
    int frames = 0;
    while (!(Boss1.AcLock == 2) && frames++ < 400)
        Run(1);
    ASSERT_EQ(Boss1.AcLock, 2);
    ASSERT_EQ(Spa.Flg, 1);
    Run(3);
    auto shot = Shoot("boss1_super_fireball");
    EXPECT_GT(Painted(shot, 100, 100, 540, 420), 10000);
    EXPECT_GT(Fiery(shot), 100) << "the fireball in its hand";
}

TEST_F(BossGl, the_landing_ring_spreads_on_the_ground) {
    Boss1.bType = 1;
    Boss1.AcLock = 2;
    Boss1.fFall = 3.0f;
    Run(12);
    ASSERT_EQ(Boss1.bType, 1);
    auto shot = Shoot("boss1_landing_ring", 50.0f, 30.0f);
    // Seen from 30 up and 50 back, the blue ring lies on the ground around the boss: its far
    // rim crosses the middle of the picture from side to side and shows nowhere else; the
    // white flash of the landing covers the ground on both sides in front; nothing of either
    // rises into the sky above the rim.
    auto blue = [](int r, int, int b) { return b - r > 100 && b > 180; };
    auto white = [](int r, int g, int b) { return r > 150 && g > 150 && b > 180; };
    EXPECT_GT(Count(shot, 0, 140, 320, 260, blue), 800) << "the far rim, left half";
    EXPECT_GT(Count(shot, 320, 140, 640, 260, blue), 800) << "the far rim, right half";
    EXPECT_LT(Count(shot, 0, 260, 640, 480, blue) + Count(shot, 0, 0, 640, 140, blue), 50);
    EXPECT_GT(Count(shot, 0, 320, 220, 480, white), 10000) << "the flash, left";
    EXPECT_GT(Count(shot, 420, 320, 640, 480, white), 10000) << "the flash, right";
    EXPECT_LT(Painted(shot, 0, 0, 640, 130), 50) << "above the rim is sky";
    EXPECT_GT(Painted(shot, 260, 190, 380, 290), 4000) << "the boss in the middle";
}

TEST_F(BossGl, arms_out_for_the_spin_and_the_windmill) {
    Boss1.bType = 2;
    InitBossMotion(Boss1.mPos);
    SetBossMotionType(3);
    Run(20);
    auto spin = Shoot("boss1_spin");
    Boss1.bType = 13;
    Boss1.Action = 0;
    Boss1.AcLock = 150;
    InitBossMotion(Boss1.mPos);
    SetBossMotionType(11);
    Run(7);
    auto windmill = Shoot("boss1_windmill");
    EXPECT_GT(Painted(spin, 220, 240, 260, 280), 100) << "an arm stretched out";
    EXPECT_GT(Painted(windmill, 260, 160, 380, 320), 6000);
}

TEST_F(BossGl, afro_drops_and_the_blow_up) {
    hero_ = D3DXVECTOR3(300.0f, 0.0f, 280.0f); // the globes fall between him and the camera
    Boss1.bType = 7;
    Run(30);
    auto drops = Shoot("boss1_afro_drop", 45.0f, 15.0f);
    EXPECT_GT(Painted(drops, 0, 0, 640, 480), 5000);
    Boss1.bType = 5;
    Boss1.wRot = 0.0f;
    Boss1.fASize = 0.0f;
    Run(3);
    auto blow = Shoot("boss1_blow_up", 60.0f, 15.0f);
    EXPECT_GT(Painted(blow, 0, 0, 640, 480), 60000);
}

TEST_F(BossGl, the_afro_lifts_and_missiles_fly_from_the_head) {
    hero_ = D3DXVECTOR3(340.0f, 0.0f, 300.0f); // off to the side: the missiles cross the view
    Boss1.bType = 10;
    InitBossMotion(Boss1.mPos);
    SetBossMotionType(1);
    // The volley's launches follow the random sequence the whole frame draws from, so wait
    // for the missiles instead of counting frames.
    auto Flying = [] {
        int n = 0;
        for (int i = 0; i < 25; ++i)
            n += En[i].Type >= 20 && En[i].Type <= 23;
        return n;
    };
    for (int f = 0; f < 200 && Flying() <= 2; ++f)
        Run(1);
    ASSERT_GT(Flying(), 2);
    auto shot = Shoot("boss1_missiles", 40.0f, 12.0f);
    EXPECT_GT(Painted(shot, 100, 0, 540, 400), 6000);
}

TEST_F(BossGl, the_ball_bounces_and_the_boss_squashes) {
    Boss1.bType = 4;
    Boss1.vSub = D3DXVECTOR3(0.0f, 0.3f, 0.3f);
    Run(40);
    ASSERT_EQ(Boss1.bType, 4);
    auto ball = Shoot("boss1_bouncing_ball", 45.0f, 10.0f);
    EXPECT_GT(Painted(ball, 0, 0, 640, 480), 10000);

    Boss1.bType = 14;
    Boss1.vPos.y = Boss1.G_Height;
    Boss1.wRot = 30.0f;
    Boss1.AcLock = 0;
    Boss1.Fly = 100;
    Boss1.fASize = 0.0f;
    Boss1.vPos.x = 300.0f;
    Boss1.vPos.z = 300.0f;
    Run(18); // flattened by now
    auto flat = Shoot("boss1_squashed");
    EXPECT_GT(Painted(flat, 220, 200, 420, 330), 4000);
    EXPECT_LT(Painted(flat, 220, 100, 420, 200), Painted(flat, 220, 200, 420, 330))
        << "a flat boss keeps low";
}

} // namespace
