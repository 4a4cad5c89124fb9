/*
 * Parses the command line and drives the run frame by frame for tests, replays and benchmarks.
 * ParseOptions fills an Options, and StartAutomation installs it before the first frame: headless
 * mode, vsync, the asset root, a key script in place of the keyboard and controllers, and the
 * trace and stats files. FrameBegin and FrameEnd bracket every frame; between them they record
 * held keys, write the trace and stats lines, save pictures, advance the frame counter and inject
 * key-down messages. StopAutomation writes the recording and gives input back. All of this state
 * lives in file-scope globals shared by these functions.
 */
#include "app/automation.h"
#include "core/input.h"
#include "app/trace.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/input/hooks.h"
#include "platform/win/files.h"
#include "platform/win/hooks.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace qm {

namespace {

// A copy installed by StartAutomation; SeedOr may later overwrite its seed.
Options g_options;
// Number of the frame being played, counted from 0; key script ranges and shots are matched
// against it.
long g_frame = 0;
// Parsed key script; when it is empty, FrameEnd injects no key messages.
std::vector<KeyRange> g_script;
std::FILE *g_trace = nullptr;
std::FILE *g_stats = nullptr;
// The main thread's CPU time and the process's page faults when the frame began.
long g_cpuStartUs = 0, g_minfltStart = 0;

// The recording: one key set per frame, written as ranges at the end.
std::vector<std::vector<std::string>> g_recorded;

struct ScriptKey {
    const char *name;
    int vkey;
    // Recording reads keys with a code here through KeyPush, so remapped keys and controllers are
    // captured as the game sees them.
    int logical; // KeyPush code to record from, -1 for a raw keyboard key
};
// The order here sets the order of names in a recorded line and of injected messages.
// VirtualKeyOfScriptName takes the first match, and it treats 0 as unknown, so names must be
// unique and no vkey may be 0.
const ScriptKey kScriptKeys[] = {
    {"up", VK_UP, 0},   {"down", VK_DOWN, 1},   {"left", VK_LEFT, 2},    {"right", VK_RIGHT, 3},
    {"attack", 'Z', 4}, {"boost", 'X', 5},      {"view", 'Q', 6},        {"lock", 'W', 7},
    {"prev", 'A', 8},   {"next", 'S', 9},       {"pause", VK_SPACE, 12}, {"enter", VK_RETURN, -1},
    {"g", 'G', -1},     {"esc", VK_ESCAPE, -1},
};

// A recording is written at the end and a picture at its frame: a folder that cannot take
// them is found out before the run, not after it.
bool CanWriteInto(const std::string &file) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    // A bare file name has no parent folder, so the current folder is checked instead.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    // A path that is itself an existing folder is refused, since no file could be written there.
    return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) == 0 &&
           !std::filesystem::is_directory(file, ec);
}

// Counts CPU time of the calling thread only, in microseconds.
long ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return long(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// Minor faults of every thread, the renderer's included: a steady frame should make none.
long ProcessMinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Linear scan of every range, inclusive at both ends: a range 10-12 holding up answers true for up
// at frames 10, 11 and 12.
bool ScriptKeyDown(long frame, int vkey) {
    for (const KeyRange &r : g_script)
        if (frame >= r.from && frame <= r.to &&
            std::find(r.vkeys.begin(), r.vkeys.end(), vkey) != r.vkeys.end())
            return true;
    return false;
}

// Rejects empty text, trailing characters ("12x") and values out of range; a sign is accepted, so
// callers check for negatives themselves.
bool ParseLong(const char *s, long &out) {
    char *end = nullptr;
    // strtol sets errno only on failure, so it is cleared first.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (errno || end == s || *end) return false;
    out = v;
    return true;
}

// Run-length encodes the per-frame key sets. For example, frames 0-2 empty, 3-5 {up} and 6 {up,
// attack} give the lines "3-5 up" and "6 up attack". Empty runs are left out, because a script
// line needs at least one key.
void WriteRecording() {
    if (g_options.recordScript.empty()) return;
    std::ostringstream out;
    out << "# recorded key script; replay with --input FILE --seed " << g_options.seed << "\n";
    out << "# seed " << g_options.seed << "\n";
    size_t i = 0;
    while (i < g_recorded.size()) {
        size_t j = i;
        // Extends the run while the next frame holds exactly the same keys in the same order.
        while (j + 1 < g_recorded.size() && g_recorded[j + 1] == g_recorded[i])
            ++j;
        if (!g_recorded[i].empty()) {
            out << i;
            if (j > i) out << "-" << j;
            for (const std::string &k : g_recorded[i])
                out << " " << k;
            out << "\n";
        }
        i = j + 1;
    }
    std::string text = out.str();
    if (!WriteFileAtomic(g_options.recordScript, text.data(), text.size()))
        std::fprintf(stderr, "quillmoor: the recording was not saved to %s\n",
                     g_options.recordScript.c_str());
}

} // namespace

