// The three boss fights: tense, fast and minor. The afro-haired mouse gets a swaggering
// C-minor riff, the hovering mouse an eerie F#-minor sequence that seems to float, the
// warship a dark D-minor march with organ and brass for the last battle.
#include "assetgen/core/registry.h"
#include "assetgen/music/compose.h"
#include "assetgen/music/instruments.h"
#include "assetgen/music/mp3.h"

using namespace assetgen;
using namespace assetgen::music;

namespace {

using Chords = std::vector<Chord>;

// Builds the whole Song from local literals on every call and passes it to SongToMp3, so the
// returned Bytes depend only on the values below.
Bytes Boss1() {
    Song s;
    s.bpm = 160.f;
    // Each section is four bars of four beats, so 44 bars make 176 beats, and 176 / 160 bpm = 1.1
    // min = 66 s. The harmony list and every per-track list below hold 11 entries, one per
    // section.
    s.sections = 11; // 44 bars, 66 s
    s.roomSize = 0.55f;
    // The harmony list and the chord-based tracks refer to these progressions by position, 0 to 3.
    // Reordering them changes every section that names an index.
    const std::vector<Chords> prog = {Progression("Cm Cm Ab Bb"), Progression("Cm Bb Ab G"),
                                      Progression("Fm Cm Ab G7"), Progression("Ab Bb Cm Cm")};
    // Section i is built on prog[harmony[i]]. Progression 3 appears only in section 5, where the
    // lead rests and the arp plays its pattern 3.
    const std::vector<int> harmony = {0, 0, 0, 1, 2, 3, 0, 1, 2, 1, 0};
    // The durations sum to 64, sixteen per quoted group. That is the same count as the 64-step
    // drum patterns, so the riff fills one section. It belongs to progression 0, and the lead
    // plays it only in sections where harmony is 0.
    const Pattern riff = Melody("c5:2 eb5:2 g5:2 c6:2 bb5:2 g5:2 f5:2 eb5:2 "
                                "g5:3 f5:3 eb5:2 d5:4 eb5:2 d5:2 "
                                "c5:2 eb5:2 ab5:4 g5:2 f5:2 eb5:4 "
                                "d5:2 f5:2 bb5:6 ab5:2 g5:4");
    // 32 + 32 = 64 units. The lead plays it in sections 3, 7 and 9, which all use progression 1.
    const Pattern theme = Melody("g5:6 eb5:2 c5:4 g5:4 f5:6 d5:2 bb4:4 f5:4 "
                                 "eb5:4 c5:4 ab5:4 g5:2 f5:2 d5:4 g5:4 b5:8");
    // Also 64 units. The lead plays it in sections 4 and 8, both on progression 2, so it must stay
    // in step with Fm Cm Ab G7.
    const Pattern climax = Melody("ab5:4 g5:2 f5:2 c6:8 g5:4 f5:2 eb5:2 c5:8 "
                                  "eb5:2 f5:2 g5:2 ab5:2 c6:4 bb5:4 b5:4 d6:4 f6:4 d6:4");
    // In each track, the list after the patterns gives, per section, the index of the pattern to
    // play, with -1 where the track has none. The lead's indices follow harmony: riff, theme and
    // climax go with progressions 0, 1 and 2. The double takes the lead's index in sections 2, 6,
    // 7 and 9, doubling it there. Stabs, strings and arp repeat the harmony value wherever they
    // play, so their chords match the bass. Each drum fill spans three repeated bars plus one fill
    // bar, which makes one section.
    s.tracks = {
        {"lead",
         SquareLead(0.25f),
         {riff, theme, climax},
         {-1, 0, 0, 1, 2, -1, 0, 1, 2, 1, 0},
         0.4f,
         0.f,
         0.2f},
        {"double",
         SawLead(),
         {riff, theme},
         {-1, -1, 0, -1, -1, -1, 0, 1, -1, 1, -1},
         0.18f,
         -0.5f,
         0.3f},
        {"bass", SawBass(1.3f),
         PerProgression(
             prog, [](const Chords &c) { return BassLine(c, "x.x. x.o. x.x. x.of", 2, 0.95f); }),
         harmony, 0.6f},
        {"stabs",
         Brass(),
         PerProgression(
             prog, [](const Chords &c) { return ChordPad(c, 4, 0.8f, "X..X ..X. .... X..."); }),
         {-1, -1, 0, 1, 2, -1, 0, 1, 2, 1, -1},
         0.25f,
         0.35f,
         0.25f},
        {"strings",
         Strings(),
         PerProgression(prog, [](const Chords &c) { return ChordPad(c, 4, 0.4f); }),
         {-1, -1, -1, 1, 2, 3, -1, 1, 2, 1, -1},
         0.22f,
         -0.3f,
         0.45f},
        {"arp",
         Pluck(),
         PerProgression(
             prog, [](const Chords &c) { return Arpeggio(c, "0 2 1+ 2 0+ 2 1+ 2", 1, 4, 0.5f); }),
         {0, -1, -1, -1, -1, 3, -1, -1, -1, -1, 0},
         0.3f,
         0.4f,
         0.25f},
        {"kick", Kick(), {Drums(Repeat("x..x ..x. x..x ..x.", 4))}, std::vector<int>(11, 0), 0.65f},
        {"snare",
         Snare(),
         {Drums(Repeat(".... x... .... x..o ", 3) + ".... x..x .xx. xXXX")},
         {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0.42f,
         0.05f,
         0.15f},
        {"hat", HatClosed(), {Drums(Repeat("x.xo", 16))}, std::vector<int>(11, 0), 0.3f, 0.3f},
        {"crash", Crash(), {Drums("X")}, {-1, 0, -1, 0, 0, -1, 0, 0, 0, 0, -1}, 0.3f, -0.2f, 0.2f},
    };
    return SongToMp3(s);
}

Bytes Boss2() {
    Song s;
    s.bpm = 150.f;
    // 40 bars make 160 beats, and 160 / 150 bpm is about 1.067 min = 64 s. Each list below has ten
    // entries.
    s.sections = 10; // 40 bars, 64 s
    s.roomSize = 0.9f;
    const std::vector<Chords> prog = {Progression("F#m D F#m C#7"), Progression("Bm F#m G C#7"),
                                      Progression("D E C#m F#m"), Progression("G F#m Em C#7")};
    // Progression 3 falls in sections 5 and 9. There the lead rests, and only seq, glass, pad and
    // bass carry the harmony.
    const std::vector<int> harmony = {0, 0, 1, 0, 2, 3, 0, 1, 2, 3};
    const Pattern m0 = Melody("c#5:6 f#5:2 a5:8 a5:4 f#5:4 d5:8 "
                              "c#5:2 f#5:2 a5:2 c#6:2 b5:4 a5:4 g#5:8 e#5:8");
    const Pattern m1 = Melody("d6:6 c#6:2 b5:8 a5:6 g#5:2 f#5:8 g5:4 b5:4 d6:4 b5:4 c#6:12 r:4");
    const Pattern m2 = Melody("f#5:4 a5:4 d6:4 c#6:4 b5:4 g#5:4 e5:8 e5:4 g#5:4 c#6:4 b5:4 a5:16");
    // m0, m1 and m2 each sum to 64 units and belong to progressions 0, 1 and 2, as the lead's list
    // shows against harmony. The ghost uses the lead's index in sections 3, 7 and 8, doubling it.
    // Glass repeats the harmony value in the four sections where it plays.
    s.tracks = {
        {"lead",
         SquareLead(0.5f),
         {m0, m1, m2},
         {-1, 0, 1, 0, 2, -1, 0, 1, 2, -1},
         0.36f,
         0.1f,
         0.4f},
        {"ghost",
         Flute(),
         {m0, m1, m2},
         {-1, -1, -1, 0, -1, -1, -1, 1, 2, -1},
         0.25f,
         -0.45f,
         0.6f},
        {"seq", Pluck(),
         PerProgression(
             prog, [](const Chords &c) { return Arpeggio(c, "0 1 2 1+ 0+ 2 1 2", 1, 4, 0.55f); }),
         harmony, 0.3f, -0.3f, 0.35f},
        {"glass",
         Bell(),
         PerProgression(prog,
                        [](const Chords &c) { return Arpeggio(c, "2+ 1+ 0+ 1+", 4, 5, 0.4f); }),
         {0, -1, -1, -1, 2, 3, -1, -1, 2, 3},
         0.16f,
         0.5f,
         0.6f},
        {"pad", Pad(0.6f),
         PerProgression(prog, [](const Chords &c) { return ChordPad(c, 4, 0.4f); }), harmony, 0.25f,
         0.2f, 0.6f},
        {"bass", SawBass(0.9f),
         PerProgression(
             prog, [](const Chords &c) { return BassLine(c, "x..x ..x. x..o ..x.", 2, 0.9f); }),
         harmony, 0.6f},
        {"kick",
         Kick(),
         {Drums(Repeat("x... .... x.x. ....", 4))},
         {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0.6f},
        {"snare",
         Snare(),
         {Drums(Repeat(".... .... x... ....", 3) + ".... .... x..x XxXX")},
         {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0},
         0.45f,
         0.05f,
         0.35f},
        {"hat",
         HatClosed(),
         {Drums(Repeat("xoxo", 16))},
         {-1, -1, 0, 0, 0, 0, 0, 0, 0, 0},
         0.28f,
         0.35f},
        {"crash", Crash(), {Drums("X")}, {-1, 0, -1, -1, 0, -1, 0, -1, 0, -1}, 0.28f, -0.2f, 0.3f},
    };
    return SongToMp3(s);
}

Bytes Boss3() {
    Song s;
    s.bpm = 168.f;
    // 176 beats at 168 bpm come to about 1.048 min, or 62.9 s.
    s.sections = 11; // 44 bars, 62.9 s
    s.roomSize = 0.8f;
    const std::vector<Chords> prog = {Progression("Dm Bb C A"), Progression("Gm Dm Eb A7"),
                                      Progression("Bb C Dm Dm"), Progression("Gm A Bb A7")};
    // The lead pairs n0, n1 and n2 with progressions 0, 1 and 2. In every section where the lead
    // plays, its index equals the harmony value.
    const std::vector<int> harmony = {0, 0, 1, 0, 2, 3, 0, 1, 2, 3, 0};
    const Pattern n0 = Melody("d5:4 f5:4 a5:4 d6:4 d6:6 c6:2 bb5:8 c6:4 g5:4 e5:4 c6:4 a5:8 c#6:8");
    const Pattern n1 = Melody("bb5:6 a5:2 g5:8 a5:6 f5:2 d5:8 eb5:4 g5:4 bb5:4 eb6:4 c#6:8 e6:8");
    const Pattern n2 = Melody("f6:4 d6:4 bb5:8 e6:4 c6:4 g5:8 f5:2 a5:2 d6:4 a5:2 f5:2 d5:4 d5:16");
    // The horns take the lead's index in sections 3 and 7, doubling it. The strings' list is
    // identical to harmony, so they play in every section. Kick and hat use std::vector<int>(11,
    // 0) to play pattern 0 in all eleven sections.
    s.tracks = {
        {"lead", SawLead(), {n0, n1, n2}, {-1, 0, 1, 0, 2, -1, 0, 1, 2, -1, -1}, 0.36f, 0.f, 0.3f},
        {"horns",
         Brass(),
         {n0, n1},
         {-1, -1, -1, 0, -1, -1, -1, 1, -1, -1, -1},
         0.3f,
         -0.3f,
         0.35f},
        {"organ", Organ(),
         PerProgression(
             prog, [](const Chords &c) { return ChordPad(c, 4, 0.5f, "X-.x X-.x X-.x X-X-"); }),
         harmony, 0.22f, 0.35f, 0.3f},
        {"strings",
         Strings(),
         PerProgression(prog, [](const Chords &c) { return ChordPad(c, 4, 0.45f); }),
         {0, 0, 1, 0, 2, 3, 0, 1, 2, 3, 0},
         0.26f,
         -0.35f,
         0.5f},
        {"bass", SawBass(1.2f),
         PerProgression(
             prog, [](const Chords &c) { return BassLine(c, "x.x. x.x. x.x. x.ox", 2, 0.95f); }),
         harmony, 0.6f},
        {"sub", SubBass(),
         PerProgression(
             prog, [](const Chords &c) { return BassLine(c, "x... .... .... ....", 1, 0.9f); }),
         harmony, 0.35f},
        {"kick", Kick(), {Drums(Repeat("x.x. ..x. x.xx ..x.", 4))}, std::vector<int>(11, 0), 0.6f},
        {"snare",
         Snare(),
         {Drums(Repeat(".... x... .... x... ", 3) + "..x. x.x. xxxx XXXX")},
         {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0},
         0.42f,
         0.05f,
         0.2f},
        {"toms",
         Tom(),
         {Drums(Repeat(".", 48) + "x..x ..x. x.x. xxxx", 43)},
         {-1, -1, 0, -1, 0, 0, -1, 0, -1, 0, -1},
         0.4f,
         -0.3f,
         0.2f},
        {"hat",
         HatClosed(),
         {Drums(Repeat("x.x. x.x. x.x. x.xx", 4))},
         std::vector<int>(11, 0),
         0.28f,
         0.3f},
        {"crash", Crash(), {Drums("X")}, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0}, 0.3f, 0.2f, 0.25f},
    };
    return SongToMp3(s);
}

// Each Register pairs an output path with one generator above. The objects sit in an unnamed
// namespace, so the names r1 to r3 are local to this file and can be reused in other recipe files
// without a clash.
Register r1("Data/SOUND/BGM/Stage01b.mp3", Boss1);
Register r2("Data/SOUND/BGM/Stage02b.mp3", Boss2);
Register r3("Data/SOUND/BGM/Stage03b.mp3", Boss3);

} // namespace
