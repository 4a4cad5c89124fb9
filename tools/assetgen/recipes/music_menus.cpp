// The music of the still screens: the ranking and result screens get a bright, jazzy tune
// in B-flat that sounds like a reward; the options screen a light, plucked G-major ditty.
#include "assetgen/core/registry.h"
#include "assetgen/music/compose.h"
#include "assetgen/music/instruments.h"
#include "assetgen/music/mp3.h"

using namespace assetgen;
using namespace assetgen::music;

namespace {

using Chords = std::vector<Chord>;

Bytes Score() {
    Song s;
    s.bpm = 108.f;
    // 28 bars make 112 beats, and 112 / 108 bpm is about 1.037 min, or 62.2 s.
    s.sections = 7; // 28 bars, 62.2 s
    s.roomSize = 0.7f;
    // With three progressions, the harmony values and chord-track indices run from 0 to 2.
    const std::vector<Chords> prog = {Progression("Bbmaj7 Gm7 Cm7 F7"),
                                      Progression("Ebmaj7 Dm7 Cm7 F7"),
                                      Progression("Gm7 C7 Cm7 F7")};
    // The lead plays s0, s1 and s2 over progressions 0, 1 and 2. The bell plays s0 in section 3
    // (progression 0) and s2 in section 6 (progression 2).
    const std::vector<int> harmony = {0, 0, 1, 0, 2, 1, 2};
    // 32 + 32 = 64 units, ending on a four-unit rest, so the pattern is one section long.
    const Pattern s0 = Melody("d5:3 f5:3 a5:2 bb5:6 a5:2 g5:3 f5:3 d5:2 bb4:8 "
                              "c5:2 eb5:2 g5:2 bb5:2 a5:4 g5:4 f5:12 r:4");
    const Pattern s1 = Melody("g5:4 bb5:4 d6:6 c6:2 a5:4 f5:4 d5:8 "
                              "eb5:2 g5:2 bb5:2 c6:2 eb6:4 d6:4 c6:8 a5:8");
    const Pattern s2 = Melody("bb5:2 a5:2 g5:2 d5:2 f5:8 e5:2 g5:2 bb5:2 c6:2 d6:8 "
                              "eb6:4 d6:4 c6:4 bb5:4 a5:4 c6:4 f5:8");
    // The lead and the bell never share a section: the bell fills sections 3 and 6, where the
    // lead's entry is -1. The keys and bass use the harmony list unchanged.
    s.tracks = {
        {"lead", SquareLead(0.5f), {s0, s1, s2}, {-1, 0, 1, -1, 2, 1, -1}, 0.3f, 0.1f, 0.35f},
        {"bell", Bell(), {s0, s2}, {-1, -1, -1, 0, -1, -1, 1}, 0.3f, -0.2f, 0.45f},
        {"keys", EPiano(),
         PerProgression(
             prog, [](const Chords &c) { return ChordPad(c, 4, 0.55f, "X-.x .-X- .x.- X-.."); }),
         harmony, 0.35f, -0.35f, 0.35f},
        {"bass", SubBass(),
         PerProgression(
             prog, [](const Chords &c) { return BassLine(c, "x... t... f... o..t", 2, 0.85f); }),
         harmony, 0.7f},
        {"kick", Kick(), {Drums(Repeat("x... ...x ..x. ....", 4))}, {-1, 0, 0, 0, 0, 0, 0}, 0.45f},
        {"snare",
         Snare(),
         {Drums(Repeat(".... o... .... o..o", 4))},
         {-1, 0, 0, 0, 0, 0, 0},
         0.35f,
         0.1f,
         0.2f},
        {"hat", HatClosed(), {Drums(Repeat("x.xo", 16))}, std::vector<int>(7, 0), 0.3f, 0.35f},
    };
    return SongToMp3(s);
}

Bytes Option() {
    Song s;
    s.bpm = 104.f;
    // 112 beats at 104 bpm is about 1.077 min, or 64.6 s.
    s.sections = 7; // 28 bars, 64.6 s
    s.roomSize = 0.65f;
    const std::vector<Chords> prog = {Progression("G Em C D"), Progression("Am D G Em"),
                                      Progression("C D Bm Em"), Progression("C D G G")};
    // Progression 3 (C D G G) is used only in the last section. No melody track plays there, only
    // the accompaniment.
    const std::vector<int> harmony = {0, 0, 1, 0, 2, 1, 3};
    // o0, o1 and o2 belong to progressions 0, 1 and 2. The bell plays o0 in sections 1 and 3 and
    // o2 in section 4; the flute plays o1 in sections 2 and 5. Each pairing matches harmony.
    const Pattern o0 = Melody("b4:2 d5:2 g5:4 f#5:2 g5:2 a5:4 g5:2 e5:2 b4:8 r:4 "
                              "c5:2 e5:2 g5:4 a5:2 g5:2 e5:4 f#5:6 a5:2 d5:8");
    const Pattern o1 = Melody("e5:4 a5:4 c6:4 b5:2 a5:2 f#5:4 d5:4 a5:8 "
                              "b5:2 a5:2 g5:2 d5:2 g5:8 e5:4 g5:4 b5:8");
    const Pattern o2 = Melody("g5:4 e5:4 c5:8 a5:4 f#5:4 d5:8 d5:2 f#5:2 b5:4 a5:4 f#5:4 "
                              "g5:4 e5:4 b4:8");
    // The keys copy harmony except in section 0, where they rest. The clap is silent in the first
    // two sections and in the last.
    s.tracks = {
        {"bell", Bell(), {o0, o2}, {-1, 0, -1, 0, 1, -1, -1}, 0.4f, 0.15f, 0.4f},
        {"flute", Flute(), {o1}, {-1, -1, 0, -1, -1, 0, -1}, 0.45f, -0.1f, 0.35f},
        {"pluck", Pluck(),
         PerProgression(
             prog, [](const Chords &c) { return Arpeggio(c, "0 2 1+ 2 0+ 2 1+ 2", 2, 4, 0.55f); }),
         harmony, 0.35f, -0.4f, 0.3f},
        {"keys",
         EPiano(),
         PerProgression(
             prog, [](const Chords &c) { return ChordPad(c, 4, 0.4f, "..X. ..X. ..X. ..X."); }),
         {-1, 0, 1, 0, 2, 1, 3},
         0.25f,
         0.4f,
         0.3f},
        {"bass", SubBass(),
         PerProgression(
             prog, [](const Chords &c) { return BassLine(c, "x... ..f. x... o...", 2, 0.85f); }),
         harmony, 0.7f},
        {"kick", Kick(), {Drums(Repeat("x... .... x... ....", 4))}, {-1, 0, 0, 0, 0, 0, 0}, 0.4f},
        {"clap",
         Clap(),
         {Drums(Repeat(".... x... .... x...", 4))},
         {-1, -1, 0, 0, 0, 0, -1},
         0.3f,
         0.1f,
         0.3f},
        {"shaker", Shaker(), {Drums(Repeat("xoxo", 16))}, std::vector<int>(7, 0), 0.3f, 0.5f},
    };
    return SongToMp3(s);
}

Register r1("Data/SOUND/BGM/Score.mp3", Score);
Register r2("Data/SOUND/BGM/Option.mp3", Option);

} // namespace
