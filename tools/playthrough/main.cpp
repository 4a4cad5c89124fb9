// playthrough: plays the whole game on the headless device from an empty save folder and
// writes the keys it pressed as a key script (the game's own --record, seed in its header).
//
//   playthrough --data BUILD_DIR --out whole_game.keys [--seed S] [--jobs N]
//               [--normal] [--initials ABC]
//               [--prefix OLD.keys (--prefix-frames N | --keep-until-scene S)]
//               [--stop-scene S] [--max-frames N] [--developer --stage N]
//
// With --prefix an earlier script is replayed unchanged (the game is the same for the same
// keys) for its first N frames, or until the game first reaches scene S (3: the third stage
// starts), and the player takes over from there: a change late in the game only costs the
// search from that point on.
#include "playthrough/player.h"
#include "playthrough/search.h"
#include "playthrough/view.h"

#include "app/automation.h"
#include "app/winmain.h"
#include "platform/input/hooks.h"
#include "platform/win/hooks.h"
#include "platform/win/winapi.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace playthrough;

namespace {

struct Settings {
    std::string data, out, prefix, initials = "WIN";
    unsigned seed = 1;
    bool powerful = true;
    bool developer = false; // developer mode from the configuration file, G for the holes
    std::string stage;      // where a new game begins, when not stage 1
    long prefixFrames = 0;
    long maxFrames = 60000;
    long step = 60; // frames played between decisions
    int stopScene = -1;
    int keepUntilScene = -1;
    SearchSettings search;
};

Settings g_set;
Player *g_player = nullptr;
std::vector<qm::KeyRange> g_prefix;
long g_lastFrame = -1;
long g_nextDecision = 0;
uint32_t g_keys = 0;
bool g_isChild = false;
int g_lastScene = -1;
long g_stopAt = -1;

uint32_t PrefixKeys(long frame) {
    uint32_t keys = 0;
    for (const qm::KeyRange &r : g_prefix)
        if (frame >= r.from && frame <= r.to)
            for (int vk : r.vkeys)
                for (int b = 0; b < kKeyCount; ++b)
                    if (qm::VirtualKeyOfScriptName(kKeyNames[b]) == vk) keys |= 1u << b;
    return keys;
}

void OnFrame(long frame) {
    const View v = ReadView();
    if (g_isChild) {
        ChildFrame(frame, v); // exits when the look-ahead is over
    } else {
        if (v.scene != g_lastScene) {
            std::printf("frame %ld: scene %d (ko %d, hp %d)\n", frame, v.scene, v.ko, v.hp);
            std::fflush(stdout);
            g_lastScene = v.scene;
            if (v.scene == g_set.stopScene && g_stopAt < 0) g_stopAt = frame + 60;
            if (v.scene == g_set.keepUntilScene && g_set.prefixFrames > frame)
                g_set.prefixFrames = frame;
        }
        if (g_player->Finished() || frame >= g_set.maxFrames || frame == g_stopAt) {
            PostQuitMessage(0);
            g_keys = 0;
            return;
        }
        const bool inStage = v.scene >= 1 && v.scene <= 3;
        if (frame >= g_set.prefixFrames && inStage && v.status >= 0 && frame >= g_nextDecision) {
            Choice c = Decide(Candidates(g_player->style), g_set.search, Progress(v));
            g_isChild = c.child;
            g_player->style = c.candidate.style;
            g_player->detour = c.candidate.detour;
            if (!c.child) g_nextDecision = frame + g_set.step;
        }
    }
    g_keys = g_player->Decide(v);
    if (frame < g_set.prefixFrames) g_player->Override(g_keys = PrefixKeys(frame));
}

bool KeyDown(int vk) {
    const long frame = qm::CurrentFrame();
    if (frame != g_lastFrame) {
        g_lastFrame = frame;
        OnFrame(frame);
    }
    for (int b = 0; b < kKeyCount; ++b)
        if ((g_keys & (1u << b)) && qm::VirtualKeyOfScriptName(kKeyNames[b]) == vk) return true;
    return false;
}

bool ParseArgs(int argc, char **argv) {
    const std::map<std::string, std::function<void(const char *)>> flags = {
        {"--data", [](const char *v) { g_set.data = v; }},
        {"--out", [](const char *v) { g_set.out = v; }},
        {"--seed", [](const char *v) { g_set.seed = unsigned(std::strtoul(v, nullptr, 10)); }},
        {"--jobs", [](const char *v) { g_set.search.jobs = std::atoi(v); }},
        {"--horizon", [](const char *v) { g_set.search.horizon = std::atol(v); }},
        {"--step", [](const char *v) { g_set.step = std::atol(v); }},
        {"--initials", [](const char *v) { g_set.initials = v; }},
        {"--prefix", [](const char *v) { g_set.prefix = v; }},
        {"--prefix-frames", [](const char *v) { g_set.prefixFrames = std::atol(v); }},
        {"--keep-until-scene",
         [](const char *v) {
             g_set.keepUntilScene = std::atoi(v);
             g_set.prefixFrames = LONG_MAX;
         }},
        {"--stop-scene", [](const char *v) { g_set.stopScene = std::atoi(v); }},
        {"--max-frames", [](const char *v) { g_set.maxFrames = std::atol(v); }},
        {"--stage", [](const char *v) { g_set.stage = v; }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--normal") {
            g_set.powerful = false;
            continue;
        }
        if (a == "--developer") {
            g_set.developer = true;
            continue;
        }
        auto flag = flags.find(a);
        if (flag == flags.end() || i + 1 >= argc) return false;
        flag->second(argv[++i]);
    }
    return !g_set.data.empty() && !g_set.out.empty() && g_set.search.jobs > 0 &&
           g_set.initials.size() == 3;
}

} // namespace

