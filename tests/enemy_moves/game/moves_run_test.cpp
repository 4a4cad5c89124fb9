// Whole-game runs with random keys on every stage: the mice use all their special attacks in
// ordinary play and groups of three keep forming; three fifths into the run developer mode's G
// downs the holes (pressed again every 500 frames, for a run that went through a continue) and
// the stage's boss fights out the rest; the run ends cleanly. The runs here are short;
// `make soak` runs the same program for tens of thousands of frames on several seeds
// (QM_SOAK_FRAMES, QM_SOAK_SEEDS) under the sanitizers.
#include <gtest/gtest.h>

#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int EnvInt(const char *name, int fallback) {
    const char *v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Random play from frame 100 on, after "attack" on the title has started a new game at the
// stage asked for: the hero runs about swinging most of the time, as a player does, so mice
// get knocked out and the swarm turns aggressive. The pause key stays up.
std::string RandomKeys(unsigned seed, int frames) {
    static const char *const kKeys[] = {"up",     "up",     "up",    "left", "right", "down",
                                        "attack", "attack", "boost", "prev", "next",  "lock"};
    std::mt19937 rng(seed);
    std::string script = "5 attack\n";
    for (int f = 100; f < frames;) {
        int len = 5 + int(rng() % 60);
        script += std::to_string(f) + "-" + std::to_string(f + len - 1);
        int n = 1 + int(rng() % 3);
        if (rng() % 10 < 7) script += " attack";
        for (int k = 0; k < n; ++k)
            script += std::string(" ") + kKeys[rng() % (sizeof(kKeys) / sizeof(kKeys[0]))];
        script += "\n";
        f += len + int(rng() % 10);
    }
    return script;
}

struct Tally {
    long counts[7] = {}; // tackles, lobbed, flat, rings, notes, flashes, groups
    long lastGroupFrame = -1;
    long stageFrames = 0;
    long lastFrame = -1;
    long firstFight = -1; // the first stage frame with the boss fighting (battle state 3 up)
    long fightFrames = 0;
};

// Sums the per-stage counters of the trace over the whole run (they restart at each load).
Tally ReadTrace(const fs::path &p) {
    Tally t;
    std::ifstream in(p);
    std::string line;
    long prev[7] = {};
    while (std::getline(in, line)) {
        long frame = 0;
        int scene = 0;
        std::sscanf(line.c_str(), "frame=%ld scene=%d", &frame, &scene);
        t.lastFrame = frame;
        size_t at = line.find(" specials=");
        if (at == std::string::npos) continue;
        long c[7] = {};
        std::sscanf(line.c_str() + at, " specials=%ld,%ld,%ld,%ld,%ld,%ld,%ld", &c[0], &c[1], &c[2],
                    &c[3], &c[4], &c[5], &c[6]);
        for (int i = 0; i < 7; ++i) {
            long d = c[i] >= prev[i] ? c[i] - prev[i] : c[i];
            t.counts[i] += d;
            if (i == 6 && d > 0) t.lastGroupFrame = frame;
            prev[i] = c[i];
        }
        if (scene >= 1 && scene <= 3) {
            ++t.stageFrames;
            size_t b = line.find(" boss=");
            if (b != std::string::npos && std::atoi(line.c_str() + b + 6) >= 3) {
                if (t.firstFight < 0) t.firstFight = frame;
                ++t.fightFrames;
            }
        }
    }
    return t;
}

class SpecialsRun : public ::testing::TestWithParam<int> {};

TEST_P(SpecialsRun, EveryKindAttacksGroupsKeepFormingAndTheBossFightsOn) {
    const int stage = GetParam();
    const int frames = EnvInt("QM_SOAK_FRAMES", 6000);
    const int seeds = EnvInt("QM_SOAK_SEEDS", 1);
    const int gAt = frames * 3 / 5;
    for (int s = 1; s <= seeds; ++s) {
        SCOPED_TRACE("stage " + std::to_string(stage) + " seed " + std::to_string(s));
        fs::path dir =
            fs::temp_directory_path() / ("qm_specials_" + std::to_string(stage) + "_" +
                                         std::to_string(s) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "save" / "quillmoor");
        {
            // Developer mode in the configuration file (window, game mode 2), for the G key.
            const char config[4] = {0, 0, 2, 0};
            std::ofstream(dir / "save" / "quillmoor" / "config.dat", std::ios::binary)
                .write(config, 4);
            // G again every 500 frames: a hero who lost his last life just before the first
            // press continues into a stage with its holes back.
            std::ofstream keys(dir / "keys.txt");
            keys << RandomKeys(unsigned(stage * 100 + s), frames);
            for (int g = gAt; g < frames; g += 500)
                keys << g << "-" << g + 9 << " g\n";
        }
        // No sound device, so the alarm before the battle lasts the same frames everywhere.
        std::string cmd = "ALSOFT_DRIVERS=none XDG_DATA_HOME='" + (dir / "save").string() +
                          "' '" QM_GAME_EXE "' --headless --data '" QM_DATA_DIR "' --seed " +
                          std::to_string(s) + " --stage " + std::to_string(stage) + " --frames " +
                          std::to_string(frames) + " --input '" + (dir / "keys.txt").string() +
                          "' --trace '" + (dir / "trace.txt").string() + "' > '" +
                          (dir / "log.txt").string() + "' 2>&1";
        const auto start = std::chrono::steady_clock::now();
        int status = std::system(cmd.c_str());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(WIFEXITED(status));
        std::ifstream log(dir / "log.txt");
        std::stringstream logText;
        logText << log.rdbuf();
        ASSERT_EQ(WEXITSTATUS(status), 0) << logText.str();

        Tally t = ReadTrace(dir / "trace.txt");
        std::cout << "[ soak     ] stage " << stage << " seed " << s << ": " << t.lastFrame + 1
                  << " frames (" << t.stageFrames << " on the stage, " << t.fightFrames
                  << " of them against the boss) in " << int(seconds) << " s" << std::endl;
        EXPECT_EQ(t.lastFrame, frames - 1);
        ASSERT_GT(t.stageFrames, frames / 2);
        const char *names[7] = {"tackles", "lobbed shells", "flat shells", "sound rings",
                                "notes",   "flashes",       "groups"};
        for (int i = 0; i < 7; ++i) {
            if (i == 4 && stage == 1) continue; // guitar mice come from stage 2 on
            EXPECT_GT(t.counts[i], 0) << names[i];
        }
        // A group formed in the last third of the time before G: the feature never locked up.
        EXPECT_GT(t.lastGroupFrame, long(gAt) * 2 / 3);
        // The boss came once the holes were gone and fought on: a tenth of the run at least.
        EXPECT_GE(t.firstFight, gAt);
        EXPECT_GT(t.fightFrames, long(frames) / 10);
        if (!HasFailure()) fs::remove_all(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, SpecialsRun, ::testing::Values(1, 2, 3));

} // namespace
