// The render scale: the same frame drawn at 2 and 3 device pixels per game pixel, averaged
// back down, is the frame drawn at 1; text and sprites stay where they were.
#include "gl_fixture.h"

#include "platform/d3dx/d3dx9font.h"
#include "platform/d3dx/d3dx9sprite.h"

#include <algorithm>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t *At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

Picture ReadBack() {
    Picture p;
    EXPECT_TRUE(qm::ReadBackBufferRGBA(p.rgba));
    qm::BackBufferPixelSize(p.w, p.h);
    EXPECT_EQ(p.rgba.size(), size_t(p.w) * p.h * 4);
    return p;
}

// Each game pixel as the mean of the k x k device pixels it covers.
Picture Downsample(const Picture &fine, int k) {
    Picture p;
    p.w = fine.w / k, p.h = fine.h / k;
    p.rgba.assign(size_t(p.w) * p.h * 4, 255);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < k; ++j)
                    for (int i = 0; i < k; ++i)
                        sum += fine.At(x * k + i, y * k + j)[c];
                p.rgba[(size_t(y) * p.w + x) * 4 + c] = uint8_t((sum + k * k / 2) / (k * k));
            }
    return p;
}

// The box of the pixels inside `area` that differ from the colour `bg`.
RECT InkBox(const Picture &p, RECT area, Rgb bg) {
    RECT box{10000, 10000, -1, -1};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint8_t *c = p.At(x, y);
            if (std::abs(c[0] - bg.r) + std::abs(c[1] - bg.g) + std::abs(c[2] - bg.b) < 96)
                continue;
            box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1),
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
}

class RenderScale : public GLDevice {
  protected:
    void TearDown() override {
        if (font_) font_->Release();
        if (sprite_) sprite_->Release();
        if (screen_) screen_->Release();
        if (depth_) {
            dev_->SetDepthStencilSurface(nullptr);
            depth_->Release();
        }
        if (checker_) checker_->Release();
        GLDevice::TearDown();
        qm::SetRenderScale(1);
    }

    // A frame touching every path that scales: a perspective mesh with depth, a small
    // viewport with its own depth clear (the overhead view), a picture drawn through a
    // 1024 x 512 render-target texture, a sprite and text.
    void DrawFrame() {
        if (!checker_)
            checker_ = MakeTexture(16, 16, [](UINT x, UINT y) {
                return ((x / 4 + y / 4) & 1) ? 0xFFF0C020u : 0xFF2040A0u;
            });
        if (!screen_) {
            ASSERT_EQ(dev_->CreateTexture(1024, 512, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                          D3DPOOL_DEFAULT, &screen_, nullptr),
                      D3D_OK);
            // One depth surface large enough for both targets, as the game has it.
            ASSERT_EQ(dev_->CreateDepthStencilSurface(1024, 512, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0,
                                                      FALSE, &depth_, nullptr),
                      D3D_OK);
            dev_->SetDepthStencilSurface(depth_);
        }
        if (!sprite_) {
            ASSERT_EQ(D3DXCreateSprite(dev_, &sprite_), D3D_OK);
        }
        if (!font_) {
            ASSERT_EQ(D3DXCreateFontA(dev_, 16, 0, 1000, 1, FALSE, SHIFTJIS_CHARSET,
                                      OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, nullptr,
                                      &font_),
                      D3D_OK);
        }
        IDirect3DSurface9 *back = nullptr, *screenLevel = nullptr;
        dev_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        screen_->GetSurfaceLevel(0, &screenLevel);

        // The screen picture: the checker stretched over the whole render target, then the
        // target stretched over the right half of the back buffer.
        dev_->SetRenderTarget(0, screenLevel);
        ClearTo(0xFF000000);
        dev_->SetTexture(0, checker_);
        dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        ScreenQuad(-0.5f, -0.5f, 1023.5f, 511.5f, 0xFFFFFFFF);
        dev_->SetRenderTarget(0, back);
        ClearTo(0xFF102030);
        dev_->SetTexture(0, screen_);
        ScreenQuad(319.5f, 239.5f, 639.5f, 479.5f, 0xFFFFFFFF);
        dev_->SetTexture(0, nullptr);
        dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);

        // A slanted triangle in perspective, in front of a farther one.
        D3DMATRIX proj = PerspectiveLH(1.0f, 640.0f / 480.0f, 1.0f, 100.0f), id = Identity();
        dev_->SetTransform(D3DTS_WORLD, &id);
        dev_->SetTransform(D3DTS_VIEW, &id);
        dev_->SetTransform(D3DTS_PROJECTION, &proj);
        dev_->SetRenderState(D3DRS_ZENABLE, TRUE);
        LVertex near[3] = {{-3, 2, 8, 0xFFE04040, 0, 0},
                           {1, -2.5f, 9, 0xFFE04040, 0, 0},
                           {-4, -2, 7, 0xFFE04040, 0, 0}};
        LVertex far[3] = {{-5, 1, 20, 0xFF40E040, 0, 0},
                          {2, 3, 20, 0xFF40E040, 0, 0},
                          {0, -4, 20, 0xFF40E040, 0, 0}};
        dev_->SetFVF(kLFVF);
        dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, near, sizeof(LVertex));
        dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, far, sizeof(LVertex));

        // The overhead view: its own 150 x 150 viewport, only depth cleared, a marker inside.
        D3DVIEWPORT9 mini{20, 40, 150, 150, 0, 1}, whole{0, 0, 640, 480, 0, 1};
        dev_->SetViewport(&mini);
        dev_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0);
        LVertex marker[3] = {{-1, -1, 5, 0xFFFFFFFF, 0, 0},
                             {0, 1.5f, 5, 0xFFFFFFFF, 0, 0},
                             {1.2f, -0.5f, 5, 0xFFFFFFFF, 0, 0}};
        dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, marker, sizeof(LVertex));
        dev_->SetViewport(&whole);

        // HUD: a sprite of the checker at its own size and a line of text.
        sprite_->Begin(D3DXSPRITE_ALPHABLEND);
        D3DXVECTOR3 at(500, 30, 0);
        sprite_->Draw(checker_, nullptr, nullptr, &at, 0xFFFFFFFF);
        sprite_->End();
        RECT line{200, 400, 640, 480};
        font_->DrawTextA(nullptr, "Quillmoor 1234", -1, &line, DT_NOCLIP, 0xFFFFFFFF);
        screenLevel->Release();
        back->Release();
    }

    IDirect3DTexture9 *checker_ = nullptr, *screen_ = nullptr;
    IDirect3DSurface9 *depth_ = nullptr;
    ID3DXSprite *sprite_ = nullptr;
    ID3DXFont *font_ = nullptr;
};

