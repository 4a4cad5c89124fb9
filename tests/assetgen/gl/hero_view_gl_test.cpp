// The generated hero seen from the chase camera (4.9 behind and 1.9 above him): the eight
// rigid parts with model.bmp, the legs standing, running and jumping through the skinning
// shader, and each weapon at its rest grip. The shots are saved for a person to look at; the
// checks read pixels where the figure must show its colours.
#include "support/drawing.h"

#include "gfx/exfile.h"
#include "gfx/skinmesh.h"
#include "gfx/texture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr D3DCOLOR kBack = 0xFF6A8A5A; // a grass green, as the yard

class HeroView : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(false); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(drawing->ok()) << "no GL device (run under Xvfb)";
        qm::SetAssetRoot(QM_DATA_DIR);
        IDirect3DDevice9 *d = drawing->dev();
        // The hero stands at (0, 1.55, 0) facing +z; the eye is behind and above him.
        D3DXVECTOR3 eye(0.0f, 1.55f + 1.9f, -4.9f), at(0.0f, 1.55f, 2.0f), up(0, 1, 0);
        if (side_) eye = D3DXVECTOR3(4.0f, 2.3f, 1.5f), at = D3DXVECTOR3(0, 1.2f, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&proj, 0.785f, 640.0f / 480.0f, 0.1f, 200.0f);
        d->SetTransform(D3DTS_VIEW, &view);
        d->SetTransform(D3DTS_PROJECTION, &proj);
        D3DLIGHT9 l{};
        l.Type = D3DLIGHT_DIRECTIONAL;
        l.Diffuse = {1, 1, 1, 1};
        l.Direction = {0.3f, -0.8f, 0.5f};
        d->SetLight(0, &l);
        d->LightEnable(0, TRUE);
        d->SetRenderState(D3DRS_AMBIENT, 0xFF606060);
        d->SetRenderState(D3DRS_LIGHTING, TRUE);
        LoadText(&skin, "Data\\X_File\\自機\\model.bmp", 256, 256, 0);
        const char *parts[8] = {"頭",     "上半身", "右上腕", "左上腕",
                                "右下腕", "左下腕", "右手",   "左手"};
        for (int i = 0; i < 8; ++i)
            LoadMeshE(&body[i], (std::string("Data\\X_File\\自機\\") + parts[i] + ".x").c_str());
        const char *legs[3] = {"下半身(停止)", "下半身(走る)", "下半身(ジャンプ)"};
        for (int i = 0; i < 3; ++i) {
            leg[i] = new CSkinMesh9;
            legOk[i] =
                leg[i]->Setup((std::string("Data\\X_File\\自機\\") + legs[i] + ".x").c_str());
            leg[i]->ChangeSkinMethod(METHOD(4));
        }
    }
    void TearDown() override {
        if (!drawing->ok()) return;
        for (EXFILE &e : body)
            ReleaseMeshE(&e);
        for (CSkinMesh9 *l : leg)
            delete l;
        if (skin) skin->Release();
        skin = nullptr;
    }

    // The whole figure at (x, 1.55, z) with yaw in degrees, legs `anim` at `seconds`.
    void Hero(float x, float z, float yaw, int anim, double seconds) {
        IDirect3DDevice9 *d = drawing->dev();
        D3DXMATRIX r, t, world;
        D3DXMatrixRotationY(&r, yaw * 0.017453292f);
        D3DXMatrixTranslation(&t, x, 1.55f, z);
        world = r * t;
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        d->SetTexture(0, skin);
        d->SetTransform(D3DTS_WORLD, &world);
        for (EXFILE &e : body)
            DrawMeshEx2(&e);
        D3DXMATRIX down, legWorld;
        D3DXMatrixTranslation(&down, 0, -1.5f, 0);
        legWorld = down * world;
        D3DXVECTOR4 light(0, 0, -1, 0);
        leg[anim]->ResetAnimTime();
        leg[anim]->SetAnimTime(seconds);
        leg[anim]->Render(0.0, legWorld, &view, &proj, &light);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    // A weapon mesh drawn with its texture at angles (x, y, z) and grip, under the right hand
    // at rest (the hero's world matrix, since every part is modelled in place).
    void Weapon(const char *file, const char *tex, int texSize, D3DXVECTOR3 rot, D3DXVECTOR3 grip,
                float x, float z, bool xFirst = false) {
        EXFILE m;
        LoadMeshE(&m, file);
        IDirect3DTexture9 *t = nullptr;
        if (tex) LoadText(&t, tex, texSize, texSize, 0);
        D3DXMATRIX rx, ry, rz, tg, hero, w;
        D3DXMatrixRotationX(&rx, rot.x * 0.017453292f);
        D3DXMatrixRotationY(&ry, rot.y * 0.017453292f);
        D3DXMatrixRotationZ(&rz, rot.z * 0.017453292f);
        D3DXMatrixTranslation(&tg, grip.x, grip.y, grip.z);
        D3DXMatrixTranslation(&hero, x, 1.55f, z);
        w = (xFirst ? rx * ry * rz : ry * rx * rz) * tg * hero;
        IDirect3DDevice9 *d = drawing->dev();
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        d->SetTexture(0, t);
        d->SetTransform(D3DTS_WORLD, &w);
        DrawMeshEx(&m);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        ReleaseMeshE(&m);
        if (t) t->Release();
    }

    // Pixels in a rectangle near a colour (by channel distance).
    static int Near(const std::vector<uint8_t> &s, int x0, int y0, int x1, int y1, uint32_t rgb,
                    int tol) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = drawtest::Pixel(s, x, y);
                int d = 0;
                for (int sh : {0, 8, 16})
                    d += std::abs(int((p >> sh) & 0xFF) - int((rgb >> sh) & 0xFF));
                n += d < tol;
            }
        return n;
    }
    static int NotBack(const std::vector<uint8_t> &s, int x0, int y0, int x1, int y1) {
        return (x1 - x0) * (y1 - y0) - Near(s, x0, y0, x1, y1, kBack & 0xFFFFFF, 12);
    }

    static drawtest::Drawing *drawing;
    bool side_ = false;
    D3DXMATRIXA16 view, proj;
    IDirect3DTexture9 *skin = nullptr;
    EXFILE body[8];
    CSkinMesh9 *leg[3] = {};
    HRESULT legOk[3] = {};
};
drawtest::Drawing *HeroView::drawing = nullptr;

} // namespace

