// The front end driven through the real program with key scripts: the trace tells which
// scene each frame ended in, and the save files are read from the test's own data folder.
#include "frontend/config.h"
#include "frontend/scorefile.h"
#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// What one run of the game leaves behind: its exit status, the trace split into one key=value map
// per line in order, and everything it printed.
struct FrontRun {
    // Stays -1 when the program did not exit normally, for instance when a signal killed it.
    int exitCode = -1;
    std::vector<std::map<std::string, std::string>> frames; // one per trace line
    std::string log;
};

class FrontEndRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name make the folder unique, so no two tests or parallel runs
        // share saves; home/quillmoor is where Save and PutSave find the files under
        // XDG_DATA_HOME=home.
        dir_ = fs::temp_directory_path() /
               ("qm_frontend_run_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "home" / "quillmoor");
    }
    void TearDown() override {
        // A failed test keeps its folder, with keys, trace and log, for inspection.
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Runs the built game headless for the given number of frames with the key script and a fixed
    // seed of 7, so every run of a test plays the same game; extra flags go in before the output
    // redirection.
    FrontRun Play(const std::string &keys, int frames, const std::string &flags = "") {
        {
            // The inner block closes the key file before the game reads it.
            std::ofstream f(dir_ / "keys.txt");
            f << keys;
        }
        fs::path trace = dir_ / "trace.txt", log = dir_ / "log.txt";
        std::string cmd =
            "XDG_DATA_HOME='" + (dir_ / "home").string() +
            "' '" QM_GAME_EXE "' --headless --seed 7 --data '" QM_DATA_DIR "' --frames " +
            std::to_string(frames) + " --input '" + (dir_ / "keys.txt").string() + "' --trace '" +
            trace.string() + "' " + flags + " > '" + log.string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        FrontRun r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(trace);
        std::string line;
        while (std::getline(in, line)) {
            std::map<std::string, std::string> kv;
            std::istringstream words(line);
            std::string w;
            // Words without '=' are skipped, and a later key of the same name overwrites an
            // earlier one.
            while (words >> w) {
                size_t eq = w.find('=');
                if (eq != std::string::npos) kv[w.substr(0, eq)] = w.substr(eq + 1);
            }
            // One map per line, empty when the line holds no pairs, so frames keep the trace's
            // order.
            r.frames.push_back(kv);
        }
        std::ifstream l(log);
        r.log.assign(std::istreambuf_iterator<char>(l), std::istreambuf_iterator<char>());
        return r;
    }

    Bytes Save(const char *name) const {
        // A missing file reads as an empty vector.
        std::ifstream f(dir_ / "home" / "quillmoor" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    void PutSave(const char *name, const Bytes &bytes) const {
        // Opening for output truncates any existing file.
        std::ofstream f(dir_ / "home" / "quillmoor" / name, std::ios::binary);
        f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The scene each frame ended in.
    static std::string Scenes(const FrontRun &r) {
        std::string s;
        for (const auto &f : r.frames) {
            auto it = f.find("scene");
            // "?" marks a frame whose line has no scene.
            s += it == f.end() ? "?" : it->second;
            s += ' ';
        }
        return s;
    }
    // Runs of equal scenes: (scene, frames).
    static std::vector<std::pair<int, int>> Runs(const FrontRun &r) {
        std::vector<std::pair<int, int>> runs;
        for (const auto &f : r.frames) {
            // at and stoi throw when a line lacks a numeric scene, and that fails the test.
            int scene = std::stoi(f.at("scene"));
            if (runs.empty() || runs.back().first != scene)
                runs.push_back({scene, 1});
            else
                ++runs.back().second;
        }
        return runs;
    }

    fs::path dir_;
};

// The drum turns in 30 frames: a key at frame 5 leaves it standing from frame 35 on.
// Options: right at 5, attack at 40; the loading screen covers frames 40-90 and the options
// run from frame 91 (the frame the loading screen ends in), loading themselves on frame 92.
const char kToOptions[] = "5 right\n40 attack\n";

TEST_F(FrontEndRun, options_save_both_settings_and_return_to_the_title) {
    // Right at 100, down at 110 and right at 120 change both settings; attack at 130 saves them
    // and heads back to the title through a second 51-frame loading screen.
    FrontRun r =
        Play(std::string(kToOptions) + "100 right\n110 down\n120 right\n130 attack\n", 200);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    auto runs = Runs(r);
    ASSERT_GE(runs.size(), 5u) << Scenes(r);
    // Frames 0-39 on the title, then frames 40-90 loading.
    EXPECT_EQ(runs[0], std::make_pair(0, 40));
    EXPECT_EQ(runs[1], std::make_pair(8, 51));
    EXPECT_EQ(runs[2], std::make_pair(6, 39)); // frames 91-129
    EXPECT_EQ(runs[3], std::make_pair(8, 51));
    EXPECT_EQ(runs[4].first, 0);
    EXPECT_EQ(Save("config.dat"), (Bytes{1, 0, 1, 0}));
}

TEST_F(FrontEndRun, options_left_with_boost_keep_the_file) {
    // Boost at 130 leaves the options without saving the changes.
    FrontRun r = Play(std::string(kToOptions) + "100 right\n110 down\n120 right\n130 boost\n", 200);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.frames.back().at("scene"), "0") << Scenes(r);
    EXPECT_EQ(Save("config.dat"), (Bytes{0, 0, 0, 0})) << "created at start, never changed";
}

TEST_F(FrontEndRun, ranking_without_a_file_writes_the_default_table) {
    // Holding right over frames 5-40 starts a second turn before the key is released, which stops
    // on ranking; attack at 70 opens it and boost at 140 leaves.
    FrontRun r = Play("5-40 right\n70 attack\n140 boost\n", 220);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    auto runs = Runs(r);
    ASSERT_GE(runs.size(), 5u) << Scenes(r);
    EXPECT_EQ(runs[2].first, 5) << Scenes(r);
    EXPECT_EQ(runs[4].first, 0) << Scenes(r);
    Bytes file = Save("score.sav");
    ASSERT_EQ(file.size(), 180u);
    // The expected first record: the codes for BOB, then 12750 (0x31CE) low byte first.
    Bytes place1(36, 0);
    place1[0] = 0x01, place1[1] = 0x0E, place1[2] = 0x01;
    place1[32] = 0xCE, place1[33] = 0x31;
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 36), place1);
}

