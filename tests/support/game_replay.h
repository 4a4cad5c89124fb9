// Replays of a recorded key script through the real program: a run in a fresh save folder
// with the script's seed, its trace read back frame by frame, the saves it left, and the
// scenes it went through. Header only: it uses the test program's QM_GAME_EXE and QM_DATA_DIR.
#pragma once
#include "support/trace_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qm_test {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;
using Frame = std::map<std::string, std::string>;

struct Script {
    unsigned seed = 0;
    bool hasSeed = false;
    long lastKeyFrame = -1;
};

inline Script ReadScript(const fs::path &path) {
    Script s;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        unsigned long seed;
        if (std::sscanf(line.c_str(), "# seed %lu", &seed) == 1) {
            s.seed = unsigned(seed);
            s.hasSeed = true;
        }
        long from, to;
        int n = std::sscanf(line.c_str(), "%ld-%ld", &from, &to);
        if (n >= 1 && line[0] != '#') s.lastKeyFrame = std::max(s.lastKeyFrame, n == 2 ? to : from);
    }
    return s;
}

struct Replay {
    int exitCode = -1;
    long peakKb = 0;
    std::string trace;
    std::vector<Frame> frames;
    Bytes score, config;
};

inline Bytes ReadBytes(const fs::path &p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Starts one run of the program in a fresh save folder, headless or on the GL path (then
// saving the --shot FRAME:FILE pictures asked for). No sound device is opened: the start
// of a boss battle waits for the alarm to finish playing, and a real device would make that
// wait depend on the clock instead of the frame count.
inline pid_t Launch(const fs::path &dir, const fs::path &keys, const Script &script, long frames,
                    const std::vector<std::string> &shots = {}, bool onGl = false) {
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    const fs::path trace = dir / "trace.txt", log = dir / "log.txt";
    const std::string seed = std::to_string(script.seed), count = std::to_string(frames);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_DATA_HOME", (dir / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "home").c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "none", 1);
        if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen(log.c_str(), "a", stderr))
            ::_exit(126);
        std::vector<std::string> args = {QM_GAME_EXE, onGl ? "--unpaced" : "--headless",
                                         "--seed",    seed,
                                         "--data",    QM_DATA_DIR,
                                         "--frames",  count,
                                         "--input",   keys.string(),
                                         "--trace",   trace.string()};
        for (const std::string &shot : shots) {
            args.push_back("--shot");
            args.push_back(shot);
        }
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(QM_GAME_EXE, argv.data());
        ::_exit(127);
    }
    return pid;
}

// Waits for a run and reads what it left.
inline Replay Collect(pid_t pid, const fs::path &dir) {
    const fs::path trace = dir / "trace.txt";
    Replay r;
    int status = 0;
    struct rusage usage {};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.peakKb = usage.ru_maxrss;
    }
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        r.trace += line + "\n";
        r.frames.push_back(ParseTraceLine(line));
    }
    r.score = ReadBytes(dir / "home" / "quillmoor" / "score.sav");
    r.config = ReadBytes(dir / "home" / "quillmoor" / "config.dat");
    return r;
}

// The scenes one after the other, each run of equal frames once.
inline std::vector<int> SceneRuns(const Replay &r) {
    std::vector<int> runs;
    for (const Frame &f : r.frames) {
        int scene = std::stoi(f.at("scene"));
        if (runs.empty() || runs.back() != scene) runs.push_back(scene);
    }
    return runs;
}

} // namespace qm_test