TEST_F(HeroView, the_hero_stands_runs_and_jumps_from_the_chase_camera) {
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(legOk[i], S_OK) << "legs " << i;
    // Three heroes side by side, facing away from the camera as in play, then one turned
    // toward it so his face shows: standing, running at a quarter stride, jumping.
    drawing->BeginFrame(kBack);
    Hero(-2.6f, 2.0f, 0, 0, 0.0);
    Hero(0.0f, 2.0f, 0, 1, 0.1);
    Hero(2.6f, 2.0f, 0, 2, 0.0);
    auto shot = drawing->EndFrame();
    drawtest::SavePng("hero_back_stand_run_jump", shot);

    drawing->BeginFrame(kBack);
    Hero(-1.5f, 0.5f, 180, 0, 0.0);
    Hero(1.5f, 0.5f, 150, 1, 0.3);
    auto front = drawing->EndFrame();
    drawtest::SavePng("hero_front", front);

    // Each figure covers a column of the screen: jacket blue in its middle, boots below.
    for (int cx : {175, 320, 465}) {
        EXPECT_GT(NotBack(shot, cx - 40, 150, cx + 40, 400), 1500) << "figure at " << cx;
        EXPECT_GT(Near(shot, cx - 40, 150, cx + 40, 400, 0x2F6FD0, 120), 80) << "jacket at " << cx;
    }
    // From the front, the face's skin colour shows under the headband, and its dark eyes.
    EXPECT_GT(Near(front, 130, 170, 200, 215, 0xE0B088, 110), 250);
    EXPECT_GT(Near(front, 130, 180, 200, 205, 0x202040, 90), 10);
}

TEST_F(HeroView, each_weapon_shows_in_the_hand) {
    drawing->BeginFrame(kBack);
    // From left to right: the two knives, the kendama with its spikes out, a held and a
    // thrown kunai, the tuna; each beside a hero standing facing the camera's right.
    Hero(-3.0f, 3.0f, 0, 0, 0);
    Weapon("Data\\X_File\\武器\\包丁\\包丁.x", "Data\\X_File\\武器\\包丁\\包丁用.bmp", 128,
           {90, 0, 0}, {0.45f, -0.4f, 0}, -3.0f, 3.0f);
    Weapon("Data\\X_File\\武器\\包丁\\包丁.x", "Data\\X_File\\武器\\包丁\\包丁用.bmp", 128,
           {90, 0, 0}, {-0.45f, -0.4f, 0}, -3.0f, 3.0f);
    Weapon("Data\\X_File\\武器\\けん玉\\けん.x", "Data\\X_File\\武器\\けん玉\\けん玉.bmp", 256,
           {38, 60, 0}, {0.3f, -0.1f, 0.4f}, -0.8f, 6.0f, true);
    Weapon("Data\\X_File\\武器\\けん玉\\たま.x", "Data\\X_File\\武器\\けん玉\\けん玉.bmp", 256,
           {38, 60, 0}, {0.3f, -0.1f, 0.4f}, -0.8f, 6.0f, true);
    Weapon("Data\\X_File\\武器\\けん玉\\とげ.x", "Data\\X_File\\武器\\けん玉\\けん玉.bmp", 256,
           {38, 60, 0}, {0.3f, -0.1f, 0.4f}, -0.8f, 6.0f, true);
    Weapon("Data\\X_File\\武器\\クナイ\\クナイ(手持ち).x", nullptr, 0, {90, 0, 0},
           {0.45f, -0.4f, 0}, 1.0f, 3.0f);
    Weapon("Data\\X_File\\武器\\クナイ\\クナイ.x", nullptr, 0, {0, 0, 0}, {0, 0.3f, 2.0f}, 1.0f,
           3.0f);
    Hero(3.2f, 3.0f, 0, 0, 0);
    Weapon("Data\\X_File\\武器\\マグロ\\マグロ.x", "Data\\X_File\\武器\\マグロ\\マグロ.bmp", 256,
           {340, 70, 0}, {0.7f, -0.4f, 0.4f}, 3.2f, 3.0f);
    auto shot = drawing->EndFrame();
    drawtest::SavePng("hero_weapons", shot);
    // The kendama ball is lacquer red; the tuna's back is deep blue beside silver flanks.
    EXPECT_GT(Near(shot, 200, 0, 400, 300, 0xD0202A, 110), 100) << "kendama ball";
    EXPECT_GT(NotBack(shot, 420, 150, 640, 420), 3000) << "hero and tuna";
}