TEST_F(FrontEndRun, a_kept_ranking_is_read_not_replaced) {
    Bytes table(180, 0);
    table[0] = 25, table[32] = 0x40, table[33] = 0x42, table[34] = 0x0F; // Z.. 1000000
    PutSave("score.sav", table);
    FrontRun r = Play("5-40 right\n70 attack\n140 boost\n", 220);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    // Opening the ranking leaves a readable file exactly as it was, byte for byte.
    EXPECT_EQ(Save("score.sav"), table);
}

TEST_F(FrontEndRun, left_from_start_then_attack_quits_with_exit_code_0) {
    FrontRun r = Play("5 left\n40 attack\n", 300);
    EXPECT_EQ(r.exitCode, 0) << r.log;
    ASSERT_FALSE(r.frames.empty());
    // 300 frames were asked for, yet the run ends long before that once quit is chosen.
    EXPECT_LT(r.frames.size(), 50u) << "the program ended by itself";
    EXPECT_EQ(r.frames.back().at("scene"), "7");
}

TEST_F(FrontEndRun, start_loads_stage_1_and_pause_then_boost_returns_to_the_title) {
    // Stage 1 runs from frame 56; pause at 80, boost at 90.
    FrontRun r = Play("5 attack\n80 pause\n90 boost\n", 200);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    auto runs = Runs(r);
    ASSERT_GE(runs.size(), 5u) << Scenes(r);
    // Attack at frame 5 leaves the title on that same frame, so the title shows for frames 0-4
    // only.
    EXPECT_EQ(runs[0], std::make_pair(0, 5));
    EXPECT_EQ(runs[1], std::make_pair(8, 51));
    EXPECT_EQ(runs[2].first, 1);
    EXPECT_EQ(runs[3], std::make_pair(8, 51));
    EXPECT_EQ(runs[4].first, 0);
    // frames[80] is the line of frame 80, the frame the pause key was held.
    EXPECT_EQ(r.frames.at(80).at("pause"), "1");
    EXPECT_EQ(r.frames.at(80).at("fade"), "3/155");
    EXPECT_EQ(r.frames.at(80).at("bgm"), "2");
    // Boost at 90 ends the pause and starts the loading back to the title on that frame.
    EXPECT_EQ(r.frames.at(90).at("scene"), "8");
    EXPECT_EQ(r.frames.at(90).at("pause"), "0");
}

