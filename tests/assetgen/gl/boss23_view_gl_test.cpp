// The second and third bosses from a game-like camera: the hovering mouse with its skin, and
// the warship at its fighting scale (a tenth), cap shut and then swung open over its guns,
// drill forward. The shots are saved for a person to look at; the checks read pixels where
// the models must show their colours.
#include "support/drawing.h"

#include "gfx/exfile.h"
#include "gfx/texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr D3DCOLOR kBack = 0xFF6A8A5A;

class BossView : public ::testing::Test {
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
        D3DLIGHT9 l{};
        l.Type = D3DLIGHT_DIRECTIONAL;
        l.Diffuse = {1, 1, 1, 1};
        l.Direction = {0.3f, -0.8f, 0.5f};
        d->SetLight(0, &l);
        d->LightEnable(0, TRUE);
        d->SetRenderState(D3DRS_AMBIENT, 0xFF606060);
        d->SetRenderState(D3DRS_LIGHTING, TRUE);
        d->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    }

    void Look(D3DXVECTOR3 eye, D3DXVECTOR3 at) {
        D3DXVECTOR3 up(0, 1, 0);
        D3DXMATRIXA16 view, proj;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&proj, 0.785f, 640.0f / 480.0f, 0.1f, 500.0f);
        drawing->dev()->SetTransform(D3DTS_VIEW, &view);
        drawing->dev()->SetTransform(D3DTS_PROJECTION, &proj);
    }

    void Draw(const char *file, IDirect3DTexture9 *skin, const D3DXMATRIX &world) {
        EXFILE m;
        LoadMeshE(&m, file);
        IDirect3DDevice9 *d = drawing->dev();
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        d->SetTexture(0, skin);
        d->SetTransform(D3DTS_WORLD, &world);
        DrawMeshEx(&m);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        ReleaseMeshE(&m);
    }

    // The ship at scale 0.1 turned by yaw, with the cap opened by `capDeg` about its hinge.
    void Ship(float yaw, float capDeg, IDirect3DTexture9 *skin) {
        D3DXMATRIX s, r, world, a, rx, b, cap;
        D3DXMatrixScaling(&s, 0.1f, 0.1f, 0.1f);
        D3DXMatrixRotationY(&r, yaw * 0.017453292f);
        world = s * r;
        D3DXMatrixTranslation(&a, 0, -116.4f, -146.8f);
        D3DXMatrixRotationX(&rx, capDeg * 0.017453292f);
        D3DXMatrixTranslation(&b, 0, 116.4f, 146.8f);
        cap = a * rx * b * world;
        const std::string dir = "Data\\X_File\\マウス\\ボス３\\";
        Draw((dir + "軍艦.x").c_str(), skin, world);
        Draw((dir + "ヘッド.x").c_str(), skin, world);
        Draw((dir + "キャップ.x").c_str(), skin, cap);
        Draw((dir + "ドリル.x").c_str(), skin, world);
    }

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
};
drawtest::Drawing *BossView::drawing = nullptr;

} // namespace

TEST_F(BossView, the_warship_with_its_captain_cap_shut_and_open) {
    IDirect3DTexture9 *skin = nullptr;
    LoadText(&skin, "Data\\X_File\\マウス\\ボス３\\リーゼントマウス.bmp", 512, 512, 0);
    // The hero's view across the arena: the ship ahead, its bow toward him, then a quarter
    // turned with the cap flipped open.
    Look({0, 14, 40}, {0, 5, 0});
    drawing->BeginFrame(kBack);
    Ship(0, 0, skin);
    auto shut = drawing->EndFrame();
    drawtest::SavePng("boss3_bow", shut);
    drawing->BeginFrame(kBack);
    Ship(-40, 120, skin);
    auto open = drawing->EndFrame();
    drawtest::SavePng("boss3_cap_open", open);
    if (skin) skin->Release();

    EXPECT_GT(NotBack(shut, 160, 120, 480, 400), 20000) << "the ship fills the middle";
    EXPECT_GT(Near(shut, 0, 0, 640, 480, 0x2A3A78, 60), 200) << "the navy cap";
    EXPECT_GT(Near(shut, 0, 0, 640, 480, 0x101010, 40), 50) << "the black pompadour";
    EXPECT_GT(NotBack(open, 160, 60, 480, 400), 20000);
}

TEST_F(BossView, the_hovering_mouse) {
    IDirect3DTexture9 *skin = nullptr;
    LoadText(&skin, "Data\\X_File\\マウス\\ボス２\\ジョニー.bmp", 256, 256, 0);
    Look({0, 3, 9}, {0, 0, 0});
    D3DXMATRIX r;
    drawing->BeginFrame(kBack);
    D3DXMatrixRotationY(&r, -20 * 0.017453292f);
    Draw("Data\\X_File\\マウス\\ボス２\\ジョニー.x", skin, r);
    auto shot = drawing->EndFrame();
    drawtest::SavePng("boss2_hover", shot);
    if (skin) skin->Release();
    EXPECT_GT(NotBack(shot, 200, 120, 440, 400), 15000) << "the mouse fills the middle";
    EXPECT_GT(Near(shot, 220, 100, 420, 260, 0x101018, 40), 100) << "its shades";
}
