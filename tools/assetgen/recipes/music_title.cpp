// The title theme: calm and warm, an electric piano rippling under a flute, in F major at
// an easy walking pace. It greets the player at start-up and on every return to the title.
#include "assetgen/core/registry.h"
#include "assetgen/music/compose.h"
#include "assetgen/music/instruments.h"
#include "assetgen/music/mp3.h"

using namespace assetgen;
using namespace assetgen::music;

namespace {

Bytes Title() {
    Song s;
    s.bpm = 92.f;
    s.sections = 6; // 24 bars, 62.6 s
    s.roomSize = 0.85f;
    const auto a = Progression("Fmaj7 Am7 Bbmaj7 C");
    const auto b = Progression("Dm7 Am7 Bbmaj7 Csus4:8 C:8");
    const auto c = Progression("Dm7 Gm7 C7 Fmaj7");
    // Sections: intro, theme, answer, theme again (an octave up on the bell), bridge, answer.
    const std::vector<int> harmony = {0, 0, 1, 0, 2, 1};

    const Pattern themeA = Melody("c5:4 a4:2 c5:2 f5:6 e5:2 e5:4 c5:2 e5:2 a5:6 g5:2 "
                                  "f5:4 d5:2 f5:2 bb5:4 a5:2 g5:2 g5:12 r:4");
    const Pattern themeB = Melody("a5:6 g5:2 f5:4 d5:4 e5:6 c5:2 a4:8 "
                                  "d5:4 f5:4 a5:4 c6:4 bb5:6 a5:2 g5:8");
    const Pattern bridge = Melody("f5:3 e5:3 d5:2 a4:8 bb4:3 c5:3 d5:2 g5:8 "
                                  "e5:4 g5:4 bb5:4 a5:2 g5:2 a5:16");

    const std::vector<std::vector<Chord>> prog = {a, b, c};
    std::vector<Pattern> arps, pads, bass;
    for (const auto &p : prog) {
        arps.push_back(Arpeggio(p, "0 1 2 3 2+ 3 2 1", 2, 4, 0.55f));
        pads.push_back(ChordPad(p, 4, 0.35f));
        bass.push_back(BassLine(p, "x... .... f... o...", 2, 0.8f));
    }
    s.tracks = {
        {"piano", EPiano(), arps, harmony, 0.45f, -0.35f, 0.35f},
        {"pad", Pad(0.7f), pads, harmony, 0.3f, 0.2f, 0.5f},
        {"bass", SubBass(), bass, harmony, 0.7f, 0.f, 0.05f},
        {"flute", Flute(), {themeA, themeB, bridge}, {-1, 0, 1, -1, 2, 1}, 0.5f, 0.15f, 0.4f},
        {"bell", Bell(), {Melody("r:0", 0), themeA}, {-1, -1, -1, 1, -1, -1}, 0.22f, 0.3f, 0.5f},
        {"kick",
         Kick(),
         {Drums("x... .... ..x. .... x... .... ..x. ....")},
         {-1, 0, 0, 0, -1, 0},
         0.45f,
         0.f,
         0.f},
        {"shaker",
         Shaker(),
         {Drums("..x. ..xo ..x. ..xo")},
         {-1, 0, 0, 0, 0, 0},
         0.35f,
         0.4f,
         0.2f},
    };
    // The bell plays the theme an octave above the flute's register.
    for (Note &n : s.tracks[4].patterns[1].notes)
        n.pitch += 12;
    return SongToMp3(s);
}

Register r("Data/SOUND/BGM/Title.mp3", Title);

} // namespace
