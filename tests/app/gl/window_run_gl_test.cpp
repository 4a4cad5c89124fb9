// The real program on the GL path (run under Xvfb by `make test`).
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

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

    int w = 0, h = 0, n = 0;
    unsigned char *px = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "no picture at " << shot;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // Something was drawn: the frame is not the black of an unpresented buffer.
    long lit = 0;
    for (int i = 0; i < w * h; ++i)
        lit += (px[i * 4] | px[i * 4 + 1] | px[i * 4 + 2]) != 0;
    EXPECT_GT(lit, w * h / 2);
    stbi_image_free(px);
    fs::remove_all(dir);
}
