// The hero in the yard on the GL path, from the chase camera: standing, slashing, whirling
// the kendama, boosting. Run under Xvfb; the shots are kept in the build folder to look at.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Shot {
    std::vector<unsigned char> px; // RGBA, 640 x 480
    unsigned R(int x, int y) const { return px[(size_t(y) * 640 + size_t(x)) * 4]; }
    unsigned G(int x, int y) const { return px[(size_t(y) * 640 + size_t(x)) * 4 + 1]; }
    unsigned B(int x, int y) const { return px[(size_t(y) * 640 + size_t(x)) * 4 + 2]; }
};

// Starts stage 1 from the title (frame 5), the hero lands by frame 110; one run takes every
// picture the tests look at.
class HeroGl : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = fs::path(QM_BUILD_DIR) / "hero_shots";
        fs::create_directories(dir_);
        std::ofstream(dir_ / "keys.txt") << "5 attack\n200 attack\n230-260 boost up\n280 next\n"
                                            "520-600 attack\n";
        std::string cmd = "XDG_DATA_HOME='" + dir_.string() +
                          "' '" QM_GAME_EXE
                          "' --unpaced --frames 610 --seed 3 --stage 1 --data '" QM_DATA_DIR
                          "' --input '" +
                          (dir_ / "keys.txt").string() + "'";
        for (const char *s : {"130:stand", "212:knife", "250:boost", "600:kendama"})
            cmd += std::string(" --shot ") + std::string(s).substr(0, 3) + ":'" +
                   (dir_ / (std::string(s + 4) + ".png")).string() + "'";
        cmd += " > '" + (dir_ / "log.txt").string() + "' 2>&1";
        status_ = std::system(cmd.c_str());
    }
    static Shot Load(const char *name) {
        Shot s;
        int w = 0, h = 0, n = 0;
        unsigned char *p =
            stbi_load((dir_ / (std::string(name) + ".png")).string().c_str(), &w, &h, &n, 4);
        if (p && w == 640 && h == 480) s.px.assign(p, p + 640 * 480 * 4);
        stbi_image_free(p);
        return s;
    }
    void SetUp() override {
        ASSERT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << "see " << dir_;
    }
    static fs::path dir_;
    static int status_;
};

fs::path HeroGl::dir_;
int HeroGl::status_ = 0;

// Count of pixels in a box whose colour passes a test.
template <class F> int Count(const Shot &s, int x0, int y0, int x1, int y1, F f) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += f(s.R(x, y), s.G(x, y), s.B(x, y)) ? 1 : 0;
    return n;
}

bool Shirt(unsigned r, unsigned g, unsigned b) {
    return b > r + 60 && b > g + 20;
}
bool Grass(unsigned r, unsigned g, unsigned b) {
    return g > r + 40 && g > b + 40;
}

// He stands in the middle of the lower screen: his blue shirt between the grass, brown
// boots below it.
TEST_F(HeroGl, StandingHeroFacesAwayFromTheCamera) {
    Shot s = Load("stand");
    ASSERT_FALSE(s.px.empty());
    EXPECT_GT(Count(s, 280, 280, 360, 340, Shirt), 1500);
    EXPECT_EQ(Count(s, 300, 290, 340, 320, Grass), 0);
    EXPECT_GT(Count(s, 420, 300, 500, 380, Grass), 5000) << "grass beside him";
    EXPECT_GT(Count(s, 290, 420, 350, 450,
                    [](unsigned r, unsigned g, unsigned b) { return r > g + 20 && g > b; }),
              200)
        << "boots";
}

// Mid-slash the trails brighten the air either side of him where only grass was.
TEST_F(HeroGl, KnifeSlashLeavesBrightTrails) {
    Shot stand = Load("stand"), knife = Load("knife");
    ASSERT_FALSE(knife.px.empty());
    auto bright = [](unsigned r, unsigned g, unsigned b) { return r + g + b > 500; };
    EXPECT_GT(Count(knife, 260, 200, 380, 400, bright),
              Count(stand, 260, 200, 380, 400, bright) + 300);
}

// Boosting, the cyan trail streams behind him.
TEST_F(HeroGl, BoostTrailIsCyan) {
    Shot s = Load("boost");
    ASSERT_FALSE(s.px.empty());
    EXPECT_GT(Count(s, 240, 300, 400, 470,
                    [](unsigned r, unsigned g, unsigned b) { return g > r + 80 && b > r + 80; }),
              3000);
}

// The kendama whirls its spiked red ball about him.
TEST_F(HeroGl, KendamaBallIsRed) {
    Shot s = Load("kendama");
    ASSERT_FALSE(s.px.empty());
    EXPECT_GT(Count(s, 0, 0, 640, 400,
                    [](unsigned r, unsigned g, unsigned b) {
                        return r > 120 && r > g + 70 && r > b + 70;
                    }),
              400);
}

} // namespace
