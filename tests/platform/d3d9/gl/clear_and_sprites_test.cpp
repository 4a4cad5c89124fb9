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
