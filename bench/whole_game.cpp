// The whole game as the replay test plays it (tests/game/data/whole_game.keys: title,
// options, the three stages, the result with name entry, the ending), on the headless device
// in one child process with --stats. Reports, from that one run: the frames played, the peak
// resident memory, how many times faster than real time (60 frames a second) the run went on
// the CPU, and the median, 95th-percentile and worst frame (logic + render + present) against
// the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kBudgetUs = 1e6 / 60.0;

struct Run {
    bool ok = false;
    long peakRssKb = 0;
    double cpuSeconds = 0;
    std::vector<double> frameUs;
};

// The seed from the script's "# seed N" header, and the frame after its last key plus the
// loading screen that follows it, so the run ends on the title.
bool ReadScript(const fs::path &keys, std::string &seed, long &frames) {
    std::ifstream in(keys);
    std::string line;
    long last = -1;
    while (std::getline(in, line)) {
        unsigned long s;
        long from, to;
        if (std::sscanf(line.c_str(), "# seed %lu", &s) == 1) seed = std::to_string(s);
        int n =
            line.empty() || line[0] == '#' ? 0 : std::sscanf(line.c_str(), "%ld-%ld", &from, &to);
        if (n >= 1) last = std::max(last, n == 2 ? to : from);
    }
    frames = last + 120;
    return !seed.empty() && last >= 0;
}

Run Replay() {
    Run r;
    const fs::path keys = fs::path(QM_SOURCE_DIR) / "tests" / "game" / "data" / "whole_game.keys";
    std::string seed;
    long frames = 0;
    if (!ReadScript(keys, seed, frames)) return r;
    const fs::path dir =
        fs::temp_directory_path() / ("qm_bench_whole_game_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    const fs::path stats = dir / "stats.csv";
    const std::string count = std::to_string(frames);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_DATA_HOME", (dir / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "home").c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "none", 1);
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            ::_exit(126);
        ::execl(QM_GAME_EXE, QM_GAME_EXE, "--headless", "--seed", seed.c_str(), "--data",
                QM_DATA_DIR, "--frames", count.c_str(), "--input", keys.c_str(), "--stats",
                stats.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage use{};
    if (pid > 0 && ::wait4(pid, &status, 0, &use) == pid && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0) {
        r.peakRssKb = use.ru_maxrss;
        r.cpuSeconds = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                       double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
        std::ifstream csv(stats);
        std::string line;
        std::getline(csv, line); // header
        while (std::getline(csv, line)) {
            long frame, logic, render, present;
            if (std::sscanf(line.c_str(), "%ld,%ld,%ld,%ld", &frame, &logic, &render, &present) ==
                4)
                r.frameUs.push_back(double(logic + render + present));
        }
        r.ok = long(r.frameUs.size()) == frames;
    }
    fs::remove_all(dir);
    return r;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_WholeGameReplay(benchmark::State &state) {
    Run r;
    for (auto _ : state)
        r = Replay();
    if (!r.ok) {
        state.SkipWithError("the whole-game replay did not run to its end");
        return;
    }
    const double frames = double(r.frameUs.size());
    state.counters["frames"] = frames;
    state.counters["peak_rss_mb"] = double(r.peakRssKb) / 1024.0;
    state.counters["x_realtime_cpu"] = frames / 60.0 / r.cpuSeconds;
    state.counters["median_x_budget"] = Percentile(r.frameUs, 0.5) / kBudgetUs;
    state.counters["p95_x_budget"] = Percentile(r.frameUs, 0.95) / kBudgetUs;
    state.counters["worst_x_budget"] = Percentile(r.frameUs, 1.0) / kBudgetUs;
}

} // namespace

BENCHMARK(BM_WholeGameReplay)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
