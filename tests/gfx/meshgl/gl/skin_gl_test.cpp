// The skinned strip on the GL device: the shader way and the CPU way draw the same pose,
// the other ways agree with them, the bend animates, and a mesh without materials is grey.
#include "support/drawing.h"
#include "gfx/skinmesh.h"
#include "platform/d3dx/mesh/x_fixtures.h"

#define QM_SHADER_TEXT_ONLY
#include "assetgen/recipes/shader_skin.cpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr D3DCOLOR kBack = 0xFF203040;

class SkinGl : public ::testing::Test {
  protected:
    void SetUp() override {
        // Like every other GL fixture: no device under Xvfb is a failure, not a skip.
        ASSERT_TRUE(draw.ok()) << "no GL device";
        root = drawtest::DataRoot();
        xfix::WriteFile(root, "Data/Shader/SkinnedMesh.fx", skinshader::Effect());
        for (int n = 1; n <= 4; ++n)
            xfix::WriteFile(root, "Data/Shader/skinmesh" + std::to_string(n) + ".vsh",
                            skinshader::Shader(n));
        xfix::WriteFile(root, "Data/X_File/strip.x", xfix::Strip());
        IDirect3DDevice9 *d = draw.dev();
        D3DXMatrixIdentity(&view);
        D3DXMatrixPerspectiveFovLH(&proj, 0.9f, 640.0f / 480.0f, 0.1f, 100.0f);
        d->SetTransform(D3DTS_VIEW, &view);
        d->SetTransform(D3DTS_PROJECTION, &proj);
        // The fixed-function light equal to the shaders' light: from the camera, white,
        // with a quarter grey of ambient.
        D3DLIGHT9 l{};
        l.Type = D3DLIGHT_DIRECTIONAL;
        l.Diffuse = {1, 1, 1, 1};
        l.Direction = {0, 0, 1};
        d->SetLight(0, &l);
        d->LightEnable(0, TRUE);
        d->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
        d->SetTexture(0, nullptr);
    }

    // One frame with the strip drawn at each world position, posed at `seconds`.
    std::vector<uint8_t> Shot(CSkinMesh9 &s, METHOD way, const std::vector<D3DXVECTOR3> &at,
                              const std::vector<double> &seconds, float scale = 1.0f) {
        s.ChangeSkinMethod(way);
        draw.BeginFrame(kBack);
        for (size_t i = 0; i < at.size(); ++i) {
            D3DXMATRIX sc, tr, world;
            D3DXMatrixScaling(&sc, scale, scale, scale);
            D3DXMatrixTranslation(&tr, at[i].x, at[i].y, at[i].z);
            world = sc * tr;
            s.SetAnimTime(seconds[i]);
            s.Render(0.0, world, &view, &proj, &light);
        }
        return draw.EndFrame();
    }

    drawtest::Drawing draw{false};
    std::string root;
    D3DXMATRIXA16 view, proj;
    D3DXVECTOR4 light{0, 0, -1, 0};
};

struct Compare {
    int covered = 0;   // pixels the reference drew
    int different = 0; // pixels off by more than the tolerance in any channel
};

Compare Diff(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, int tol) {
    Compare c;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint32_t pa = drawtest::Pixel(a, x, y), pb = drawtest::Pixel(b, x, y);
            if (pa != (kBack | 0xFF000000u)) ++c.covered;
            for (int sh = 0; sh < 24; sh += 8)
                if (std::abs(int((pa >> sh) & 255) - int((pb >> sh) & 255)) > tol) {
                    ++c.different;
                    break;
                }
        }
    return c;
}