// Names are matched case-sensitively; an unknown name gives 0.
int VirtualKeyOfScriptName(const std::string &name) {
    for (const ScriptKey &k : kScriptKeys)
        if (name == k.name) return k.vkey;
    return 0;
}

// Reads the script line by line. Everything from '#' on is a comment, the first word is a frame N
// or a range N-M, and the rest are key names. It stops at the first bad line, with that line's
// number in the error, and keeps the ranges already appended to out.
bool ParseKeyScript(const std::string &text, std::vector<KeyRange> &out, std::string &error,
                    bool *hasSeed, unsigned *seed) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        size_t hash = line.find('#');
        if (hash != std::string::npos) {
            // "# seed S" written by --record is read back as a hint.
            unsigned long s;
            // The seed hint is read only when the caller passes somewhere to put it; a value wider
            // than unsigned is truncated.
            if (seed && std::sscanf(line.c_str() + hash, "# seed %lu", &s) == 1) {
                *seed = unsigned(s);
                if (hasSeed) *hasSeed = true;
            }
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string range;
        // Blank and comment-only lines are skipped.
        if (!(words >> range)) continue;
        KeyRange r{};
        size_t dash = range.find('-');
        std::string a = range.substr(0, dash);
        // A single number is a one-frame range; "5-" leaves an empty end and fails in ParseLong.
        std::string b = dash == std::string::npos ? a : range.substr(dash + 1);
        if (!ParseLong(a.c_str(), r.from) || !ParseLong(b.c_str(), r.to) || r.from < 0 ||
            r.to < r.from) {
            error = "line " + std::to_string(lineNo) + ": bad frame range '" + range + "'";
            return false;
        }
        std::string key;
        while (words >> key) {
            int vk = VirtualKeyOfScriptName(key);
            if (!vk) {
                error = "line " + std::to_string(lineNo) + ": unknown key '" + key + "'";
                return false;
            }
            r.vkeys.push_back(vk);
        }
        // A range that names no keys is an error.
        if (r.vkeys.empty()) {
            error = "line " + std::to_string(lineNo) + ": no keys";
            return false;
        }
        out.push_back(r);
    }
    return true;
}

const std::vector<FlagHelp> &Flags() {
    static const std::vector<FlagHelp> flags = {
        {"--help", "", "print this help and exit"},
        {"--version", "", "print the version and exit"},
        {"--render-scale", "N",
         "draw the 3D picture at N (1, 2, 3) times 640 x 480, or at the window's size\n"
         "(window); overrides the settings file"},
        {"--headless", "", "headless device, no window (sound still plays, if it can)"},
        {"--frames", "N", "end after N frames (exit status 0)"},
        {"--seed", "S", "seed the random generator with S instead of the timer"},
        {"--unpaced", "", "run frames back to back (the default with --headless)"},
        {"--input", "FILE", "replace the keyboard and controller with a key script"},
        {"--record", "FILE", "write the keys held in every frame, and the seed, as a key script"},
        {"--shot", "N:FILE.png",
         "save the back buffer of frame N at the render scale (repeatable)"},
        {"--trace", "FILE", "write one line per frame of the game's state"},
        {"--stats", "FILE",
         "write per-frame timings, draw counts, CPU time and page faults as CSV"},
        {"--data", "DIR", "the folder that holds Data"},
        {"--stage", "N", "a new game from the title begins at stage N (1-3)"},
    };
    return flags;
}

std::string UsageText() {
    std::string out = "usage: quillmoor [OPTION]...\n"
                      "Quillmoor, a 3D action game: a small hero against swarms of mice.\n"
                      "Without options it is simply the game; the options below are for\n"
                      "tests, demos, replays and benchmarks.\n\n";
    for (const FlagHelp &f : Flags()) {
        std::string head = std::string("  ") + f.flag;
        if (*f.argument) head += std::string(" ") + f.argument;
        // Pads the flag column to at least 24 characters, with at least two spaces after the
        // argument. For example, "  --frames N" (12 characters) becomes 24.
        head.resize(std::max<size_t>(head.size() + 2, 24), ' ');
        // A meaning of two lines keeps its second under the first.
        std::string meaning = f.meaning;
        for (size_t nl = meaning.find('\n'); nl != std::string::npos; nl = meaning.find('\n', nl))
            meaning.insert(++nl, head.size(), ' ');
        out += head + meaning + "\n";
    }
    out += "\nSettings (render scale, keys): $XDG_CONFIG_HOME/quillmoor/settings.ini\n"
           "Saves: $XDG_DATA_HOME/quillmoor/. More in quillmoor(6).\n";
    return out;
}

