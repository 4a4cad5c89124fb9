// The synthesizer's building blocks: oscillator pitch and shape, envelopes, sweeps, filters,
// rendering of a voice, and the WAV files it writes.
#include "assetgen/synth/synth.h"
#include "assetgen/synth/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace assetgen;
using namespace assetgen::synth;

namespace {

// Counts upward zero crossings: the previous sample is below zero and the current one is at or
// above it, so a sample of exactly 0 after a negative one counts. For a periodic wave this gives
// one count per cycle; for example {-1, 0, 1, -1, 0.5} gives 2.
int RisingZeroCrossings(const Buffer &b) {
    int n = 0;
    for (size_t i = 1; i < b.size(); ++i)
        if (b[i - 1] < 0.f && b[i] >= 0.f) ++n;
    return n;
}

// The oscillator is taken by value, so each call starts from the phase and random state the caller
// gave it. It is stepped once per sample slot of the buffer.
Buffer RunOsc(Osc osc, double hz, double seconds) {
    Buffer b(Samples(seconds));
    for (float &s : b)
        s = osc.Step(hz);
    return b;
}

Buffer SineAt(float hz, double seconds) {
    return RunOsc(Osc{.wave = Wave::Sine}, hz, seconds);
}

// Little-endian readers for the WAV header checks; the caller keeps `at` within the buffer. Le16
// returns the raw bits, and callers cast to int16_t where a sample is signed.
uint32_t Le32(const Bytes &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const Bytes &b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

} // namespace

// A one-second buffer holds f cycles, so the count of rising crossings should equal the frequency.
// For example, 440 Hz gives 440 ± 1; the tolerance allows for the partial cycle at the buffer's
// end.
TEST(Oscillator, EveryWaveCompletesOneCyclePerPeriod) {
    const Wave waves[] = {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle};
    const double freqs[] = {55.0, 440.0, 1234.0, 5000.0};
    for (Wave w : waves)
        for (double f : freqs) {
            // Start a quarter cycle in, so no crossing sits exactly on the first sample.
            Osc osc{.wave = w, .phase = 0.25};
            int crossings = RisingZeroCrossings(RunOsc(osc, f, 1.0));
            EXPECT_NEAR(crossings, f, 1.0) << "wave " << int(w) << " at " << f << " Hz";
        }
}

TEST(Oscillator, StaysWithinFullScaleAndSquareKeepsItsDutyCycle) {
    for (float pulse : {0.125f, 0.25f, 0.5f, 0.75f}) {
        // The fraction of samples above zero approximates the pulse width; at 0.25, about a
        // quarter of the second's samples are high, within 1%.
        Buffer b = RunOsc(Osc{.wave = Wave::Square, .pulse = pulse}, 220.0, 1.0);
        int high = 0;
        for (float s : b)
            high += s > 0.f;
        EXPECT_NEAR(double(high) / double(b.size()), pulse, 0.01) << "pulse " << pulse;
        // The band-limited edges overshoot a little, never wildly.
        EXPECT_LE(Peak(b), 1.3f);
    }
    // The other waves, including noise, are checked for the same 1.3 ceiling at a high 3000 Hz.
    for (Wave w : {Wave::Sine, Wave::Saw, Wave::Triangle, Wave::Noise})
        EXPECT_LE(Peak(RunOsc(Osc{.wave = w}, 3000.0, 0.5)), 1.3f);
}

TEST(Oscillator, NoiseIsSeededAndHeldAtLowRates) {
    // Stepping at kRate makes the noise redraw on every sample. The same seed must then give
    // identical buffers, and a different seed a different one.
    Buffer a = RunOsc(Osc{.wave = Wave::Noise, .rng = Rng(7)}, kRate, 0.2);
    Buffer b = RunOsc(Osc{.wave = Wave::Noise, .rng = Rng(7)}, kRate, 0.2);
    Buffer c = RunOsc(Osc{.wave = Wave::Noise, .rng = Rng(8)}, kRate, 0.2);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double mean = 0;
    for (float s : a)
        mean += s;
    EXPECT_NEAR(mean / double(a.size()), 0.0, 0.02);
    // A uniform value on -1..1 has an RMS of 1/√3 ≈ 0.577 and a mean of 0.
    EXPECT_NEAR(Rms(a), 1.0 / std::sqrt(3.0), 0.02); // uniform on -1..1

    // At 1000 Hz the value is re-drawn about a thousand times a second.
    Buffer held = RunOsc(Osc{.wave = Wave::Noise}, 1000.0, 1.0);
    // Each change between neighbouring samples is one redraw, so 1000 Hz over one second gives
    // about 1000, within 5.
    int changes = 0;
    for (size_t i = 1; i < held.size(); ++i)
        changes += held[i] != held[i - 1];
    EXPECT_NEAR(changes, 1000, 5);
}

TEST(Envelope, AdsrPassesThroughItsCorners) {
    // The fields are attack 0.1 s, decay 0.2 s, sustain 0.5 and release 0.4 s; `held` is when the
    // key is let go. The attack is linear: 0.05 s gives 0.5. At 0.2 s the decay is halfway from 1
    // to 0.5, giving 0.75. The release falls faster than linearly: halfway through it, at 1.2 s,
    // the level is a quarter of its starting 0.5, which is 0.125. Released at 0.05 s, the level
    // falls from the 0.5 it had reached, so 0.25 s gives 0.125 too.
    const Adsr env{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case {
        float t, held, level;
    } cases[] = {
        {0.f, 1.f, 0.f},   {0.05f, 1.f, 0.5f},   {0.1f, 1.f, 1.f},       {0.2f, 1.f, 0.75f},
        {0.3f, 1.f, 0.5f}, {0.9f, 1.f, 0.5f},    {1.2f, 1.f, 0.125f},    {1.4f, 1.f, 0.f},
        {2.f, 1.f, 0.f},   {0.05f, 0.05f, 0.5f}, {0.25f, 0.05f, 0.125f}, // released mid-attack
    };
    for (const Case &c : cases)
        EXPECT_NEAR(env.Level(c.t, c.held), c.level, 1e-4) << "t=" << c.t << " held=" << c.held;
    // The length is the held time plus the release: 1 + 0.4.
    EXPECT_FLOAT_EQ(env.Length(1.f), 1.4f);
}

TEST(Envelope, ExponentialDecayAndSweepsFollowTheirCurves) {
    // At t = tau the decay is e^-1. The optional third argument acts as a fade-in: at t = 0.001
    // with 0.002 it halves the decayed value. Negative times give 0.
    EXPECT_NEAR(ExpDecay(0.3f, 0.3f), std::exp(-1.f), 1e-5);
    EXPECT_NEAR(ExpDecay(0.001f, 0.3f, 0.002f), 0.5f * std::exp(-0.001f / 0.3f), 1e-5);
    EXPECT_EQ(ExpDecay(-0.1f, 0.3f), 0.f);

    // The last field selects an exponential curve. Halfway in time, that curve gives sqrt(100 ×
    // 400) = 200 and the linear one gives 250. Times past the duration hold the end value, and a
    // zero-length sweep gives its end value at once.
    const Sweep expo{100.f, 400.f, 2.f, true}, lin{100.f, 400.f, 2.f, false};
    EXPECT_NEAR(expo.At(1.f), 200.f, 1e-3); // halfway in time is the geometric mean
    EXPECT_NEAR(lin.At(1.f), 250.f, 1e-3);
    EXPECT_EQ(expo.At(0.f), 100.f);
    EXPECT_EQ(expo.At(5.f), 400.f);
    EXPECT_EQ((Sweep{100.f, 300.f, 0.f}).At(0.f), 300.f);
}

TEST(Filter, PassesAndStopsTheRightBands) {
    struct Case {
        const char *what;
        // kind picks the filter and the output under test, as the switch below shows.
        int kind; // 0 one-pole low, 1 one-pole high, 2 svf low, 3 svf high, 4 svf band
        float cutoff, probe, minGain, maxGain;
    } cases[] = {
        {"one-pole low passes the bass", 0, 500.f, 50.f, 0.95f, 1.01f},
        {"one-pole low dulls the treble", 0, 500.f, 8000.f, 0.f, 0.1f},
        {"one-pole high stops the bass", 1, 2000.f, 50.f, 0.f, 0.05f},
        {"one-pole high passes the treble", 1, 200.f, 8000.f, 0.95f, 1.01f},
        {"svf low passes below", 2, 1000.f, 100.f, 0.97f, 1.03f},
        {"svf low stops two octaves up", 2, 1000.f, 4000.f, 0.f, 0.09f},
        {"svf high stops below", 3, 1000.f, 100.f, 0.f, 0.02f},
        {"svf high passes above", 3, 1000.f, 8000.f, 0.95f, 1.05f},
        {"svf band peaks at its centre", 4, 1000.f, 1000.f, 0.95f, 1.05f},
        {"svf band stops far below", 4, 1000.f, 60.f, 0.f, 0.1f},
    };
    for (const Case &c : cases) {
        Buffer in = SineAt(c.probe, 0.5), out(in.size());
        // The filters are fresh for each case, so no state from an earlier probe carries over.
        OnePole op;
        Svf svf;
        for (size_t i = 0; i < in.size(); ++i) {
            switch (c.kind) {
            case 0:
                out[i] = op.LowPass(in[i], c.cutoff);
                break;
            case 1:
                out[i] = op.HighPass(in[i], c.cutoff);
                break;
            default: {
                // A Q of 0.7071 gives a flat pass band. Scaling the band output by 1.4142 brings
                // its peak to about unity, which is what the centre-frequency case expects.
                auto o = svf.Process(in[i], c.cutoff, 0.7071f);
                out[i] = c.kind == 2 ? o.low : c.kind == 3 ? o.high : o.band * 1.4142f;
            }
            }
        }
        // Skip the first 0.1 s while the filter settles.
        Buffer tailIn(in.begin() + Samples(0.1), in.end()),
            tailOut(out.begin() + Samples(0.1), out.end());
        // The gain is the RMS ratio, which ignores the filter's phase shift on the sine.
        float gain = Rms(tailOut) / Rms(tailIn);
        EXPECT_GE(gain, c.minGain) << c.what;
        EXPECT_LE(gain, c.maxGain) << c.what;
    }
}

TEST(Filter, ResonanceStaysStableUnderFastSweeps) {
    Svf svf;
    Rng rng(3);
    float peak = 0.f;
    for (int i = 0; i < kRate; ++i) {
        // The cutoff alternates between 50 Hz and 15050 Hz: samples 0–99 are low, 100–199 high,
        // and so on. Q 8 is strongly resonant.
        float hz = 50.f + 15000.f * float((i / 100) % 2); // jumps every 100 samples
        auto o = svf.Process(rng.Uniform(), hz, 8.f);
        peak = std::max(peak, std::fabs(o.low));
        // ASSERT stops at the first non-finite output, so a blow-up is reported once.
        ASSERT_TRUE(std::isfinite(o.low));
    }
    EXPECT_LT(peak, 20.f);
}

TEST(Voice, RendersItsEnvelopeLengthAndEndsSilent) {
    // The ADSR voice lasts held plus release, 0.5 + 0.25 = 0.75 s. The full-level attack lets the
    // saw's peak pass 0.8 even though the sustain is 0.5.
    Voice adsr{.wave = Wave::Saw, .pitch = {220.f, 220.f, 0}, .env = {0.01f, 0.1f, 0.5f, 0.25f}};
    Buffer a = Render(adsr, 0.5f);
    EXPECT_EQ(a.size(), size_t(Samples(0.75)));
    EXPECT_LT(std::fabs(a.back()), 1e-3f);
    EXPECT_GT(Peak(a), 0.8f);

    // With decayTau and no envelope, the length is just the requested 0.3 s.
    Voice decay{.wave = Wave::Sine, .pitch = {440.f, 440.f, 0}, .decayTau = 0.05f};
    Buffer d = Render(decay, 0.3f);
    EXPECT_EQ(d.size(), size_t(Samples(0.3)));
    EXPECT_LT(std::fabs(d.back()), 1e-4f);

    // A pitch sweep is heard: the second half of a rising sweep crosses zero more often.
    Voice rise{.wave = Wave::Sine, .pitch = {200.f, 800.f, 1.f}, .env = {0.f, 0.f, 1.f, 0.f}};
    Buffer r = Render(rise, 1.f);
    Buffer first(r.begin(), r.begin() + r.size() / 2), second(r.begin() + r.size() / 2, r.end());
    EXPECT_GT(RisingZeroCrossings(second), RisingZeroCrossings(first) * 3 / 2);
}

TEST(Mixing, MixesAtOffsetsNormalisesAndEchoes) {
    Buffer dst = {1.f, 1.f};
    // The source is added from offset 1 at gain 0.5, and dst grows to fit: [1, 1 + 0.5, 0.5·2,
    // 0.5·3] = [1, 1.5, 1, 1.5].
    MixInto(dst, Buffer{1.f, 2.f, 3.f}, 1, 0.5f);
    EXPECT_EQ(dst, (Buffer{1.f, 1.5f, 1.f, 1.5f}));

    Buffer b = {0.1f, -0.4f, 0.2f};
    // The peak, |-0.4|, is scaled to 0.8, a factor of 2.
    Normalize(b, 0.8f);
    EXPECT_FLOAT_EQ(Peak(b), 0.8f);
    Buffer silent(10, 0.f);
    Normalize(silent, 0.8f); // no division by zero
    EXPECT_EQ(Peak(silent), 0.f);

    Buffer click(10, 0.f);
    click[0] = 1.f;
    // The delay is 2 samples with feedback 0.5 and 3 repeats. The buffer grows by 3 × 2 to 16, and
    // echoes land at samples 2, 4 and 6 with levels 1, 0.5 and 0.25.
    Echo(click, 2.f / kRate, 0.5f, 1.f, 3);
    ASSERT_EQ(click.size(), 16u);
    EXPECT_FLOAT_EQ(click[2], 1.f);
    EXPECT_FLOAT_EQ(click[4], 0.5f);
    EXPECT_FLOAT_EQ(click[6], 0.25f);
}

TEST(Wav, HeaderDescribesMono16BitPcm) {
    Buffer b = {0.f, 0.5f, -0.5f, 1.f, -1.f, 2.f, -2.f};
    Bytes w = WriteWav(b);
    // The header is 44 bytes, followed by 2 bytes per mono 16-bit sample.
    ASSERT_EQ(w.size(), 44u + 2 * b.size());
    EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
    EXPECT_EQ(Le32(w, 4), w.size() - 8);
    EXPECT_EQ(std::memcmp(w.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le32(w, 16), 16u);
    EXPECT_EQ(Le16(w, 20), 1); // PCM
    EXPECT_EQ(Le16(w, 22), 1); // mono
    EXPECT_EQ(Le32(w, 24), uint32_t(kRate));
    EXPECT_EQ(Le32(w, 28), uint32_t(kRate * 2));
    EXPECT_EQ(Le16(w, 32), 2);  // block align
    EXPECT_EQ(Le16(w, 34), 16); // bits
    EXPECT_EQ(std::memcmp(w.data() + 36, "data", 4), 0);
    EXPECT_EQ(Le32(w, 40), 2 * b.size());
    // 0.5 × 32767 = 16383.5 rounds to 16384. Values beyond ±1 clip symmetrically to ±32767, not to
    // -32768.
    const int16_t expect[] = {0, 16384, -16384, 32767, -32767, 32767, -32767}; // clipped
    for (size_t i = 0; i < b.size(); ++i)
        EXPECT_EQ(int16_t(Le16(w, 44 + 2 * i)), expect[i]) << i;
}

TEST(Wav, FinishedEffectsAreDeterministicAndBelowFullScale) {
    auto make = [] {
        // A pitch of kRate redraws the noise every sample. Seed 5 makes the two renders identical.
        Voice v{.wave = Wave::Noise, .pitch = {kRate, kRate, 0}, .decayTau = 0.1f, .seed = 5};
        return FinishWav(Render(v, 0.3f), 0.8f);
    };
    Bytes a = make(), b = make();
    EXPECT_EQ(a, b);
    int16_t peak = 0;
    // Scans each 16-bit sample after the 44-byte header for the largest magnitude, which should be
    // 0.8 × 32767 ≈ 26214, within 2.
    for (size_t i = 44; i + 1 < a.size(); i += 2)
        peak = std::max<int16_t>(peak, int16_t(std::abs(int16_t(Le16(a, i)))));
    EXPECT_NEAR(peak, 0.8 * 32767, 2);
    EXPECT_EQ(int16_t(Le16(a, 44)), 0); // faded in: no click on the first sample
}
