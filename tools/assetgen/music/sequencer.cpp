#include "assetgen/music/sequencer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace assetgen::music {

using namespace assetgen::synth;

float MidiToHz(float note) {
    return 440.f * std::exp2((note - 69.f) / 12.f);
}

std::vector<Event> Schedule(const Song &song, const Track &track) {
    std::vector<Event> events;
    const double stepSamples = song.StepSeconds() * kRate;
    for (int s = 0; s < song.sections; ++s) {
        if (s >= int(track.order.size())) break;
        int p = track.order[s];
        if (p < 0 || p >= int(track.patterns.size())) continue;
        for (const Note &n : track.patterns[p].notes) {
            double step = double(s) * song.sectionSteps + n.step;
            events.push_back({(long long)std::llround(step * stepSamples), n});
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event &a, const Event &b) { return a.sample < b.sample; });
    return events;
}

namespace {

// Patterns repeat, so most notes are rendered once and reused.
using NoteKey = std::tuple<int, int, int>; // pitch, held in steps x 100, velocity x 100

Buffer RenderTrack(const Song &song, const Track &track, size_t loop) {
    Buffer out(loop, 0.f);
    std::map<NoteKey, Buffer> cache;
    for (const Event &e : Schedule(song, track)) {
        NoteKey key{e.note.pitch, int(std::lround(e.note.length * 100)),
                    int(std::lround(e.note.velocity * 100))};
        auto it = cache.find(key);
        if (it == cache.end()) {
            float held = float(e.note.length * song.StepSeconds());
            it = cache
                     .emplace(key, track.instrument(MidiToHz(float(e.note.pitch)), held,
                                                    e.note.velocity))
                     .first;
        }
        // A note that rings past the end of a loop wraps round to its start; a jingle's
        // buffer is long enough for its tail, and anything past that is cut.
        size_t at = size_t(e.sample) % loop;
        for (float s : it->second) {
            out[at] += s;
            if (++at == loop) {
                if (!song.loops) break;
                at = 0;
            }
        }
    }
    return out;
}

} // namespace

float SoftLimit(float x, float ceiling) {
    const float knee = 0.75f * ceiling;
    float a = std::fabs(x);
    if (a <= knee) return x;
    float over = (a - knee) / (ceiling - knee);
    return std::copysign(knee + (ceiling - knee) * std::tanh(over), x);
}

Stereo RenderSong(const Song &song, float targetRms, float ceiling) {
    const size_t loop =
        size_t(std::llround((song.Seconds() + (song.loops ? 0.0 : song.tail)) * kRate));
    Stereo mix{Buffer(loop, 0.f), Buffer(loop, 0.f)};
    if (loop == 0) return mix;
    Buffer send(loop, 0.f);
    for (const Track &t : song.tracks) {
        Buffer b = RenderTrack(song, t, loop);
        // Equal-power panning keeps a track as loud in the middle as at the side.
        float angle = (std::clamp(t.pan, -1.f, 1.f) + 1.f) * 0.25f * 3.14159265f;
        float gl = std::cos(angle) * t.gain, gr = std::sin(angle) * t.gain;
        for (size_t i = 0; i < loop; ++i) {
            mix.left[i] += b[i] * gl;
            mix.right[i] += b[i] * gr;
            send[i] += b[i] * t.reverb * t.gain;
        }
    }
    // The room runs over the loop twice and only the second pass is heard, so the start of
    // the piece already carries the echoes of its end.
    Reverb rl(song.roomSize, 0.35f, 0), rr(song.roomSize, 0.35f, 23);
    for (int pass = song.loops ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < loop; ++i) {
            float l = rl.Process(send[i]), r = rr.Process(send[i]);
            if (pass == 1) {
                mix.left[i] += l;
                mix.right[i] += r;
            }
        }
    // Level by loudness, not by the single loudest drum hit, then round off the few peaks
    // that would pass the ceiling: every piece sits at the same volume and none clips.
    float rms = std::sqrt(0.5f * (Rms(mix.left) * Rms(mix.left) + Rms(mix.right) * Rms(mix.right)));
    if (rms > 0.f) {
        float gain = targetRms / rms;
        for (Buffer *ch : {&mix.left, &mix.right})
            for (float &s : *ch)
                s = SoftLimit(s * gain, ceiling);
    }
    return mix;
}

} // namespace assetgen::music
