/*
 * Implements the synthesis primitives and the Render loop that ties them together. For each
 * sample, Render reads the pitch sweep, applies vibrato, steps an Osc, optionally filters the
 * result through an Svf at the swept cutoff, and scales it by the ADSR or an exponential decay.
 * The buffer tools work in place, and Echo and AddReverb lengthen the buffer to hold their tails.
 * Osc, Svf, OnePole and Reverb keep state between samples, so each instance must see one signal in
 * order.
 */
#include "assetgen/synth/synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen::synth {

namespace {
constexpr double kPi = 3.14159265358979323846;

// The correction of a band-limited step at phase t, for a phase increment dt per sample.
double PolyBlep(double t, double dt) {
    // Just after the wrap the correction rises from -1 to 0, and just before it the correction
    // rises from 0 to +1. This spreads the step over the two samples around the edge.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

int Samples(double seconds) {
    // Rounds to the nearest sample and floors negatives at zero; for example, 0.01 s gives 441
    // samples.
    return std::max(0, int(std::lround(seconds * kRate)));
}

uint32_t Rng::Next() {
    state = state * 1664525u + 1013904223u;
    return state;
}
float Rng::Unit() {
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and never
    // reaches 1.
    return float(Next() >> 8) / float(1u << 24);
}
float Rng::Uniform() {
    return Unit() * 2.f - 1.f;
}

float Osc::Step(double hz) {
    // Clamped to half a cycle per sample; a negative pitch stops the phase.
    double dt = std::clamp(hz / kRate, 0.0, 0.5);
    float out = 0.f;
    switch (wave) {
    case Wave::Sine:
        out = float(std::sin(2.0 * kPi * phase));
        break;
    case Wave::Saw:
        out = float(2.0 * phase - 1.0 - PolyBlep(phase, dt));
        break;
    case Wave::Square: {
        double pw = std::clamp(double(pulse), 0.02, 0.98);
        double v = phase < pw ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        // Shifting the phase by 1 - pw moves the falling edge at pw to 0, so the same correction
        // applies there, subtracted because that step goes down.
        v -= PolyBlep(std::fmod(phase + 1.0 - pw, 1.0), dt);
        out = float(v);
        break;
    }
    case Wave::Triangle:
        out = float(1.0 - 4.0 * std::fabs(phase - 0.5));
        break;
    case Wave::Noise:
        // Below the sample rate the noise is held between draws: lower "pitches" give the
        // grainy rumble of old sound chips.
        if (hz <= 0.0 || hz >= kRate || phase + hz / kRate >= 1.0) held = rng.Uniform();
        out = held;
        // Noise uses the unclamped increment, so a pitch above half the rate still sets how often
        // it redraws.
        dt = hz / kRate;
        break;
    }
    phase += dt;
    // Subtracting the floor drops whole cycles, which an increment of 1 or more needs.
    if (phase >= 1.0) phase -= std::floor(phase);
    return out;
}

float Adsr::Level(float t, float held) const {
    auto holding = [&](float u) {
        // A zero attack starts at full level instead of dividing by zero, and a zero decay falls
        // straight through to the sustain level.
        if (u < attack) return attack > 0.f ? u / attack : 1.f;
        u -= attack;
        if (u < decay) return 1.f - (1.f - sustain) * (u / decay);
        return sustain;
    };
    if (t < 0.f) return 0.f;
    if (t < held) return holding(t);
    // Without a release the note stops dead at `held`.
    if (release <= 0.f) return 0.f;
    float x = (t - held) / release;
    if (x >= 1.f) return 0.f;
    // The release is a squared ramp from the level reached at let-go. Halfway through, from a
    // sustain of 0.8, the level is 0.8 × 0.25 = 0.2.
    return holding(held) * (1.f - x) * (1.f - x);
}

float ExpDecay(float t, float tau, float attack) {
    if (t < 0.f) return 0.f;
    float a = attack > 0.f && t < attack ? t / attack : 1.f;
    return a * std::exp(-t / tau);
}

float Sweep::At(float t) const {
    // A zero duration holds `to` from the start.
    if (seconds <= 0.f || t >= seconds) return to;
    if (t <= 0.f) return from;
    float u = t / seconds;
    // The curve is exponential only when both ends are positive, and linear otherwise. For
    // example, 200 to 800 Hz over 1 s passes 400 Hz at 0.5 s.
    if (exponential && from > 0.f && to > 0.f) return from * std::pow(to / from, u);
    return from + (to - from) * u;
}

float OnePole::LowPass(float x, float hz) {
    // The coefficient is recomputed on every call, so the cutoff may change from sample to sample.
    float a = 1.f - std::exp(float(-2.0 * kPi * hz / kRate));
    z += a * (x - z);
    return z;
}
float OnePole::HighPass(float x, float hz) {
    // Shares the state z with LowPass, so one OnePole must serve only one of the two.
    return x - LowPass(x, hz);
}

Svf::Out Svf::Process(float x, float hz, float q) {
    // Clamped to 10 Hz..19845 Hz, because tan grows without bound as the cutoff nears half the
    // rate.
    hz = std::clamp(hz, 10.f, 0.45f * kRate);
    if (hz != lastHz) {
        g = float(std::tan(kPi * hz / kRate));
        lastHz = hz;
    }
    // k is the damping, 1/q; the floor on q keeps k at or below 20.
    float k = 1.f / std::max(q, 0.05f);
    float a1 = 1.f / (1.f + g * (g + k));
    float a2 = g * a1;
    float a3 = g * a2;
    float v3 = x - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.f * v1 - ic1;
    ic2 = 2.f * v2 - ic2;
    return {v2, v1, x - k * v1 - v2};
}

Buffer Render(const Voice &v, float held) {
    bool decays = v.decayTau > 0.f;
    // A decaying voice lasts exactly `held`, while an ADSR voice adds its release.
    float length = decays ? held : v.env.Length(held);
    Buffer out(Samples(length));
    Osc osc;
    osc.wave = v.wave;
    osc.pulse = v.pulse;
    osc.rng = Rng(v.seed);
    Svf svf;
    const int n = int(out.size());
    // Capped at n, so a voice shorter than 5 ms fades over its whole length.
    const int tail = std::min(n, Samples(0.005)); // a decaying voice still ends without a click
    for (int i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        double hz = v.pitch.At(t);
        if (v.vibratoSemis != 0.f)
            hz *= std::exp2(v.vibratoSemis / 12.0 * std::sin(2.0 * kPi * v.vibratoHz * t));
        float s = osc.Step(hz);
        if (v.filter != Filter::None) {
            auto o = svf.Process(s, v.cutoff.At(t), v.q);
            s = v.filter == Filter::LowPass    ? o.low
                : v.filter == Filter::HighPass ? o.high
                                               : o.band;
        }
        float amp = decays ? ExpDecay(t, v.decayTau) : v.env.Level(t, held);
        // The ramp runs from 1 at n - tail down to 1/tail on the last sample.
        if (decays && i >= n - tail) amp *= float(n - i) / float(tail);
        out[i] = s * amp * v.gain;
    }
    return out;
}

void MixInto(Buffer &dst, const Buffer &src, int offset, float gain) {
    if (offset < 0) return;
    // dst only grows, so a shorter src leaves the end of dst untouched.
    if (dst.size() < src.size() + size_t(offset)) dst.resize(src.size() + offset, 0.f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[i + offset] += src[i] * gain;
}

float Peak(const Buffer &b) {
    float p = 0.f;
    for (float s : b)
        p = std::max(p, std::fabs(s));
    return p;
}

float Rms(const Buffer &b) {
    if (b.empty()) return 0.f;
    double sum = 0.0;
    for (float s : b)
        sum += double(s) * s;
    return float(std::sqrt(sum / double(b.size())));
}

void Normalize(Buffer &b, float peak) {
    float p = Peak(b);
    if (p <= 0.f) return;
    for (float &s : b)
        s *= peak / p;
}

void Fade(Buffer &b, float inSeconds, float outSeconds) {
    int n = int(b.size());
    // Both fades are capped at the buffer length: the fade-in starts at 0 on the first sample, and
    // the fade-out reaches 0 on the last.
    int fi = std::min(n, Samples(inSeconds)), fo = std::min(n, Samples(outSeconds));
    for (int i = 0; i < fi; ++i)
        b[i] *= float(i) / float(fi);
    for (int i = 0; i < fo; ++i)
        b[n - 1 - i] *= float(i) / float(fo);
}

void Drive(Buffer &b, float amount) {
    if (amount <= 0.f) return;
    // Dividing by tanh(amount) maps an input of 1 back to 1, so a full-scale peak keeps its level.
    float norm = 1.f / std::tanh(amount);
    for (float &s : b)
        s = std::tanh(s * amount) * norm;
}

void Bitcrush(Buffer &b, int bits, int hold) {
    // bits - 1 is clamped to 1..15; for example, 8 bits gives 128 steps per unit of amplitude.
    float levels = float(1 << std::clamp(bits - 1, 1, 15));
    float last = 0.f;
    hold = std::max(hold, 1);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % size_t(hold) == 0) last = std::round(b[i] * levels) / levels;
        b[i] = last;
    }
}

void Echo(Buffer &b, float delay, float feedback, float mix, int repeats) {
    int d = Samples(delay);
    if (d <= 0 || repeats <= 0) return;
    size_t n = b.size();
    b.resize(n + size_t(d) * repeats, 0.f);
    Buffer e(b.size(), 0.f);
    for (size_t i = size_t(d); i < b.size(); ++i)
        e[i] = b[i - d] * (i - d < n) + feedback * e[i - d];
    for (size_t i = 0; i < b.size(); ++i)
        b[i] += mix * e[i];
}

void LowPass(Buffer &b, float hz) {
    OnePole f;
    for (float &s : b)
        s = f.LowPass(s, hz);
}

void HighPass(Buffer &b, float hz) {
    OnePole f;
    for (float &s : b)
        s = f.HighPass(s, hz);
}

Reverb::Reverb(float size, float damp, int spread) {
    // The delays are in samples; `spread` lengthens each comb by its full value and each all-pass
    // by half of it.
    static const int kCombs[6] = {1116, 1188, 1277, 1356, 1422, 1491};
    static const int kPasses[3] = {556, 441, 341};
    for (int i = 0; i < 6; ++i)
        combs_[i].buf.assign(size_t(kCombs[i] + spread), 0.f);
    for (int i = 0; i < 3; ++i)
        passes_[i].buf.assign(size_t(kPasses[i] + spread / 2), 0.f);
    // size 0..1 maps feedback to 0.7..0.98, so larger rooms ring longer.
    feedback_ = 0.7f + 0.28f * std::clamp(size, 0.f, 1.f);
    damp_ = std::clamp(damp, 0.f, 0.95f);
}

float Reverb::Process(float x) {
    float in = x * 0.12f, out = 0.f;
    for (auto &c : combs_) {
        float y = c.buf[c.pos];
        // store low-passes the comb loop: a higher damp keeps more of the old value, so high
        // frequencies die out faster.
        c.store = y * (1.f - damp_) + c.store * damp_;
        c.buf[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.buf.size()) c.pos = 0;
        out += y;
    }
    for (auto &a : passes_) {
        float y = a.buf[a.pos];
        a.buf[a.pos] = out + y * 0.5f;
        if (++a.pos == a.buf.size()) a.pos = 0;
        // Each all-pass stores its input plus half its delayed output, and passes on the delayed
        // output minus the input.
        out = y - out;
    }
    return out;
}

void AddReverb(Buffer &b, float wet, float size) {
    Reverb r(size);
    // Pads 0.6 + 1.5·size seconds for the tail to ring out, which is 1.8 s at the default size.
    b.resize(b.size() + size_t(Samples(0.6 + 1.5 * size)), 0.f);
    for (float &s : b)
        s += wet * r.Process(s);
}

} // namespace assetgen::synth
