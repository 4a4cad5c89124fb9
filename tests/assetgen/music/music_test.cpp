// The music sequencer: note names and text notation, the timing of every note, looping and
// one-shot rendering, levelling, and the MP3 files LAME writes (decoded back with mpg123).
#include "assetgen/music/compose.h"
#include "assetgen/music/mp3.h"
#include "assetgen/music/sequencer.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

using namespace assetgen;
using namespace assetgen::music;
using assetgen::synth::kRate;

namespace {

// An instrument that answers every note with a single unit sample, so the mix shows exactly
// where the sequencer put each note.
Instrument Impulse() {
    return [](float, float, float vel) { return Buffer{vel}; };
}

// A tone that rings for `seconds`, whatever the note's length.
Instrument Ringing(float seconds) {
    return [seconds](float hz, float, float) {
        Buffer b(synth::Samples(seconds));
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = 0.5f * std::sin(6.2831853f * hz * i / kRate);
        return b;
    };
}

std::vector<size_t> NonZero(const Buffer &b) {
    std::vector<size_t> at;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] != 0.f) at.push_back(i);
    return at;
}

struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<int16_t> pcm; // interleaved
};

Decoded DecodeMp3(const Bytes &mp3) {
    Decoded d;
    mpg123_init();
    int err = 0;
    mpg123_handle *h = mpg123_new(nullptr, &err);
    if (!h) throw std::runtime_error("mpg123_new");
    mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    mpg123_open_feed(h);
    mpg123_feed(h, mp3.data(), mp3.size());
    unsigned char buf[16384];
    size_t done = 0;
    for (;;) {
        int r = mpg123_read(h, buf, sizeof buf, &done);
        if (r == MPG123_NEW_FORMAT) {
            int enc = 0;
            mpg123_getformat(h, &d.rate, &d.channels, &enc);
        }
        const int16_t *s = reinterpret_cast<const int16_t *>(buf);
        d.pcm.insert(d.pcm.end(), s, s + done / 2);
        if (r == MPG123_NEED_MORE || r == MPG123_DONE || r == MPG123_ERR) break;
    }
    mpg123_delete(h);
    return d;
}

} // namespace

TEST(Notation, NoteNamesGiveMidiNumbers) {
    struct Case {
        const char *name;
        int midi;
    } cases[] = {{"c4", 60},  {"a4", 69},  {"C4", 60}, {"bb3", 58}, {"f#2", 42},
                 {"b#3", 60}, {"cb4", 59}, {"c-1", 0}, {"g9", 127}, {"e#5", 77}};
    for (const Case &c : cases)
        EXPECT_EQ(NoteNumber(c.name), c.midi) << c.name;
    for (const char *bad : {"", "h4", "c", "4c", "c4x", "#4"})
        EXPECT_THROW(NoteNumber(bad), std::invalid_argument) << bad;
    EXPECT_NEAR(MidiToHz(69.f), 440.f, 1e-3);
    EXPECT_NEAR(MidiToHz(57.f), 220.f, 1e-3);
}

TEST(Notation, MelodiesKeepTimeThroughRestsAndHolds) {
    Pattern p = Melody("c4:4 d4 r:2 e4:1 -:3 g4", 12);
    ASSERT_EQ(p.notes.size(), 4u);
    struct Expect {
        float step, length;
        int pitch;
    } expect[] = {{0, 4, 72}, {4, 4, 74}, {10, 4, 76}, {14, 3, 79}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p.notes[i].step, expect[i].step) << i;
        EXPECT_EQ(p.notes[i].length, expect[i].length) << i;
        EXPECT_EQ(p.notes[i].pitch, expect[i].pitch) << i;
    }
}

TEST(Notation, DrumGridsAndChordsExpandToNotes) {
    Pattern d = Drums("X.x. |o... ");
    ASSERT_EQ(d.notes.size(), 3u);
    EXPECT_EQ(d.notes[0].step, 0.f);
    EXPECT_EQ(d.notes[1].step, 2.f);
    EXPECT_EQ(d.notes[2].step, 4.f);
    EXPECT_GT(d.notes[0].velocity, d.notes[1].velocity);
    EXPECT_GT(d.notes[1].velocity, d.notes[2].velocity);

    auto prog = Progression("Am7 F#:8 Bbmaj7 Csus4:4");
    ASSERT_EQ(prog.size(), 4u);
    EXPECT_EQ(prog[0].root, NoteNumber("a3"));
    EXPECT_EQ(prog[0].tones, (std::vector<int>{0, 3, 7, 10}));
    EXPECT_EQ(prog[1].root, NoteNumber("f#3"));
    EXPECT_EQ(prog[1].steps, 8);
    EXPECT_EQ(prog[2].tones, (std::vector<int>{0, 4, 7, 11}));
    EXPECT_EQ(prog[3].tones, (std::vector<int>{0, 5, 7}));
    EXPECT_THROW(Progression("Cxyz"), std::invalid_argument);

    // Bass lines land on the chord's tones and last until the next hit.
    Pattern bass = BassLine(Progression("C:8 G:8"), "x..f", 2);
    ASSERT_EQ(bass.notes.size(), 8u); // the rhythm repeats inside each chord
    EXPECT_EQ(bass.notes[0].pitch, NoteNumber("c2"));
    EXPECT_EQ(bass.notes[0].length, 3.f);
    EXPECT_EQ(bass.notes[1].step, 3.f);
    EXPECT_EQ(bass.notes[1].pitch, NoteNumber("g2"));
    EXPECT_EQ(bass.notes[4].step, 8.f);
    EXPECT_EQ(bass.notes[4].pitch, NoteNumber("g2"));
    EXPECT_EQ(bass.notes[5].pitch, NoteNumber("d3"));

    // Held chords stay inside one octave, whatever their root.
    for (const Note &n : ChordPad(Progression("C G Ab B"), 4).notes) {
        EXPECT_GE(n.pitch, NoteNumber("g3"));
        EXPECT_LT(n.pitch, NoteNumber("g4"));
    }
}

