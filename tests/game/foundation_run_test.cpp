// Whole-program runs of the built game on the headless device.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int exitCode;
    std::string trace;
};

fs::path TempDir(const std::string &name) {
    fs::path d =
        fs::temp_directory_path() / ("qm_foundation_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string ReadAll(const fs::path &p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

GameRun RunGame(const fs::path &dir, const std::string &args) {
    fs::path trace = dir / "trace.txt";
    std::string cmd = "XDG_DATA_HOME='" + (dir / "save").string() +
                      "' '" QM_GAME_EXE "' --headless --data '" QM_DATA_DIR "' --trace '" +
                      trace.string() + "' " + args + " > '" + (dir / "log.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(trace)};
}

int CountLines(const std::string &s) {
    int n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

TEST(FoundationRun, RunsSixHundredFramesAndExitsCleanly) {
    fs::path dir = TempDir("frames");
    GameRun r = RunGame(dir, "--frames 600");
    EXPECT_EQ(r.exitCode, 0) << ReadAll(dir / "log.txt");
    EXPECT_EQ(CountLines(r.trace), 600);
    EXPECT_EQ(r.trace.rfind("frame=0 scene=0", 0), 0u) << r.trace.substr(0, 80);
    fs::remove_all(dir);
}

// A recording, replayed with its seed, is the same game frame for frame.
TEST(FoundationRun, RecordedKeysReplayToTheSameTrace) {
    fs::path dir = TempDir("replay");
    {
        std::ofstream keys(dir / "keys.txt");
        keys << "5-9 down\n12 attack\n40-44 right\n60-70 attack boost\n";
    }
    GameRun first =
        RunGame(dir, "--frames 200 --seed 1234 --input '" + (dir / "keys.txt").string() +
                         "' --record '" + (dir / "rec.txt").string() + "'");
    ASSERT_EQ(first.exitCode, 0) << ReadAll(dir / "log.txt");
    std::string recorded = ReadAll(dir / "rec.txt");
    EXPECT_NE(recorded.find("# seed 1234"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("5-9 down"), std::string::npos) << recorded;
    GameRun second =
        RunGame(dir, "--frames 200 --seed 1234 --input '" + (dir / "rec.txt").string() + "'");
    ASSERT_EQ(second.exitCode, 0) << ReadAll(dir / "log.txt");
    EXPECT_EQ(first.trace, second.trace);
    fs::remove_all(dir);
}

// Per-frame timings: one CSV row per frame, the three phases measured on every frame.
TEST(FoundationRun, StatsHaveOneRowPerFrame) {
    fs::path dir = TempDir("stats");
    GameRun r = RunGame(dir, "--frames 30 --stats '" + (dir / "stats.csv").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << ReadAll(dir / "log.txt");
    std::istringstream csv(ReadAll(dir / "stats.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "frame,logic_us,render_us,present_us,draw_calls,gl_draws");
    int rows = 0;
    long total = 0;
    while (std::getline(csv, line)) {
        long frame, logic, render, present;
        ASSERT_EQ(std::sscanf(line.c_str(), "%ld,%ld,%ld,%ld", &frame, &logic, &render, &present),
                  4)
            << line;
        EXPECT_EQ(frame, rows);
        EXPECT_GE(logic, 0);
        EXPECT_GE(render, 0);
        EXPECT_GE(present, 0);
        total += logic + render + present;
        ++rows;
    }
    EXPECT_EQ(rows, 30);
    EXPECT_GT(total, 0);
    fs::remove_all(dir);
}

TEST(FoundationRun, BadFlagsAndMissingScriptsFailWithAMessage) {
    fs::path dir = TempDir("bad");
    EXPECT_EQ(RunGame(dir, "--frames ten").exitCode, 2);
    EXPECT_NE(ReadAll(dir / "log.txt").find("--frames"), std::string::npos);
    EXPECT_EQ(RunGame(dir, "--input '" + (dir / "missing.txt").string() + "'").exitCode, 2);
    EXPECT_NE(ReadAll(dir / "log.txt").find("missing.txt"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