int main(int argc, char **argv) {
    if (!ParseArgs(argc, argv)) {
        std::fprintf(stderr,
                     "usage: playthrough --data BUILD_DIR --out FILE [--seed S] [--jobs N]"
                     " [--horizon F] [--step F] [--normal] [--initials ABC]"
                     " [--prefix FILE (--prefix-frames N | --keep-until-scene S)] [--stop-scene S]"
                     " [--max-frames N] [--developer] [--stage N]\n");
        return 2;
    }
    if (!g_set.prefix.empty()) {
        std::ifstream in(g_set.prefix);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!in || !qm::ParseKeyScript(text.str(), g_prefix, error)) {
            std::fprintf(stderr, "playthrough: cannot use %s %s\n", g_set.prefix.c_str(),
                         error.c_str());
            return 2;
        }
    }
    // Fresh save and settings folders, as a first start of the game has; no sound device, so the
    // process has no audio threads and the timing of sounds cannot steer the game.
    char home[] = "/tmp/playthrough_XXXXXX";
    if (!::mkdtemp(home)) return 1;
    ::setenv("XDG_DATA_HOME", home, 1);
    ::setenv("XDG_CONFIG_HOME", home, 1);
    ::setenv("ALSOFT_DRIVERS", "none", 1);
    if (g_set.developer) {
        // The configuration file as the game writes it: windowed, game mode 2.
        const std::filesystem::path folder = std::filesystem::path(home) / "quillmoor";
        std::filesystem::create_directories(folder);
        std::ofstream cfg(folder / "config.dat", std::ios::binary);
        cfg.write("\0\0\2\0", 4);
    }

    const std::string seed = std::to_string(g_set.seed);
    std::vector<const char *> args = {"quillmoor",  "--headless",     "--seed",
                                      seed.c_str(), "--data",         g_set.data.c_str(),
                                      "--record",   g_set.out.c_str()};
    if (!g_set.stage.empty()) args.insert(args.end(), {"--stage", g_set.stage.c_str()});
    qm::Options options;
    std::string error;
    if (!qm::ParseOptions(int(args.size()), const_cast<char **>(args.data()), options, error) ||
        !qm::StartAutomation(options)) {
        std::fprintf(stderr, "playthrough: %s\n", error.c_str());
        return 2;
    }
    Player player(g_set.powerful, g_set.initials);
    player.developer = g_set.developer;
    g_player = &player;
    qm::SetControllersDisabled(true);
    qm::SetKeyStateSource(KeyDown);
    WinMain(nullptr, nullptr, const_cast<char *>(""), SW_SHOWDEFAULT);
    qm::StopAutomation();
    std::printf("%s after %ld frames; keys in %s (seed %u)\n",
                player.Finished() ? "won the whole game" : "stopped", qm::CurrentFrame(),
                g_set.out.c_str(), g_set.seed);
    std::system((std::string("rm -rf '") + home + "'").c_str());
    return player.Finished() || g_stopAt >= 0 ? 0 : 1;
}
