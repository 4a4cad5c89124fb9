// Clears, pre-transformed sprites and the back buffer's read-back.
#include "gl_fixture.h"

TEST_F(GLDevice, ClearFillsOnlyTheViewport) {
    ClearTo(0xFF0000FF);
    D3DVIEWPORT9 small{0, 0, 150, 150, 0, 1};
    ASSERT_EQ(dev_->SetViewport(&small), D3D_OK);
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1, 0);
    EXPECT_RGB_NEAR(Pixel(10, 10), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(149, 149), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(150, 10), 0, 0, 255, 0);
    EXPECT_RGB_NEAR(Pixel(300, 300), 0, 0, 255, 0);
}

TEST_F(GLDevice, ScreenQuadCoversItsPixels) {
    ClearTo(0xFF000000);
    dev_->SetTexture(0, nullptr);
    // Pixel centres sit on whole coordinates: an edge at x.5 - 0.5 = x covers pixel x fully.
    ScreenQuad(99.5f, 49.5f, 109.5f, 59.5f, 0xFF00FF00);
    EXPECT_RGB_NEAR(Pixel(100, 50), 0, 255, 0, 0);
    EXPECT_RGB_NEAR(Pixel(109, 59), 0, 255, 0, 0);
    EXPECT_RGB_NEAR(Pixel(99, 50), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(110, 59), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(100, 60), 0, 0, 0, 0);
}

// With the back buffer's pixel centres on whole coordinates, a sprite placed at x - 0.5
// maps every texel onto exactly one pixel, even with linear filtering.
TEST_F(GLDevice, PretransformedSpriteMapsTexelForPixel) {
    ClearTo(0xFF000000);
    auto texel = [](UINT x, UINT y) {
        return 0xFF000000u | (x * 60 + 10) << 16 | (y * 60 + 10) << 8 | 0x40;
    };
    IDirect3DTexture9 *t = MakeTexture(4, 4, texel);
    dev_->SetTexture(0, t);
    dev_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    dev_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ScreenQuad(200 - 0.5f, 100 - 0.5f, 204 - 0.5f, 104 - 0.5f, 0xFFFFFFFF);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint32_t c = texel(x, y);
            EXPECT_RGB_NEAR(Pixel(200 + x, 100 + y), int(c >> 16 & 255), int(c >> 8 & 255),
                            int(c & 255), 1)
                << "texel " << x << "," << y;
        }
    EXPECT_RGB_NEAR(Pixel(199, 100), 0, 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(204, 103), 0, 0, 0, 0);
    dev_->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(GLDevice, TexturesLockAsBGRAAndKeepTheirRowOrder) {
    ClearTo(0xFF000000);
    // Top row red, bottom row blue: a flipped upload would swap them.
    IDirect3DTexture9 *t =
        MakeTexture(2, 2, [](UINT, UINT y) { return y == 0 ? 0xFFFF0000u : 0xFF0000FFu; });
    D3DLOCKED_RECT lr;
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint8_t *b = static_cast<const uint8_t *>(lr.pBits);
    // B, G, R, A in memory: a red pixel read as uint32 is 0xFFFF0000.
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[2], 255);
    EXPECT_EQ(b[3], 255);
    t->UnlockRect(0);
    dev_->SetTexture(0, t);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ScreenQuad(-0.5f, -0.5f, 639.5f, 479.5f, 0xFFFFFFFF);
    EXPECT_RGB_NEAR(Pixel(320, 60), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(320, 420), 0, 0, 255, 0);
    dev_->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(GLDevice, ScreenshotWritesAPng) {
    ClearTo(0xFF00FF00);
    std::filesystem::path p = std::filesystem::temp_directory_path() / "qm_d3d9_shot.png";
    ASSERT_TRUE(qm::SaveBackBufferPNG(p.string().c_str()));
    EXPECT_GT(std::filesystem::file_size(p), 100u);
    std::filesystem::remove(p);
    EXPECT_FALSE(qm::SaveBackBufferPNG("/nonexistent-dir/shot.png"));
}

TEST_F(GLDevice, AddressModesWrapOrClamp) {
    // Two texels, red then green, drawn over u 0..2 in four pixel-wide columns of 50.
    IDirect3DTexture9 *t =
        MakeTexture(2, 1, [](UINT x, UINT) { return x == 0 ? 0xFFFF0000u : 0xFF00FF00u; });
    dev_->SetTexture(0, t);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    dev_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    for (DWORD mode : {DWORD(D3DTADDRESS_WRAP), DWORD(D3DTADDRESS_CLAMP)}) {
        ClearTo(0xFF000000);
        dev_->SetSamplerState(0, D3DSAMP_ADDRESSU, mode);
        TLVertex v[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                         {199.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 2, 0},
                         {-0.5f, 99.5f, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                         {199.5f, 99.5f, 0.5f, 1, 0xFFFFFFFF, 2, 1}};
        dev_->SetFVF(kTLFVF);
        dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex));
        bool wrap = mode == D3DTADDRESS_WRAP;
        EXPECT_RGB_NEAR(Pixel(25, 50), 255, 0, 0, 0);
        EXPECT_RGB_NEAR(Pixel(75, 50), 0, 255, 0, 0);
        EXPECT_RGB_NEAR(Pixel(125, 50), wrap ? 255 : 0, wrap ? 0 : 255, 0, 0) << "mode " << mode;
        EXPECT_RGB_NEAR(Pixel(175, 50), 0, 255, 0, 0);
    }
    dev_->SetTexture(0, nullptr);
    t->Release();
}

// A texture without alpha reads alpha 1 whatever its fourth byte holds, so it stays opaque
// under alpha blending.
TEST_F(GLDevice, XrgbTexturesAreOpaque) {
    ClearTo(0xFF0000FF);
    IDirect3DTexture9 *t = MakeTexture(
        1, 1, [](UINT, UINT) { return 0x00FF0000u; }, D3DFMT_X8R8G8B8);
    dev_->SetTexture(0, t);
    dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    ScreenQuad(100, 100, 200, 200, 0xFFFFFFFF);
    EXPECT_RGB_NEAR(Pixel(150, 150), 255, 0, 0, 0);
    dev_->SetTexture(0, nullptr);
    t->Release();
}
