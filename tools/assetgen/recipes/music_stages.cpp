// The three stage themes, heard while the mice swarm: driving and bright, each with its own
// colour - the yard's sunny march in D major, the kitchen's funky vamp in E dorian, the open
// ground's wide, heroic run in A minor.
#include "assetgen/core/registry.h"
#include "assetgen/music/compose.h"
#include "assetgen/music/instruments.h"
#include "assetgen/music/mp3.h"

using namespace assetgen;
using namespace assetgen::music;

namespace {

using Chords = std::vector<Chord>;

// A crash on the first beat of a section.
Pattern Downbeat() {
    return Drums("X");
}

// Assembles the whole Song from the local values below and returns the encoded MP3 bytes.
Bytes Stage1() {
    Song s;
    s.bpm = 140.f;
    // 36 bars make 144 beats, and 144 / 140 bpm is about 1.029 min, or 61.7 s. Every list below
    // has nine entries, one per section.
    s.sections = 9; // 36 bars, 61.7 s
    s.roomSize = 0.6f;
    const std::vector<Chords> prog = {Progression("D Bm G A"), Progression("G A F#m Bm"),
                                      Progression("Em A D D"), Progression("Bm G D A")};
    // Progression 3 appears only in section 5. The lead leaves that section to the bell's bridge.
    const std::vector<int> harmony = {0, 0, 0, 1, 2, 3, 0, 1, 2};
    // Each quoted group sums to 16 units, one bar, so four groups make the 64-unit section. The
    // verse belongs to progression 0 and plays in sections 1, 2 and 6.
    const Pattern verse = Melody("a4:2 d5:2 f#5:2 a5:4 f#5:2 e5:2 d5:2 "
                                 "d5:2 f#5:2 b5:6 a5:2 f#5:4 "
                                 "g5:2 f#5:2 e5:2 d5:2 e5:4 b4:4 "
                                 "c#5:4 e5:4 a5:6 r:2");
    // Same 64-unit length. The lead plays the chorus over progression 1 in sections 3 and 7.
    const Pattern chorus = Melody("b5:4 a5:2 g5:2 d5:4 g5:4 "
                                  "a5:4 g5:2 f#5:2 e5:6 c#5:2 "
                                  "f#5:4 e5:2 f#5:2 a5:4 c#6:4 "
                                  "d6:6 c#6:2 b5:8");
    // The last bar rests for 8 units, then climbs a4 b4 c#5 e5 as a pickup. The lead plays this
    // over progression 2 in sections 4 and 8.
    const Pattern close = Melody("g5:2 f#5:2 e5:2 g5:2 b5:4 a5:4 "
                                 "a5:2 g5:2 f#5:2 e5:2 c#5:4 e5:4 "
                                 "d5:12 r:4 "
                                 "r:8 a4:2 b4:2 c#5:2 e5:2");
    // Bars of 8+4+4 units give 64 in all. The bridge is the bell's only pattern and sounds over
    // progression 3 in section 5.
    const Pattern bridge = Melody("f#5:8 d5:4 b4:4 g5:8 e5:4 d5:4 f#5:8 a5:4 d6:4 c#6:8 e5:8");
    // The echo plays the verse together with the lead in section 2 only. Pluck, pad and bass use
    // harmony unchanged. The snare repeats three plain bars and ends each section on its fill bar,
    // so it too lasts 64 steps.
    s.tracks = {
        {"lead",
         SquareLead(0.25f),
         {verse, chorus, close},
         {-1, 0, 0, 1, 2, -1, 0, 1, 2},
         0.42f,
         0.1f,
         0.25f},
        {"echo",
         SquareLead(0.5f),
         {verse},
         {-1, -1, 0, -1, -1, -1, -1, -1, -1},
         0.16f,
         -0.6f,
         0.4f},
        {"bell", Bell(), {bridge}, {-1, -1, -1, -1, -1, 0, -1, -1, -1}, 0.35f, 0.f, 0.45f},
        {"bass", SawBass(),
         PerProgression(
             prog, [](const Chords &c) { return BassLine(c, "x.o. x.o. x.o. x.of", 2, 0.9f); }),
         harmony, 0.55f, 0.f, 0.f},
        {"pluck", Pluck(),
         PerProgression(
             prog, [](const Chords &c) { return Arpeggio(c, "0 1 2 1+ 2 1 0+ 1", 2, 4, 0.6f); }),
         harmony, 0.3f, -0.4f, 0.3f},
        {"pad", Pad(0.8f),
         PerProgression(prog, [](const Chords &c) { return ChordPad(c, 4, 0.4f); }), harmony, 0.22f,
         0.4f, 0.4f},
        {"kick",
         Kick(),
         {Drums(Repeat("x... .... x.x. ....", 4))},
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         0.6f},
        {"snare",
         Snare(),
         {Drums(Repeat(".... x... .... x... ", 3) + ".... x... x.xx XxXX")},
         {-1, 0, 0, 0, 0, 0, 0, 0, 0},
         0.4f,
         0.05f,
         0.15f},
        {"hat",
         HatClosed(),
         {Drums(Repeat("x.o. x.o. x.o. x.oo", 4))},
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         0.35f,
         0.3f},
        {"crash", Crash(), {Downbeat()}, {-1, 0, -1, 0, -1, 0, 0, 0, -1}, 0.3f, -0.2f, 0.2f},
    };
    return SongToMp3(s);
}

Bytes Stage2() {
    Song s;
    s.bpm = 124.f;
    // 32 bars make 128 beats, and 128 / 124 bpm is about 1.032 min, or 61.9 s.
    s.sections = 8; // 32 bars, 61.9 s
    s.roomSize = 0.5f;
    const std::vector<Chords> prog = {Progression("Em7 A7 Em7 A7"),
                                      Progression("Cmaj7 Bm7 Am7 B7")};
    // With two progressions, harmony stays on 0 for three sections, then alternates.
    const std::vector<int> harmony = {0, 0, 0, 1, 0, 1, 0, 1};
    // The one-unit rests and notes shift accents off the beat. Each line still sums to 16, so the
    // whole pattern is 64 units. It goes with progression 0.
    const Pattern a = Melody("e5:2 r:1 g5:1 r:2 a5:2 b5:3 a5:1 g5:2 e5:2 "
                             "d5:2 e5:2 r:2 c#5:2 r:2 e5:2 a4:4 "
                             "e5:2 r:1 g5:1 r:2 a5:2 b5:2 d6:2 b5:2 a5:2 "
                             "g5:3 f#5:3 e5:2 c#5:4 r:4");
    // 56 + 8 = 64 units. It goes with progression 1.
    const Pattern b = Melody("g5:6 e5:2 b5:8 a5:6 f#5:2 d5:8 e5:4 g5:4 c6:4 b5:4 a5:4 f#5:4 "
                             "d#5:8");
    // The melody tracks split by harmony: the lead and bell take a only in progression-0 sections
    // (1, 2 and 4), and the sax takes b only in progression-1 sections (3, 5 and 7). The shaker
    // plays in sections 0 and 6. The open hat rests in sections 0, 1 and 6.
    s.tracks = {
        {"lead", Pluck(), {a}, {-1, 0, 0, -1, 0, -1, -1, -1}, 0.85f, -0.1f, 0.25f},
        {"sax", SawLead(), {b}, {-1, -1, -1, 0, -1, 0, -1, 0}, 0.3f, 0.1f, 0.3f},
        {"bell", Bell(), {a}, {-1, -1, -1, -1, 0, -1, -1, -1}, 0.2f, 0.5f, 0.4f},
        {"bass", SawBass(0.7f),
         PerProgression(
             prog, [](const Chords &c) { return BassLine(c, "x..x ..x. o.x. .f.x", 2, 0.9f); }),
         harmony, 0.6f},
        {"organ", Organ(),
         PerProgression(
             prog, [](const Chords &c) { return ChordPad(c, 4, 0.5f, ".... X.-. .... X..x"); }),
         harmony, 0.25f, 0.35f, 0.25f},
        {"keys", EPiano(),
         PerProgression(prog, [](const Chords &c) { return ChordPad(c, 5, 0.3f); }), harmony, 0.18f,
         -0.4f, 0.4f},
        {"kick", Kick(), {Drums(Repeat("x... ...x ..x. ....", 4))}, {0, 0, 0, 0, 0, 0, 0, 0}, 0.6f},
        {"clap",
         Clap(),
         {Drums(Repeat(".... x... .... x...", 4))},
         {0, 0, 0, 0, 0, 0, 0, 0},
         0.45f,
         0.1f,
         0.2f},
        {"hat",
         HatClosed(),
         {Drums(Repeat("xoxo xoxx xoxo xoxo", 4))},
         {-1, 0, 0, 0, 0, 0, 0, 0},
         0.3f,
         0.35f},
        {"open",
         HatOpen(),
         {Drums(Repeat("..x. ..x. ..x. ..x.", 4))},
         {-1, -1, 0, 0, 0, 0, -1, 0},
         0.2f,
         -0.35f},
        {"shaker",
         Shaker(),
         {Drums(Repeat("xoxo", 16))},
         {0, -1, -1, -1, -1, -1, 0, -1},
         0.3f,
         0.5f},
    };
    return SongToMp3(s);
}

Bytes Stage3() {
    Song s;
    s.bpm = 150.f;
    // 40 bars make 160 beats, and 160 / 150 bpm is 64 s exactly.
    s.sections = 10; // 40 bars, 64 s
    s.roomSize = 0.75f;
    const std::vector<Chords> prog = {Progression("Am F C G"), Progression("F G Em Am"),
                                      Progression("Dm Am Bb E")};
    // Progression 2 (Dm Am Bb E) sits in sections 5 and 8.
    const std::vector<int> harmony = {0, 0, 0, 1, 1, 2, 0, 1, 2, 0};
    // The verse, chorus and climb belong to progressions 0, 1 and 2. The lead's indices equal
    // harmony wherever it plays.
    const Pattern verse = Melody("e5:4 a5:4 b5:2 c6:2 b5:2 a5:2 c6:6 a5:2 f5:8 "
                                 "g5:4 e5:4 g5:2 c6:2 e6:4 d6:6 b5:2 g5:8");
    const Pattern chorus = Melody("a5:2 c6:2 f6:6 e6:2 c6:4 d6:2 b5:2 g5:6 a5:2 b5:4 "
                                  "c6:4 b5:4 g5:4 e5:4 a5:12 r:4");
    const Pattern climb = Melody("f5:4 a5:4 d6:8 c6:4 b5:2 a5:2 e5:8 d5:4 f5:4 bb5:8 g#5:8 b5:8");
    // The horn plays the verse alone in section 1, where the lead rests. The stabs repeat the
    // harmony value wherever they play, so their chords match strings and bass. The crash uses
    // Downbeat in six of the ten sections.
    s.tracks = {
        {"lead",
         SawLead(),
         {verse, chorus, climb},
         {-1, -1, 0, 1, 1, 2, 0, 1, 2, -1},
         0.38f,
         0.f,
         0.3f},
        {"horn", Brass(), {verse}, {-1, 0, -1, -1, -1, -1, -1, -1, -1, -1}, 0.4f, -0.2f, 0.35f},
        {"strings", Strings(),
         PerProgression(prog, [](const Chords &c) { return ChordPad(c, 4, 0.45f); }), harmony, 0.3f,
         0.3f, 0.5f},
        {"stabs",
         Brass(),
         PerProgression(
             prog, [](const Chords &c) { return ChordPad(c, 4, 0.6f, "X.-. ..X. ..X. ...."); }),
         {-1, 0, 0, 1, 1, -1, 0, 1, -1, 0},
         0.22f,
         -0.35f,
         0.3f},
        {"bass", SawBass(1.2f),
         PerProgression(
             prog, [](const Chords &c) { return BassLine(c, "x.x. x.x. x.x. x.ox", 2, 0.9f); }),
         harmony, 0.55f},
        {"arp",
         Pluck(),
         PerProgression(prog, [](const Chords &c) { return Arpeggio(c, "0 1 2 0+", 1, 5, 0.45f); }),
         {0, -1, -1, -1, -1, 0, -1, -1, 0, 0},
         0.22f,
         0.45f,
         0.35f},
        {"kick",
         Kick(),
         {Drums(Repeat("x... ..x. x... ..x.", 4))},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0.6f},
        {"snare",
         Snare(),
         {Drums(Repeat(".... x... .... x... ", 3) + ".... x..x ..xx xxXX")},
         {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0.42f,
         0.05f,
         0.2f},
        {"toms",
         Tom(),
         {Drums(Repeat(".", 52) + "x.x. x.x.", 45)},
         {-1, -1, 0, -1, 0, -1, -1, 0, -1, 0},
         0.4f,
         -0.3f,
         0.2f},
        {"hat",
         HatClosed(),
         {Drums(Repeat("x.x. x.x. x.x. x.xx", 4))},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0.3f,
         0.3f},
        {"crash", Crash(), {Downbeat()}, {-1, 0, -1, 0, -1, 0, 0, 0, 0, -1}, 0.3f, 0.2f, 0.2f},
    };
    return SongToMp3(s);
}

// Ties each stage theme to its output path. The names r1 to r3 stay local to this file through the
// unnamed namespace.
Register r1("Data/SOUND/BGM/Stage01f.mp3", Stage1);
Register r2("Data/SOUND/BGM/Stage02f.mp3", Stage2);
Register r3("Data/SOUND/BGM/Stage03f.mp3", Stage3);

} // namespace
