// The screens a key script cannot reach before the stages are playable (result, name entry,
// game over, stage clear, ending), opened directly on the GL device and read back.
#include "support/drawing.h"

#include "core/fade.h"
#include "core/globals.h"
#include "frontend/endscreens.h"
#include "frontend/result.h"
#include "frontend/scene.h"
#include "frontend/scorefile.h"
#include "platform/win/hooks.h"

#include <cstdlib>
#include <set>

namespace {

class EndScreensGl : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(false); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(drawing->ok()) << "no OpenGL device (run under Xvfb)";
        qm::SetAssetRoot(QM_DATA_DIR);
        home_ = std::filesystem::temp_directory_path() /
                ("qm_endscreens_gl_" + std::to_string(::getpid()));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
        qm::SetKeyStateSource([this](int vk) { return held_.count(vk) > 0; });
        UseFade = 0;
        FAlpha = 0;
        ActiveWindow = 1;
    }
    void TearDown() override {
        qm::SetKeyStateSource({});
        std::filesystem::remove_all(home_);
    }
    std::vector<uint8_t> Frame(std::set<int> keys = {}) {
        held_ = keys;
        Loops(MiniV, param);
        std::vector<uint8_t> rgba;
        qm::ReadBackBufferRGBA(rgba);
        return rgba;
    }
    // Pixels of a rectangle that differ between two shots.
    static int Differing(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, int x0,
                         int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = drawtest::Pixel(a, x, y), q = drawtest::Pixel(b, x, y);
                int d = 0;
                for (int s : {0, 8, 16})
                    d += std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF));
                if (d > 24) ++n;
            }
        return n;
    }
    static int White(const std::vector<uint8_t> &s, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((drawtest::Pixel(s, x, y) & 0xE0E0E0) == 0xE0E0E0) ++n;
        return n;
    }

    static drawtest::Drawing *drawing;
    std::filesystem::path home_;
    std::set<int> held_;
};
drawtest::Drawing *EndScreensGl::drawing = nullptr;

TEST_F(EndScreensGl, result_reveals_its_lines_then_the_name_entry) {
    SetStageKO(10, 1);
    SetStageKO(20, 2);
    SetStageKO(30, 3);
    NowPlaying = 3;
    ScoreInit();
    // No veil left from a fade-out here: the fade-in ends at once.
    std::vector<uint8_t> phase1, phase6, entry;
    for (int i = 0; i < 400 && DScore < 8; ++i) {
        std::vector<uint8_t> s = Frame();
        if (DScore == 1 && phase1.empty()) phase1 = s;
        if (DScore == 6) phase6 = s;
    }
    ASSERT_EQ(DScore, 8);
    ASSERT_FALSE(phase1.empty());
    ASSERT_FALSE(phase6.empty());
    drawtest::SavePng("frontend_result_revealed", phase6);
    entry = Frame();
    drawtest::SavePng("frontend_result_name_entry", entry);

    // Stage rows at y = 150, 220, 290: knock-outs from x 170 and stage scores from x 480,
    // drawn 5 pixels above the row, 2 below that inside the digit cell.
    for (int s = 0; s < 3; ++s) {
        int y = 150 + 70 * s;
        EXPECT_GT(Differing(phase1, phase6, 170 + 28 * 3, y - 3, 170 + 28 * 5, y + 31), 100)
            << "knock-outs of stage " << s + 1;
        EXPECT_GT(Differing(phase1, phase6, 480 + 28 * 1, y - 3, 480 + 28 * 5, y + 31), 100)
            << "score of stage " << s + 1;
    }
    // The total 7000 from (330, 400) and the points label at (490, 400).
    EXPECT_GT(Differing(phase1, phase6, 330 + 28, 402, 330 + 28 * 5, 436), 200);
    EXPECT_GT(Differing(phase1, phase6, 490, 400, 560, 440), 200);
    // Name entry: three letters from (240, 160), the cursor under the first at (248, 200),
    // and the three help lines from (150, 250).
    EXPECT_GT(Differing(phase6, entry, 240, 160, 240 + 48 * 3, 203), 300);
    EXPECT_GT(White(entry, 150, 250, 420, 300), 100);
}

TEST_F(EndScreensGl, end_screens_show_their_picture_and_key_help) {
    struct Case {
        const char *name;
        int16_t stage;
        void (*open)();
    } cases[] = {
        {"game_over", 2, GameOverInit},
        {"stage_clear_1", 1, StageClearInit},
        {"stage_clear_2", 2, StageClearInit},
        {"ending", 3, GameClearInit},
    };
    std::vector<std::vector<uint8_t>> shots;
    for (const Case &c : cases) {
        NowPlaying = c.stage;
        UseFade = 0;
        FAlpha = 0;
        c.open();
        Frame();
        std::vector<uint8_t> s = Frame();
        drawtest::SavePng(std::string("frontend_") + c.name, s);
        // The help line from (150, 450).
        EXPECT_GT(White(s, 150, 450, 630, 468), 60) << c.name;
        shots.push_back(s);
        SetFade(6, 0);
        GameOverRelease();
    }
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_GT(Differing(shots[i - 1], shots[i], 0, 0, 640, 440), 10000)
            << "each screen has its own picture: " << cases[i].name;
    // The ending's help stands where the boost help stands on the stage-clear screen (within
    // a pixel of rounding), whole on the screen.
    EXPECT_LT(White(shots[3], 150, 450, 330, 468), 5);
    auto columns = [&](const std::vector<uint8_t> &s) {
        std::vector<int> lit;
        for (int x = 150; x < 640; ++x)
            if (White(s, x, 450, x + 1, 468) > 0) lit.push_back(x);
        return lit;
    };
    const std::vector<int> clear = columns(shots[2]), ending = columns(shots[3]);
    ASSERT_FALSE(ending.empty());
    // The stage-clear help's boost part starts after the widest gap between its words.
    int boostStart = clear.front(), widestGap = 0;
    for (size_t i = 1; i < clear.size(); ++i)
        if (clear[i] - clear[i - 1] > widestGap)
            widestGap = clear[i] - clear[i - 1], boostStart = clear[i];
    EXPECT_NEAR(ending.front(), boostStart, 1);
    EXPECT_NEAR(ending.back(), clear.back(), 1);
    EXPECT_LT(ending.back(), 630) << "the words end inside the screen";
}

} // namespace
