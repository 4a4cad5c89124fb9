// Key scripts that play the game from an empty save folder, replayed through the real program
// with the seed in their header: the scenes must follow in the order a won game takes, the
// ranking must hold the typed initials with the score the stages earned, and two replays must
// be the same game byte for byte. The scripts are made by tools/playthrough.
#include "support/game_replay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qm_test::Bytes;
using qm_test::Frame;
using qm_test::Replay;
using qm_test::Script;

// The knock-outs of each stage as the scene after it saw them (the count is kept when a
// stage is left and only cleared by the next stage's load).
std::map<int, int> StageKnockOuts(const Replay &r) {
    std::map<int, int> ko;
    for (size_t i = 1; i < r.frames.size(); ++i) {
        int before = std::stoi(r.frames[i - 1].at("scene")),
            now = std::stoi(r.frames[i].at("scene"));
        if (before >= 1 && before <= 3 && (now == 11 || now == 4))
            ko[before] = std::stoi(r.frames[i].at("ko"));
    }
    return ko;
}

// One ranking entry as the file keeps it: letter indexes (A = 0) zero-padded to 32 bytes,
// then the score as 32-bit little-endian.
Bytes Entry(const char *initials, int score) {
    Bytes e(36, 0);
    for (int i = 0; i < 3; ++i)
        e[size_t(i)] = static_cast<unsigned char>(initials[i] - 'A');
    for (int i = 0; i < 4; ++i)
        e[size_t(32 + i)] = static_cast<unsigned char>((unsigned(score) >> (8 * i)) & 0xFF);
    return e;
}

std::string Join(const std::vector<int> &v) {
    std::string s;
    for (int x : v)
        s += std::to_string(x) + " ";
    return s;
}

struct ScriptCase {
    const char *file;
    std::vector<int> scenes; // the scene runs the replay must show, in order
    bool ranked;             // the script ends after the result screen's name entry
};

class WholeGameRun : public ::testing::TestWithParam<ScriptCase> {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qm_whole_game_" + std::to_string(::getpid()) + "_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_P(WholeGameRun, replays_the_same_won_game_twice) {
    const ScriptCase &c = GetParam();
    const fs::path keys = fs::path(QM_SOURCE_DIR) / "tests" / "game" / "data" / c.file;
    const Script script = qm_test::ReadScript(keys);
    ASSERT_TRUE(script.hasSeed) << keys << " has no '# seed N' header";
    ASSERT_GE(script.lastKeyFrame, 0) << keys;
    // The last key leaves the last screen; the loading screen after it takes 51 frames.
    const long frames = script.lastKeyFrame + 120;

    // The two replays run side by side.
    const pid_t one = qm_test::Launch(dir_ / "first", keys, script, frames);
    const pid_t two = qm_test::Launch(dir_ / "second", keys, script, frames);
    Replay first = qm_test::Collect(one, dir_ / "first");
    Replay second = qm_test::Collect(two, dir_ / "second");
    ASSERT_EQ(first.exitCode, 0) << "see " << (dir_ / "first" / "log.txt");
    ASSERT_EQ(long(first.frames.size()), frames);
    std::cout << "[ replay   ] " << c.file << ": " << frames << " frames, peak memory "
              << first.peakKb / 1024 << " MiB" << std::endl;
    RecordProperty("peak_rss_kb", std::to_string(first.peakKb));

    EXPECT_EQ(qm_test::SceneRuns(first), c.scenes) << "scenes: " << Join(qm_test::SceneRuns(first));
    for (const Frame &f : first.frames)
        ASSERT_GE(std::stoi(f.at("st")), 0) << "the hero died at frame " << f.at("frame");
    // Powerful-hero mode, chosen on the options screen, is what the file keeps.
    EXPECT_EQ(first.config, (Bytes{0, 0, 1, 0}));

    if (c.ranked) {
        // 50, 100 and 150 points per mouse on stages 1, 2 and 3.
        std::map<int, int> ko = StageKnockOuts(first);
        ASSERT_EQ(ko.size(), 3u);
        const int total = ko[1] * 50 + ko[2] * 100 + ko[3] * 150;
        ASSERT_GT(total, 32) << "below the last place of the first ranking";
        // The first ranking of a new save folder, with the new entry below every score it
        // does not beat.
        std::vector<std::pair<const char *, int>> table = {
            {"BOB", 12750}, {"JON", 11456}, {"FOO", 1024}, {"GUU", 512}, {"DON", 32}};
        size_t place = 0;
        while (place < table.size() && table[place].second >= total)
            ++place;
        table.insert(table.begin() + long(place), {"WIN", total});
        table.pop_back();
        Bytes expected;
        for (const auto &[name, score] : table) {
            Bytes e = Entry(name, score);
            expected.insert(expected.end(), e.begin(), e.end());
        }
        EXPECT_EQ(first.score, expected) << "total " << total << " at place " << place + 1;
    }

    ASSERT_EQ(second.exitCode, 0);
    EXPECT_TRUE(first.trace == second.trace) << "the replays went apart";
    EXPECT_EQ(first.score, second.score);
    EXPECT_EQ(first.config, second.config);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, WholeGameRun,
    ::testing::Values(ScriptCase{
        "whole_game.keys", {0, 8, 6, 8, 0, 8, 1, 11, 8, 2, 11, 8, 3, 4, 12, 8, 0}, true}),
    [](const ::testing::TestParamInfo<ScriptCase> &info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

} // namespace
