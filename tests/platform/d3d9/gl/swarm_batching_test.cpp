// A swarm of lit mice reaches GL in a few draws and looks exactly as if every subset had been
// drawn on its own.
#include "gl_fixture.h"
#include "swarm_scene.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

class SwarmBatching : public GLDevice {
  protected:
    void SetUp() override {
        GLDevice::SetUp();
        ASSERT_TRUE(scene_.Create(dev_));
    }
    void TearDown() override {
        scene_.Release();
        GLDevice::TearDown();
    }

    // Draws one frame of the swarm; returns its counters and leaves its pixels in `rgba`.
    qm::DrawStats Frame(bool oneByOne, std::vector<uint8_t> &rgba) {
        ClearTo(0xFF3050A0);
        scene_.SetUp();
        scene_.Draw(oneByOne);
        dev_->SetRenderState(D3DRS_FOGENABLE, FALSE);
        dev_->SetRenderState(D3DRS_LIGHTING, FALSE);
        dev_->SetRenderState(D3DRS_POINTSIZE, 0x3F800000);
        EXPECT_TRUE(qm::ReadBackBufferRGBA(rgba));
        dev_->Present(nullptr, nullptr, nullptr, nullptr);
        return qm::LastFrameDrawStats();
    }

    swarm::Scene scene_;
};

TEST_F(SwarmBatching, MergedSwarmMatchesTheOneByOnePicture) {
    dev_->Present(nullptr, nullptr, nullptr, nullptr);
    std::vector<uint8_t> single, merged;
    qm::DrawStats one = Frame(true, single);
    qm::DrawStats many = Frame(false, merged);
    qm::SaveBackBufferPNG(
        (std::filesystem::path(QM_BUILD_DIR) / "d3d9_gl_shots" / "SwarmOneByOne.png")
            .string()
            .c_str());
    EXPECT_EQ(one.drawCalls, 1000u);
    EXPECT_EQ(many.drawCalls, 1000u);
    EXPECT_EQ(one.glDraws, 1000u) << "the reference frame must not merge";
    ASSERT_EQ(single.size(), merged.size());
    size_t differ = 0, firstAt = 0;
    for (size_t i = 0; i < single.size(); i += 4)
        if (std::memcmp(&single[i], &merged[i], 3) != 0 && differ++ == 0) firstAt = i / 4;
    EXPECT_EQ(differ, 0u) << "first differing pixel at (" << firstAt % 640 << ", " << firstAt / 640
                          << ")";
    // The picture is a swarm: fur, metal and fog-tinted mice over the clear colour.
    size_t covered = 0;
    for (size_t i = 0; i < merged.size(); i += 4)
        if (merged[i] != 0x30 || merged[i + 1] != 0x50 || merged[i + 2] != 0xA0) ++covered;
    EXPECT_GT(covered, 640u * 480u / 10);
    std::printf("swarm: %u draw calls, %u GL draws merged, %u one by one\n", many.drawCalls,
                many.glDraws, one.glDraws);
}

} // namespace

