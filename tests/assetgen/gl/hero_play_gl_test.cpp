// The hero in play, through the real program on the GL device: standing on the yard, the
// kendama swung with its spiked ball, the tuna's laser, and the HUD over it all. The shots are
// kept for a person to look at; the checks read the colours each must show.
#include "support/drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using drawtest::Rgb;
using drawtest::Shot;

// Pixels of a rectangle whose channel k (0 red, 1 green, 2 blue) beats both others by `by`.
int Dominant(const Shot &s, int x0, int y0, int x1, int y1, int k, int by) {
    return s.Count(x0, y0, x1, y1, [k, by](Rgb p) {
        const int c[3] = {p.r, p.g, p.b};
        return c[k] > c[(k + 1) % 3] + by && c[k] > c[(k + 2) % 3] + by;
    });
}

// Pixels of a light glowing blue: strong blue with much green in it.
int Glow(const Shot &s, int x0, int y0, int x1, int y1) {
    return s.Count(x0, y0, x1, y1, [](Rgb p) { return p.b > 200 && p.g > 150 && p.r < 200; });
}

// Runs stage 1 with the key script and returns the shots of the given frames.
std::vector<Shot> Play(const std::string &keys, const std::vector<int> &frames, int last) {
    fs::path dir = fs::path(QM_BUILD_DIR) / "drawing_shots" / "hero_play";
    fs::create_directories(dir);
    std::ofstream(dir / "keys.txt") << keys;
    std::string cmd = "XDG_DATA_HOME='" + dir.string() +
                      "' '" QM_GAME_EXE "' --unpaced --seed 1 --stage 1 --frames " +
                      std::to_string(last) + " --data '" QM_DATA_DIR "' --input '" +
                      (dir / "keys.txt").string() + "' --trace '" + (dir / "trace.txt").string() +
                      "'";
    for (int f : frames)
        cmd += " --shot " + std::to_string(f) + ":'" +
               (dir / (std::to_string(f) + ".png")).string() + "'";
    cmd += " > '" + (dir / "log.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << dir / "log.txt";
    std::vector<Shot> shots;
    for (int f : frames) {
        fs::path path = dir / (std::to_string(f) + ".png");
        shots.push_back(drawtest::LoadShot(path));
        if (!shots.back().ok()) ADD_FAILURE() << "no picture at " << path;
    }
    return shots;
}

} // namespace

TEST(HeroPlay, the_kendama_swing_shows_from_the_chase_camera) {
    // Landed by frame 125; one step on to the kendama, whose draw has settled by frame 230.
    auto shots = Play("5 attack\n130 next\n230-235 attack\n", {125, 252}, 260);
    ASSERT_EQ(shots.size(), 2u);
    if (!shots[0].ok() || !shots[1].ok()) return;
    // Standing: the jacket's blue in the middle of the screen, the counter's green at the top.
    EXPECT_GT(Dominant(shots[0], 260, 250, 380, 360, 2, 40), 1500) << "the hero's jacket";
    EXPECT_GT(Dominant(shots[0], 300, 10, 400, 70, 1, 60), 100) << "the counter";
    // Mid-swing: the kendama's red ball with its spikes out.
    EXPECT_GT(Dominant(shots[1], 0, 0, 640, 330, 0, 80), 400) << "the kendama ball";
}

TEST(HeroPlay, the_tuna_charges_and_fires_its_laser) {
    // One step back from the knife is the tuna; held 60 frames it charges fully, then fires.
    auto shots = Play("5 attack\n130 prev\n200-260 attack\n", {240, 268}, 275);
    ASSERT_EQ(shots.size(), 2u);
    if (!shots[0].ok() || !shots[1].ok()) return;
    EXPECT_GT(Dominant(shots[0], 0, 0, 640, 400, 1, 60), 30) << "green charge particles";
    // The laser's rays are a light, glowing blue; before the shot only the jacket's highlights
    // show it (the hero starts with his back to the fence, so the camera stands close).
    const int before = Glow(shots[0], 0, 150, 640, 420);
    EXPECT_LT(before, 1000);
    EXPECT_GT(Glow(shots[1], 0, 150, 640, 420) - before, 3000) << "the laser";
}
