// The special moves on the GL device with the generated mice: each move run from a prepared
// mouse to a pose that shows it, drawn the way the game draws the swarm, with the bulb's flash
// in the effects pass. The picture is saved under <build>/drawing_shots as specials_moves.png.
#include "support/drawing.h"

#include "../moves_fixture.h"

#include "core/globals.h"
#include "effects/attack_effect.h"
#include "enemy/enemy_weapon.h"
#include "math/matrix.h"
#include "stage/camera.h"

namespace {

using drawtest::Pixel;
using namespace spectest;

constexpr D3DCOLOR kBack = 0xFF304050;

class MovesGl : public SpecialTest {
  protected:
    static void SetUpTestSuite() {
        draw = new drawtest::Drawing(false);
        if (!draw->ok()) return;
        qm::SetAssetRoot(QM_DATA_DIR);
        Enemy_Load();
        LoadEfTexs();
    }
    static void TearDownTestSuite() {
        ReleaseEfTexs();
        Enemy_Release();
        Enemy_Release2();
        delete draw;
        draw = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(draw->ok()) << "no GL device (run under Xvfb)";
        SpecialTest::SetUp();
        IDirect3DDevice9 *d = draw->dev();
        SetSceneLight(d);
        d->SetRenderState(D3DRS_LIGHTING, TRUE);
    }
    POINT Screen(D3DXVECTOR3 p) {
        D3DVIEWPORT9 vp{0, 0, 640, 480, 0.0f, 1.0f};
        D3DXMATRIX id;
        D3DXMatrixIdentity(&id);
        D3DXVECTOR3 s;
        D3DXVec3Project(&s, &p, &vp, &proj, &view, &id);
        return POINT{LONG(s.x), LONG(s.y)};
    }
    static drawtest::Drawing *draw;
    D3DXMATRIX view, proj;
};
drawtest::Drawing *MovesGl::draw = nullptr;

// Runs mouse i for n frames of its move.
void Frames(int i, int n, D3DXVECTOR3 hero = kFarHero) {
    for (int f = 0; f < n; ++f)
        Step(i, hero);
}

// Three mice at `at` that gather into a group of the given formation, then stand or march a
// few frames toward the hero.
void Gatherers3(D3DXVECTOR3 at, int16_t formation, std::initializer_list<int> mice,
                D3DXVECTOR3 hero) {
    float dx = 0.0f;
    for (int i : mice) {
        Place(i, 11, at + D3DXVECTOR3(dx, 0, 0), 0).Action = -1;
        dx += 1.2f;
    }
    for (int f = 0; f < 300; ++f) {
        ExAtSweep();
        bool all = true;
        for (int i : mice) {
            if (En[i].Type == 11 || En[i].Type == 12) Step(i, hero);
            all = all && En[i].Type == 12;
        }
        if (f == 0) ExAt.sType = formation;
        if (all) break;
    }
    for (int f = 0; f < 6; ++f)
        for (int i : mice)
            Step(i, hero);
}

TEST_F(MovesGl, EachMoveShowsItsPose) {
    NowPlaying = 2;
    Enemy_Load2(2);
    const D3DXVECTOR3 o(300, 0.15f, 300);
    // Front row, left to right: wag, tackle in its leap, cannon aiming high, hop forward in
    // the air, squashed, rolling. Back row: a tower of three, a file of three, a bulb flashing.
    _Enemy &wag = Place(0, 3, o + D3DXVECTOR3(-2.8f, 0, -0.5f), 250);
    Frames(0, 13); // the tail swung up to 65 degrees
    Place(1, 4, o + D3DXVECTOR3(-5.0f, 0, 1.0f), 90);
    Frames(1, 23 + 10); // ten frames into the leap
    _Enemy &fire = Place(2, 5, o + D3DXVECTOR3(-0.8f, 0, 0), 100, 1);
    fire.wRot = 335;
    Place(3, 6, o + D3DXVECTOR3(1.0f, 0, 0), 90).HW_Rot = 100;
    Frames(3, 6);
    _Enemy &squash = Place(4, 8, o + D3DXVECTOR3(2.6f, 0, 0), 180);
    squash.wRot = 10;
    squash.AcLock = 80;
    Frames(4, 1);
    Place(5, 10, o + D3DXVECTOR3(4.2f, 0, 0), 180);
    Frames(5, 5);

    const D3DXVECTOR3 hero = o + D3DXVECTOR3(0, 0, -60);
    Gatherers3(o + D3DXVECTOR3(-4.5f, 0, 4), 0, {6, 7, 8}, hero);
    Gatherers3(o + D3DXVECTOR3(-0.5f, 0, 7), 1, {9, 10, 11}, hero);
    _Enemy &bulb = Place(12, 13, o + D3DXVECTOR3(4.0f, 0, 9), 160, 4);
    bulb.wRot = 2.0f;
    Frames(12, 16);
    for (int i = 0; i <= 12; ++i)
        En[i].Status = i == 4 ? 2 : 4;

    D3DXVECTOR3 eye = o + D3DXVECTOR3(0, 4.0f, -7.5f), at = o + D3DXVECTOR3(0, 0.6f, 3.0f),
                up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, 50.0f * 0.017453292f, 1.3333334f, 0.1f, 1500.0f);
    IDirect3DDevice9 *d = draw->dev();
    d->SetTransform(D3DTS_VIEW, &view);
    d->SetTransform(D3DTS_PROJECTION, &proj);
    D3DXMatrixTranslation(&Cam.mCam, o.x, 0, o.z);
    Cam.sLock = 0;

    draw->BeginFrame(kBack);
    Enemy_Render();
    // The effects pass of the frame: additive, unlit, the bulb's flash drawn by the blast.
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    D3DXMATRIX r;
    D3DXMatrixRotationY(&r, bulb.fRot * 0.017453292f);
    D3DXVECTOR3 flash(0, 1, 2);
    D3DXVec3TransformCoord(&flash, &flash, &r);
    flash += bulb.vPos;
    Bom(flash, bulb.wRot, bulb.Action, 4);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    std::vector<uint8_t> shot = draw->EndFrame();
    drawtest::SavePng("specials_moves", shot);

    auto notBack = [&](D3DXVECTOR3 p, const char *what) {
        POINT s = Screen(p);
        EXPECT_NE(Pixel(shot, int(s.x), int(s.y)), 0xFF304050u)
            << what << " at " << s.x << "," << s.y;
    };
    notBack(wag.vPos + D3DXVECTOR3(0, 0.3f, 0), "wagging mouse");
    notBack(En[8].vPos + D3DXVECTOR3(0, 0.3f, 0), "top of the tower");
    EXPECT_NEAR(En[8].vPos.y - En[6].vPos.y, 2.0f, 0.2f);
    notBack(squash.vPos + D3DXVECTOR3(0, 0.15f, 0), "squashed mouse");
    // The flash glows well above the background.
    POINT f = Screen(flash);
    uint32_t c = Pixel(shot, int(f.x), int(f.y));
    int bright = int((c >> 16) & 0xff) + int((c >> 8) & 0xff) + int(c & 0xff);
    EXPECT_GT(bright, 0x30 + 0x40 + 0x50 + 150) << "flash at " << f.x << "," << f.y;
}

} // namespace
