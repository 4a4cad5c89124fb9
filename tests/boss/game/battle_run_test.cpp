// The boss battles in the real program. Developer mode's G key destroys the holes of a stage,
// the alarm sounds, the boss's mice run to it and burst, and the boss drops into the arena;
// on stage 2 a recorded fight beats the hovering mouse and the game goes on to stage 3.
#include <gtest/gtest.h>

#include <cstdio>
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

// `extra` are more options for the run (a stage to begin at).
std::vector<Frame> Play(const fs::path &dir, const std::string &keys, int frames,
                        const std::string &extra = "", unsigned seed = 5) {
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
    // No sound device: the alarm before a battle then lasts a fixed number of frames.
    // Saves and settings both in the run's own folder, never the player's.
    std::string cmd = "ALSOFT_DRIVERS=none XDG_CONFIG_HOME='" + (dir / "home").string() +
                      "' XDG_DATA_HOME='" + (dir / "home").string() +
                      "' '" QM_GAME_EXE "' --headless --seed " + std::to_string(seed) +
                      " --data '" QM_DATA_DIR "' --frames " + std::to_string(frames) + " " + extra +
                      " --input '" + (dir / "keys.txt").string() + "' --trace '" + trace.string() +
                      "' > '" + (dir / "log.txt").string() + "' 2>&1";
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

// The stage-2 fight from a recorded script: developer mode, a new game at stage 2, G at the
// first frame of play; the automatic player's keys beat the hovering mouse without dying and
// leave the stage-clear screen with attack, and stage 3 loads and runs.
TEST(BattleRun, beating_the_hovering_mouse_clears_stage_2_into_stage_3) {
    fs::path dir = fs::temp_directory_path() / ("qm_stage2_end_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::ifstream in(fs::path(QM_SOURCE_DIR) / "tests" / "boss" / "game" / "data" /
                     "stage_two_end.keys");
    std::stringstream script;
    script << in.rdbuf();
    unsigned seed = 0;
    ASSERT_EQ(std::sscanf(script.str().c_str(), "%*[^\n]\n# seed %u", &seed), 1);
    // The attack leaving the stage-clear screen is at 1974; the loading screen takes 51.
    const int kFrames = 2150;
    auto frames = Play(dir, script.str(), kFrames, "--stage 2", seed);
    ASSERT_EQ(frames.size(), size_t(kFrames));

    std::vector<int> scenes;
    for (Frame &f : frames)
        if (scenes.empty() || scenes.back() != std::stoi(f["scene"]))
            scenes.push_back(std::stoi(f["scene"]));
    // Title, loading, stage 2, stage clear, loading, stage 3.
    ASSERT_EQ(scenes, (std::vector<int>{0, 8, 2, 11, 8, 3}));

    size_t clear = 0, s3 = 0;
    int lastFlag = 0, lastHp = 100, holesAtStart = -1;
    std::vector<int> flags;
    for (size_t i = 0; i < frames.size(); ++i) {
        Frame &f = frames[i];
        const int scene = std::stoi(f["scene"]);
        if (scene == 11 && !clear) clear = i;
        if (scene == 3 && !s3) s3 = i;
        if (scene == 1 || scene == 2 || scene == 3) {
            ASSERT_GE(std::stoi(f["st"]), 0) << "the hero died at frame " << i;
        }
        if (scene != 2) continue;
        if (holesAtStart < 0) holesAtStart = std::stoi(f["holes"]);
        // The battle only moves on, and the hit points only fall.
        const int flag = std::stoi(f["boss"]), hp = std::stoi(f["bhp"]);
        ASSERT_GE(flag, lastFlag) << "frame " << i;
        ASSERT_LE(hp, lastHp) << "frame " << i;
        if (flags.empty() || flags.back() != flag) flags.push_back(flag);
        if (flag >= 3) {
            EXPECT_EQ(flag >= 4, hp == 0) << "beaten exactly at 0, frame " << i;
        }
        lastFlag = flag;
        lastHp = hp;
    }
    EXPECT_EQ(holesAtStart, 5);
    // Waiting, alarm, the mice running in, the fight, beaten, then its closing fade (the
    // states between last a frame or end with the scene).
    ASSERT_GE(flags.size(), 5u);
    EXPECT_EQ(std::vector<int>(flags.begin(), flags.begin() + 5),
              (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(frames[clear - 1]["fade"].substr(0, 2), "5/") << "the boss's fade-out ends the stage";
    EXPECT_EQ(frames[clear]["ko"], frames[clear - 1]["ko"]) << "the knock-outs go to the score";

    // Stage 3 starts afresh and plays: a full hero, its one hole, a hundred mice, the
    // warship waiting with its 300 points, and time going by.
    ASSERT_GT(s3, clear);
    Frame &first3 = frames[s3];
    EXPECT_EQ(first3["hp"], "500");
    EXPECT_EQ(first3["holes"], "1");
    EXPECT_EQ(first3["mice"], "100");
    EXPECT_EQ(first3["boss"], "0");
    EXPECT_EQ(first3["bhp"], "300");
    EXPECT_EQ(first3["ko"], "0");
    EXPECT_GE(frames.size() - s3, 100u) << "stage 3 is played, not just shown";
    EXPECT_EQ(frames.back()["scene"], "3");
    if (!HasFailure()) fs::remove_all(dir);
}

} // namespace
