// The sound synthesizer: oscillators, envelopes, pitch sweeps, filters and mixing on mono
// float buffers at one sample rate. Everything is deterministic: noise comes from our own
// generator, seeded by the caller, so a recipe gives the same samples on every run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen::synth {

// Effects and music share one rate so the game's mixer never has to resample them, and the
// pitch changes the game applies (0.3x to 2x) stay inside what a sound buffer accepts.
constexpr int kRate = 44100;

using Buffer = std::vector<float>; // mono samples, nominally -1..1

int Samples(double seconds); // seconds -> whole samples at kRate

// A small linear congruential generator (Numerical Recipes constants); its sequence never
// depends on the platform's rand().
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed = 1) : state(seed * 2654435761u + 12345u) {}
    uint32_t Next();
    float Unit();    // 0..1
    float Uniform(); // -1..1
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// A phase-accumulating oscillator. Square and saw are band-limited with polynomial steps at
// their edges, so high notes do not fold back into harsh aliases.
struct Osc {
    Wave wave = Wave::Sine;
    float pulse = 0.5f; // duty cycle of the square wave
    double phase = 0.0; // 0..1
    Rng rng{1};
    float held = 0.f; // noise: the value held between re-draws
    float Step(double hz);
};

// Attack-decay-sustain-release. Level(t, held) for a note held `held` seconds: the release
// starts from whatever level the note had reached when it was let go.
struct Adsr {
    float attack = 0.005f, decay = 0.1f, sustain = 1.f, release = 0.05f;
    float Level(float t, float held) const;
    float Length(float held) const { return held + release; }
};

// Exponential decay: 1 at t = 0, 1/e after `tau` seconds, with a short linear attack so
// the onset never clicks.
float ExpDecay(float t, float tau, float attack = 0.002f);

// A value moving from `from` to `to` over `seconds`, then held: linearly, or exponentially
// (equal ratios per time, the natural curve for pitch and cutoff sweeps).
struct Sweep {
    float from = 440.f, to = 440.f, seconds = 0.f;
    bool exponential = true;
    float At(float t) const;
};

// One-pole filters: gentle 6 dB/octave slopes for taming noise and removing rumble.
struct OnePole {
    float z = 0.f;
    float LowPass(float x, float hz);
    float HighPass(float x, float hz);
};

// A resonant state-variable filter (trapezoidal integration, stable under fast cutoff
// sweeps). One call gives all three outputs.
struct Svf {
    float ic1 = 0.f, ic2 = 0.f;
    float lastHz = -1.f, g = 0.f; // the tangent is recomputed only when the cutoff moves
    struct Out {
        float low, band, high;
    };
    Out Process(float x, float hz, float q);
};

enum class Filter { None, LowPass, HighPass, BandPass };

// A complete one-oscillator voice: the recipe of most effects and of every instrument.
struct Voice {
    Wave wave = Wave::Sine;
    float pulse = 0.5f;
    Sweep pitch{};                             // Hz over time
    float vibratoHz = 0.f, vibratoSemis = 0.f; // pitch wobble
    Adsr env{};                                // amplitude
    float decayTau = 0.f;                      // > 0: exponential decay instead of ADSR
    Filter filter = Filter::None;
    Sweep cutoff{8000.f, 8000.f, 0.f}; // Hz over time
    float q = 0.7f;
    float gain = 1.f;
    uint32_t seed = 1; // noise
};

// Renders `v` for a note held `held` seconds (plus its release) into a new buffer.
Buffer Render(const Voice &v, float held);

// Mixing and shaping.
void MixInto(Buffer &dst, const Buffer &src, int offset = 0, float gain = 1.f);
float Peak(const Buffer &b);
float Rms(const Buffer &b);
void Normalize(Buffer &b, float peak);
void Fade(Buffer &b, float inSeconds, float outSeconds);
void Drive(Buffer &b, float amount);          // soft saturation (tanh), loudness kept
void Bitcrush(Buffer &b, int bits, int hold); // quantize to `bits`, sample-and-hold `hold`
void Echo(Buffer &b, float delay, float feedback, float mix, int repeats);
void LowPass(Buffer &b, float hz);
void HighPass(Buffer &b, float hz);

// A small room: parallel feedback combs into series all-passes (Schroeder). `spread` shifts
// the delay lengths, so the two channels of a stereo mix decorrelate.
struct Reverb {
    explicit Reverb(float size = 0.8f, float damp = 0.3f, int spread = 0);
    float Process(float x);

  private:
    struct Line {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0.f;
    };
    Line combs_[6], passes_[3];
    float feedback_, damp_;
};
void AddReverb(Buffer &b, float wet, float size = 0.8f);

} // namespace assetgen::synth
