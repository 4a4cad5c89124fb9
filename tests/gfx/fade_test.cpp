// The screen fade: its modes step by step, the request rules, and the veil it draws.
#include "support/drawing.h"

#include "core/fade.h"
#include "core/globals.h"

namespace {

// Sets the fade state by hand, with FColor cleared, so each case starts from a known mode and
// alpha without going through SetFade's request rules.
void Reset(int32_t mode, int16_t alpha) {
    UseFade = mode;
    FAlpha = alpha;
    FColor = 0;
}

// Runs Fade() until it reports full black; the number of calls it took (0: never in 1000).
int FramesUntilBlack() {
    // Stops at 1000 calls, so a fade that never reaches black fails the test with 0 instead of
    // hanging.
    for (int frame = 1; frame <= 1000; ++frame)
        if (Fade() == 1) return frame;
    return 0;
}

TEST(Fade, fade_in_reaches_zero_after_128_frames_and_ends_the_mode) {
    Reset(0, 255);
    SetFade(4, 0);
    // Counted from 255, the first 127 calls leave the mode running and the alpha at 1. The 128th
    // reaches 0 and drops the mode back to idle.
    for (int frame = 1; frame <= 127; ++frame) {
        EXPECT_EQ(Fade(), 0);
        ASSERT_EQ(UseFade, 4) << "still fading at frame " << frame;
    }
    EXPECT_EQ(FAlpha, 1);
    Fade();
    EXPECT_EQ(FAlpha, 0);
    EXPECT_EQ(UseFade, 0);
}

TEST(Fade, fade_out_reports_full_black_from_wherever_the_alpha_was_and_keeps_reporting_it) {
    struct Case {
        int16_t startAlpha;
        int frames;
    } cases[] = {{0, 128}, {155, 51}, {255, 1}};
    for (const Case &c : cases) {
        Reset(0, c.startAlpha);
        SetFade(5, 0);
        EXPECT_EQ(FramesUntilBlack(), c.frames) << "from alpha " << c.startAlpha;
        EXPECT_EQ(FAlpha, 255);
        EXPECT_EQ(Fade(), 1);
        EXPECT_EQ(UseFade, 5) << "the mode lasts until someone ends it";
    }
}

// Mode 3 sets the alpha to 155 on its first frame. Request 6 idles the fade without touching that
// alpha, so the fade-out that follows takes the same 51 frames as a fade-out started at 155.
TEST(Fade, a_pause_veil_leaves_its_alpha_for_the_fade_out_that_follows) {
    Reset(0, 0);
    SetFade(3, 0);
    Fade();
    EXPECT_EQ(FAlpha, 155);
    SetFade(6, 0);
    EXPECT_EQ(UseFade, 0);
    EXPECT_EQ(FAlpha, 155) << "switching off keeps the alpha";
    SetFade(5, 0);
    EXPECT_EQ(FramesUntilBlack(), 51);
}

// Each row is the running mode, the request and the mode expected after it. Every row starts from
// alpha 100, which no request may change.
TEST(Fade, requests_are_taken_only_when_idle_or_as_a_fade_in_during_a_fade_out) {
    struct Case {
        int32_t running;
        int16_t request;
        int32_t after;
    } cases[] = {
        {0, 3, 3}, {0, 4, 4}, {0, 5, 5}, {5, 4, 4}, // taken
        {3, 4, 3}, {3, 5, 3}, {4, 5, 4}, {4, 3, 4}, // ignored while another runs
        {5, 3, 5}, {5, 5, 5}, {4, 4, 4},            //
        {3, 6, 0}, {4, 6, 0}, {5, 6, 0}, {0, 6, 0}, // 6 always switches off
    };
    for (const Case &c : cases) {
        Reset(c.running, 100);
        FColor = 0;
        SetFade(c.request, 1);
        EXPECT_EQ(UseFade, c.after) << "mode " << c.running << " asked " << c.request;
        EXPECT_EQ(FAlpha, 100) << "a request never moves the alpha";
        // The colour argument (1 here) is stored only when the request actually changes the mode.
        // Asking for the mode that already runs, being ignored, or switching off all leave FColor
        // at 0.
        const bool taken = c.after == c.request && c.request != 6 && c.running != c.request;
        EXPECT_EQ(FColor, taken ? 1 : 0) << "mode " << c.running << " asked " << c.request;
    }
}

// Modes 1, 2 and 3 force their fixed alpha on each call. Idle and the unknown mode 9 leave the
// starting 77 alone.
TEST(Fade, fixed_veils_hold_their_alpha_and_idle_leaves_it) {
    struct Case {
        int32_t mode;
        int16_t alpha;
    } cases[] = {{1, 200}, {2, 255}, {3, 155}, {0, 77}, {9, 77}};
    for (const Case &c : cases) {
        Reset(c.mode, 77);
        EXPECT_EQ(Fade(), 0);
        EXPECT_EQ(FAlpha, c.alpha) << "mode " << c.mode;
        EXPECT_EQ(UseFade, c.mode);
    }
}

TEST(Fade, a_fade_in_from_zero_ends_on_its_first_frame) {
    Reset(0, 0);
    SetFade(4, 0);
    Fade();
    EXPECT_EQ(UseFade, 0);
    EXPECT_EQ(FAlpha, 0);
}

class FadeDrawing : public ::testing::Test {
  protected:
    // The fade texture is built once for the suite from a 1 x 1 white picture. The device is
    // headless, so every draw lands in the draw log instead of on pixels.
    static void SetUpTestSuite() {
        drawtest::WritePicture("Data\\Graphic\\Sprite\\fade.bmp", 1, 1, {0xFFFFFFFF});
        drawing = new drawtest::Drawing(true);
        LoadFade();
    }
    static void TearDownTestSuite() {
        ReleaseFade();
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(drawing->ok()) << "no headless device";
        qm::SetDrawLogEnabled(true);
        qm::ClearDrawLog();
    }
    void TearDown() override { qm::SetDrawLogEnabled(false); }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *FadeDrawing::drawing = nullptr;

TEST_F(FadeDrawing, the_veil_covers_the_screen_in_its_colour_and_alpha) {
    ASSERT_NE(lpFade, nullptr);
    // Alpha 128 in black gives vertex colour 0x80000000 and colour 1 gives white. An alpha of zero
    // or below draws nothing, and so does colour 2.
    struct Case {
        int16_t alpha, color;
        size_t draws;
        D3DCOLOR vertexColor;
    } cases[] = {{128, 0, 1, 0x80000000},
                 {255, 1, 1, 0xFFFFFFFF},
                 {0, 0, 0, 0},
                 {-4, 0, 0, 0},
                 {100, 2, 0, 0}};
    for (const Case &c : cases) {
        qm::ClearDrawLog();
        FAlpha = c.alpha;
        FColor = c.color;
        DrawFade();
        ASSERT_EQ(qm::DrawLog().size(), c.draws) << "alpha " << c.alpha << " colour " << c.color;
        if (!c.draws) continue;
        const qm::DrawRecord &r = qm::DrawLog()[0];
        EXPECT_EQ(r.texture0, lpFade);
        // Stride is in bytes, so dividing by 4 gives floats. x and y are the first two floats and
        // the packed colour sits at float 4.
        const float *f = reinterpret_cast<const float *>(r.vertices.data());
        const size_t stride = r.stride / 4;
        float maxX = -1, maxY = -1, minX = 1, minY = 1;
        for (size_t i = 0; i < r.vertices.size() / r.stride; ++i) {
            minX = std::min(minX, f[i * stride]), maxX = std::max(maxX, f[i * stride]);
            minY = std::min(minY, f[i * stride + 1]), maxY = std::max(maxY, f[i * stride + 1]);
            D3DCOLOR col;
            std::memcpy(&col, &f[i * stride + 4], 4);
            EXPECT_EQ(col, c.vertexColor);
        }
        // The quad spans the whole 640 x 480 screen shifted by half a pixel.
        EXPECT_FLOAT_EQ(minX, -0.5f);
        EXPECT_FLOAT_EQ(minY, -0.5f);
        EXPECT_FLOAT_EQ(maxX, 639.5f);
        EXPECT_FLOAT_EQ(maxY, 479.5f);
    }
    D3DXMATRIX after;
    lpSprite->GetTransform(&after);
    EXPECT_TRUE(D3DXMatrixIsIdentity(&after)) << "the sprite transform is put back";
    FAlpha = 0;
    FColor = 0;
}

TEST_F(FadeDrawing, release_clears_the_texture_and_can_be_repeated) {
    ReleaseFade();
    EXPECT_EQ(lpFade, nullptr);
    ReleaseFade();
    FAlpha = 200;
    DrawFade(); // no texture: nothing drawn, nothing broken
    EXPECT_TRUE(qm::DrawLog().empty());
    FAlpha = 0;
    // Reloads the texture so that any later test and TearDownTestSuite still find one to use and
    // release.
    LoadFade();
}

} // namespace
