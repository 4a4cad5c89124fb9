// The game's heaviest frames on the OpenGL device against the cheapest frame the machine can
// show, in one run: the game plays a recorded fight in stage 3 and the boss 1 battle with
// --stats, each between two passes of a bare SDL + GL clear-and-present loop (so a change of
// load on the machine shows on both sides). For each fight it reports the median and 95th
// percentile frame (logic + render + present) and their ratios to the bare present, the main
// thread's CPU time per frame beside the bare loop's (what presenting alone costs), page
// faults per frame once the first 300 frames are past, GL draws per frame and the run's peak
// resident memory. Each fight is played a second time with QM_GL_NO_RASTER set: the game
// builds, uploads and binds every batch but leaves out the GL draws, which splits the frame
// into the game's own cost (logic, batching, uploads, present) and the rasterizer's work on
// its draws (the *_no_raster counters). Run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1 (make
// bench does), the renderer the tests use. QM_BENCH_GAME names another build of the game to
// measure instead (an older one, to compare).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kGameFrames = 900;
constexpr int kFirstMeasured = 150; // the stage is loaded and playing by then
constexpr int kFirstSteady = 300;   // page faults are counted from here on
constexpr int kBareFrames = 300;    // each pass

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// A window like the game's, a GL 3.3 core context, and nothing drawn but a clear. `cpu` gets
// the thread's CPU time per frame: what presenting alone costs the main thread.
bool BarePresentLoop(int frames, std::vector<double> &out, std::vector<double> &cpu) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window *w = SDL_CreateWindow("bare present", SDL_WINDOWPOS_UNDEFINED,
                                     SDL_WINDOWPOS_UNDEFINED, 640, 480, SDL_WINDOW_OPENGL);
    if (!w) return false;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) {
        SDL_DestroyWindow(w);
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuUs();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.0f, 0.0f, float(i & 1), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(w);
        auto t1 = std::chrono::steady_clock::now();
        if (i >= 10) {
            out.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            cpu.push_back(ThreadCpuUs() - c0);
        }
    }
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

struct GameRun {
    bool ok = false;
    long peakRssKb = 0;
    std::vector<double> frameUs, cpuUs, faults, glDraws; // from kFirstMeasured on
    double steadyFaults = 0;                             // page faults from kFirstSteady on
};

// Runs the game in a child process with a fresh home folder; `developer` turns on the
// developer keys through the configuration file.
GameRun PlayGame(const std::vector<std::string> &args, bool developer, bool noRaster) {
    GameRun r;
    fs::path dir = fs::temp_directory_path() / ("qm_game_frames_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home" / "quillmoor");
    if (developer) {
        std::ofstream cfg(dir / "home" / "quillmoor" / "config.dat", std::ios::binary);
        const char bytes[4] = {0, 0, 2, 0}; // window, game mode 2
        cfg.write(bytes, 4);
    }
    fs::path stats = dir / "stats.csv";
    const char *game = std::getenv("QM_BENCH_GAME");
    std::vector<std::string> argv = {
        game && *game ? game : QM_GAME_EXE, "--data",  QM_DATA_DIR,   "--unpaced", "--frames",
        std::to_string(kGameFrames),        "--stats", stats.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_DATA_HOME", (dir / "home").c_str(), 1);
        if (noRaster) setenv("QM_GL_NO_RASTER", "1", 1);
        // No sound device: the alarm before the boss battle then lasts the same frames on
        // every machine, rather than as long as its sound plays on one with a sound card.
        setenv("ALSOFT_DRIVERS", "none", 1);
        std::freopen((dir / "log.txt").c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        std::vector<char *> cargs;
        for (auto &a : argv)
            cargs.push_back(a.data());
        cargs.push_back(nullptr);
        execv(cargs[0], cargs.data());
        _exit(127);
    }
    int status = 0;
    rusage use{};
    if (pid < 0 || wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        fs::remove_all(dir);
        return r;
    }
    r.peakRssKb = use.ru_maxrss;
    std::ifstream csv(stats);
    std::string line;
    std::getline(csv, line); // header
    long steadyFrames = 0;
    while (std::getline(csv, line)) {
        long frame, logic, render, present, calls, gl, cpu, faults;
        if (std::sscanf(line.c_str(), "%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld", &frame, &logic, &render,
                        &present, &calls, &gl, &cpu, &faults) != 8)
            continue;
        if (frame < kFirstMeasured) continue;
        r.frameUs.push_back(double(logic + render + present));
        r.cpuUs.push_back(double(cpu));
        r.glDraws.push_back(double(gl));
        if (frame >= kFirstSteady) r.steadyFaults += double(faults), ++steadyFrames;
    }
    if (steadyFrames) r.steadyFaults /= double(steadyFrames);
    r.ok = !r.frameUs.empty();
    fs::remove_all(dir);
    return r;
}

void Fight(benchmark::State &state, const std::vector<std::string> &args, bool developer) {
    GameRun r, own;
    std::vector<double> bare, bareCpu;
    for (auto _ : state) {
        if (!BarePresentLoop(kBareFrames, bare, bareCpu)) {
            state.SkipWithError("no OpenGL window (run under Xvfb)");
            return;
        }
        r = PlayGame(args, developer, false);
        BarePresentLoop(kBareFrames, bare, bareCpu);
        own = PlayGame(args, developer, true);
        BarePresentLoop(kBareFrames, bare, bareCpu);
    }
    if (!r.ok || !own.ok) {
        state.SkipWithError("the game did not run (see the game's stderr under Xvfb)");
        return;
    }
    double median = Percentile(r.frameUs, 0.5), p95 = Percentile(r.frameUs, 0.95);
    double bareMedian = Percentile(bare, 0.5);
    state.counters["bare_median_us"] = bareMedian;
    state.counters["median_us"] = median;
    state.counters["p95_us"] = p95;
    state.counters["median_x_bare"] = median / bareMedian;
    state.counters["p95_x_bare"] = p95 / bareMedian;
    state.counters["cpu_us"] = Percentile(r.cpuUs, 0.5);
    state.counters["bare_cpu_us"] = Percentile(bareCpu, 0.5);
    state.counters["minflt_per_frame"] = r.steadyFaults;
    double gl = 0;
    for (double g : r.glDraws)
        gl += g;
    state.counters["gl_draws"] = gl / double(r.glDraws.size());
    state.counters["peak_rss_mb"] = double(r.peakRssKb) / 1024.0;
    state.counters["median_x_bare_no_raster"] = Percentile(own.frameUs, 0.5) / bareMedian;
    state.counters["p95_x_bare_no_raster"] = Percentile(own.frameUs, 0.95) / bareMedian;
    state.counters["cpu_us_no_raster"] = Percentile(own.cpuUs, 0.5);
}

void BM_Stage3Fight(benchmark::State &state) {
    Fight(state, {"--seed", "7", "--stage", "3", "--input", QM_BENCH_DIR "/fights/stage3.txt"},
          false);
}

void BM_Boss1Battle(benchmark::State &state) {
    Fight(state, {"--seed", "5", "--input", QM_BENCH_DIR "/fights/boss1.txt"}, true);
}

} // namespace

BENCHMARK(BM_Stage3Fight)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Boss1Battle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
