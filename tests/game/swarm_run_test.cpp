// The swarm in whole-program runs: every stage fills its hundred slots from its holes, the
// counts hold while the hero plays, and a paused game keeps every traced value.
#include <gtest/gtest.h>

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

using Frame = std::map<std::string, std::string>;

class SwarmRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qm_swarm_run_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "home");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Runs the game from the title into `stage` (the attack key at frame 5 starts it; the
    // stage runs from frame 56) and returns the trace, one map per frame.
    std::vector<Frame> Play(int stage, const std::string &keys, int frames, int seed = 7) {
        {
            std::ofstream f(dir_ / "keys.txt");
            f << "5 attack\n" << keys;
        }
        fs::path trace = dir_ / "trace.txt";
        std::string cmd = "XDG_DATA_HOME='" + (dir_ / "home").string() +
                          "' '" QM_GAME_EXE "' --headless --data '" QM_DATA_DIR "' --seed " +
                          std::to_string(seed) + " --stage " + std::to_string(stage) +
                          " --frames " + std::to_string(frames) + " --input '" +
                          (dir_ / "keys.txt").string() + "' --trace '" + trace.string() + "' > '" +
                          (dir_ / "log.txt").string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        std::vector<Frame> out;
        std::ifstream in(trace);
        std::string line;
        while (std::getline(in, line)) {
            Frame kv;
            std::istringstream words(line);
            std::string w;
            while (words >> w) {
                size_t eq = w.find('=');
                if (eq != std::string::npos) kv[w.substr(0, eq)] = w.substr(eq + 1);
            }
            out.push_back(kv);
        }
        return out;
    }

    fs::path dir_;
};

TEST_F(SwarmRun, every_stage_starts_with_a_hundred_mice_and_its_holes) {
    const int holes[3] = {3, 5, 1};
    for (int stage = 1; stage <= 3; ++stage) {
        std::vector<Frame> t = Play(stage, "", 400);
        ASSERT_EQ(t.size(), 400u);
        EXPECT_EQ(t[40].at("mice"), "0") << "the title has no mice";
        int first = -1;
        for (size_t f = 0; f < t.size(); ++f)
            if (t[f].at("scene") == std::to_string(stage)) {
                first = int(f);
                break;
            }
        ASSERT_GE(first, 0) << "stage " << stage << " never started";
        for (size_t f = size_t(first); f < t.size(); ++f) {
            ASSERT_EQ(t[f].at("mice"), "100") << "stage " << stage << " frame " << f;
            ASSERT_EQ(t[f].at("holes"), std::to_string(holes[stage - 1])) << "stage " << stage;
            ASSERT_EQ(t[f].at("lvl"), "1");
        }
    }
}

TEST_F(SwarmRun, a_paused_game_keeps_every_traced_value) {
    // Walk and swing for a while so the world is busy, then pause at 150 and hold it.
    std::vector<Frame> t = Play(2, "60-140 up attack\n100-130 right\n150 pause\n", 260);
    ASSERT_EQ(t.size(), 260u);
    ASSERT_EQ(t[152].at("pause"), "1");
    Frame still = t[152];
    still.erase("frame");
    for (size_t f = 153; f < t.size(); ++f) {
        Frame now = t[f];
        now.erase("frame");
        ASSERT_EQ(now, still) << "frame " << f;
    }
}

// The hero stands where he lands and swings the knives; the mice come for him from the hole
// and are knocked out. The level follows the knock-outs one step a frame at most.
TEST_F(SwarmRun, the_knives_knock_mice_out_and_the_level_follows_the_count) {
    std::vector<Frame> t = Play(3, "60-2400 attack\n", 2400, 5);
    ASSERT_EQ(t.size(), 2400u);
    int lastLvl = 1;
    for (size_t f = 100; f < t.size(); ++f) {
        ASSERT_EQ(t[f].at("holes"), "1") << "frame " << f << ": the knives never reach the hole";
        ASSERT_GE(std::stoi(t[f].at("mice")), 90) << "frame " << f;
        int ko = std::stoi(t[f].at("ko")), lvl = std::stoi(t[f].at("lvl"));
        ASSERT_EQ(lvl, ko > lastLvl * 10 ? lastLvl + 1 : lastLvl) << "frame " << f << " ko " << ko;
        lastLvl = lvl;
    }
    EXPECT_GE(std::stoi(t.back().at("ko")), 10);
    EXPECT_GE(lastLvl, 2);
}

} // namespace