TEST_F(FrontEndRun, a_new_game_begins_at_the_stage_asked_for) {
    for (int stage : {2, 3}) {
        // --stage sets which stage a new game loads after the loading screen.
        FrontRun r = Play("5 attack\n", 80, "--stage " + std::to_string(stage));
        ASSERT_EQ(r.exitCode, 0) << r.log;
        auto runs = Runs(r);
        ASSERT_GE(runs.size(), 3u) << Scenes(r);
        EXPECT_EQ(runs[1], std::make_pair(8, 51));
        EXPECT_EQ(runs[2].first, stage);
    }
}

TEST_F(FrontEndRun, damaged_saves_never_stop_the_program) {
    // A one-byte config, and a six-byte table whose first code is no letter.
    PutSave("config.dat", {7});
    PutSave("score.sav", {200, 1, 2, 3, 4, 5});
    FrontRun r = Play("5-40 right\n70 attack\n140 boost\n", 220);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.frames.size(), 220u);
    // The damaged config is left as it was, not rewritten.
    EXPECT_EQ(Save("config.dat"), (Bytes{7}));
}

// Killed at any step of either save's write, the file on disk is one whole file: the one
// before the save, and from the rename on the new one. Each writer is a child process that
// kills itself exactly at its step, so every step is hit on every machine.
TEST_F(FrontEndRun, saves_survive_a_kill_at_every_step_of_the_write) {
    // The saves below run in this process, so the environment must point them at the test's own
    // folder.
    ASSERT_EQ(::setenv("XDG_DATA_HOME", (dir_ / "home").c_str(), 1), 0);
    // writeOld and writeNew each produce a different whole file: the two states a kill may leave
    // behind.
    struct SaveCase {
        const char *file;
        void (*writeOld)();
        void (*writeNew)();
    } cases[] = {
        {"config.dat", [] { Save_Config(0, 0); }, [] { Save_Config(1, 1); }},
        {"score.sav", [] { Data_Default(); },
         [] {
             // A changed score and name make the new table differ from the defaults; the four-byte
             // memcpy copies the terminator as well.
             sdata[0].score = 987654;
             std::memcpy(sdata[0].name, "NEW", 4);
             Data_Save();
         }},
    };
    const qm::WriteStep steps[] = {qm::WriteStep::Opened, qm::WriteStep::Written,
                                   qm::WriteStep::Flushed, qm::WriteStep::Renamed};
    // Static, so that the captureless lambda handed to SetWriteStepHook can read it; the forked
    // child holds its own copy of the chosen step.
    static qm::WriteStep killAt;
    for (const SaveCase &c : cases) {
        c.writeOld();
        const Bytes before = Save(c.file);
        ASSERT_FALSE(before.empty()) << c.file;
        c.writeNew();
        const Bytes after = Save(c.file);
        ASSERT_NE(before, after) << c.file;
        for (qm::WriteStep step : steps) {
            // Restores the old file before each kill, and checks it, so a failed restore is never
            // taken for a lost save.
            c.writeOld();
            ASSERT_EQ(Save(c.file), before);
            killAt = step;
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            // The child installs the hook and dies by SIGKILL at the chosen step, with no chance
            // to clean up.
            if (pid == 0) {
                qm::SetWriteStepHook([](const std::string &, qm::WriteStep at) {
                    if (at == killAt) ::raise(SIGKILL);
                });
                c.writeNew();
                ::_exit(0); // the hook was never reached
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            SCOPED_TRACE(std::string(c.file) + " killed at step " + std::to_string(int(step)));
            // An exit through _exit(0) means the step was never reached, which fails here.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not killed";
            // Up to the flush the old file stands; once the rename has happened, the new one does.
            EXPECT_EQ(Save(c.file), step == qm::WriteStep::Renamed ? after : before);
        }
    }
    ::unsetenv("XDG_DATA_HOME");
}

} // namespace
