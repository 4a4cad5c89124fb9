// The boss battle in the real program: developer mode's G key destroys the holes of stage 1,
// the alarm sounds, the boss's mice run to it and burst, and the boss drops into the arena.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Frame = std::map<std::string, std::string>;

std::vector<Frame> Play(const fs::path &dir, const std::string &keys, int frames,
                        const std::string &extra = "") {
    fs::create_directories(dir / "home" / "quillmoor");
    {
        // Developer mode in the configuration file: window, game mode 2.
        std::ofstream cfg(dir / "home" / "quillmoor" / "config.dat", std::ios::binary);
        const char bytes[4] = {0, 0, 2, 0};
        cfg.write(bytes, 4);
        std::ofstream k(dir / "keys.txt");
        k << keys;
    }
    fs::path trace = dir / "trace.txt";
    std::string cmd = "XDG_DATA_HOME='" + (dir / "home").string() +
                      "' '" QM_GAME_EXE "' --headless --seed 5 --data '" QM_DATA_DIR "' --frames " +
                      std::to_string(frames) + " " + extra + " --input '" +
                      (dir / "keys.txt").string() + "' --trace '" + trace.string() + "' > '" +
                      (dir / "log.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::vector<Frame> out;
    std::ifstream t(trace);
    std::string line;
    while (std::getline(t, line)) {
        Frame f;
        std::istringstream in(line);
        std::string kv;
        while (in >> kv) {
            size_t eq = kv.find('=');
            if (eq != std::string::npos) f[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        out.push_back(f);
    }
    return out;
}

float Y(const std::string &vec) {
    size_t a = vec.find(',');
    return std::stof(vec.substr(a + 1));
}

TEST(BattleRun, the_g_key_brings_the_boss_down_into_stage_1) {
    fs::path dir = fs::temp_directory_path() / ("qm_battle_run_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Start at frame 5 (the stage runs from frame 56), hold G for a while once in.
    auto frames = Play(dir, "5 attack\n70-80 g\n", 900);
    ASSERT_EQ(frames.size(), 900u);

    int first[4] = {-1, -1, -1, -1};
    for (size_t i = 0; i < frames.size(); ++i) {
        int flg = std::stoi(frames[i]["boss"]);
        if (frames[i]["scene"] == "1" && flg >= 0 && flg <= 3 && first[flg] < 0)
            first[flg] = int(i);
    }
    ASSERT_GE(first[0], 0) << "the stage was played";
    ASSERT_GE(first[1], 0) << "the battle started";
    ASSERT_GE(first[3], 0) << "the fight began";
    EXPECT_GE(first[1], 70) << "only once the holes were gone";
    EXPECT_EQ(frames[first[1]]["holes"], "0");
    EXPECT_LT(first[1], first[2]);
    EXPECT_LT(first[2], first[3]);
    EXPECT_EQ(frames[first[1]]["bgm"], "1") << "the alarm replaces the music";

    // The boss drops from 150 from the next frame on, and lands on its 46th.
    EXPECT_NEAR(Y(frames[first[3]]["bpos"]), 150.0f, 0.01f);
    EXPECT_NEAR(Y(frames[first[3] + 1]["bpos"]), 148.9f, 0.01f);
    float landed = Y(frames[first[3] + 46]["bpos"]);
    EXPECT_LT(landed, 5.0f);
    EXPECT_EQ(frames[first[3] + 46]["bhp"], "250");
    if (!HasFailure()) fs::remove_all(dir);
}

// Stage 3 from the title: the warship drops in giant from 150, lands on its 20th frame and
// then stands at the arena's middle while it shrinks and fights.
TEST(BattleRun, the_g_key_brings_the_warship_down_into_stage_3) {
    fs::path dir = fs::temp_directory_path() / ("qm_battle_run3_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    auto frames = Play(dir, "5 attack\n70-80 g\n", 700, "--stage 3");
    ASSERT_EQ(frames.size(), 700u);
    int fight = -1;
    for (size_t i = 0; i < frames.size() && fight < 0; ++i)
        if (frames[i]["scene"] == "3" && frames[i]["boss"] == "3") fight = int(i);
    ASSERT_GE(fight, 70) << "the fight began once the holes were gone";
    ASSERT_LT(fight + 200, 700);
    EXPECT_NEAR(Y(frames[fight]["bpos"]), 150.0f, 0.01f);
    EXPECT_NEAR(Y(frames[fight + 1]["bpos"]), 148.9f, 0.01f);
    EXPECT_GT(Y(frames[fight + 19]["bpos"]), 9.0f);
    EXPECT_NEAR(Y(frames[fight + 20]["bpos"]), 0.15f, 0.01f);
    for (int k = fight + 20; k < fight + 200; ++k) {
        ASSERT_EQ(frames[k]["bpos"], "337.000,0.150,377.000") << "frame " << k;
        ASSERT_EQ(frames[k]["boss"], "3");
    }
    if (!HasFailure()) fs::remove_all(dir);
}

} // namespace
