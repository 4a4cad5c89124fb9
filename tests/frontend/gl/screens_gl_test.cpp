// Screenshots of the front-end screens from the real program on the GL device (run under
// Xvfb). Each test plays a key script, saves chosen frames and checks pixels where the screen
// puts things at fixed places; the PNGs stay in the build folder to be looked at.
#include "support/drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using drawtest::LoadShot;
using drawtest::Rgb;
using drawtest::Shot;

// Pixels of the rectangle [x0, x1) x [y0, y1) that differ between two shots.
int Differing(const Shot &a, const Shot &b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++n;
        }
    return n;
}

// Near-white pixels (text ink) in a rectangle.
int White(const Shot &s, int x0, int y0, int x1, int y1) {
    return s.Count(x0, y0, x1, y1, [](Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; });
}

class Screens : public ::testing::Test {
  protected:
    void SetUp() override {
        name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        out_ = fs::path(QM_BUILD_DIR) / "shots" / "frontend";
        fs::create_directories(out_);
        home_ =
            fs::temp_directory_path() / ("qm_frontend_gl_" + name_ + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_ / "quillmoor");
    }
    void TearDown() override { fs::remove_all(home_); }

    // Runs the game for `frames` frames with the keys and saves the given frames; the shots
    // are named <test>_<tag>_<frame>.png.
    std::vector<Shot> Play(const std::string &keys, int frames, const std::vector<int> &shots,
                           const std::string &tag = "", const std::string &options = "--seed 3") {
        fs::path script = home_ / "keys.txt";
        std::ofstream(script) << keys;
        std::string cmd = "XDG_DATA_HOME='" + home_.string() + "' LIBGL_ALWAYS_SOFTWARE=1 '" +
                          QM_GAME_EXE "' --unpaced " + options +
                          " --data '" QM_DATA_DIR "' --frames " + std::to_string(frames) +
                          " --input '" + script.string() + "'";
        std::vector<fs::path> paths;
        for (int f : shots) {
            paths.push_back(
                out_ / (name_ + (tag.empty() ? "" : "_" + tag) + "_" + std::to_string(f) + ".png"));
            fs::remove(paths.back());
            cmd += " --shot " + std::to_string(f) + ":'" + paths.back().string() + "'";
        }
        cmd += " > '" + (home_ / "log.txt").string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        std::vector<Shot> result;
        for (const fs::path &p : paths) {
            result.push_back(LoadShot(p));
            EXPECT_TRUE(result.back().ok()) << p;
        }
        return result;
    }
    void PutSave(const char *name, const std::vector<unsigned char> &bytes) {
        std::ofstream f(home_ / "quillmoor" / name, std::ios::binary);
        f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::string name_;
    fs::path out_, home_;
};

TEST_F(Screens, title_caption_shows_only_while_the_drum_stands) {
    // Frame 20: standing on "start"; frame 40: turning right; frame 70: standing on options.
    auto s = Play("30 right\n", 75, {20, 40, 70});
    if (::testing::Test::HasFailure()) return;
    // The caption row: 16-pixel text from y 450, starting at x 250 (start) or 240 (options).
    EXPECT_GT(White(s[0], 250, 450, 420, 468), 40);
    EXPECT_LT(White(s[1], 230, 450, 420, 468) * 4, White(s[0], 250, 450, 420, 468))
        << "no caption while turning";
    EXPECT_GT(White(s[2], 240, 450, 430, 468), 40);
    EXPECT_GT(Differing(s[0], s[2], 240, 450, 440, 468), 40) << "the caption names the item";
    EXPECT_GT(Differing(s[0], s[1], 150, 180, 490, 420), 2000) << "the drum turns";
}

TEST_F(Screens, option_cursor_moves_between_the_two_rows) {
    // Options from frame 91 (loaded on 92); down at 100, right at 110.
    auto s = Play("5 right\n40 attack\n100 down\n110 right\n", 120, {98, 105, 115});
    if (::testing::Test::HasFailure()) return;
    // The cursor piece (38 x 40) at (10, 110) on row 0 and (10, 200) on row 1.
    EXPECT_GT(Differing(s[0], s[1], 10, 110, 48, 150), 100) << "cursor left row 0";
    EXPECT_GT(Differing(s[0], s[1], 10, 200, 48, 240), 100) << "cursor reached row 1";
    EXPECT_EQ(Differing(s[0], s[1], 60, 0, 640, 480), 0) << "nothing else changed";
    // The game-mode value and its description change with the toggle.
    EXPECT_GT(Differing(s[1], s[2], 330, 198, 500, 240), 50);
    EXPECT_GT(Differing(s[1], s[2], 100, 240, 400, 258), 20);
    EXPECT_EQ(Differing(s[1], s[2], 0, 0, 640, 190), 0) << "the screen-mode row is untouched";
}

TEST_F(Screens, ranking_rows_sit_at_their_places) {
    // Two tables that differ only in the fifth entry's initials and score.
    auto table = [](unsigned char letter, int score) {
        std::vector<unsigned char> t(180, 0);
        for (int e = 0; e < 5; ++e) {
            unsigned char *p = t.data() + 36 * e;
            p[0] = p[1] = p[2] = uint8_t(e == 4 ? letter : e);
            uint32_t v = uint32_t(e == 4 ? score : 90000 - 1000 * e);
            for (int k = 0; k < 4; ++k)
                p[32 + k] = uint8_t(v >> (8 * k));
        }
        return t;
    };
    const char *keys = "5-40 right\n70 attack\n";
    PutSave("score.sav", table(0, 5));
    auto a = Play(keys, 140, {130}, "AAA5");
    PutSave("score.sav", table(25, 9999999));
    auto b = Play(keys, 140, {130}, "ZZZ9999999");
    if (::testing::Test::HasFailure()) return;
    const int y = 150 + 62 * 4;
    // Letters: three 52 x 43 cells from x 170, 48 apart; digits 28 apart from x 450, 2 down.
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(Differing(a[0], b[0], 170 + 48 * c, y, 170 + 48 * c + 48, y + 43), 50) << c;
    for (int i = 0; i < 7; ++i)
        EXPECT_GT(Differing(a[0], b[0], 450 + 28 * i, y + 2, 450 + 28 * i + 26, y + 36), 30)
            << "digit place " << i;
    EXPECT_EQ(Differing(a[0], b[0], 0, 0, 640, y), 0) << "the rows above are the same";
    EXPECT_EQ(Differing(a[0], b[0], 0, y, 170, 480), 0) << "place number and mark unchanged";
}

TEST_F(Screens, loading_and_end_screens) {
    // Start, loading, stage 1, pause, back to the title.
    auto s = Play("5 attack\n80 pause\n90 boost\n", 100, {20, 70, 85});
    if (::testing::Test::HasFailure()) return;
    EXPECT_GT(Differing(s[0], s[1], 0, 0, 640, 480), 10000) << "loading picture, then the stage";
    // The pause text "ブーストボタン：タイトルに戻る" from (350, 450).
    EXPECT_GT(White(s[2], 350, 450, 600, 468), 40);

    // The recorded stage-2 fight (developer mode, from stage 2): the boss falls, and the
    // stage-clear screen fades in from frame 1845 until 1973, the one frame it stands clear
    // before attack leaves it.
    PutSave("config.dat", {0, 0, 2, 0});
    std::ifstream in(fs::path(QM_SOURCE_DIR) / "tests/boss/game/data/stage_two_end.keys");
    std::stringstream keys;
    keys << in.rdbuf();
    auto c = Play(keys.str(), 1974, {1840, 1904, 1973}, "stage_clear", "--seed 1 --stage 2");
    if (::testing::Test::HasFailure()) return;
    EXPECT_GT(Differing(c[0], c[2], 0, 0, 640, 440), 100000) << "the stage gave way to a picture";
    // Half-way through the fade the picture is darker than when it stands clear.
    EXPECT_GT(Differing(c[1], c[2], 0, 0, 640, 440), 100000);
    // "攻撃ボタン：次のステージへ  ブーストボタン：タイトルへ戻る" from (150, 450), over the
    // fade too.
    EXPECT_GT(White(c[2], 150, 450, 600, 468), 150);
    EXPECT_GT(White(c[1], 150, 450, 600, 468), 150);
    // Developer mode counts frames per second from x = 540 on the stage.
    EXPECT_LT(White(c[0], 150, 450, 530, 468), 40) << "no help text on the stage";
}

} // namespace
