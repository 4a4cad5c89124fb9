// The generator itself: the same bytes on every run and every thread count, an unchanged file
// left alone, bad arguments refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kGenerator = std::string(QM_BUILD_DIR) + "/tools/assetgen/assetgen";

struct RunResult {
    int code = -1;
    std::string out;
};

RunResult RunGenerator(const std::string &args) {
    RunResult r;
    std::string cmd = "'" + kGenerator + "' " + args + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p))
        r.out += buf;
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string ReadAll(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::map<std::string, fs::file_time_type> Stamps(const fs::path &dir) {
    std::map<std::string, fs::file_time_type> m;
    for (const auto &e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) m[fs::relative(e.path(), dir).string()] = e.last_write_time();
    return m;
}

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("assetgen_test_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

} // namespace

// The pictures are a fair sample: fonts, noise, gradients and both image encoders.
TEST(Generator, RunsAreByteIdenticalAndUnchangedFilesAreNotRewritten) {
    ASSERT_TRUE(fs::exists(kGenerator)) << kGenerator;
    TempDir tmp;
    fs::path data = tmp.path / "Data";
    RunResult first = RunGenerator("--out '" + data.string() + "' --only Graphic/Sprite --jobs 1");
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_TRUE(fs::exists(data / "Graphic" / "Sprite")) << first.out;

    // The build made the same files on two threads, in another process (a sanitizer build
    // borrows the normal build's): they must agree.
    fs::path built = fs::path(QM_DATA_DIR) / "Data";
    int compared = 0;
    for (const auto &e : fs::recursive_directory_iterator(data)) {
        if (!e.is_regular_file()) continue;
        fs::path other = built / fs::relative(e.path(), data);
        if (!fs::exists(other)) continue;
        EXPECT_EQ(ReadAll(e.path()), ReadAll(other)) << e.path();
        ++compared;
    }
    EXPECT_GT(compared, 0);

    auto before = Stamps(data);
    RunResult second = RunGenerator("--out '" + data.string() + "' --only Graphic/Sprite --jobs 2");
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_NE(second.out.find(" 0 of "), std::string::npos) << second.out;
    EXPECT_EQ(Stamps(data), before);

    // A damaged file is put right on the next run.
    { std::ofstream(data / "Graphic" / "Sprite" / "fade.bmp", std::ios::binary) << "junk"; }
    RunResult third = RunGenerator("--out '" + data.string() + "' --only Graphic/Sprite");
    ASSERT_EQ(third.code, 0) << third.out;
    EXPECT_NE(third.out.find(" 1 of "), std::string::npos) << third.out;
    EXPECT_EQ(ReadAll(data / "Graphic" / "Sprite" / "fade.bmp"),
              ReadAll(built / "Graphic" / "Sprite" / "fade.bmp"));
}

TEST(Generator, RefusesBadArguments) {
    for (const char *args : {"--bogus", "--out", "--jobs 0", "--cell 2"}) {
        RunResult r = RunGenerator(args);
        EXPECT_EQ(r.code, 2) << args << ": " << r.out;
        EXPECT_NE(r.out.find("usage"), std::string::npos) << args;
    }
}
