// The drawing helpers on the OpenGL device, checked on the pixels of the back buffer: the
// colour key, sprite placement, Japanese text, the fade veil and the background screen.
// Each scene is also saved as a PNG under <build>/drawing_shots for a person to look at.
#include "support/drawing.h"

#include "core/fade.h"
#include "core/globals.h"
#include "gfx/rendertex.h"
#include "gfx/texture.h"

#include <cstdlib>

namespace {

using drawtest::Pixel;

int Channel(uint32_t argb, int shift) {
    return int((argb >> shift) & 0xff);
}

// Compares only the red, green and blue channels (shifts 16, 8 and 0) and ignores alpha, so a
// channel passes when it is within the tolerance either way; the message prints both packed values
// in hex.
void ExpectNear(uint32_t got, uint32_t want, int tolerance, const std::string &where) {
    for (int s : {0, 8, 16})
        EXPECT_NEAR(Channel(got, s), Channel(want, s), tolerance)
            << where << std::hex << ": got 0x" << got << " want 0x" << want;
}

class DrawingGl : public ::testing::Test {
  protected:
    // One device serves every test in the suite: it is built once here and deleted in
    // TearDownTestSuite, so device state a test leaves behind is still there for the next one.
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(false); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    // A device that failed to come up fails each test rather than skipping it.
    void SetUp() override { ASSERT_TRUE(drawing->ok()) << "no OpenGL device (run under Xvfb)"; }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *DrawingGl::drawing = nullptr;

TEST_F(DrawingGl, colour_keyed_texels_let_the_background_through) {
    // An 8 x 8 sheet: a magenta frame around an orange square.
    std::vector<uint32_t> px(64);
    // Any texel with x or y equal to 0 or 7 gets the key colour, giving a one-texel frame around a
    // 6 x 6 orange centre.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px[size_t(y * 8 + x)] =
                (x == 0 || y == 0 || x == 7 || y == 7) ? 0xFFFF00FF : 0xFFFF8000;
    drawtest::WritePicture("Data\\Graphic\\Sprite\\keytest.bmp", 8, 8, px);
    IDirect3DTexture9 *tex = nullptr;
    // The key passed here is the frame's exact colour, so only frame texels should vanish.
    LoadText(&tex, "Data\\Graphic\\Sprite\\keytest.bmp", 8, 8, 0xFFFF00FF);
    ASSERT_NE(tex, nullptr);

    D3DXMATRIX scale, identity;
    D3DXMatrixScaling(&scale, 8, 8, 1);
    drawing->BeginFrame(0xFF0000FF);
    lpSprite->SetTransform(&scale);
    lpSprite->Begin(D3DXSPRITE_ALPHABLEND);
    D3DXVECTOR3 pos(20, 20, 0); // scaled too: the 64 x 64 picture sits at (160, 160)
    lpSprite->Draw(tex, nullptr, nullptr, &pos, 0xFFFFFFFF);
    lpSprite->End();
    // The identity is put back because the sprite object and device outlive this test.
    lpSprite->SetTransform(D3DXMatrixIdentity(&identity));
    std::vector<uint8_t> shot = drawing->EndFrame();
    EXPECT_EQ(qm::LastFrameDrawStats().drawCalls, 1u) << "one sprite";
    ASSERT_EQ(shot.size(), 640u * 480u * 4u);
    drawtest::SavePng("colour_key", shot);

    // With 8 pixels per texel, x = 160 + 32 is inside texel 4, x = 160 + 3 is in texel 0 of the
    // frame, and y = 160 + 60 is in texel 7, the bottom row.
    ExpectNear(Pixel(shot, 160 + 32, 160 + 32), 0xFFFF8000, 2, "inside the square");
    ExpectNear(Pixel(shot, 160 + 3, 160 + 32), 0xFF0000FF, 2, "the keyed frame shows the clear");
    ExpectNear(Pixel(shot, 160 + 32, 160 + 60), 0xFF0000FF, 2, "the keyed frame, bottom");
    // Every third pixel from 150 to 228 covers the 64 x 64 sprite plus a 10-pixel margin; a pixel
    // counts as magenta when red and blue exceed 120 and green is below 60, so a blended fringe of
    // the key also fails.
    for (int y = 150; y < 230; y += 3)
        for (int x = 150; x < 230; x += 3) {
            uint32_t p = Pixel(shot, x, y);
            EXPECT_FALSE(Channel(p, 16) > 120 && Channel(p, 0) > 120 && Channel(p, 8) < 60)
                << "no magenta at " << x << "," << y;
        }
    tex->Release();
}

TEST_F(DrawingGl, a_source_rectangle_lands_texel_for_pixel_at_its_position) {
    // Red is 4x, green 8y and blue is fixed at 0x80, so every texel differs from its neighbours;
    // texel (16, 8), for example, is 0xFF404080.
    std::vector<uint32_t> px(64 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            px[size_t(y * 64 + x)] =
                0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 8) << 8 | 0x80;
    IDirect3DTexture9 *tex = drawtest::MakeTexture(drawing->dev(), 64, 32, px);
    ASSERT_NE(tex, nullptr);
    drawing->BeginFrame(0xFF000000);
    lpSprite->Begin(D3DXSPRITE_ALPHABLEND);
    // The rectangle is 32 x 16 texels starting at texel (16, 8); with a zero centre its top-left
    // corner lands exactly on (100, 50).
    RECT src{16, 8, 48, 24};
    D3DXVECTOR3 pos(100, 50, 0), center(0, 0, 0);
    lpSprite->Draw(tex, &src, &center, &pos, 0xFFFFFFFF);
    lpSprite->End();
    std::vector<uint8_t> shot = drawing->EndFrame();
    EXPECT_EQ(qm::LastFrameDrawStats().drawCalls, 1u) << "one sprite";
    ASSERT_FALSE(shot.empty());
    drawtest::SavePng("sprite_rect", shot);

    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            // Screen pixel (100 + x, 50 + y) must match texel (16 + x, 8 + y) exactly, with no
            // tolerance, so any blending with a neighbouring texel is counted as wrong.
            uint32_t want = px[size_t((8 + y) * 64 + 16 + x)];
            uint32_t got = Pixel(shot, 100 + x, 50 + y);
            if (got != want) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "every pixel of the 32 x 16 box is its texel";
    // Probes one pixel past each edge: x = 99 and x = 100 + 32, y = 49 and y = 50 + 16.
    EXPECT_EQ(Pixel(shot, 99, 50), 0xFF000000u) << "nothing left of the box";
    EXPECT_EQ(Pixel(shot, 132, 50), 0xFF000000u) << "nothing right of the box";
    EXPECT_EQ(Pixel(shot, 100, 49), 0xFF000000u) << "nothing above";
    EXPECT_EQ(Pixel(shot, 100, 66), 0xFF000000u) << "nothing below";
    tex->Release();
}

TEST_F(DrawingGl, japanese_text_draws_glyphs_in_its_box) {
    drawing->BeginFrame(0xFF000000);
    // The right and bottom are zero, and with DT_NOCLIP the text is still drawn from the top-left
    // corner (350, 450).
    RECT r{350, 450, 0, 0};
    lpFont->DrawTextA(nullptr, "ブーストボタン：タイトルに戻る", -1, &r, DT_NOCLIP, 0xFFFFFFFF);
    RECT r2{150, 250, 0, 0};
    lpFont->DrawTextA(nullptr,
                      "上下キー：アルファベット切り替え\n左右キー：入力位置変更\n攻撃ボタン：決定",
                      -1, &r2, DT_NOCLIP, 0xFFFFFF00);
    std::vector<uint8_t> shot = drawing->EndFrame();
    // Each DrawTextA call should cost exactly one draw call, whatever its line count.
    EXPECT_EQ(qm::LastFrameDrawStats().drawCalls, 2u) << "two texts, one batch each";
    ASSERT_FALSE(shot.empty());
    drawtest::SavePng("japanese_text", shot);

    // Ink per 16-pixel column band of the first line: every character leaves some.
    int bandsWithInk = 0, inkOutside = 0;
    // The line has 15 characters, so there are 15 bands of 16 pixels from x = 350; rows 450 to 465
    // are searched for white ink (red above 128). A band counts when it has more than 8 such
    // pixels, and 13 of the 15 are enough.
    for (int band = 0; band < 15; ++band) {
        int ink = 0;
        for (int y = 450; y < 466; ++y)
            for (int x = 350 + band * 16; x < 350 + band * 16 + 16 && x < 640; ++x)
                if (Channel(Pixel(shot, x, y), 16) > 128) ++ink;
        if (ink > 8) ++bandsWithInk;
    }
    // Rows 430 to 449 lie just above the box and must stay black.
    for (int y = 430; y < 450; ++y)
        for (int x = 350; x < 640; ++x)
            if (Channel(Pixel(shot, x, y), 16) > 128) ++inkOutside;
    EXPECT_GE(bandsWithInk, 13) << "glyphs all along the line";
    EXPECT_EQ(inkOutside, 0) << "nothing above the line's box";

    // The three help lines are 16 pixels apart and yellow.
    for (int line = 0; line < 3; ++line) {
        int ink = 0;
        // Line n is searched in rows 250 + 16n to 265 + 16n between x = 150 and 399; yellow means
        // red and green above 128 and blue below 60.
        for (int y = 250 + 16 * line; y < 266 + 16 * line; ++y)
            for (int x = 150; x < 400; ++x) {
                uint32_t p = Pixel(shot, x, y);
                if (Channel(p, 16) > 128 && Channel(p, 8) > 128 && Channel(p, 0) < 60) ++ink;
            }
        EXPECT_GT(ink, 150) << "help line " << line;
    }
}

TEST_F(DrawingGl, the_fade_in_veil_is_opaque_at_frame_0_half_at_64_and_gone_at_128) {
    drawtest::WritePicture("Data\\Graphic\\Sprite\\fade.bmp", 1, 1, {0xFFFFFFFF});
    LoadFade();
    ASSERT_NE(lpFade, nullptr);
    // The fade is driven by globals, so they are set by hand first to give every run the same
    // starting point.
    UseFade = 0;
    FAlpha = 255;
    SetFade(4, 0);
    // Worked case: at frame 64 the black veil has alpha 255 - 128 = 127, so white shows through at
    // about 255 * 128 / 255 = 128.
    struct Step {
        int frame;
        int grey; // white seen through a black veil of alpha 255 - 2 * frame
    } steps[] = {{0, 0}, {64, 128}, {128, 255}};
    int frame = 0;
    for (const Step &s : steps) {
        // Fade() is called once per frame, and the steps run on from one another: 64 calls reach
        // frame 64, then 64 more reach frame 128.
        while (frame < s.frame) {
            Fade();
            ++frame;
        }
        drawing->BeginFrame(0xFFFFFFFF);
        DrawFade();
        std::vector<uint8_t> shot = drawing->EndFrame();
        // At frame 128 the veil's alpha has reached 0, and DrawFade must then issue no draw at
        // all.
        EXPECT_EQ(qm::LastFrameDrawStats().drawCalls, (s.frame < 128 ? 1u : 0u))
            << "the veil, while it has alpha";
        ASSERT_FALSE(shot.empty());
        drawtest::SavePng("fade_frame_" + std::to_string(s.frame), shot);
        // The four corners and the centre are probed, so the veil must cover the whole 640 x 480
        // screen.
        for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {320, 240}, {0, 479}, {639, 479}})
            ExpectNear(Pixel(shot, x, y), 0xFF000000u | uint32_t(s.grey) * 0x010101u, 2,
                       "frame " + std::to_string(s.frame) + " at " + std::to_string(x) + "," +
                           std::to_string(y));
    }
    // Once the fade-in ends, UseFade must be back at 0.
    EXPECT_EQ(UseFade, 0);
    ReleaseFade();
}