namespace {

// Forty lit quads, each with its own world matrix and material, alternating between two
// vertex formats that read the same: more materials than one batch holds, some of them
// emissive or half transparent. Each quad shows its own material.
TEST_F(GLDevice, LitDrawsOfManyMaterialsMergeAndKeepTheirColours) {
    struct Kind {
        float diffuse[3], emissive[3], alpha;
    };
    const Kind kinds[] = {
        {{0.8f, 0.2f, 0.1f}, {0, 0, 0}, 1.0f},          {{0.1f, 0.7f, 0.3f}, {0, 0, 0}, 0.5f},
        {{0, 0, 0}, {0.2f, 0.3f, 0.9f}, 1.0f},          {{0.5f, 0.5f, 0.2f}, {0.4f, 0, 0.3f}, 1.0f},
        {{1.0f, 0.9f, 0.8f}, {0.5f, 0.5f, 0.5f}, 1.0f}, // clamps to white
    };
    ClearTo(0xFF000000);
    dev_->Present(nullptr, nullptr, nullptr, nullptr);
    D3DMATRIX id = Identity();
    dev_->SetTransform(D3DTS_VIEW, &id);
    dev_->SetTransform(D3DTS_PROJECTION, &id);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0, 0, 1};
    dev_->SetLight(0, &light);
    dev_->LightEnable(0, TRUE);
    dev_->SetRenderState(D3DRS_LIGHTING, TRUE);
    dev_->SetRenderState(D3DRS_AMBIENT, 0);
    dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The game's stage 0 alpha: the texture's (white here) times the lit colour's.
    dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    dev_->SetTexture(0, nullptr);
    struct NV { // XYZ | NORMAL
        float x, y, z, nx, ny, nz;
    };
    auto expected = [&](int i, int c) {
        const Kind &k = kinds[i % 5];
        float shade = 0.3f + 0.7f * float(i) / 39.0f;
        float v = std::min(1.0f, k.emissive[c] + k.diffuse[c] * shade) * k.alpha;
        return int(v * 255.0f + 0.5f);
    };
    for (int i = 0; i < 40; ++i) {
        const Kind &k = kinds[i % 5];
        float shade = 0.3f + 0.7f * float(i) / 39.0f;
        D3DMATERIAL9 m{};
        m.Diffuse = {k.diffuse[0] * shade, k.diffuse[1] * shade, k.diffuse[2] * shade, k.alpha};
        m.Ambient = m.Diffuse;
        m.Emissive = {k.emissive[0], k.emissive[1], k.emissive[2], 1};
        dev_->SetMaterial(&m);
        D3DMATRIX w = Identity();
        w._41 = -1.0f + 0.25f * float(i % 8), w._42 = 1.0f - 0.4f * float(i / 8);
        dev_->SetTransform(D3DTS_WORLD, &w);
        const float s = 0.2f, t = -0.3f;
        if (i % 2) {
            const NV q[4] = {{0, 0, 0.5f, 0, 0, -1},
                             {s, 0, 0.5f, 0, 0, -1},
                             {0, t, 0.5f, 0, 0, -1},
                             {s, t, 0.5f, 0, 0, -1}};
            dev_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
            ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(NV)), D3D_OK);
        } else {
            const NVertex q[4] = {{0, 0, 0.5f, 0, 0, -1, 0, 0},
                                  {s, 0, 0.5f, 0, 0, -1, 1, 0},
                                  {0, t, 0.5f, 0, 0, -1, 0, 1},
                                  {s, t, 0.5f, 0, 0, -1, 1, 1}};
            dev_->SetFVF(kNFVF);
            ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(NVertex)), D3D_OK);
        }
    }
    dev_->SetRenderState(D3DRS_LIGHTING, FALSE);
    dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    D3DMATRIX idw = Identity();
    dev_->SetTransform(D3DTS_WORLD, &idw);
    for (int i = 0; i < 40; ++i) {
        // Quad centre: x from -1 + 0.25 (i % 8) + 0.1, y from 1 - 0.4 (i / 8) - 0.15.
        int px = int((0.25f * float(i % 8) + 0.1f) * 320.0f);
        int py = int((0.4f * float(i / 8) + 0.15f) * 240.0f);
        SCOPED_TRACE("quad " + std::to_string(i));
        EXPECT_RGB_NEAR(Pixel(px, py), expected(i, 0), expected(i, 1), expected(i, 2), 1);
    }
    dev_->Present(nullptr, nullptr, nullptr, nullptr);
    qm::DrawStats s = qm::LastFrameDrawStats();
    EXPECT_EQ(s.drawCalls, 40u);
    EXPECT_EQ(s.glDraws, 2u) << "forty materials fill one batch's table and start a second";
}

} // namespace
