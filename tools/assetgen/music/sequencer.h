// The music sequencer: a song is a tempo, a section length and a set of tracks; each track
// plays one instrument from a list of patterns, in the order its `order` gives. The song is
// rendered as a seamless loop: notes and echoes that ring past the end come back in at the
// start, so when the game restarts the piece the seam cannot be heard.
#pragma once
#include "assetgen/synth/synth.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen::music {

using synth::Buffer;

// Renders one note: frequency in Hz, seconds held, velocity 0..1. Drums ignore the pitch.
using Instrument = std::function<Buffer(float hz, float held, float velocity)>;

struct Note {
    float step;   // start, in steps from the start of the pattern
    float length; // steps held
    int pitch;    // MIDI note number (60 = middle C)
    float velocity = 1.f;
};

struct Pattern {
    std::vector<Note> notes;
};

struct Track {
    std::string name;
    Instrument instrument;
    std::vector<Pattern> patterns;
    std::vector<int> order; // pattern per section; -1 (or past the end) is silence
    float gain = 1.f;
    float pan = 0.f;    // -1 left .. 1 right
    float reverb = 0.f; // send to the shared room
};

struct Song {
    float bpm = 120.f;
    int stepsPerBeat = 4;
    int sectionSteps = 64; // steps per entry of a track's order (4 bars of 4/4 in 16ths)
    int sections = 0;
    float roomSize = 0.7f;
    // A loop wraps its ringing end round to its start; a jingle instead gets `tail` seconds
    // after its last step for the notes and the room to die away.
    bool loops = true;
    float tail = 0.f;
    std::vector<Track> tracks;

    double StepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
    double Seconds() const { return StepSeconds() * sectionSteps * sections; }
};

struct Stereo {
    Buffer left, right;
};

float MidiToHz(float note);

// Every note of a track as (start sample, note), in time order: the sequencer's timing,
// exposed so it can be checked without listening.
struct Event {
    long long sample;
    Note note;
};
std::vector<Event> Schedule(const Song &song, const Track &track);

// The whole song, mixed to a loudness of `targetRms`, its peaks softly held under
// `ceiling`; exactly Seconds() long for a loop, Seconds() + tail for a jingle.
Stereo RenderSong(const Song &song, float targetRms = 0.16f, float ceiling = 0.85f);

// Passes values up to three quarters of `ceiling` unchanged and bends larger ones smoothly
// toward it, never past it.
float SoftLimit(float x, float ceiling);

} // namespace assetgen::music