std::string VersionText() {
    return "quillmoor " QM_VERSION;
}

bool ParseOptions(int argc, char **argv, Options &o, std::string &error) {
    bool pacedSet = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument by advancing i. When none is left, it sets the error and returns
        // null.
        auto value = [&](const char *flag) -> const char * {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        const char *v = nullptr;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--render-scale") {
            if (!(v = value("--render-scale"))) return false;
            std::string n = v;
            if (n == "1" || n == "2" || n == "3") {
                o.renderScale = n[0] - '0';
            } else if (n == "window") {
                o.renderScale = kRenderScaleWindow;
            } else {
                error = "--render-scale needs 1, 2, 3 or window";
                return false;
            }
            o.hasRenderScale = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--unpaced") {
            o.unpaced = true;
            pacedSet = true;
        } else if (a == "--frames") {
            // The error.empty checks keep the lambda's "needs a value" message instead of the
            // generic one.
            if (!(v = value("--frames")) || !ParseLong(v, o.frames) || o.frames < 0) {
                if (error.empty()) error = "--frames needs a count";
                return false;
            }
        } else if (a == "--seed") {
            long s;
            if (!(v = value("--seed")) || !ParseLong(v, s)) {
                if (error.empty()) error = "--seed needs a number";
                return false;
            }
            o.hasSeed = true;
            // The conversion to unsigned is modular, so a negative seed wraps around rather than
            // failing.
            o.seed = unsigned(s);
        } else if (a == "--input") {
            if (!(v = value("--input"))) return false;
            o.inputScript = v;
        } else if (a == "--record") {
            if (!(v = value("--record"))) return false;
            o.recordScript = v;
        } else if (a == "--shot") {
            if (!(v = value("--shot"))) return false;
            std::string s = v;
            size_t colon = s.find(':');
            long n;
            // Splits at the first colon, so the file path may itself contain colons; "5:" is
            // refused because there is no file name.
            if (colon == std::string::npos || !ParseLong(s.substr(0, colon).c_str(), n) || n < 0 ||
                colon + 1 >= s.size()) {
                error = "--shot needs N:FILE.png";
                return false;
            }
            // Repeated --shot options each add a picture.
            o.shots.push_back({n, s.substr(colon + 1)});
        } else if (a == "--trace") {
            if (!(v = value("--trace"))) return false;
            o.tracePath = v;
        } else if (a == "--stats") {
            if (!(v = value("--stats"))) return false;
            o.statsPath = v;
        } else if (a == "--data") {
            if (!(v = value("--data"))) return false;
            o.dataDir = v;
        } else if (a == "--stage") {
            long n;
            if (!(v = value("--stage")) || !ParseLong(v, n) || n < 1 || n > 3) {
                if (error.empty()) error = "--stage needs 1, 2 or 3";
                return false;
            }
            o.stage = int16_t(n);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Headless turns unpaced on; pacedSet is set only by --unpaced.
    if (o.headless && !pacedSet) o.unpaced = true;
    return true;
}

const Options &Automation() {
    return g_options;
}

// Clears the frame counter, the script and the recording, so a second call starts fresh. It
// returns false at the first problem, after printing it to stderr.
bool StartAutomation(const Options &options) {
    g_options = options;
    SetNewGameStage(options.stage);
    g_frame = 0;
    g_script.clear();
    g_recorded.clear();
    SetHeadless(options.headless);
    // Back-to-back frames must not wait for the display either.
    SetVsyncAllowed(!options.unpaced);
    if (!options.dataDir.empty()) SetAssetRoot(options.dataDir);
    if (!options.inputScript.empty()) {
        std::ifstream in(options.inputScript);
        if (!in) {
            std::fprintf(stderr, "quillmoor: cannot read the key script %s\n",
                         options.inputScript.c_str());
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // No seed pointers are passed here, so a "# seed" line in the script does not seed the
        // run; --seed has to give it.
        if (!ParseKeyScript(text.str(), g_script, error)) {
            std::fprintf(stderr, "quillmoor: %s: %s\n", options.inputScript.c_str(), error.c_str());
            return false;
        }
        // The script replaces the keyboard and every controller.
        SetControllersDisabled(true);
        // The key source reads g_frame at call time, so it follows FrameEnd's increment with no
        // rebinding.
        SetKeyStateSource([](int vk) { return ScriptKeyDown(g_frame, vk); });
    }
    // Output folders are checked before the trace and stats files are opened.
    if (!options.recordScript.empty() && !CanWriteInto(options.recordScript)) {
        std::fprintf(stderr, "quillmoor: cannot write the recording %s\n",
                     options.recordScript.c_str());
        return false;
    }
    for (const Shot &s : options.shots) {
        if (!CanWriteInto(s.path)) {
            std::fprintf(stderr, "quillmoor: cannot write the picture %s\n", s.path.c_str());
            return false;
        }
    }
    if (!options.tracePath.empty() && !(g_trace = std::fopen(options.tracePath.c_str(), "w"))) {
        std::fprintf(stderr, "quillmoor: cannot write the trace %s\n", options.tracePath.c_str());
        return false;
    }
    if (!options.statsPath.empty()) {
        if (!(g_stats = std::fopen(options.statsPath.c_str(), "w"))) {
            std::fprintf(stderr, "quillmoor: cannot write the stats %s\n",
                         options.statsPath.c_str());
            return false;
        }
        // The column order must match the fprintf in FrameEnd; the benchmark reads the first four
        // columns.
        std::fprintf(g_stats,
                     "frame,logic_us,render_us,present_us,draw_calls,gl_draws,cpu_us,minflt\n");
    }
    return true;
}

void StopAutomation() {
    // The recording is written before the files close; the pointers are reset so a second call
    // does not close them again.
    WriteRecording();
    if (g_trace) std::fclose(g_trace);
    if (g_stats) std::fclose(g_stats);
    g_trace = g_stats = nullptr;
    SetKeyStateSource(nullptr);
    SetControllersDisabled(false);
}

unsigned SeedOr(unsigned timerValue) {
    // Without --seed, the timer value is stored so that the recording's header names the seed that
    // was actually used.
    if (!g_options.hasSeed) g_options.seed = timerValue; // a recording names the seed it ran with
    return g_options.hasSeed ? g_options.seed : timerValue;
}

bool Paced() {
    return !g_options.unpaced;
}

long CurrentFrame() {
    return g_frame;
}

void FrameBegin() {
    // Phase timers restart here, and the CPU and fault baselines are taken only when stats are
    // written.
    ResetPhases();
    if (g_stats) g_cpuStartUs = ThreadCpuUs(), g_minfltStart = ProcessMinorFaults();
    if (!g_options.recordScript.empty()) {
        std::vector<std::string> held;
        for (const ScriptKey &k : kScriptKeys) {
            bool down = k.logical >= 0 ? KeyPush(int16_t(k.logical)) != 0
                                       : (GetAsyncKeyState(k.vkey) & 0x8000) != 0;
            if (down) held.push_back(k.name);
        }
        // A set is pushed even when empty, so the index in g_recorded equals the frame number when
        // FrameBegin runs once per frame.
        g_recorded.push_back(held);
    }
}

// Returns true when the run should end; a negative frame count never ends it. With --frames 3, the
// end of frame 2 raises g_frame to 3 and returns true.
bool FrameEnd() {
    const long frame = g_frame;
    if (g_trace) {
        std::string line = TraceLine(frame);
        std::fprintf(g_trace, "%s\n", line.c_str());
        std::fflush(g_trace);
    }
    if (g_stats) {
        // The frame just presented: what the game asked of the device and what reached GL.
        DrawStats d = LastFrameDrawStats();
        // CPU time covers only this thread since FrameBegin, while the fault count covers the
        // whole process.
        long cpu = ThreadCpuUs() - g_cpuStartUs, faults = ProcessMinorFaults() - g_minfltStart;
        std::fprintf(g_stats, "%ld,%ld,%ld,%ld,%u,%u,%ld,%ld\n", frame, PhaseMicros(Phase::Logic),
                     PhaseMicros(Phase::Render), PhaseMicros(Phase::Present), d.drawCalls,
                     d.glDraws, cpu, faults);
    }
    // Every shot for this frame is saved, after the trace and stats lines; a failed save is
    // reported and the run goes on.
    for (const Shot &s : g_options.shots)
        if (s.frame == frame && !SaveBackBufferPNG(s.path.c_str()))
            std::fprintf(stderr, "quillmoor: could not save the picture of frame %ld to %s\n",
                         frame, s.path.c_str());
    ++g_frame;
    // Keys newly held in the next frame arrive as key messages too, as typing would send them
    // (the developer's Esc is read from WM_KEYDOWN).
    if (!g_script.empty()) {
        for (const ScriptKey &k : kScriptKeys)
            if (ScriptKeyDown(g_frame, k.vkey) && !ScriptKeyDown(g_frame - 1, k.vkey))
                InjectMessage(MainWindow(), WM_KEYDOWN, WPARAM(k.vkey), 0);
    }
    return g_options.frames >= 0 && g_frame >= g_options.frames;
}

} // namespace qm
