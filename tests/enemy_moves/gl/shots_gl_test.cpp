// The cannon shells and the confusion rings on the OpenGL device, from the game's chase camera
// with the generated Data folder: the shells are solid and shaded, the ring and the note glow
// over the ground. The scene is saved under <build>/drawing_shots for a person to look at.
#include "support/drawing.h"

#include "effects/ring.h"
#include "enemy/canon.h"
#include "gfx/exfile.h"
#include "stage/camera.h"

namespace {

using drawtest::Pixel;

int Brightness(uint32_t argb) {
    return int((argb >> 16) & 0xff) + int((argb >> 8) & 0xff) + int(argb & 0xff);
}

class ShotsGl : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        drawing = new drawtest::Drawing(false);
        qm::SetAssetRoot(QM_DATA_DIR);
    }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(drawing->ok()) << "no OpenGL device (run under Xvfb)"; }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *ShotsGl::drawing = nullptr;

// Where a world point lands on the screen with the view and projection set.
POINT Screen(IDirect3DDevice9 *dev, D3DXVECTOR3 p) {
    D3DVIEWPORT9 vp;
    D3DXMATRIX view, proj, world;
    dev->GetViewport(&vp);
    dev->GetTransform(D3DTS_VIEW, &view);
    dev->GetTransform(D3DTS_PROJECTION, &proj);
    D3DXMatrixIdentity(&world);
    D3DXVECTOR3 s;
    D3DXVec3Project(&s, &p, &vp, &proj, &view, &world);
    return POINT{LONG(s.x), LONG(s.y)};
}

TEST_F(ShotsGl, ShellsAndRingsShowFromTheChaseCamera) {
    IDirect3DDevice9 *dev = drawing->dev();
    CreateETex();
    Canon_Load();
    LoadRing();
    ASSERT_NE(xCanon.lpMesh, nullptr);
    ASSERT_NE(lpRing, nullptr);
    ASSERT_NE(lpNote, nullptr);

    // The game's camera with its frame in the middle of the arena, and its one light.
    const D3DXVECTOR3 o(300, 0, 300);
    D3DXMatrixTranslation(&Cam.mCam, o.x, o.y, o.z);
    Cam.sLock = 0;
    D3DXVECTOR3 eye = o + D3DXVECTOR3(0, 2.3f, -4.5f), at = o + D3DXVECTOR3(0, 0.4f, 3),
                up(0, 1, 0);
    D3DXMATRIX view, proj;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, 60.0f * 0.017453292f, 1.3333334f, 1.0f, 1500.0f);
    dev->SetTransform(D3DTS_VIEW, &view);
    dev->SetTransform(D3DTS_PROJECTION, &proj);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    light.Direction = {0.3f, -1.0f, 0.5f};
    dev->SetLight(0, &light);
    dev->LightEnable(0, TRUE);
    dev->SetRenderState(D3DRS_AMBIENT, 0xFF606060);

    // A lobbed shell on the rise to the left, a flat one skimming in from the right.
    Canon_Init(o + D3DXVECTOR3(-1.2f, -0.6f, 1.5f), 60.0f, 300.0f, -5.0f, 0);
    Canon_Init(o + D3DXVECTOR3(1.8f, -0.2f, 0.8f), 300.0f, 270.0f, -5.0f, 1);
    int16_t dam = 0;
    const D3DXVECTOR3 far(600, 0, 700);
    Canon_Move(far, 0, &dam);
    LCanon_Move(far, 0, &dam);
    // A ring and a note twelve frames into their flight.
    InitRing(o + D3DXVECTOR3(-2.0f, -0.6f, 4.0f), 180.0f, 0);
    InitRing(o + D3DXVECTOR3(2.0f, -0.6f, 4.0f), 180.0f, 1);
    for (int f = 0; f < 12; ++f) {
        int16_t st = 0;
        Ring(far, &st);
    }

    drawing->BeginFrame(0xFF203040);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    Canon_Render();
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The effects pass: additive, no lighting, counter-clockwise culling.
    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    RenderRing();
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
    POINT lob = Screen(dev, Canon[0].vPos), flat = Screen(dev, LCanon[0].vPos);
    POINT rng = Screen(dev, ring[0].vPos), note = Screen(dev, ring[1].vPos);
    std::vector<uint8_t> shot = drawing->EndFrame();
    drawtest::SavePng("specials_shells_rings", shot);

    const uint32_t background = 0xFF203040;
    for (POINT p : {lob, flat}) {
        uint32_t c = Pixel(shot, int(p.x), int(p.y));
        EXPECT_NE(c, background) << "shell at " << p.x << "," << p.y;
    }
    // The ring glows brightest on its rim, not in its middle; the note is solid.
    int rim = 0;
    for (int dx = -60; dx <= 60; ++dx)
        rim = std::max(rim, Brightness(Pixel(shot, int(rng.x) + dx, int(rng.y))));
    EXPECT_GT(rim, Brightness(background) + 120);
    int noteMax = 0;
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -20; dx <= 20; ++dx)
            noteMax =
                std::max(noteMax, Brightness(Pixel(shot, int(note.x) + dx, int(note.y) + dy)));
    EXPECT_GT(noteMax, Brightness(background) + 120);

    ReleaseRing();
    Canon_Release();
    ReleaseETex();
}

} // namespace
