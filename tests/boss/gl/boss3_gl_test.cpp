// Boss 3 on the GL device (run under Xvfb): the warship over the stage-3 ground in each of its
// attacks, drawn the way the stage frame draws it, from a camera standing where the hero
// would. Each picture is saved under build/drawing_shots to be looked at; the checks read
// pixels where the ship, its captain and each attack must show.
#include "support/drawing.h"

#include "core/globals.h"
#include "boss/boss3_states.h"
#include "effects/attack_effect.h"
#include "effects/circle.h"
#include "effects/spark.h"
#include "enemy/enemy.h"
#include "enemy/enemy_weapon.h"
#include "gfx/exfile.h"
#include "gfx/texture.h"
#include "math/matrix.h"
#include "player/jet.h"
#include "stage/camera.h"
#include "stage/map.h"

#include <cmath>
#include <cstdlib>

namespace {

using drawtest::Pixel;
using namespace boss3;

// The clear colour is also what Sky counts, so fewer sky pixels mean more of the view is covered.
constexpr D3DCOLOR kSky = 0xFF304060;
// This is the point where the ship stands and fights. The battle-run test for stage 3 finds the
// same point in the trace.
const D3DXVECTOR3 kShip(337.0f, 0.15f, 377.0f);

class Boss3Gl : public ::testing::Test {
  protected:
    void SetUp() override {
        draw_ = std::make_unique<drawtest::Drawing>(false);
        ASSERT_TRUE(draw_->ok());
        qm::SetAssetRoot(QM_DATA_DIR);
        // What start-up loads for the whole run, then stage 3's ground and mice.
        CreateETex();
        LoadEfTexs();
        InitTE();
        At_Init();
        Jet_Init();
        Enemy_Load();
        // The stage number is set before the stage-3 enemy and map loads.
        NowPlaying = 3;
        Enemy_Load2(3);
        Map_Load(3);
        SetSceneLight(draw_->dev());
        draw_->dev()->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
        std::srand(3);
        for (_Enemy &e : En)
            Enemy_Init(&e);
        OMC_Init(0.0f);
        SparkEnd();
        Boss3_Load(&Boss1);
        Boss1.bFlg = 3;
        E1Num = 25;
        // Run's enemy loop skips slots of Type 19, so only the weapon objects the ship writes into
        // these slots get moved.
        for (int i = 0; i < 25; ++i) {
            En[i].Type = 19;
            En[i].Status = -1;
        }
        // The ship fighting at a tenth, its bow toward the hero at -z.
        Boss1.vPos = kShip;
        Boss1.fFall = 0.0f;
        Boss1.fScale = 0.1f;
        Boss1.SubCount = 1;
        Boss1.fRot = 180.0f;
        // The first view stands 40 units toward -z from the ship, 12 high, and looks at it from 6
        // high.
        Look(D3DXVECTOR3(337.0f, 12.0f, 337.0f), D3DXVECTOR3(337.0f, 6.0f, 377.0f));
    }
    void TearDown() override {
        Boss3_Release();
        Map_Release();
        Enemy_Release2();
        Enemy_Release();
        ReleaseETex();
        ReleaseEfTexs();
        ReleaseTE();
        SparkEnd();
        draw_.reset();
    }

    // Where the pictures are taken from. The camera record follows, so billboards, sparks and
    // the markers' view test face this eye.
    void Look(D3DXVECTOR3 eye, D3DXVECTOR3 at) {
        eye_ = eye;
        at_ = at;
        // Yaw is measured in degrees from +z toward +x. For eye (337, 12, 337) and target (337, 6,
        // 377), dx = 0 and dz = 40, which gives 0. MatRotY takes it back in radians, while
        // Cam.fRot keeps degrees.
        const float yaw = std::atan2(at.x - eye.x, at.z - eye.z) / 0.017453292f;
        D3DXMATRIX r, t;
        MatRotY(&r, yaw * 0.017453292f);
        D3DXVECTOR3 back(0.0f, 2.3f, -4.5f), off;
        D3DXVec3TransformCoord(&off, &back, &r);
        // The record is placed so that its offset (0, 2.3, -4.5), turned by the yaw, lands on the
        // eye. At yaw 0 this puts it at (eye.x, eye.y - 2.3, eye.z + 4.5).
        D3DXMatrixTranslation(&t, eye.x - off.x, eye.y - off.y, eye.z - off.z);
        Cam.mCam = r * t;
        Cam.vShift = D3DXVECTOR3(0, 0, 0);
        Cam.sLock = 0;
        Cam.fRot = yaw;
    }

