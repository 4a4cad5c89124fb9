// The three stages on the OpenGL device, drawn the way the in-game frame draws them (sky with
// fog off, the props, the batteries, the ground chips, the overhead view in its corner), from
// the hero's start and from above. Each picture is saved under <build>/drawing_shots for a
// person to look at; the checks read pixels at chosen places.
#include "support/drawing.h"

#include "core/globals.h"
#include "math/matrix.h"
#include "platform/win/files.h"
#include "stage/battery.h"
#include "stage/camera.h"
#include "stage/map.h"
#include "stage/mapchip.h"
#include "stage/sky.h"
#include "stage/skyview.h"

#include <cstdlib>

namespace {

using drawtest::Pixel;

int R(uint32_t c) {
    return int((c >> 16) & 0xff);
}
int G(uint32_t c) {
    return int((c >> 8) & 0xff);
}
int B(uint32_t c) {
    return int(c & 0xff);
}

class StageGl : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        drawing = new drawtest::Drawing(false);
        qm::SetAssetRoot(QM_DATA_DIR);
        if (!drawing->ok()) return;
        SetSceneLight(drawing->dev());
        LoadBattery();
        SkyView_Init();
    }
    static void TearDownTestSuite() {
        Map_Release();
        MapChip_Release();
        ReleaseBg();
        ReleaseBattery();
        SkyView_Release();
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(drawing->ok()) << "no OpenGL device (run under Xvfb)"; }

    // Loads stage n as the loading screen does, with a fixed sky and fog.
    static void Load(int16_t n, int16_t fog) {
        std::srand(5);
        NowPlaying = n;
        Map_Load(n);
        MapChip_Load(n);
        // The first stage's fog follows the sky picture drawn, as the loading screen does it.
        int16_t sky = n != 2 ? InitBg(n == 1 ? 0 : 1) : fog;
        SetFogColor(n == 1 ? sky : fog);
        InitBattery(n);
    }

    // One frame seen from eye toward look, with the overhead view over the hero at `hero`.
    static std::vector<uint8_t> Frame(D3DXVECTOR3 eye, D3DXVECTOR3 look, D3DXVECTOR3 hero,
                                      bool overhead) {
        IDirect3DDevice9 *dev = drawing->dev();
        dev->BeginScene();
        D3DVIEWPORT9 vp{};
        SetViewport(vp, 0, 0, 640, 480);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
        D3DXMATRIX view, proj;
        D3DXVECTOR3 up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &look, &up);
        D3DXMatrixPerspectiveFovLH(&proj, 60 * 0.017453292f, 1.3333334f, 1, 1500);
        dev->SetTransform(D3DTS_VIEW, &view);
        dev->SetTransform(D3DTS_PROJECTION, &proj);
        SetFog();
        if (NowPlaying != 2) {
            dev->SetRenderState(D3DRS_FOGENABLE, FALSE);
            DrawBg();
            dev->SetRenderState(D3DRS_FOGENABLE, TRUE);
        }
        Map_Render();
        for (DENCHI &d : De)
            d.sState = 1;
        DrawBattery();
        dev->SetRenderState(D3DRS_LIGHTING, FALSE);
        dev->SetRenderState(D3DRS_FOGENABLE, FALSE);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        MapChip(hero);
        MapChip_Render(0);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetRenderState(D3DRS_LIGHTING, TRUE);
        if (overhead) {
            SetViewport(vp, 0, 0, 150, 150);
            dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            D3DXVECTOR3 e(hero.x, 200, hero.z), l(hero.x, 0, hero.z + 1);
            D3DXMatrixLookAtLH(&view, &e, &l, &up);
            D3DXMatrixPerspectiveFovLH(&proj, 1.0471976f, 1.3333334f, 1, 1500);
            dev->SetTransform(D3DTS_VIEW, &view);
            dev->SetTransform(D3DTS_PROJECTION, &proj);
            D3DXMATRIX mHero, ident;
            MatTrans(&mHero, hero.x, hero.y, hero.z);
            MatIdent(&ident); // the frame leaves the world transform at identity
            dev->SetTransform(D3DTS_WORLD, &ident);
            SkyView_Render(mHero);
            dev->SetRenderState(D3DRS_FOGENABLE, TRUE);
        }
        return drawing->EndFrame();
    }

    // The view from behind the hero standing at (x, z) facing +z.
    static std::vector<uint8_t> FromStart(float x, float z) {
        D3DXVECTOR3 hero(x, 1.55f, z);
        return Frame(hero + D3DXVECTOR3(0, 2.3f, -4.5f), hero + D3DXVECTOR3(0, 0.4f, 3), hero,
                     true);
    }
    // The view from behind the hero at (x, z) facing yaw degrees.
    static std::vector<uint8_t> Facing(float x, float z, float yaw) {
        D3DXVECTOR3 hero(x, 1.55f, z);
        D3DXMATRIX R;
        MatRotY(&R, yaw * 0.017453292f);
        D3DXVECTOR3 back(0, 2.3f, -4.5f), ahead(0, 0.4f, 3);
        D3DXVec3TransformCoord(&back, &back, &R);
        D3DXVec3TransformCoord(&ahead, &ahead, &R);
        return Frame(hero + back, hero + ahead, hero, false);
    }
    static std::vector<uint8_t> FromAbove() {
        return Frame(D3DXVECTOR3(337, 330, -120), D3DXVECTOR3(337, 0, 330),
                     D3DXVECTOR3(337, 1.55f, 377), false);
    }

    static drawtest::Drawing *drawing;
};
drawtest::Drawing *StageGl::drawing = nullptr;

