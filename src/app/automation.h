// The program's automation flags (tests, demos, replays, benchmarks). Without flags the game
// runs as a player gets it; every flag only observes or replaces input, pacing and seeding.
#pragma once
#include "core/session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct Shot {
    long frame;
    std::string path;
};

struct Options {
    bool help = false;    // --help: print the usage and exit
    bool version = false; // --version
    bool hasRenderScale = false;
    int renderScale = 1; // --render-scale: 1..3 or kRenderScaleWindow, over the settings file
    bool headless = false;
    long frames = -1; // end after this many frames (-1: run until quit)
    bool hasSeed = false;
    unsigned seed = 0;
    bool unpaced = false;     // frames back to back (default on the headless path)
    std::string inputScript;  // --input
    std::string recordScript; // --record
    std::vector<Shot> shots;  // --shot N:FILE.png
    std::string tracePath;    // --trace
    std::string statsPath;    // --stats
    std::string dataDir;      // --data
    int16_t stage = 1;        // --stage: where a new game from the title begins
};

// Parses argv; on an error writes a message to stderr and returns false.
bool ParseOptions(int argc, char **argv, Options &out, std::string &error);

// One flag as the usage lists it: "--shot", "N:FILE.png", what it does.
struct FlagHelp {
    const char *flag;
    const char *argument; // empty for a flag without one
    const char *meaning;
};
// Every flag ParseOptions takes, in the usage's order.
const std::vector<FlagHelp> &Flags();
// The text --help prints (and a wrong option, on stderr).
std::string UsageText();
// "quillmoor 1.02"
std::string VersionText();
const Options &Automation();

// Applies the options that must act before WinMain (asset root, headless device, key
// script, controller switch). Returns false when a file named by a flag cannot be used.
bool StartAutomation(const Options &options);
void StopAutomation();

// The seed for srand: --seed when given, else the caller's timer value.
unsigned SeedOr(unsigned timerValue);
// Whether the frame pacing applies (not with --unpaced or --headless).
bool Paced();

// Frame bookkeeping, called by the message loop around each frame it runs.
long CurrentFrame();
void FrameBegin();
// Ends the frame: trace line, shots, recording; returns true when --frames says stop.
bool FrameEnd();

// Key scripts: "FROM[-TO] KEY [KEY ...]" per line, '#' comments.
struct KeyRange {
    long from, to;
    std::vector<int> vkeys;
};
bool ParseKeyScript(const std::string &text, std::vector<KeyRange> &out, std::string &error,
                    bool *hasSeed = nullptr, unsigned *seed = nullptr);
// Virtual key of a script key name ("attack" -> 'Z'), 0 when unknown.
int VirtualKeyOfScriptName(const std::string &name);

} // namespace qm
