// The real program on the GL path (run under Xvfb by `make test`).
#include "support/drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(WindowRun, PresentsFramesAndSavesTheBackBuffer) {
    fs::path dir = fs::temp_directory_path() / ("qm_window_run_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "frame60.png";
    std::string cmd = "XDG_DATA_HOME='" + dir.string() +
                      "' '" QM_GAME_EXE "' --unpaced --frames 120 --data '" QM_DATA_DIR
                      "' --shot 60:'" +
                      shot.string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "see " << (dir / "log.txt");

    drawtest::Shot s = drawtest::LoadShot(shot);
    ASSERT_TRUE(s.ok()) << "no 640 x 480 picture at " << shot;
    // Something was drawn: the frame is not the black of an unpresented buffer.
    EXPECT_GT(s.Count(0, 0, 640, 480, [](drawtest::Rgb c) { return (c.r | c.g | c.b) != 0; }),
              640 * 480 / 2);
    fs::remove_all(dir);
}

namespace {

using drawtest::Picture;

// Mean of the largest channel difference over a box of game pixels, the finer shot averaged
// down by k first and read (dx, dy) game pixels away.
double MeanDifference(const Picture &base, const Picture &fine, int k, int x0, int y0, int x1,
                      int y1, int dx = 0, int dy = 0) {
    double total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < k; ++j)
                    for (int i = 0; i < k; ++i)
                        sum += fine.At((x + dx) * k + i, (y + dy) * k + j)[c];
                worst = std::max(worst, std::abs(base.At(x, y)[c] - (sum + k * k / 2) / (k * k)));
            }
            total += worst;
        }
    return total / double((x1 - x0) * (y1 - y0));
}

// Where the finer shot matches a box of the game-sized one best, within a pixel each way:
// (0, 0) when the box's picture sits where it did. Linear magnification softens the finer
// picture a little, which moves no match.
std::pair<int, int> BestOffset(const Picture &base, const Picture &fine, int x0, int y0, int x1,
                               int y1) {
    std::pair<int, int> best{0, 0};
    double bestDiff = 1e9;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            double d = MeanDifference(base, fine, 2, x0, y0, x1, y1, dx, dy);
            if (d < bestDiff) bestDiff = d, best = {dx, dy};
        }
    return best;
}

} // namespace

// The real program at render scale 2: the title and a stage with its HUD, averaged down, are
// the frames it draws at scale 1, and the HUD panel keeps its place.
TEST(WindowRun, RenderScaleTwoIsTheSameGameFiner) {
    fs::path dir = fs::temp_directory_path() / ("qm_scale_run_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "start.txt") << "30 attack\n";
    Picture title[2], stage[2];
    for (int k : {1, 2}) {
        const std::string tag = std::to_string(k);
        std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME=home" + tag +
                          " '" QM_GAME_EXE "' --unpaced --seed 3 --frames 151 --data '" QM_DATA_DIR
                          "' --stage 1 --input start.txt --render-scale " +
                          tag + " --shot 29:title" + tag + ".png --shot 150:stage" + tag +
                          ".png > log" + tag + ".txt 2>&1";
        int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << dir;
        title[k - 1] = drawtest::LoadPicture(dir / ("title" + tag + ".png"));
        stage[k - 1] = drawtest::LoadPicture(dir / ("stage" + tag + ".png"));
        ASSERT_EQ(title[k - 1].w, 640 * k);
        ASSERT_EQ(stage[k - 1].h, 480 * k);
    }
    // Whole frames agree up to the edges the finer picture draws finer.
    EXPECT_LT(MeanDifference(title[0], title[1], 2, 0, 0, 640, 480), 8.0);
    EXPECT_LT(MeanDifference(stage[0], stage[1], 2, 0, 0, 640, 480), 8.0);
    // The hero's panel (bottom left), the knock-out counter (top middle) and the title's
    // line of text (bottom) sit where they do at scale 1.
    const std::pair<int, int> inPlace{0, 0};
    EXPECT_EQ(BestOffset(stage[0], stage[1], 5, 400, 261, 470), inPlace);
    EXPECT_EQ(BestOffset(stage[0], stage[1], 290, 10, 350, 70), inPlace);
    EXPECT_EQ(BestOffset(title[0], title[1], 180, 440, 460, 475), inPlace);
    fs::remove_all(dir);
}