TEST_F(StageGl, the_yard_shows_lawn_fence_and_sky_from_the_start) {
    Load(1, 0);
    auto shot = FromStart(20, 20);
    drawtest::SavePng("stage1_start", shot);
    uint32_t lawn = Pixel(shot, 400, 470);
    EXPECT_GT(G(lawn), R(lawn)) << std::hex << lawn;
    EXPECT_GT(G(lawn), B(lawn)) << std::hex << lawn;
    uint32_t sky = Pixel(shot, 400, 20);
    EXPECT_FALSE(R(sky) < 40 && G(sky) < 40 && B(sky) > 200) << "the blue clear shows: no sky";
    // The overhead panel tints its corner green over the brown board wall.
    uint32_t corner = Pixel(shot, 10, 10), wall = Pixel(shot, 170, 60);
    EXPECT_GT(G(corner) - R(corner), G(wall) - R(wall)) << std::hex << corner << " " << wall;

    auto above = FromAbove();
    drawtest::SavePng("stage1_above", above);
    // The yard fills the middle of the picture from above.
    uint32_t middle = Pixel(above, 320, 240);
    EXPECT_GT(G(middle), B(middle)) << std::hex << middle;
}

TEST_F(StageGl, the_kitchen_shows_its_tiled_floor_and_walls_and_no_sky) {
    Load(2, 0);
    auto shot = FromStart(20, 20);
    drawtest::SavePng("stage2_start", shot);
    for (int y : {20, 240, 470}) {
        uint32_t p = Pixel(shot, 400, y);
        EXPECT_FALSE(R(p) < 40 && G(p) < 40 && B(p) > 200) << "blue clear at y " << y;
    }
    auto above = FromAbove();
    drawtest::SavePng("stage2_above", above);
}

TEST_F(StageGl, the_open_ground_lies_under_a_dark_sky) {
    Load(3, 2);
    auto shot = FromStart(20, 20);
    drawtest::SavePng("stage3_start", shot);
    uint32_t ground = Pixel(shot, 400, 470);
    EXPECT_GT(R(ground), B(ground)) << std::hex << ground; // earth, not the clear
    auto above = FromAbove();
    drawtest::SavePng("stage3_above", above);
}

TEST_F(StageGl, a_battery_and_the_weeds_stand_out_on_the_lawn_near_the_hero) {
    Load(1, 0);
    SetFogColor(0);
    D3DXVECTOR3 hero(300, 1.55f, 300);
    for (DENCHI &d : De) {
        d.vPos = D3DXVECTOR3(300, 0.3f, 306);
        d.fScale = 2;
        d.sMove = 0;
        MatTrans(&d.Obj.mObj, 0, 0, 0);
        D3DXMATRIX S, T;
        MatScale(&S, 2, 2, 2);
        MatTrans(&T, d.vPos.x, d.vPos.y, d.vPos.z);
        D3DXMatrixMultiply(&d.Obj.mObj, &S, &T);
    }
    for (int i = 0; i < 50; ++i)
        MChip[i].vPos = D3DXVECTOR3(292 + float(i % 10) * 2, 0, 303 + float(i / 10) * 3);
    auto shot = FromStart(hero.x, hero.z);
    drawtest::SavePng("stage1_battery", shot);
    // The battery stands in the middle of the view, gold over the green lawn.
    uint32_t cell = Pixel(shot, 320, 252);
    EXPECT_GT(R(cell), G(cell) - 40) << std::hex << cell;
    EXPECT_GT(R(cell), B(cell) + 60) << std::hex << cell;
}

TEST_F(StageGl, the_props_stand_on_their_floors_as_the_hero_walks_up_to_them) {
    struct Look {
        int16_t stage;
        float x, z, yaw;
        const char *name;
        int px, py; // a pixel on the prop
    };
    const Look looks[] = {
        {1, 470, 250, 0, "stage1_signboard", 320, 150},
        {1, 250, 420, 0, "stage1_pipe", 320, 200},
        {2, 400, 300, 300, "stage2_table_chair", 320, 200},
        {2, 560, 200, 160, "stage2_fridge", 320, 150},
    };
    for (const Look &l : looks) {
        Load(l.stage, 0);
        auto shot = Facing(l.x, l.z, l.yaw);
        drawtest::SavePng(l.name, shot);
        uint32_t p = Pixel(shot, l.px, l.py);
        EXPECT_FALSE(R(p) < 40 && G(p) < 40 && B(p) > 200) << l.name << ": the blue clear";
    }
}

TEST_F(StageGl, the_sky_turns) {
    Load(1, 0);
    Roll = 0;
    auto a = FromStart(20, 20);
    Roll = 60;
    auto b = FromStart(20, 20);
    drawtest::SavePng("stage1_sky_turned", b);
    int differ = 0;
    for (int x = 160; x < 640; x += 16)
        differ += Pixel(a, x, 30) != Pixel(b, x, 30);
    EXPECT_GT(differ, 5);
}

} // namespace