    // Frames of the ship and its weapon objects, with the hero where he stands.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            int16_t dam = 0, status = 0;
            int32_t ko = 0;
            // Unlike Boss2Gl::Run, the weapon objects move before the ship does. A slot the ship
            // fills this frame is therefore first moved on the next frame.
            for (_Enemy &e : En)
                if (e.Type >= 18 && e.Type != 19 && e.Type != 25)
                    Enemy_Sub(&e, hero_, 0, &dam, &ko, &status);
            Boss3_Main(&Boss1, hero_, 0, &dam, &ko);
            Sparking();
            // The fire also advances here, because the creeping-fire and marker attacks draw from
            // the same spark and fire store.
            Fire();
        }
    }

    // The ship as the stage frame draws it: the ground, the lit pass, the additive pass.
    std::vector<uint8_t> Shoot(const char *name) {
        IDirect3DDevice9 *dev = draw_->dev();
        draw_->BeginFrame(kSky);
        D3DXVECTOR3 vUp(0, 1, 0);
        D3DXMATRIX view, proj;
        D3DXMatrixLookAtLH(&view, &eye_, &at_, &vUp);
        D3DXMatrixPerspectiveFovLH(&proj, 60.0f * 0.017453292f, 1.3333334f, 1.0f, 1500.0f);
        dev->SetTransform(D3DTS_VIEW, &view);
        dev->SetTransform(D3DTS_PROJECTION, &proj);
        dev->SetRenderState(D3DRS_LIGHTING, TRUE);
        Map_Render();
        // Bullets and missiles are drawn in the lit pass, before the ship.
        Enemy_Render(); // bullets and missiles in the ship's slots
        Boss3_Render();
        dev->SetRenderState(D3DRS_LIGHTING, FALSE);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        Boss3_Effect();
        // Here the blasts go into the additive pass before culling is turned off, which is the
        // other way round from the Boss2 frame.
        for (_Enemy &e : En)
            if (e.Type == 18) Bom(e.vPos, 3.5f, e.Action, 3);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        Jet_Render();
        At_Render();
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetRenderState(D3DRS_LIGHTING, TRUE);
        std::vector<uint8_t> rgba = draw_->EndFrame();
        drawtest::SavePng(name, rgba);
        return rgba;
    }

    // Pixels of a rectangle within `tol` of the colour rgb (sum of channel differences).
    static int Near(const std::vector<uint8_t> &s, int x0, int y0, int x1, int y1, uint32_t rgb,
                    int tol) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = Pixel(s, x, y);
                int d = 0;
                // The distance is the sum of the absolute differences of the three low bytes, so
                // alpha is ignored. For example, with the sky 0x304060, the pixel 0x324262 is 2 +
                // 2 + 2 = 6 away, and tol 6 does not count it because the test is strict.
                for (int sh : {0, 8, 16})
                    d += std::abs(int((p >> sh) & 0xFF) - int((rgb >> sh) & 0xFF));
                // The bool adds 0 or 1.
                n += d < tol;
            }
        return n;
    }
    // Pixels matching a test on red, green and blue.
    template <class F>
    static int Count(const std::vector<uint8_t> &s, int x0, int y0, int x1, int y1, F f) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = Pixel(s, x, y);
                n += f(int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255));
            }
        return n;
    }
    static int Fiery(const std::vector<uint8_t> &s, int x0 = 0, int y0 = 0, int x1 = 640,
                     int y1 = 480) {
        return Count(s, x0, y0, x1, y1,
                     [](int r, int g, int b) { return r > 200 && b < 120 && r > g + 40; });
    }
    static int Bluish(const std::vector<uint8_t> &s) {
        // A bluish pixel has blue above 200 and more than 80 above red.
        return Count(s, 0, 0, 640, 480, [](int r, int, int b) { return b > 200 && b > r + 80; });
    }
    static int Yellow(const std::vector<uint8_t> &s) {
        return Count(s, 0, 0, 640, 480,
                     [](int r, int g, int b) { return r > 200 && g > 200 && b < 120; });
    }
    static int Sky(const std::vector<uint8_t> &s, int x0, int y0, int x1, int y1) {
        // A tolerance of 6 counts only pixels within a few steps of the clear colour, so any drawn
        // geometry or blending removes a pixel from the count.
        return Near(s, x0, y0, x1, y1, kSky & 0xFFFFFF, 6);
    }
    // The slots holding weapon objects of a type.
    static int Slots(int16_t type) {
        int n = 0;
        // Only the first 25 slots are counted, because those are the ones SetUp prepared.
        for (int i = 0; i < 25; ++i)
            n += En[i].Type == type;
        return n;
    }

    std::unique_ptr<drawtest::Drawing> draw_;
    // The hero stands 40 units toward -z from the ship's z of 377.
    D3DXVECTOR3 hero_{337.0f, 1.55f, 337.0f};
    D3DXVECTOR3 eye_, at_;
};

