// The installed game: a staged install (DESTDIR) holds the program, Data, the menu entry, the
// icons, the metadata and the man page; the installed program runs from another folder; the
// desktop files pass their validators; uninstalling removes exactly what was installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path &p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

// Exit status of a shell command, -1 when it did not exit normally.
int Shell(const std::string &cmd) {
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveTool(const char *name) {
    return Shell(std::string("command -v ") + name + " > /dev/null 2>&1") == 0;
}

// Width and height from a PNG's header (0, 0 when it is no PNG).
std::pair<int, int> PngSize(const fs::path &p) {
    std::string b = Read(p);
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](size_t i) {
        return int(uint8_t(b[i])) << 24 | int(uint8_t(b[i + 1])) << 16 |
               int(uint8_t(b[i + 2])) << 8 | int(uint8_t(b[i + 3]));
    };
    return {be(16), be(20)};
}

class Install : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::is_directory(fs::path(QM_BUILD_DIR) / "Data"))
            GTEST_SKIP() << "this build generates no Data (QM_BUILD_DATA=OFF)";
        dir_ = fs::temp_directory_path() / ("qm_install_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        stage_ = dir_ / "stage";
        prefix_ = stage_ / "usr/local";
        // The install writes its manifest into the build folder: a player's own install
        // must still be removable by `make uninstall` after this test.
        manifest_ = fs::path(QM_BUILD_DIR) / "install_manifest.txt";
        if (fs::exists(manifest_)) saved_ = Read(manifest_), hadManifest_ = true;
    }
    void TearDown() override {
        if (dir_.empty()) return;
        if (hadManifest_)
            std::ofstream(manifest_, std::ios::binary) << saved_;
        else
            fs::remove(manifest_);
        fs::remove_all(dir_);
    }
    std::string Log(const char *name) const { return " > '" + (dir_ / name).string() + "' 2>&1"; }

    fs::path dir_, stage_, prefix_, manifest_;
    std::string saved_;
    bool hadManifest_ = false;
};

TEST_F(Install, StagedInstallRunsFromAnywhereValidatesAndUninstallsExactly) {
    ASSERT_EQ(Shell("DESTDIR='" + stage_.string() +
                    "' cmake --install '" QM_BUILD_DIR "' --prefix /usr/local" +
                    Log("install.txt")),
              0)
        << Read(dir_ / "install.txt");
    const fs::path share = prefix_ / "share";
    const fs::path desktop = share / "applications/org.quillmoor.Quillmoor.desktop";
    const fs::path metainfo = share / "metainfo/org.quillmoor.Quillmoor.metainfo.xml";
    const fs::path man = share / "man/man6/quillmoor.6";
    for (const fs::path &p : {prefix_ / "bin/quillmoor", desktop, metainfo, man,
                              share / "quillmoor/Data/Font/ipaexg.ttf"})
        EXPECT_TRUE(fs::is_regular_file(p)) << p;
    for (int size : {48, 128, 256}) {
        const std::string px = std::to_string(size);
        EXPECT_EQ(PngSize(share / "icons/hicolor" / (px + "x" + px) / "apps" /
                          "org.quillmoor.Quillmoor.png"),
                  std::make_pair(size, size));
    }

    // The installed program, started from a folder of its own, finds its Data and writes
    // the player's settings. Its sound card is one that does not exist: of all that ALSA and
    // OpenAL Soft would say about it, only the game's one line is left.
    const fs::path run = dir_ / "elsewhere";
    fs::create_directories(run);
    const std::string env = "env -u ALSOFT_LOGLEVEL ALSOFT_DRIVERS=alsa ALSA_CARD=QmNoSuchCard "
                            "XDG_DATA_HOME='" +
                            (dir_ / "data").string() + "' XDG_CONFIG_HOME='" +
                            (dir_ / "config").string() + "' ";
    ASSERT_EQ(Shell("cd '" + run.string() + "' && " + env + "'" +
                    (prefix_ / "bin/quillmoor").string() +
                    "' --headless --frames 90 --trace trace.txt 2> stderr.txt"),
              0)
        << Read(run / "stderr.txt");
    EXPECT_EQ(Read(run / "stderr.txt"),
              "quillmoor: no audio device could be opened; sound is off\n");
    const std::string trace = Read(run / "trace.txt");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 90);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "config/quillmoor/settings.ini"));

    // The command-line conventions: the usage and the version on stdout, status 0.
    const std::string exe = "'" + (prefix_ / "bin/quillmoor").string() + "'";
    ASSERT_EQ(Shell(exe + " --help > help.txt 2> help_err.txt"), 0);
    EXPECT_EQ(Read("help.txt").rfind("usage: quillmoor", 0), 0u);
    EXPECT_NE(Read("help.txt").find("--render-scale"), std::string::npos);
    EXPECT_EQ(Read("help_err.txt"), "");
    ASSERT_EQ(Shell(exe + " --version > version.txt"), 0);
    EXPECT_EQ(Read("version.txt"), "quillmoor 1.02\n");
    EXPECT_EQ(Shell(exe + " --no-such-flag > /dev/null 2> wrong.txt"), 2);
    EXPECT_NE(Read("wrong.txt").find("usage: quillmoor"), std::string::npos);

    // The desktop's own checks, where the machine has them (make test installs them).
    if (HaveTool("desktop-file-validate")) {
        EXPECT_EQ(Shell("desktop-file-validate '" + desktop.string() + "'" + Log("desktop.txt")), 0)
            << Read(dir_ / "desktop.txt");
    }
    if (HaveTool("appstreamcli")) {
        EXPECT_EQ(Shell("appstreamcli validate --no-net '" + metainfo.string() + "'" +
                        Log("appstream.txt")),
                  0)
            << Read(dir_ / "appstream.txt");
    }
    if (HaveTool("groff")) {
        EXPECT_EQ(Shell("groff -t -man -ww -z '" + man.string() + "'" + Log("man.txt")), 0);
        EXPECT_EQ(Read(dir_ / "man.txt"), "");
    }

    // Uninstalling leaves what others put in the shared folders, and nothing of ours.
    const fs::path foreign = share / "applications/other.desktop";
    std::ofstream(foreign) << "[Desktop Entry]\n";
    ASSERT_EQ(Shell("DESTDIR='" + stage_.string() +
                    "' cmake -DMANIFEST='" QM_BUILD_DIR "/install_manifest.txt' -P '" QM_SOURCE_DIR
                    "/cmake/uninstall.cmake'" +
                    Log("uninstall.txt")),
              0)
        << Read(dir_ / "uninstall.txt");
    std::vector<std::string> left;
    for (const auto &e : fs::recursive_directory_iterator(stage_))
        if (e.is_regular_file() && e.path() != foreign) left.push_back(e.path().string());
    EXPECT_TRUE(left.empty()) << left.size() << " file(s) left, first " << left.front();
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_FALSE(fs::exists(share / "quillmoor"));
}

} // namespace
