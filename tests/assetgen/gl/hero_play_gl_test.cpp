// The hero in play, through the real program on the GL device: standing on the yard, the
// kendama swung with its spiked ball, the tuna's laser, and the HUD over it all. The shots are
// kept for a person to look at; the checks read the colours each must show.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Shot {
    std::vector<uint8_t> px;
    uint32_t At(int x, int y) const {
        const uint8_t *p = px.data() + (size_t(y) * 640 + size_t(x)) * 4;
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    // Pixels of a rectangle whose channel k (0 red, 1 green, 2 blue) beats both others by `by`.
    int Dominant(int x0, int y0, int x1, int y1, int k, int by) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = At(x, y);
                int c[3] = {int(p >> 16), int((p >> 8) & 0xFF), int(p & 0xFF)};
                n += c[k] > c[(k + 1) % 3] + by && c[k] > c[(k + 2) % 3] + by;
            }
        return n;
    }
    // Pixels of a light glowing blue: strong blue with much green in it.
    int Glow(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = At(x, y);
                n += (p & 0xFF) > 200 && ((p >> 8) & 0xFF) > 150 && (p >> 16) < 200;
            }
        return n;
    }
};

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
        int w = 0, h = 0, n = 0;
        std::string path = (dir / (std::to_string(f) + ".png")).string();
        unsigned char *px = stbi_load(path.c_str(), &w, &h, &n, 4);
        Shot s;
        if (px && w == 640 && h == 480)
            s.px.assign(px, px + 640 * 480 * 4);
        else
            ADD_FAILURE() << "no picture at " << path;
        stbi_image_free(px);
        shots.push_back(std::move(s));
    }
    return shots;
}

} // namespace

TEST(HeroPlay, the_kendama_swing_shows_from_the_chase_camera) {
    // Landed by frame 125; one step on to the kendama, whose draw has settled by frame 230.
    auto shots = Play("5 attack\n130 next\n230-235 attack\n", {125, 252}, 260);
    ASSERT_EQ(shots.size(), 2u);
    if (shots[0].px.empty() || shots[1].px.empty()) return;
    // Standing: the jacket's blue in the middle of the screen, the counter's green at the top.
    EXPECT_GT(shots[0].Dominant(260, 250, 380, 360, 2, 40), 1500) << "the hero's jacket";
    EXPECT_GT(shots[0].Dominant(300, 10, 400, 70, 1, 60), 100) << "the counter";
    // Mid-swing: the kendama's red ball with its spikes out.
    EXPECT_GT(shots[1].Dominant(0, 0, 640, 330, 0, 80), 400) << "the kendama ball";
}

TEST(HeroPlay, the_tuna_charges_and_fires_its_laser) {
    // One step back from the knife is the tuna; held 60 frames it charges fully, then fires.
    auto shots = Play("5 attack\n130 prev\n200-260 attack\n", {240, 268}, 275);
    ASSERT_EQ(shots.size(), 2u);
    if (shots[0].px.empty() || shots[1].px.empty()) return;
    EXPECT_GT(shots[0].Dominant(0, 0, 640, 400, 1, 60), 30) << "green charge particles";
    // The laser's rays are a light, glowing blue that nothing else on the yard shows.
    EXPECT_LT(shots[0].Glow(0, 150, 640, 420), 100);
    EXPECT_GT(shots[1].Glow(0, 150, 640, 420), 3000) << "the laser";
}