TEST_F(Boss3Gl, the_warship_and_its_pompadoured_captain) {
    Run(2);
    auto shot = Shoot("boss3_ship");
    // The middle rectangle holds 240 x 260 = 62400 pixels, and fewer than 20000 of them may show
    // sky.
    EXPECT_LT(Sky(shot, 200, 140, 440, 400), 20000) << "the hull fills the middle";
    EXPECT_GT(Near(shot, 150, 0, 490, 300, 0x2A3A78, 70), 150) << "the navy cap over the bay";
    EXPECT_GT(Near(shot, 150, 0, 490, 300, 0x181818, 45), 60) << "the black pompadour";
    EXPECT_GT(Near(shot, 150, 150, 490, 450, 0xB83A30, 90), 300) << "the red hull";
}

TEST_F(Boss3Gl, the_giant_ship_drops_into_the_arena_and_shrinks) {
    // The record is reset and loaded again, so the drop starts from the loaded state and not from
    // SetUp's shrunken fighting ship.
    Boss1 = _BOSS{};
    Boss3_Load(&Boss1);
    Boss1.bFlg = 3;
    Look(D3DXVECTOR3(337.0f, 60.0f, 60.0f), D3DXVECTOR3(337.0f, 60.0f, 377.0f));
    Run(12); // 150 high, falling fast
    ASSERT_EQ(Boss1.fScale, 1.0f);
    auto drop = Shoot("boss3_giant_drop");
    EXPECT_GT(Near(drop, 0, 0, 640, 240, 0xB83A30, 90), 4000)
        << "a ship as big as the arena, coming down";
    // The loop stops once the scale is at or below 0.45, or once the battle leaves state 3. The
    // state must then be kShrink.
    while (Boss1.fScale > 0.45f && Boss1.bFlg == 3)
        Run(1);
    ASSERT_EQ(Boss1.bType, kShrink);
    Look(D3DXVECTOR3(337.0f, 40.0f, 200.0f), D3DXVECTOR3(337.0f, 20.0f, 377.0f));
    auto shrink = Shoot("boss3_shrinking");
    EXPECT_LT(Sky(shrink, 220, 60, 420, 300), 30000);
    // The middle rectangle of 48000 pixels stays mostly covered, while more than 30000 pixels of
    // the whole image show sky.
    EXPECT_GT(Sky(shrink, 0, 0, 640, 480), 30000) << "smaller now: sky shows around it";
}

TEST_F(Boss3Gl, the_drill_thrusts_with_its_ribbon) {
    Boss1.bType = kDrill;
    // The test enters the attack state by hand, so it also starts the motion itself, from the
    // ship's matrix.
    InitBossMotion(Boss1.mPos);
    SetBossMotionType(15);
    hero_ = D3DXVECTOR3(337.0f, 1.55f, 360.0f);
    Look(D3DXVECTOR3(318.0f, 6.0f, 352.0f), D3DXVECTOR3(337.0f, 2.0f, 368.0f));
    Run(20);
    ASSERT_EQ(Boss1.bType, kDrill);
    ASSERT_NE(Boss1.EffectNo, -1);
    auto shot = Shoot("boss3_drill");
    EXPECT_GT(Near(shot, 0, 0, 640, 480, 0xE8B850, 90), 200) << "the brass drill";
}