TEST(Sequencer, SchedulesNotesOnTheStepGridInSectionOrder) {
    Song s;
    s.bpm = 120.f; // a step is an eighth of a second: 5512.5 samples
    s.sectionSteps = 16;
    s.sections = 4;
    Track t{"t", Impulse(), {Drums("x..."), Drums("...x")}, {1, -1, 0, 7}};
    auto ev = Schedule(s, t);
    ASSERT_EQ(ev.size(), 2u); // silence (-1) and a missing pattern (7) play nothing
    EXPECT_EQ(ev[0].sample, std::llround(3 * 5512.5));
    EXPECT_EQ(ev[1].sample, std::llround(32 * 5512.5));

    s.tracks = {t};
    s.tracks[0].gain = 1.f;
    Stereo mix = RenderSong(s, 0.1f, 0.9f);
    EXPECT_EQ(mix.left.size(), size_t(std::llround(s.Seconds() * kRate)));
    EXPECT_EQ(NonZero(mix.left), (std::vector<size_t>{size_t(ev[0].sample), size_t(ev[1].sample)}));
}

TEST(Sequencer, LoopsWrapTheirTailAndJinglesRingOut) {
    Song s;
    s.bpm = 120.f;
    s.sectionSteps = 16;
    s.sections = 1;
    // One note on the last step, ringing a whole second: most of it is past the end.
    s.tracks = {{"bell", Ringing(1.f), {Melody("r:15 a4:1")}, {0}}};
    Stereo loop = RenderSong(s);
    ASSERT_EQ(loop.left.size(), size_t(2 * kRate));
    EXPECT_GT(std::fabs(loop.left[100]), 0.f) << "the tail comes back in at the start";

    s.loops = false;
    s.tail = 1.5f;
    Stereo jingle = RenderSong(s);
    ASSERT_EQ(jingle.left.size(), size_t(3.5 * kRate));
    EXPECT_EQ(jingle.left[100], 0.f) << "a jingle starts in silence";
    EXPECT_GT(synth::Peak(jingle.left), 0.f);
}

TEST(Sequencer, LevelsEveryMixToOneLoudnessUnderTheCeiling) {
    for (float gain : {0.05f, 1.f, 20.f}) {
        Song s;
        s.sectionSteps = 16;
        s.sections = 2;
        s.tracks = {{"tone", Ringing(0.4f), {Melody("a3:4 e4:4 a4:4 c5:4")}, {0, 0}, gain}};
        Stereo m = RenderSong(s, 0.2f, 0.85f);
        float rms = synth::Rms(m.left);
        EXPECT_NEAR(rms, 0.2f, 0.03f) << "gain " << gain;
        EXPECT_LT(std::max(synth::Peak(m.left), synth::Peak(m.right)), 0.85f);
    }
    // The limiter leaves quiet samples alone and bends loud ones smoothly, in order.
    EXPECT_EQ(SoftLimit(0.5f, 0.85f), 0.5f);
    float last = 0.f;
    for (float x = 0.f; x < 10.f; x += 0.01f) {
        float y = SoftLimit(x, 0.85f);
        EXPECT_GE(y, last);
        EXPECT_LE(y, 0.85f);
        EXPECT_EQ(SoftLimit(-x, 0.85f), -y);
        last = y;
    }
}

TEST(Mp3, RoundTripKeepsLengthPitchAndBytes) {
    Stereo tone;
    const size_t n = size_t(2.5 * kRate);
    tone.left.resize(n);
    tone.right.resize(n);
    for (size_t i = 0; i < n; ++i) {
        tone.left[i] = 0.5f * std::sin(6.2831853f * 440.f * i / kRate);
        tone.right[i] = 0.5f * std::sin(6.2831853f * 660.f * i / kRate);
    }
    Bytes mp3 = EncodeMp3(tone);
    EXPECT_EQ(mp3, EncodeMp3(tone)) << "the same bytes on every run";
    ASSERT_GT(mp3.size(), 4u);
    EXPECT_NE(std::memcmp(mp3.data(), "ID3", 3), 0) << "no ID3 tag in front";
    EXPECT_NE(std::memcmp(mp3.data() + mp3.size() - 128, "TAG", 3), 0) << "no ID3 tag behind";
    // 128 kb/s for 2.5 s is about 40 kB.
    EXPECT_NEAR(double(mp3.size()), 128000.0 / 8 * 2.5, 3000.0);

    Decoded d = DecodeMp3(mp3);
    EXPECT_EQ(d.rate, kRate);
    ASSERT_EQ(d.channels, 2);
    // The info frame lets a gapless decoder return exactly the encoded samples: a loop
    // written this way restarts without a hole.
    ASSERT_EQ(d.pcm.size(), 2 * n);
    for (int ch = 0; ch < 2; ++ch) {
        int crossings = 0;
        double sum = 0;
        for (size_t i = 1; i < n; ++i) {
            int16_t a = d.pcm[2 * (i - 1) + ch], b = d.pcm[2 * i + ch];
            crossings += a < 0 && b >= 0;
            sum += double(b) * b;
        }
        EXPECT_NEAR(crossings / 2.5, ch ? 660.0 : 440.0, 2.0) << "channel " << ch;
        EXPECT_NEAR(std::sqrt(sum / double(n)) / 32768.0, 0.5 / std::sqrt(2.0), 0.02);
    }
}
