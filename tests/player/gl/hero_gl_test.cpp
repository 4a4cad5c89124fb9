// The hero in the yard on the GL path, from the chase camera: standing, slashing, whirling
// the kendama, boosting. Run under Xvfb; the shots are kept in the build folder to look at.
#include "support/drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using drawtest::Rgb;
using drawtest::Shot;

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
        return drawtest::LoadShot(dir_ / (std::string(name) + ".png"));
    }
    void SetUp() override {
        ASSERT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << "see " << dir_;
    }
    static fs::path dir_;
    static int status_;
};

fs::path HeroGl::dir_;
int HeroGl::status_ = 0;

bool Shirt(Rgb c) {
    return c.b > c.r + 60 && c.b > c.g + 20;
}
bool Grass(Rgb c) {
    return c.g > c.r + 40 && c.g > c.b + 40;
}

// He stands in the middle of the lower screen: his blue shirt between the grass, his red
// headband above it. He starts with his back to the yard's fence, so the camera stands close.
TEST_F(HeroGl, StandingHeroFacesAwayFromTheCamera) {
    Shot s = Load("stand");
    ASSERT_TRUE(s.ok());
    EXPECT_GT(s.Count(280, 280, 360, 340, Shirt), 1500);
    EXPECT_EQ(s.Count(300, 290, 340, 320, Grass), 0);
    EXPECT_GT(s.Count(420, 300, 500, 380, Grass), 5000) << "grass beside him";
    EXPECT_GT(s.Count(260, 190, 380, 230, [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; }),
              200)
        << "headband";
}

// Mid-slash the trails brighten the air either side of him where only grass was.
TEST_F(HeroGl, KnifeSlashLeavesBrightTrails) {
    Shot stand = Load("stand"), knife = Load("knife");
    ASSERT_TRUE(knife.ok());
    auto bright = [](Rgb c) { return c.r + c.g + c.b > 500; };
    EXPECT_GT(knife.Count(100, 180, 540, 400, bright),
              stand.Count(100, 180, 540, 400, bright) + 3000);
}

// Boosting, the cyan trail streams behind him.
TEST_F(HeroGl, BoostTrailIsCyan) {
    Shot s = Load("boost");
    ASSERT_TRUE(s.ok());
    EXPECT_GT(s.Count(240, 300, 400, 470, [](Rgb c) { return c.g > c.r + 80 && c.b > c.r + 80; }),
              3000);
}

// The kendama whirls its spiked red ball about him.
TEST_F(HeroGl, KendamaBallIsRed) {
    Shot s = Load("kendama");
    ASSERT_TRUE(s.ok());
    EXPECT_GT(s.Count(0, 0, 640, 400,
                      [](Rgb c) { return c.r > 120 && c.r > c.g + 70 && c.r > c.b + 70; }),
              400);
}

} // namespace