TEST_F(RenderScale, FinerFramesAverageDownToTheGameSizedFrame) {
    DrawFrame();
    Picture base = ReadBack();
    ASSERT_EQ(base.w, 640);
    const RECT textArea{190, 395, 400, 425};
    const Rgb bg{0x10, 0x20, 0x30};
    RECT baseInk = InkBox(base, textArea, bg);
    ASSERT_LT(baseInk.left, baseInk.right) << "no text drawn at scale 1";

    for (int k : {2, 3}) {
        qm::SetRenderScale(k);
        EXPECT_EQ(qm::RenderScaleFactor(), float(k));
        DrawFrame();
        Picture fine = ReadBack();
        ASSERT_EQ(fine.w, 640 * k);
        ASSERT_EQ(fine.h, 480 * k);
        Picture down = Downsample(fine, k);
        // Away from edges the pictures agree; along the edges of the triangles, the text and
        // the magnified (linearly filtered) texels, partly covered pixels differ.
        long far = 0, total = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                int d = 0;
                for (int c = 0; c < 3; ++c)
                    d = std::max(d, std::abs(base.At(x, y)[c] - down.At(x, y)[c]));
                total += d;
                far += d > 64;
            }
        EXPECT_LT(far, 640 * 480 / 100) << "scale " << k;
        EXPECT_LT(double(total) / (640 * 480), 3.0) << "scale " << k;
        // Spot checks inside each part: the near triangle, the far one, the overhead
        // view's marker, the screen picture's texels and the sprite's.
        for (auto [x, y] : {std::pair{240, 250}, {330, 150}, {95, 110}, {330, 250}, {502, 32}})
            EXPECT_RGB_NEAR(Rgb({down.At(x, y)[0], down.At(x, y)[1], down.At(x, y)[2]}),
                            base.At(x, y)[0], base.At(x, y)[1], base.At(x, y)[2], 2)
                << "scale " << k << " at " << x << "," << y;
        // The text sits where it did, within a pixel.
        RECT ink = InkBox(down, textArea, bg);
        EXPECT_NEAR(ink.left, baseInk.left, 1) << "scale " << k;
        EXPECT_NEAR(ink.right, baseInk.right, 1) << "scale " << k;
        EXPECT_NEAR(ink.top, baseInk.top, 1) << "scale " << k;
        EXPECT_NEAR(ink.bottom, baseInk.bottom, 1) << "scale " << k;
    }
}

// A lock of a render target, and a screenshot, see the game-sized and the finer picture.
TEST_F(RenderScale, LocksSeeTheGameSizeAndShotsTheFinerSize) {
    qm::SetRenderScale(2);
    IDirect3DSurface9 *target = nullptr;
    ASSERT_EQ(dev_->CreateRenderTarget(64, 32, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                       &target, nullptr),
              D3D_OK);
    ASSERT_EQ(dev_->ColorFill(target, nullptr, 0xFF00FF00), D3D_OK);
    RECT right{32, 0, 64, 32};
    ASSERT_EQ(dev_->ColorFill(target, &right, 0xFFFF0000), D3D_OK);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(target->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(lr.Pitch, 64 * 4);
    auto px = [&](int x, int y) {
        const uint8_t *p = static_cast<const uint8_t *>(lr.pBits) + y * lr.Pitch + x * 4;
        return Rgb{p[2], p[1], p[0]};
    };
    EXPECT_RGB_NEAR(px(31, 31), 0, 255, 0, 0);
    EXPECT_RGB_NEAR(px(32, 0), 255, 0, 0, 0);
    target->UnlockRect();
    target->Release();

    ClearTo(0xFF0000FF);
    std::filesystem::path p = std::filesystem::temp_directory_path() / "qm_scale_shot.png";
    ASSERT_TRUE(qm::SaveBackBufferPNG(p.string().c_str()));
    // PNG header: the width and height are big-endian at bytes 16 and 20.
    std::FILE *f = std::fopen(p.string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char head[24];
    ASSERT_EQ(std::fread(head, 1, 24, f), 24u);
    std::fclose(f);
    std::filesystem::remove(p);
    EXPECT_EQ(head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19], 1280);
    EXPECT_EQ(head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23], 960);
}

} // namespace
