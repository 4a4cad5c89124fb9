// The whole game on the GL path: the recorded won game replayed in a window is the same game,
// frame for frame, as its headless replay, and the result and the ending it reaches are on
// the screen.
#include "support/drawing.h"
#include "support/game_replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The first frame of the trace in the given scene, or -1.
long FirstFrameOf(const qm_test::Replay &r, int scene) {
    for (const qm_test::Frame &f : r.frames)
        if (std::stoi(f.at("scene")) == scene) return std::stol(f.at("frame"));
    return -1;
}

// Pixels whose channels add up to more than `floor`: a drawn screen, not the black of a fade.
int Lit(const drawtest::Shot &s, int floor) {
    return s.Count(0, 0, 640, 480, [floor](drawtest::Rgb c) { return c.r + c.g + c.b > floor; });
}

} // namespace

TEST(WholeGameGl, the_won_game_plays_the_same_in_a_window) {
    const fs::path keys = fs::path(QM_SOURCE_DIR) / "tests" / "game" / "data" / "whole_game.keys";
    const qm_test::Script script = qm_test::ReadScript(keys);
    ASSERT_TRUE(script.hasSeed && script.lastKeyFrame >= 0) << keys;
    const long frames = script.lastKeyFrame + 120;
    const fs::path dir =
        fs::temp_directory_path() / ("qm_whole_game_gl_" + std::to_string(::getpid()));

    qm_test::Replay headless =
        qm_test::Collect(qm_test::Launch(dir / "headless", keys, script, frames), dir / "headless");
    ASSERT_EQ(headless.exitCode, 0) << "see " << (dir / "headless" / "log.txt");
    // The result screen a second after it opens, and the ending as its fade ends.
    const long result = FirstFrameOf(headless, 4) + 60, ending = FirstFrameOf(headless, 12) + 120;
    ASSERT_GT(result, 60);
    ASSERT_GT(ending, result);

    const fs::path resultPng = dir / "result.png", endingPng = dir / "ending.png";
    qm_test::Replay window =
        qm_test::Collect(qm_test::Launch(dir / "gl", keys, script, frames,
                                         {std::to_string(result) + ":" + resultPng.string(),
                                          std::to_string(ending) + ":" + endingPng.string()},
                                         true),
                         dir / "gl");
    ASSERT_EQ(window.exitCode, 0) << "see " << (dir / "gl" / "log.txt");
    std::cout << "[ window   ] " << frames << " frames, peak memory " << window.peakKb / 1024
              << " MiB (headless " << headless.peakKb / 1024 << " MiB)" << std::endl;
    RecordProperty("peak_rss_kb", std::to_string(window.peakKb));

    EXPECT_TRUE(window.trace == headless.trace)
        << "the window's game went apart from the headless one";
    EXPECT_EQ(qm_test::SceneRuns(window).back(), 0) << "back at the title";
    EXPECT_EQ(window.score, headless.score);

    const drawtest::Shot resultShot = drawtest::LoadShot(resultPng),
                         endShot = drawtest::LoadShot(endingPng);
    ASSERT_TRUE(resultShot.ok() && endShot.ok()) << "no pictures in " << dir;
    // The result's dusk is still fading in; the ending's picture stands clear.
    EXPECT_GT(Lit(resultShot, 60), 640 * 480 / 2) << "the result screen";
    EXPECT_GT(Lit(endShot, 180), 640 * 480 / 2) << "the ending";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}
