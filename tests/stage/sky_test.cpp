// Fog and sky: the fog colours and density set each frame, the sky's pictures, and the
// render states the sky leaves for the draws after it.
#include "stage_fixture.h"

#include "stage/sky.h"

#include <cstdlib>
#include <cstring>

namespace {

using stagetest::Stage;

TEST_F(Stage, fog_is_exponential_per_vertex_in_the_colour_of_the_sky) {
    IDirect3DDevice9 *dev = device->dev();
    struct Case {
        int16_t sky;
        DWORD colour;
    };
    const Case cases[] = {{0, 0xFFFFFFFF}, {1, 0xFFE15519}, {2, 0xFF0F0F0F}, {7, 0xFF0F0F0F}};
    for (const Case &c : cases) {
        SetFogColor(c.sky);
        UpDateFog();
        SetFog();
        DWORD v = 0;
        dev->GetRenderState(D3DRS_FOGCOLOR, &v);
        EXPECT_EQ(v, c.colour) << "sky " << c.sky;
        dev->GetRenderState(D3DRS_FOGENABLE, &v);
        EXPECT_EQ(v, DWORD(TRUE));
        dev->GetRenderState(D3DRS_FOGVERTEXMODE, &v);
        EXPECT_EQ(v, DWORD(D3DFOG_EXP));
        dev->GetRenderState(D3DRS_FOGTABLEMODE, &v);
        EXPECT_EQ(v, DWORD(D3DFOG_NONE));
        dev->GetRenderState(D3DRS_FOGDENSITY, &v);
        float density;
        std::memcpy(&density, &v, sizeof(density));
        EXPECT_FLOAT_EQ(density, 0.002f);
        EXPECT_FLOAT_EQ(GetSightLen(), 150.0f);
    }
}

TEST_F(Stage, the_sky_turns_a_full_circle_in_36000_frames_and_leaves_v_tiling_on) {
    IDirect3DDevice9 *dev = device->dev();
    std::srand(3);
    int16_t n = InitBg(0);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 2);
    EXPECT_NE(lpSky, nullptr) << "sky" << n << ".jpg missing";
    EXPECT_NE(lpSky2, nullptr) << "light" << n << ".bmp missing";
    ASSERT_NE(lpSkyVB, nullptr);

    qm::SetDrawLogEnabled(true);
    qm::ClearDrawLog();
    Roll = 0.005f;
    DrawBg();
    EXPECT_NEAR(Roll, 359.995f, 1e-3f);
    DrawBg();
    EXPECT_NEAR(Roll, 359.985f, 1e-3f);
    const auto &log = qm::DrawLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].primitiveCount, 64u); // the cylinder
    EXPECT_EQ(log[0].lighting, DWORD(FALSE));
    EXPECT_EQ(log[1].primitiveCount, 2u); // the disc, 700 up
    EXPECT_FLOAT_EQ(log[1].world._42, 700.0f);
    qm::SetDrawLogEnabled(false);

    // The props, the hero and the mice drawn after it tile their pictures in v.
    DWORD v = 0;
    dev->GetSamplerState(0, D3DSAMP_ADDRESSV, &v);
    EXPECT_EQ(v, DWORD(D3DTADDRESS_WRAP));
    dev->GetRenderState(D3DRS_LIGHTING, &v);
    EXPECT_EQ(v, DWORD(TRUE));
    dev->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, DWORD(D3DCULL_NONE));

    ReleaseBg();
    EXPECT_EQ(lpSkyVB, nullptr);
    EXPECT_EQ(lpSky, nullptr);
    ReleaseBg(); // twice is harmless
    // The third stage's sky is fixed, whatever number is drawn.
    InitBg(1);
    EXPECT_NE(lpSky, nullptr) << "free8.jpg missing";
    EXPECT_NE(lpSky2, nullptr) << "Sun.bmp missing";
    ReleaseBg();
}

} // namespace
