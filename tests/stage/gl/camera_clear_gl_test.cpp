// The chase camera where the stage gets in its way, through the real program on the GL device:
// boss 1 dropping onto a locked-on hero from high above, and the hero with his back to the
// kitchen counter, standing and jumping. The shots are kept under build/drawing_shots for a
// person to look at; the checks read the eye from the trace and the hero from the pixels.
#include "support/drawing.h"
#include "support/trace_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using drawtest::Rgb;

// The hero's jacket: a strong blue with little red.
int Jacket(const drawtest::Shot &s, int x0, int y0, int x1, int y1) {
    return s.Count(x0, y0, x1, y1,
                   [](Rgb c) { return c.b > 150 && c.b > c.r + 80 && c.b > c.g + 30; });
}

// Pixels of the frame's clear colour, which shows only where nothing at all was drawn.
int Cleared(const drawtest::Shot &s) {
    return s.Count(0, 0, 640, 480, [](Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0xFF; });
}

struct GameRun {
    std::vector<drawtest::Shot> shots;
    std::vector<std::string> trace;
    // A vector value of frame f's trace line.
    std::vector<float> Vec(int f, const char *key) const {
        std::vector<float> v(3, 0.0f);
        auto kv = qm_test::ParseTraceLine(trace.at(size_t(f)));
        if (kv.count(key)) std::sscanf(kv[key].c_str(), "%f,%f,%f", &v[0], &v[1], &v[2]);
        return v;
    }
};

// Plays a stage from the title with the key script (developer mode when asked, whose G key
// opens the boss battle) and returns the shots of the given frames and the trace.
GameRun Play(const char *name, int stage, bool developer, const std::string &keys,
             const std::vector<int> &frames, int last) {
    fs::path dir = fs::path(QM_BUILD_DIR) / "drawing_shots" / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "save" / "quillmoor");
    if (developer) {
        const char config[4] = {0, 0, 2, 0}; // windowed, game mode 2
        std::ofstream(dir / "save" / "quillmoor" / "config.dat", std::ios::binary).write(config, 4);
    }
    std::ofstream(dir / "keys.txt") << keys;
    std::string cmd = "XDG_DATA_HOME='" + (dir / "save").string() +
                      "' '" QM_GAME_EXE "' --unpaced --seed 1 --stage " + std::to_string(stage) +
                      " --frames " + std::to_string(last) + " --data '" +
                      QM_DATA_DIR "' --input '" + (dir / "keys.txt").string() + "' --trace '" +
                      (dir / "trace.txt").string() + "'";
    for (int f : frames)
        cmd += " --shot " + std::to_string(f) + ":'" +
               (dir / (std::to_string(f) + ".png")).string() + "'";
    cmd += " > '" + (dir / "log.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << dir / "log.txt";
    GameRun r;
    for (int f : frames) {
        fs::path path = dir / (std::to_string(f) + ".png");
        r.shots.push_back(drawtest::LoadShot(path));
        if (!r.shots.back().ok()) ADD_FAILURE() << "no picture at " << path;
    }
    std::ifstream in(dir / "trace.txt");
    std::string line;
    while (std::getline(in, line))
        r.trace.push_back(line);
    EXPECT_EQ(r.trace.size(), size_t(last));
    return r;
}

} // namespace

// The hero boosts over the fence to where boss 1 will land, G opens the battle, and lock-on is
// tapped as the boss drops from 150 units straight above him: the eye, swung below the hero,
// stays above the lawn, and the view turns down far enough to keep the hero in it.
TEST(CameraClear, a_boss_dropping_onto_a_locked_on_hero_leaves_the_eye_above_the_ground) {
    const std::string keys = "5 attack\n100-118 right\n125-282 boost\n136-215 up\n"
                             "216-240 down\n241-282 up\n300 g\n465 lock\n";
    const std::vector<int> frames = {475, 490};
    GameRun r = Play("camera_boss_drop", 1, true, keys, frames, 500);
    if (r.trace.size() < 500 || r.shots.size() != frames.size()) return;
    for (size_t i = 0; i < frames.size(); ++i) {
        const int f = frames[i];
        EXPECT_NE(r.trace[size_t(f)].find(" lock=1"), std::string::npos) << f;
        std::vector<float> hero = r.Vec(f, "hero"), boss = r.Vec(f, "bpos"), eye = r.Vec(f, "eye");
        EXPECT_GT(boss[1], hero[1] + 60.0f) << "the boss hangs high above the hero, frame " << f;
        EXPECT_GE(eye[1], 1.0f - 1e-3f) << "frame " << f;
        const drawtest::Shot &s = r.shots[i];
        if (!s.ok()) continue;
        EXPECT_GT(Jacket(s, 160, 200, 480, 480), 8000) << "the hero in the lower middle, " << f;
        EXPECT_EQ(Cleared(s), 0) << "nothing left undrawn, frame " << f;
    }
}

// Walked into the kitchen counter's end and turned about, the hero has his back to its
// cupboards, which hold a shelf every 4 units. Standing, and high in a jump, the eye stays in
// front of them, over the hero, who shows in the picture with the floor round him.
TEST(CameraClear, with_his_back_to_the_counter_the_hero_is_seen_from_in_front_of_it) {
    const std::string keys = "5 attack\n130-139 right\n145-420 up\n430 down\n460-462 boost\n";
    const std::vector<int> frames = {450, 470};
    GameRun r = Play("camera_counter", 2, false, keys, frames, 480);
    if (r.trace.size() < 480 || r.shots.size() != frames.size()) return;
    for (size_t i = 0; i < frames.size(); ++i) {
        const int f = frames[i];
        std::vector<float> hero = r.Vec(f, "hero"), eye = r.Vec(f, "eye");
        // His back to the cupboards' face at z = 110, which runs from x = 40 on.
        EXPECT_NEAR(hero[2], 109.7f, 0.5f) << f;
        EXPECT_GT(hero[0], 40.0f) << f;
        EXPECT_LT(eye[2], 110.0f) << "the eye is in front of the cupboards, frame " << f;
        const drawtest::Shot &s = r.shots[i];
        if (!s.ok()) continue;
        EXPECT_GT(Jacket(s, 0, 0, 640, 480), 1500) << "the hero, seen from over him, frame " << f;
        EXPECT_EQ(Cleared(s), 0) << "nothing left undrawn, frame " << f;
    }
    EXPECT_GT(r.Vec(470, "hero")[1], 10.0f) << "in the air";
}
