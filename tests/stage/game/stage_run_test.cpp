// The stages in whole-game runs on the headless device: a new game begun at a stage with
// --stage, the hero driven by key scripts, his position and ground height read from the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One trace line as its key=value pairs.
using Line = std::map<std::string, std::string>;

struct GameRun {
    int exitCode = -1;
    std::vector<Line> frames;
    std::string log;
};

std::string ReadAll(const fs::path &p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plays `frames` frames from the title with the key script `keys` (attack on frame 30 starts
// the new game, which the loading screen opens 52 frames later, on frame 82).
GameRun Play(int stage, int frames, const std::string &keys) {
    fs::path dir = fs::temp_directory_path() /
                   ("qm_stage_run_" + std::to_string(stage) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "keys.txt") << "30 attack\n" << keys;
    std::string cmd = "XDG_DATA_HOME='" + (dir / "save").string() +
                      "' '" QM_GAME_EXE "' --headless --seed 9 --data '" QM_DATA_DIR "' --stage " +
                      std::to_string(stage) + " --frames " + std::to_string(frames) + " --input '" +
                      (dir / "keys.txt").string() + "' --trace '" + (dir / "trace.txt").string() +
                      "' > '" + (dir / "log.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    GameRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.log = ReadAll(dir / "log.txt");
    std::istringstream trace(ReadAll(dir / "trace.txt"));
    std::string text;
    while (std::getline(trace, text)) {
        Line line;
        std::istringstream words(text);
        std::string w;
        while (words >> w) {
            size_t eq = w.find('=');
            if (eq != std::string::npos) line[w.substr(0, eq)] = w.substr(eq + 1);
        }
        r.frames.push_back(line);
    }
    fs::remove_all(dir);
    return r;
}

// The three numbers of a vector value "x,y,z".
std::vector<float> Vec(const std::string &v) {
    std::vector<float> out;
    std::stringstream s(v);
    std::string part;
    while (std::getline(s, part, ','))
        out.push_back(std::stof(part));
    return out;
}

TEST(StageRun, the_hero_lands_in_the_yard_and_the_fence_stops_him_until_he_jumps_it) {
    // Forward from frame 90 into the fence across the yard; from frame 500 hops while
    // walking on.
    GameRun r = Play(1, 700, "90-699 up\n500 boost\n520 boost\n540 boost\n560 boost\n");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.frames.size(), 700u);
    const Line &landed = r.frames[199]; // dropped from 100 by now, walking on the lawn
    EXPECT_EQ(landed.at("scene"), "1");
    EXPECT_EQ(landed.at("gh"), "1.550");
    EXPECT_NEAR(Vec(landed.at("hero"))[1], 1.55f, 1e-3f);

    // Stopped at the fence: his z stays short of its near side at 153.9.
    std::vector<float> atFence = Vec(r.frames[495].at("hero"));
    EXPECT_LT(atFence[2], 153.9f);
    EXPECT_GT(atFence[2], 152.0f);
    EXPECT_NEAR(atFence[1], 1.55f, 1e-3f);

    // Over it: past its far side, having stood on it (6.55) or cleared it on the way.
    std::vector<float> beyond = Vec(r.frames[699].at("hero"));
    EXPECT_GT(beyond[2], 156.1f);
    float highest = 0;
    for (size_t f = 500; f < 700; ++f)
        highest = std::max(highest, Vec(r.frames[f].at("hero"))[1]);
    EXPECT_GE(highest, 6.55f);
}

TEST(StageRun, the_hero_walks_up_the_sand_pile_in_the_yard) {
    // Turned 16 degrees right he heads for the pile's top at (150, 500), hopping the fence
    // and walking over the small pile at (95, 420) on the way, and stops near the top.
    GameRun r = Play(1, 1200, "90-97 right\n100-1160 up\n440 boost\n460 boost\n480 boost\n");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    float highestSmall = 0;
    for (size_t f = 900; f < 1100; ++f)
        highestSmall = std::max(highestSmall, std::stof(r.frames[f].at("gh")));
    EXPECT_GT(highestSmall, 4.0f) << "never climbed the small pile";
    const Line &top = r.frames.back();
    std::vector<float> hero = Vec(top.at("hero"));
    EXPECT_NEAR(hero[2], 490, 8) << "he did not get through to the pile";
    EXPECT_GT(std::stof(top.at("gh")), 13.0f);
    EXPECT_NEAR(hero[1], std::stof(top.at("gh")), 1e-3f) << "standing on the sand";
}

TEST(StageRun, the_kitchen_counter_stops_a_hero_walking_into_it) {
    // Turn right to face the counter's end from the start corner, then walk into it.
    GameRun r = Play(2, 600, "90-111 right\n120-599 up\n");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const Line &last = r.frames.back();
    EXPECT_EQ(last.at("scene"), "2");
    std::vector<float> hero = Vec(last.at("hero"));
    // Facing 44 degrees the hero runs toward (40, 110), the counter's near corner region.
    EXPECT_NEAR(hero[1], 1.55f, 1e-3f) << "climbed the counter";
    bool insideCounter = hero[0] > 40 && hero[0] < 360 && hero[2] > 110 && hero[2] < 200;
    EXPECT_FALSE(insideCounter) << hero[0] << ", " << hero[2];
    EXPECT_EQ(last.at("gh"), "1.550");
}

TEST(StageRun, the_open_ground_lets_the_hero_run_freely_under_a_camera_that_trails_him) {
    GameRun r = Play(3, 400, "90-399 up\n200-229 right\n");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const Line &last = r.frames.back();
    EXPECT_EQ(last.at("scene"), "3");
    std::vector<float> cam = Vec(last.at("cam"));
    float yaw = std::stof(last.at("yaw"));
    EXPECT_NEAR(yaw, 60.0f, 1e-3f); // 30 frames at 2 degrees
    EXPECT_NEAR(cam[0], yaw, 1.0f) << "the camera has caught up to within a degree";
    EXPECT_FLOAT_EQ(cam[2], 60.0f);
    EXPECT_EQ(last.at("lock"), "0");
    EXPECT_EQ(last.at("stock"), "0");
}

} // namespace