TEST_F(Boss3Gl, the_cap_opens_and_the_gatling_fires) {
    Boss1.bType = kGatling;
    InitBossMotion(Boss1.mPos);
    SetBossMotionType(17);
    Run(40);
    ASSERT_EQ(Boss1.bType, kGatling);
    // Bullets (Type 28) and blasts (Type 18) are counted together, and at least five are needed.
    ASSERT_GE(Slots(28) + Slots(18), 5);
    Look(D3DXVECTOR3(310.0f, 12.0f, 330.0f), D3DXVECTOR3(337.0f, 8.0f, 370.0f));
    auto shot = Shoot("boss3_gatling");
    EXPECT_LT(mBoss_Hair.Rot[0], -100.0f) << "the cap stands open";
    EXPECT_GT(Count(shot, 0, 0, 640, 480, [](int r, int g, int b) { return r + g + b > 600; }), 100)
        << "bullets and their trails";
}

TEST_F(Boss3Gl, missiles_leave_the_gun_bay) {
    Boss1.bType = kMissiles;
    Boss1.Fly = 10;
    InitBossMotion(Boss1.mPos);
    SetBossMotionType(17);
    Run(13);
    // After 13 frames, 13 slots hold Type 20.
    ASSERT_EQ(Slots(20), 13) << "the whole salvo is out";
    Run(12);
    Look(D3DXVECTOR3(315.0f, 14.0f, 340.0f), D3DXVECTOR3(337.0f, 14.0f, 375.0f));
    auto shot = Shoot("boss3_missiles");
    // The upper half holds 640 x 240 = 153600 pixels, and at least 2000 of them must be covered.
    EXPECT_LT(Sky(shot, 0, 0, 640, 240), 640 * 240 - 2000) << "missiles over the ship";
}

TEST_F(Boss3Gl, two_laser_fans) {
    Boss1.bType = kLasers;
    InitBossMotion(Boss1.mPos);
    SetBossMotionType(17);
    Run(16);
    // Twenty-four bolts fill 24 of the 25 prepared slots, twelve for each fan.
    ASSERT_EQ(Slots(27), 24);
    Look(D3DXVECTOR3(337.0f, 25.0f, 320.0f), D3DXVECTOR3(337.0f, 12.0f, 377.0f));
    auto shot = Shoot("boss3_lasers");
    EXPECT_GT(Count(shot, 0, 0, 640, 480,
                    [](int r, int g, int b) {
                        return std::max({r, g, b}) > 200;
                    }),
              1500)
        << "bright bolts";
}

TEST_F(Boss3Gl, the_shock_ring_spreads_over_the_floor) {
    Boss1.bType = kRing;
    Boss1.fFall = 1000.0f;
    hero_ = D3DXVECTOR3(337.0f, 1.55f, 300.0f);
    Run(40);
    ASSERT_EQ(Boss1.bType, kRing);
    ASSERT_GT(Boss1.wRot, 100.0f);
    Look(D3DXVECTOR3(337.0f, 40.0f, 280.0f), D3DXVECTOR3(337.0f, 0.0f, 377.0f));
    auto shot = Shoot("boss3_ring");
    EXPECT_GT(Bluish(shot), 1000) << "the blue ring";
}

TEST_F(Boss3Gl, the_fireball_charges_and_bursts) {
    Boss1.bType = kFireball;
    SuperAttack = 1;
    InitBossMotion(Boss1.mPos);
    SetBossMotionType(17);
    Run(60);
    // After 60 frames, AcLock must read 1. The loop below then runs until it reaches 3, and Fly
    // must be 1 at that point.
    ASSERT_EQ(Boss1.AcLock, 1);
    Look(D3DXVECTOR3(320.0f, 18.0f, 335.0f), D3DXVECTOR3(337.0f, 13.0f, 370.0f));
    auto charge = Shoot("boss3_fireball_charge");
    EXPECT_GT(Count(charge, 0, 0, 640, 480,
                    [](int r, int g, int b) { return r > 180 && g > 120 && b < 150; }),
              1500)
        << "a sun over the bow";
    while (Boss1.AcLock < 3)
        Run(1);
    ASSERT_EQ(Boss1.Fly, 1);
    // Cam.sEffect is cleared before the blast frames, as BossTest::SetUp does.
    Cam.sEffect = 0;
    Run(8);
    Look(D3DXVECTOR3(300.0f, 40.0f, 260.0f), hero_);
    auto blast = Shoot("boss3_fireball_blast");
    // Of the whole image's 307200 pixels, fewer than 50000 may show sky.
    EXPECT_LT(Sky(blast, 0, 0, 640, 480), 50000) << "the blast fills the view";
}

