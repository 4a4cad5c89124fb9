// The real program on the GL path (run under Xvfb by `make test`).
#include "support/drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(WindowRun, PresentsFramesAndSavesTheBackBuffer) {
    fs::path dir = fs::temp_directory_path() / ("qm_window_run_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "frame60.png";
    std::string cmd = "XDG_DATA_HOME='" + dir.string() +
                      "' '" QM_GAME_EXE "' --unpaced --frames 120 --data '" QM_DATA_DIR
                      "' --shot 60:'" +
                      shot.string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "see " << (dir / "log.txt");

    drawtest::Shot s = drawtest::LoadShot(shot);
    ASSERT_TRUE(s.ok()) << "no 640 x 480 picture at " << shot;
    // Something was drawn: the frame is not the black of an unpresented buffer.
    EXPECT_GT(s.Count(0, 0, 640, 480, [](drawtest::Rgb c) { return (c.r | c.g | c.b) != 0; }),
              640 * 480 / 2);
    fs::remove_all(dir);
}