TEST_F(DrawingGl, the_background_picture_is_stretched_over_the_whole_screen) {
    // Four quadrants of distinct colours, with a one-texel white border.
    std::vector<uint32_t> px(512 * 512);
    // The quadrants split at texel 256 on each axis: red at top left, green at top right, blue at
    // bottom left and yellow at bottom right.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            uint32_t c =
                y < 256 ? (x < 256 ? 0xFFE02020 : 0xFF20E020) : (x < 256 ? 0xFF2020E0 : 0xFFE0E020);
            px[size_t(y * 512 + x)] = c;
        }
    drawtest::WritePicture("Data\\Graphic\\Others\\Title.jpg", 512, 512, px);
    InitRenderTex(0);
    // Setup must leave a background texture; the draws below depend on it.
    ASSERT_NE(lpBackTex, nullptr);
    drawing->BeginFrame(0xFF000000);
    RenderingTex();
    std::vector<uint8_t> shot = drawing->EndFrame();
    EXPECT_EQ(qm::LastFrameDrawStats().drawCalls, 2u)
        << "picture into the target, target onto the screen";
    ASSERT_FALSE(shot.empty());
    drawtest::SavePng("background", shot);
    struct Probe {
        int x, y;
        uint32_t color;
    } probes[] = {
        {2, 2, 0xFFE02020},     {160, 120, 0xFFE02020}, {637, 2, 0xFF20E020},
        {480, 120, 0xFF20E020}, {2, 477, 0xFF2020E0},   {160, 360, 0xFF2020E0},
        {637, 477, 0xFFE0E020}, {480, 360, 0xFFE0E020},
    };
    // Stretching the 512 texels over 640 x 480 puts the probes 2 pixels in from each corner and at
    // the centre of each quadrant, for example (160, 120) for the top left.
    for (const Probe &p : probes)
        ExpectNear(Pixel(shot, p.x, p.y), p.color, 12,
                   "at " + std::to_string(p.x) + "," + std::to_string(p.y));
    // The seams of the quadrants sit at the middle of the screen.
    ExpectNear(Pixel(shot, 316, 120), 0xFFE02020, 12, "left of the vertical seam");
    // Texel 256 maps to x = 320 and y = 240; the probes sit 4 pixels on either side of each seam.
    ExpectNear(Pixel(shot, 324, 120), 0xFF20E020, 12, "right of the vertical seam");
    ExpectNear(Pixel(shot, 160, 236), 0xFFE02020, 12, "above the horizontal seam");
    ExpectNear(Pixel(shot, 160, 244), 0xFF2020E0, 12, "below the horizontal seam");
    ReleaseRenderTex();
}

} // namespace