TEST_F(Boss3Gl, thunder_crackles_where_the_bolts_land) {
    Boss1.bType = kThunder;
    SparkInit();
    Run(30);
    // Bring a few bolts down before the camera.
    for (int i = 0; i < 6; ++i) {
        // The first six slots are spread 7 apart in x, from 320 to 355, at z = 330, which is
        // inside the view set up below.
        En[i].vPos.x = 320.0f + 7.0f * float(i);
        En[i].vPos.z = 330.0f;
    }
    Look(D3DXVECTOR3(337.0f, 10.0f, 300.0f), D3DXVECTOR3(337.0f, 3.0f, 340.0f));
    // The test waits until slot 5's AcLock turns non-zero, and then runs five frames more.
    while (En[5].AcLock == 0)
        Run(1); // down on the ground, crackling
    Run(5);
    ASSERT_EQ(Boss1.bType, kThunder);
    auto shot = Shoot("boss3_thunder");
    EXPECT_GT(Yellow(shot), 200) << "yellow sparks";
}

TEST_F(Boss3Gl, a_fire_creeps_after_the_hero_and_burns) {
    Boss1.bType = kCreeping;
    Boss1.vSub = Boss1.vPos;
    hero_ = D3DXVECTOR3(337.0f, 1.55f, 320.0f);
    Look(D3DXVECTOR3(337.0f, 25.0f, 270.0f), D3DXVECTOR3(337.0f, 2.0f, 330.0f));
    Run(150);
    auto glow = Shoot("boss3_fire_creeping");
    EXPECT_GT(Fiery(glow), 500) << "its glow on the floor";
    while (Boss1.AcLock == 0)
        Run(1);
    Run(25);
    auto burn = Shoot("boss3_fire_burning");
    // The count after burning must be higher than the glow's count.
    EXPECT_GT(Fiery(burn), Fiery(glow)) << "the flames stand up";
}

TEST_F(Boss3Gl, fire_markers_light_the_floor) {
    Boss1.bType = kMarkers;
    hero_ = D3DXVECTOR3(337.0f, 1.55f, 200.0f);
    Look(D3DXVECTOR3(337.0f, 120.0f, 30.0f), D3DXVECTOR3(337.0f, 0.0f, 300.0f));
    Run(120);
    // All 25 prepared slots must hold a Type 30 marker.
    ASSERT_EQ(Slots(30), 25);
    auto glow = Shoot("boss3_fire_markers");
    EXPECT_GT(Fiery(glow), 500);
    while (Boss1.AcLock < 2)
        Run(1);
    Run(20);
    auto burn = Shoot("boss3_fire_markers_burning");
    EXPECT_GT(Fiery(burn), Fiery(glow));
}

TEST_F(Boss3Gl, the_ship_burns_and_blows_apart) {
    // The death is entered directly: zero hit points, battle state 4 and kDeath.
    Boss1.HP = 0;
    Boss1.bFlg = 4;
    Boss1.bType = kDeath;
    Run(20);
    Look(D3DXVECTOR3(337.0f, 20.0f, 310.0f), D3DXVECTOR3(337.0f, 10.0f, 377.0f));
    auto flash = Shoot("boss3_death_flash");
    // Of the 307200 pixels, fewer than 100000 may show sky.
    EXPECT_LT(Sky(flash, 0, 0, 640, 480), 100000) << "the flash over the bridge";
    while (Boss1.AcLock == 0)
        Run(1);
    Run(6);
    Look(D3DXVECTOR3(337.0f, 12.0f, 345.0f), D3DXVECTOR3(337.0f, 5.0f, 377.0f));
    auto bombs = Shoot("boss3_death_bombs");
    EXPECT_GT(Fiery(bombs), 300) << "blasts about the hull";
    // The 240 x 240 = 57600-pixel middle rectangle must show fewer than 20000 sky pixels.
    EXPECT_LT(Sky(bombs, 200, 200, 440, 440), 20000) << "the hull still stands";
}

} // namespace
