// Writing music as text. A piece is composed from short strings:
//  - melodies: "e5:2 g5 a5:4 r:2 -:2" - a note name with octave (c4 = middle C, sharps '#',
//    flats 'b') and a length in steps after ':'; a token without a length keeps the last
//    one; "r" is a rest, "-" holds the previous note longer;
//  - drum grids: one character per step, 'X' accent, 'x' hit, 'o' ghost, '.' nothing
//    (spaces and '|' are ignored, for reading);
//  - chord progressions: "Am F C G7" or "Am:8 Em:8 ..." (a chord per bar unless a length in
//    steps is given), from which bass lines, arpeggios and pads are generated.
#pragma once
#include "assetgen/music/sequencer.h"

#include <string>
#include <vector>

namespace assetgen::music {

// MIDI number of a note name ("c4" = 60, "a4" = 69, "bb3" = 58, "f#2" = 42); throws
// std::invalid_argument on a malformed name.
int NoteNumber(const std::string &name);

Pattern Melody(const std::string &text, int transpose = 0);

// Every non-'.' step of `grid` hits `pitch` (drums ignore it, toms use it).
Pattern Drums(const std::string &grid, int pitch = 60);

struct Chord {
    int root;               // MIDI number in octave 3 (c3 = 48)
    std::vector<int> tones; // semitones above the root, the root's 0 first
    int steps;              // how long the chord lasts
};
std::vector<Chord> Progression(const std::string &text, int stepsPerBar = 16);

// A bass line: every step of `rhythm` (repeated over each chord) plays a chord tone:
// 'x' root, 'f' fifth, 'o' root an octave up, 't' third; lengths run to the next hit.
Pattern BassLine(const std::vector<Chord> &chords, const std::string &rhythm, int octave = 2,
                 float velocity = 0.9f);

// Broken chords: the chord's tones (spread over two octaves) in the order `order` gives
// (indices into the chord, '+' after an index lifts it an octave), one per `every` steps.
Pattern Arpeggio(const std::vector<Chord> &chords, const std::string &order, int every,
                 int octave = 4, float velocity = 0.7f);

// Held chords, one per chord of the progression, voiced around `octave`; `hits` repeats
// each chord on a rhythm grid instead (stabs) when not empty.
Pattern ChordPad(const std::vector<Chord> &chords, int octave = 4, float velocity = 0.6f,
                 const std::string &hits = "");

// `text` written `times` times over: a one-bar drum grid repeated through a section.
std::string Repeat(const std::string &text, int times);

// One pattern per progression, made by `make`: every harmonic track of a piece follows the
// same list of progressions, so a section's number picks the same harmony in all of them.
template <typename F>
std::vector<Pattern> PerProgression(const std::vector<std::vector<Chord>> &progressions, F make) {
    std::vector<Pattern> out;
    for (const auto &p : progressions)
        out.push_back(make(p));
    return out;
}

// Joins patterns end to end: `b` starts `offsetSteps` after `a`.
Pattern Append(Pattern a, const Pattern &b, float offsetSteps);

} // namespace assetgen::music
