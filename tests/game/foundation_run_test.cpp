// Whole-program runs of the built game on the headless device.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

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

// Per-frame timings: one CSV row per frame, the three phases measured on every frame, and the
// main thread's CPU time, which cannot exceed the frame's own wall-clock time.
TEST(FoundationRun, StatsHaveOneRowPerFrame) {
    fs::path dir = TempDir("stats");
    GameRun r = RunGame(dir, "--frames 30 --stats '" + (dir / "stats.csv").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << ReadAll(dir / "log.txt");
    std::istringstream csv(ReadAll(dir / "stats.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "frame,logic_us,render_us,present_us,draw_calls,gl_draws,cpu_us,minflt");
    int rows = 0;
    long total = 0, renderTotal = 0, draws = 0, cpuTotal = 0;
    while (std::getline(csv, line)) {
        long frame, logic, render, present, calls, gl, cpu, faults;
        ASSERT_EQ(std::sscanf(line.c_str(), "%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld", &frame, &logic,
                              &render, &present, &calls, &gl, &cpu, &faults),
                  8)
            << line;
        EXPECT_EQ(gl, 0) << "the headless device sends nothing to GL";
        // A little slack: the CPU clock is read once more after the last phase ends.
        EXPECT_LE(cpu, logic + render + present + 2000) << line;
        EXPECT_GE(faults, 0) << line;
        cpuTotal += cpu;
        draws += calls;
        EXPECT_EQ(frame, rows);
        total += logic + render + present;
        renderTotal += render;
        ++rows;
    }
    EXPECT_EQ(rows, 30);
    EXPECT_GT(total, 0);
    EXPECT_GT(cpuTotal, 0);
    // The title is drawn on every frame: its drawing must land in the render column.
    EXPECT_GT(renderTotal, 0);
    EXPECT_GT(draws, 0) << "the title screen draws";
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

// Every output flag names a file the run must be able to write: one it cannot is refused
// before the first frame with a message naming it, not lost at the end of the run.
TEST(FoundationRun, OutputsToUnwritablePathsFailBeforeTheRun) {
    fs::path dir = TempDir("unwritable");
    const std::string nowhere = (dir / "no_such_folder").string();
    const std::string cases[] = {
        "--trace '" + nowhere + "/trace.txt'", "--stats '" + nowhere + "/stats.csv'",
        "--record '" + nowhere + "/rec.txt'",  "--shot '5:" + nowhere + "/shot.png'",
        "--record '" + dir.string() + "'", // a folder is not a file
    };
    for (const std::string &flag : cases) {
        GameRun r = RunGame(dir, "--frames 30 " + flag);
        std::string log = ReadAll(dir / "log.txt");
        EXPECT_EQ(r.exitCode, 2) << flag << ": " << log;
        EXPECT_NE(log.find(flag.find(nowhere) != std::string::npos ? nowhere : dir.string()),
                  std::string::npos)
            << flag << ": " << log;
    }
    fs::remove_all(dir);
}

// A Data folder like the game's own but for the links named here, which are real files.
fs::path MirrorData(const fs::path &dir) {
    const fs::path from = fs::path(QM_DATA_DIR) / "Data";
    const fs::path to = dir / "Data";
    for (const auto &e : fs::recursive_directory_iterator(from)) {
        fs::path rel = fs::relative(e.path(), from);
        if (e.is_directory())
            fs::create_directories(to / rel);
        else
            fs::create_symlink(e.path(), to / rel);
    }
    return to;
}

void Replace(const fs::path &file, const std::vector<unsigned char> &bytes) {
    fs::remove(file);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

void Put32(std::vector<unsigned char> &b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A damaged title picture (a Huffman table of 257 codes), six loading pictures whose headers
// claim 16384 x 16384 and a sound whose data chunk claims 256 MB: the game plays into stage 1
// with one message per file and stays small.
TEST(FoundationRun, DamagedAndOversizedDataPlaysIntoStageOne) {
    fs::path dir = TempDir("damaged");
    fs::path data = MirrorData(dir);

    std::vector<unsigned char> title = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x14, 0x00};
    for (int i = 0; i < 16; ++i)
        title.push_back(i == 7 ? 255 : i == 8 ? 2 : 0);
    for (int i = 0; i < 257; ++i)
        title.push_back(uint8_t(i));
    title.push_back(0xFF), title.push_back(0xD9);
    Replace(data / "Graphic" / "Others" / "Title.jpg", title);

    std::vector<unsigned char> huge = {'B', 'M'};
    for (uint32_t v : {54u, 0u, 54u, 40u, 16384u, 16384u})
        Put32(huge, v);
    huge.push_back(1), huge.push_back(0), huge.push_back(24), huge.push_back(0);
    for (int i = 0; i < 6; ++i)
        Put32(huge, i == 2 || i == 3 ? 2835u : 0u);
    ASSERT_EQ(huge.size(), 54u);
    for (int n = 1; n <= 6; ++n)
        Replace(data / "Graphic" / "Loading" / ("Loading" + std::to_string(n) + ".jpg"), huge);

    std::vector<unsigned char> wav = {'R', 'I', 'F', 'F'};
    Put32(wav, 40);
    for (const char *id : {"WAVE", "fmt "})
        wav.insert(wav.end(), id, id + 4);
    Put32(wav, 16);
    for (uint32_t v : {0x00010001u, 22050u, 44100u, 0x00100002u})
        Put32(wav, v);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    Put32(wav, 0x0FFFFFFF);
    Put32(wav, 0x04030201);
    ASSERT_EQ(wav.size(), 48u);
    Replace(data / "SOUND" / "効果音" / "jump.wav", wav);

    {
        std::ofstream keys(dir / "keys.txt");
        keys << "5 attack\n";
    }
    fs::path trace = dir / "trace.txt", log = dir / "log.txt";
    std::string cmd = "XDG_DATA_HOME='" + (dir / "save").string() +
                      "' '" QM_GAME_EXE "' --headless --frames 120 --seed 3 --data '" +
                      dir.string() + "' --input '" + (dir / "keys.txt").string() + "' --trace '" +
                      trace.string() + "' > '" + log.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    std::string said = ReadAll(log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    std::string lines = ReadAll(trace);
    EXPECT_NE(lines.find("frame=119 scene=1"), std::string::npos) << "stage 1 was not reached";

    // Lines of the log that name the file.
    auto count = [&](const std::string &what) {
        int n = 0;
        std::istringstream in(said);
        for (std::string line; std::getline(in, line);)
            n += line.find(what) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("Title.jpg"), 1) << said;
    EXPECT_EQ(count("jump.wav"), 1) << said;
    int loading = 0;
    for (int n = 1; n <= 6; ++n)
        loading += count("Loading" + std::to_string(n) + ".jpg");
    EXPECT_GE(loading, 1) << said;
    for (int n = 1; n <= 6; ++n)
        EXPECT_LE(count("Loading" + std::to_string(n) + ".jpg"), 1) << said;

        // ru_maxrss is in kilobytes. Refused pictures cost nothing; the sanitizers' shadow memory
        // is allowed for.
#if defined(__SANITIZE_ADDRESS__)
    const long limitKb = 1200L * 1024;
#else
    const long limitKb = 400L * 1024;
#endif
    EXPECT_LT(usage.ru_maxrss, limitKb) << "peak " << usage.ru_maxrss / 1024 << " MB";
    fs::remove_all(dir);
}

// With nothing at all in Data every load falls back (no texture, no mesh, silence), and the
// game still runs from the title into stage 1 and back out through the pause screen.
TEST(FoundationRun, AnEmptyDataFolderStillPlays) {
    fs::path dir = TempDir("empty");
    fs::create_directories(dir / "Data");
    {
        std::ofstream keys(dir / "keys.txt");
        keys << "5 attack\n80 pause\n90 boost\n";
    }
    fs::path trace = dir / "trace.txt", log = dir / "log.txt";
    std::string cmd = "XDG_DATA_HOME='" + (dir / "save").string() +
                      "' '" QM_GAME_EXE "' --headless --frames 200 --seed 5 --data '" +
                      dir.string() + "' --input '" + (dir / "keys.txt").string() + "' --trace '" +
                      trace.string() + "' > '" + log.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(log);
    std::string lines = ReadAll(trace);
    EXPECT_EQ(CountLines(lines), 200);
    EXPECT_NE(lines.find(" scene=1 "), std::string::npos) << "stage 1 was not reached";
    EXPECT_NE(lines.find("frame=199 scene=0"), std::string::npos) << "not back at the title";
    fs::remove_all(dir);
}

// On the real path (no --headless) a video system that cannot start ends the program at once
// with a message saying so, before any window or device.
TEST(FoundationRun, AVideoSystemThatCannotStartEndsWithAMessage) {
    fs::path dir = TempDir("novideo");
    fs::path log = dir / "log.txt";
    std::string cmd = "SDL_VIDEODRIVER=no_such_driver XDG_DATA_HOME='" + (dir / "save").string() +
                      "' '" QM_GAME_EXE "' --frames 30 --data '" QM_DATA_DIR "' > '" +
                      log.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "the program crashed: " << ReadAll(log);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(ReadAll(log).find("cannot start the video system"), std::string::npos)
        << ReadAll(log);
    fs::remove_all(dir);
}

} // namespace