TEST_F(SkinGl, EveryWayDrawsTheSamePoseAsTheCpuWay) {
    CSkinMesh9 s;
    ASSERT_EQ(s.Setup("Data\\X_File\\strip.x"), S_OK);
    // No scaling in the world: the fixed-function ways light unnormalised normals, as the
    // original pipeline does, and a scaled bone would darken them.
    const std::vector<D3DXVECTOR3> at = {{0, -1.0f, 3.4f}};
    const std::vector<double> when = {0.5};
    std::vector<uint8_t> cpu = Shot(s, SKIN_SOFTWARE, at, when);
    ASSERT_FALSE(cpu.empty());
    drawtest::SavePng("skin_way2", cpu);
    // The bent strip is lit straight on: its material colour.
    uint32_t mid = drawtest::Pixel(cpu, 320, 240);
    EXPECT_NEAR(int((mid >> 16) & 255), 204, 3);
    EXPECT_NEAR(int((mid >> 8) & 255), 153, 3);
    EXPECT_NEAR(int(mid & 255), 51, 3);
    const METHOD others[] = {SKIN_INDEXED_FX, SKIN_INDEXED_ASM, SKIN_INDEXED, SKIN_NONINDEXED};
    for (METHOD way : others) {
        std::vector<uint8_t> img = Shot(s, way, at, when);
        drawtest::SavePng("skin_way" + std::to_string(int(way)), img);
        Compare c = Diff(cpu, img, 6);
        EXPECT_GT(c.covered, 10000) << way;
        // Edges may round a pixel differently; the surface itself must agree.
        EXPECT_LT(c.different, c.covered / 50) << way << ": " << c.different << " of " << c.covered;
    }
}

TEST_F(SkinGl, TheBendAnimatesOverTheLoop) {
    CSkinMesh9 s;
    ASSERT_EQ(s.Setup("Data\\X_File\\strip.x"), S_OK);
    const std::vector<D3DXVECTOR3> at = {
        {-3.3f, -1.2f, 6}, {-1.1f, -1.2f, 6}, {1.1f, -1.2f, 6}, {3.3f, -1.2f, 6}};
    const std::vector<double> when = {0.0, 0.33, 0.66, 0.99};
    std::vector<uint8_t> img = Shot(s, SKIN_INDEXED_FX, at, when, 1.2f);
    ASSERT_FALSE(img.empty());
    drawtest::SavePng("skin_animation", img);
    // About 83 pixels a unit at depth 6: the feet stand at x = 47, 229, 411 and 593, the
    // strips reach from y = 340 up to y = 140 when upright.
    auto drawn = [&](int x, int y) { return drawtest::Pixel(img, x, y) != (kBack | 0xFF000000u); };
    EXPECT_TRUE(drawn(47, 150));        // upright at the start of the loop
    EXPECT_FALSE(drawn(593, 150));      // at its end the top has swung 90 degrees...
    EXPECT_TRUE(drawn(520, 240));       // ...to the left of the joint
    EXPECT_TRUE(drawn(593, 330));       // while the foot stays put
    EXPECT_FALSE(drawn(229 + 60, 150)); // a third of the way: leaning left, not right
    EXPECT_TRUE(drawn(229 - 30, 170));
}

TEST_F(SkinGl, AMeshWithoutMaterialsDrawsGrey) {
    std::string text = xfix::Strip();
    size_t a = text.find("  MeshMaterialList"), b = text.find("  XSkinMeshHeader");
    text.erase(a, b - a);
    xfix::WriteFile(root, "Data/X_File/bare.x", text);
    CSkinMesh9 s;
    ASSERT_EQ(s.Setup("Data\\X_File\\bare.x"), S_OK);
    // Its alpha is 0: blending would hide it, so it is looked at unblended.
    draw.dev()->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    for (METHOD way : {SKIN_INDEXED_FX, SKIN_SOFTWARE}) {
        std::vector<uint8_t> img = Shot(s, way, {{0, -1.0f, 3.4f}}, {0.0});
        drawtest::SavePng("skin_grey_way" + std::to_string(int(way)), img);
        uint32_t p = drawtest::Pixel(img, 320, 300);
        EXPECT_NEAR(int((p >> 16) & 255), 127, 3) << way;
        EXPECT_NEAR(int((p >> 8) & 255), 127, 3) << way;
        EXPECT_NEAR(int(p & 255), 127, 3) << way;
    }
    draw.dev()->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
}

} // namespace
