// The two jingles that stand in for the music: the victory fanfare of a cleared stage and
// of the result screen, and the defeat lament of the game-over screen. They are short songs
// of the sequencer, rendered once through with a ringing tail, folded to mono.
#include "assetgen/core/registry.h"
#include "assetgen/music/compose.h"
#include "assetgen/music/instruments.h"
#include "assetgen/synth/wav.h"

using namespace assetgen;
using namespace assetgen::music;
using namespace assetgen::synth;

namespace {

Bytes ToMonoWav(const Song &s) {
    Stereo st = RenderSong(s);
    Buffer mono(st.left.size());
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (st.left[i] + st.right[i]);
    Fade(mono, 0.f, 0.3f);
    return FinishWav(mono, 0.85f);
}

Bytes Victory() {
    // A rising call of the horns to a bright, held C major, with a drum roll and a crash.
    Song s;
    s.bpm = 140.f;
    s.sectionSteps = 32;
    s.sections = 1;
    s.loops = false;
    s.tail = 1.2f;
    s.roomSize = 0.7f;
    const auto chords = Progression("C:8 F:4 G:4 C:16");
    const Pattern call = Melody("e5:2 g5:2 c6:4 a5:2 c6:2 d6:2 b5:2 c6:16");
    s.tracks = {
        {"horns", Brass(), {call}, {0}, 0.5f, 0.f, 0.35f},
        {"bell", Bell(), {call}, {0}, 0.2f, 0.3f, 0.4f},
        {"chords", Brass(), {ChordPad(chords, 4, 0.7f)}, {0}, 0.3f, -0.3f, 0.4f},
        {"strings", Strings(), {ChordPad(chords, 5, 0.5f)}, {0}, 0.2f, 0.3f, 0.5f},
        {"bass", SawBass(), {BassLine(chords, "x... x... ", 2)}, {0}, 0.5f},
        {"roll", Snare(), {Drums("oooo oooo xxxx XXXX X")}, {0}, 0.35f},
        {"timpani", Tom(), {Drums("X... .... x... x... X", 43)}, {0}, 0.5f},
        {"crash", Crash(), {Drums(Repeat(".", 16) + "X")}, {0}, 0.4f},
    };
    return ToMonoWav(s);
}

Bytes Defeat() {
    // A slow, falling minor line over sinking strings, ending on a hollow low A.
    Song s;
    s.bpm = 100.f;
    s.sectionSteps = 32;
    s.sections = 1;
    s.loops = false;
    s.tail = 1.4f;
    s.roomSize = 0.85f;
    const auto chords = Progression("Am:8 Dm:8 E:8 Am:8");
    const Pattern line = Melody("e5:4 c5:4 d5:4 f5:2 a4:2 b4:4 g#4:4 a4:8");
    s.tracks = {
        {"lead", SquareLead(0.5f), {line}, {0}, 0.4f, 0.f, 0.45f},
        {"flute", Flute(), {Melody("r:0"), line}, {1}, 0.25f, 0.3f, 0.5f},
        {"strings", Strings(), {ChordPad(chords, 4, 0.5f)}, {0}, 0.35f, -0.3f, 0.55f},
        {"bass", SubBass(), {BassLine(chords, "x.......")}, {0}, 0.6f},
        {"toll", Tom(), {Drums(Repeat(".", 24) + "X", 33)}, {0}, 0.5f},
    };
    // The flute answers an octave below, like a sigh.
    for (Note &n : s.tracks[1].patterns[1].notes)
        n.pitch -= 12;
    return ToMonoWav(s);
}

Register r1("Data/SOUND/BGM/Win2.wav", Victory);
Register r2("Data/SOUND/BGM/Lost.wav", Defeat);

} // namespace
