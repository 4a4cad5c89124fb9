/*
 * Builds each instrument as a lambda from a frequency in Hz, a held time in seconds and a velocity
 * to a rendered Buffer, by filling in synth Voices, rendering them and mixing the layers. Drums
 * ignore the held time, all but Tom ignore the frequency, their noise layers use fixed seeds, and
 * they scale the finished buffer by velocity. Pitched instruments mostly pass velocity as the
 * voice gain and use it or the frequency to set filter cutoffs. Detuned stacks pitch-spread copies
 * of one Voice, and Fm is a separate per-sample loop that Bell and EPiano use instead of Render.
 */
#include "assetgen/music/instruments.h"

#include <algorithm>
#include <cmath>

namespace assetgen::music {

using namespace assetgen::synth;

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// Seeds Flute's breath noise from the note itself, so a repeated note gets identical noise.
// Example: 440 Hz held 0.5 s gives 57640 + 3959.5, truncated to 61599, plus 17 = 61616.
uint32_t SeedFor(float hz, float held) {
    return uint32_t(hz * 131.f + held * 7919.f) + 17u;
}

// Several copies of a voice spread in pitch by `cents`: the chorus of a synth section.
Buffer Detuned(Voice v, float held, int copies, float cents) {
    Buffer out;
    for (int i = 0; i < copies; ++i) {
        // Copies are spread evenly from -cents to +cents: three copies at 14 get -14, 0 and +14
        // cents, two at 9 get -9 and +9, and a single copy stays in tune.
        float c = copies > 1 ? cents * (2.f * i / float(copies - 1) - 1.f) : 0.f;
        Voice d = v;
        float ratio = std::exp2(c / 1200.f);
        d.pitch.from *= ratio;
        d.pitch.to *= ratio;
        // Each copy's gain is divided by the square root of the count, so each of three copies
        // plays at about 0.577 of the voice's gain.
        d.gain = v.gain / std::sqrt(float(copies));
        MixInto(out, Render(d, held));
    }
    return out;
}

// Two-operator FM: a sine carrier whose phase is pushed by a sine modulator at `ratio` times
// its frequency; the index falls from `index` toward `index * sustainIndex` with `tau`.
Buffer Fm(float hz, float seconds, float ratio, float index, float sustainIndex, float tau,
          float ampTau, float velocity) {
    Buffer out(Samples(seconds));
    double pc = 0.0, pm = 0.0;
    const double dc = hz / kRate, dm = hz * ratio / kRate;
    // A per-sample factor of exp(-1 / (tau * kRate)) shrinks the distance to the target to about
    // 37% after tau seconds.
    const float idxDecay = std::exp(-1.f / (tau * kRate));
    const float ampDecay = std::exp(-1.f / (ampTau * kRate));
    // Softer notes start with less modulation: velocity 0.5 gives 0.75 of `index`, velocity 1 all
    // of it.
    float idx = index * (0.5f + 0.5f * velocity), amp = 1.f;
    const float floorIdx = index * sustainIndex;
    const int attack = Samples(0.003), tail = Samples(0.02);
    const int n = int(out.size());
    for (int i = 0; i < n; ++i) {
        float mod = float(std::sin(kTwoPi * pm)) * idx;
        float s = float(std::sin(kTwoPi * pc + mod));
        // A 3 ms linear ramp keeps the note from starting with a click.
        float a = amp * std::min(1.f, float(i) / float(attack));
        // The last 20 ms fade linearly toward zero, so the buffer does not end on a jump.
        if (i > n - tail) a *= float(n - i) / float(tail);
        out[i] = s * a;
        idx = floorIdx + (idx - floorIdx) * idxDecay;
        amp *= ampDecay;
        pc += dc;
        pm += dm;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
    }
    return out;
}

} // namespace

Instrument Kick() {
    return [](float, float, float vel) {
        Voice body{.wave = Wave::Sine, .pitch = {150.f, 48.f, 0.08f}, .decayTau = 0.16f};
        Buffer b = Render(body, 0.45f);
        Voice click{.wave = Wave::Noise,
                    .pitch = {kRate, kRate, 0},
                    .decayTau = 0.004f,
                    .filter = Filter::LowPass,
                    .cutoff = {3000.f, 3000.f, 0},
                    .gain = 0.5f,
                    .seed = 3};
        MixInto(b, Render(click, 0.02f));
        // Velocity is applied after Drive, so Drive always sees the same buffer whatever the
        // velocity.
        Drive(b, 1.3f);
        for (float &s : b)
            s *= vel;
        return b;
    };
}

Instrument Snare() {
    return [](float, float, float vel) {
        Voice tone{.wave = Wave::Triangle,
                   .pitch = {240.f, 170.f, 0.05f},
                   .decayTau = 0.05f,
                   .gain = 0.7f};
        Buffer b = Render(tone, 0.2f);
        Voice rattle{.wave = Wave::Noise,
                     .pitch = {kRate, kRate, 0},
                     .decayTau = 0.07f,
                     .filter = Filter::HighPass,
                     .cutoff = {1200.f, 1200.f, 0},
                     .q = 0.7f,
                     .seed = 5};
        MixInto(b, Render(rattle, 0.3f));
        for (float &s : b)
            s *= vel;
        return b;
    };
}

Instrument Clap() {
    return [](float, float, float vel) {
        Buffer b;
        // Several hands a few milliseconds apart, then the room.
        for (int i = 0; i < 4; ++i) {
            Voice v{.wave = Wave::Noise,
                    .pitch = {kRate, kRate, 0},
                    .decayTau = i == 3 ? 0.06f : 0.008f,
                    .filter = Filter::BandPass,
                    .cutoff = {1300.f, 1300.f, 0},
                    .q = 1.5f,
                    .seed = uint32_t(7 + i)};
            // The bursts start 11 ms apart: at 0, 11, 22 and 33 ms.
            MixInto(b, Render(v, 0.25f), Samples(0.011 * i));
        }
        for (float &s : b)
            s *= vel;
        return b;
    };
}

Instrument HatClosed() {
    return [](float, float, float vel) {
        Voice v{.wave = Wave::Noise,
                .pitch = {kRate, kRate, 0},
                .decayTau = 0.018f,
                .filter = Filter::HighPass,
                .cutoff = {7000.f, 7000.f, 0},
                .q = 0.8f,
                .gain = 0.6f,
                .seed = 11};
        Buffer b = Render(v, 0.08f);
        for (float &s : b)
            s *= vel;
        return b;
    };
}

Instrument HatOpen() {
    return [](float, float, float vel) {
        // Differs from HatClosed by a lower cutoff, a decay of 0.12 s rather than 0.018 s and five
        // times the render length.
        Voice v{.wave = Wave::Noise,
                .pitch = {kRate, kRate, 0},
                .decayTau = 0.12f,
                .filter = Filter::HighPass,
                .cutoff = {6500.f, 6500.f, 0},
                .q = 0.8f,
                .gain = 0.5f,
                .seed = 13};
        Buffer b = Render(v, 0.4f);
        for (float &s : b)
            s *= vel;
        return b;
    };
}

Instrument Crash() {
    return [](float, float, float vel) {
        Voice v{.wave = Wave::Noise,
                .pitch = {kRate, kRate, 0},
                .decayTau = 0.6f,
                .filter = Filter::HighPass,
                .cutoff = {4000.f, 3000.f, 1.f},
                .q = 0.6f,
                .gain = 0.5f,
                .seed = 17};
        Buffer b = Render(v, 2.2f);
        for (float &s : b)
            s *= vel;
        return b;
    };
}

Instrument Tom() {
    return [](float hz, float, float vel) {
        // The only drum that follows the note: it falls from 1.5 times the note's frequency to the
        // note, so a tom at 110 Hz starts at 165 Hz.
        Voice v{.wave = Wave::Sine, .pitch = {hz * 1.5f, hz, 0.06f}, .decayTau = 0.14f};
        Buffer b = Render(v, 0.5f);
        for (float &s : b)
            s *= vel;
        return b;
    };
}

Instrument Shaker() {
    return [](float, float, float vel) {
        Voice v{.wave = Wave::Noise,
                .pitch = {kRate, kRate, 0},
                .env = {0.012f, 0.03f, 0.f, 0.02f},
                .filter = Filter::BandPass,
                .cutoff = {6000.f, 6000.f, 0},
                .q = 1.2f,
                .gain = 0.5f,
                .seed = 19};
        Buffer b = Render(v, 0.05f);
        for (float &s : b)
            s *= vel;
        return b;
    };
}

Instrument SawBass(float brightness) {
    return [brightness](float hz, float held, float vel) {
        // Louder notes open the filter further: at 55 Hz, brightness 1 and velocity 0.9 the cutoff
        // starts at 55 * 12 * 0.96 = 633.6 Hz and moves toward 165 Hz.
        Voice v{.wave = Wave::Saw,
                .pitch = {hz, hz, 0},
                .env = {0.003f, 0.2f, 0.7f, 0.06f},
                .filter = Filter::LowPass,
                .cutoff = {hz * 12.f * brightness * (0.6f + 0.4f * vel), hz * 3.f, 0.18f},
                .q = 1.4f,
                .gain = vel};
        Buffer b = Render(v, held);
        // A sine at the same pitch and envelope, at 60% of the velocity, adds weight under the
        // saw.
        Voice sub{.wave = Wave::Sine, .pitch = {hz, hz, 0}, .env = v.env, .gain = 0.6f * vel};
        MixInto(b, Render(sub, held));
        return b;
    };
}

Instrument SubBass() {
    return [](float hz, float held, float vel) {
        Voice v{.wave = Wave::Triangle,
                .pitch = {hz, hz, 0},
                .env = {0.01f, 0.3f, 0.8f, 0.12f},
                .filter = Filter::LowPass,
                .cutoff = {hz * 4.f, hz * 4.f, 0},
                .gain = vel};
        Buffer b = Render(v, held);
        Voice sine{.wave = Wave::Sine, .pitch = {hz, hz, 0}, .env = v.env, .gain = 0.7f * vel};
        MixInto(b, Render(sine, held));
        return b;
    };
}

Instrument SquareLead(float pulse) {
    return [pulse](float hz, float held, float vel) {
        // Vibrato is switched on only for notes held longer than 0.3 s, so short notes stay
        // steady.
        Voice v{.wave = Wave::Square,
                .pulse = pulse,
                .pitch = {hz, hz, 0},
                .vibratoHz = held > 0.3f ? 5.5f : 0.f,
                .vibratoSemis = held > 0.3f ? 0.15f : 0.f,
                .env = {0.006f, 0.12f, 0.75f, 0.08f},
                .filter = Filter::LowPass,
                .cutoff = {hz * 10.f, hz * 6.f, 0.3f},
                .q = 0.8f,
                .gain = vel};
        return Render(v, held);
    };
}

Instrument SawLead() {
    return [](float hz, float held, float vel) {
        // Cutoffs are capped at 9000 and 6000 Hz so high notes stay soft: at 1200 Hz the start
        // would otherwise be 10800 Hz.
        Voice v{.wave = Wave::Saw,
                .pitch = {hz, hz, 0},
                .vibratoHz = held > 0.3f ? 5.f : 0.f,
                .vibratoSemis = held > 0.3f ? 0.12f : 0.f,
                .env = {0.01f, 0.2f, 0.7f, 0.1f},
                .filter = Filter::LowPass,
                .cutoff = {std::min(hz * 9.f, 9000.f), std::min(hz * 5.f, 6000.f), 0.25f},
                .q = 1.1f,
                .gain = vel};
        return Detuned(v, held, 2, 9.f);
    };
}

Instrument Pad(float brightness) {
    return [brightness](float hz, float held, float vel) {
        // Both cutoffs scale with `brightness` and the pitch: at 220 Hz and brightness 1 they are
        // 440 and 880 Hz.
        Voice v{.wave = Wave::Saw,
                .pitch = {hz, hz, 0},
                .env = {0.35f, 0.5f, 0.8f, 0.7f},
                .filter = Filter::LowPass,
                .cutoff = {hz * 2.f * brightness, hz * 4.f * brightness, held + 0.3f},
                .q = 0.9f,
                .gain = vel};
        return Detuned(v, held, 3, 14.f);
    };
}

Instrument Strings() {
    return [](float hz, float held, float vel) {
        Voice v{.wave = Wave::Saw,
                .pitch = {hz, hz, 0},
                .vibratoHz = 5.2f,
                .vibratoSemis = 0.08f,
                .env = {0.18f, 0.3f, 0.85f, 0.4f},
                .filter = Filter::LowPass,
                .cutoff = {std::min(hz * 5.f, 5000.f), std::min(hz * 5.f, 5000.f), 0},
                .q = 0.7f,
                .gain = vel};
        return Detuned(v, held, 3, 10.f);
    };
}

Instrument Brass() {
    return [](float hz, float held, float vel) {
        // The pitch starts 1.5% flat and rises to the note, and the cutoff goes from 1.5 times the
        // pitch toward a velocity-set level: at 220 Hz and velocity 1, 330 toward 1540 Hz, capped
        // at 7000 Hz.
        Voice v{.wave = Wave::Saw,
                .pitch = {hz * 0.985f, hz, 0.04f},
                .env = {0.025f, 0.15f, 0.75f, 0.12f},
                .filter = Filter::LowPass,
                .cutoff = {hz * 1.5f, std::min(hz * 7.f * (0.5f + 0.5f * vel), 7000.f), 0.08f},
                .q = 1.f,
                .gain = vel};
        return Detuned(v, held, 2, 6.f);
    };
}

Instrument Pluck() {
    return [](float hz, float held, float vel) {
        // The string rings for at least 0.6 s even when the note is shorter, since the sound
        // decays on its own.
        float ring = std::max(held, 0.6f);
        Voice v{.wave = Wave::Triangle,
                .pitch = {hz, hz, 0},
                .decayTau = 0.35f,
                .filter = Filter::LowPass,
                .cutoff = {hz * 8.f, hz * 2.f, 0.3f},
                .q = 1.f,
                .gain = vel};
        Buffer b = Render(v, ring);
        // A quick saw layer, 0.05 s decay and 0.3 s long, adds the attack of the pluck.
        Voice twang{.wave = Wave::Saw,
                    .pitch = {hz, hz, 0},
                    .decayTau = 0.05f,
                    .filter = Filter::LowPass,
                    .cutoff = {hz * 6.f, hz * 6.f, 0},
                    .gain = 0.25f * vel};
        MixInto(b, Render(twang, 0.3f));
        return b;
    };
}

Instrument Bell() {
    return [](float hz, float held, float vel) {
        // Velocity scales the level here as well as the starting index inside Fm, so soft notes
        // are both quieter and less bright; the note lasts at least 1.2 s plus 0.3 s.
        Buffer b = Fm(hz, std::max(held, 1.2f) + 0.3f, 3.5f, 2.5f, 0.15f, 0.25f, 0.6f, vel);
        for (float &s : b)
            s *= vel;
        return b;
    };
}

Instrument EPiano() {
    return [](float hz, float held, float vel) {
        float len = held + 0.35f;
        // Ratio 1 keeps the partials harmonic; the buffer runs 0.35 s past the held time.
        Buffer b = Fm(hz, len, 1.f, 1.6f, 0.25f, 0.2f, 0.9f, vel);
        // Let the key go: fade over the last 0.3 s.
        int rel = std::min(int(b.size()), Samples(0.3));
        // A linear fade over the last 0.3 s, or over the whole buffer when it is shorter: the
        // final sample is multiplied by 0.
        for (int i = 0; i < rel; ++i)
            b[b.size() - 1 - i] *= float(i) / float(rel);
        for (float &s : b)
            s *= vel;
        return b;
    };
}

Instrument Flute() {
    return [](float hz, float held, float vel) {
        Voice v{.wave = Wave::Sine,
                .pitch = {hz, hz, 0},
                .vibratoHz = 5.f,
                .vibratoSemis = held > 0.25f ? 0.12f : 0.03f,
                .env = {0.04f, 0.1f, 0.85f, 0.1f},
                .gain = vel};
        Buffer b = Render(v, held);
        Voice over = v;
        over.pitch = {hz * 2.f, hz * 2.f, 0};
        over.gain = 0.12f * vel;
        MixInto(b, Render(over, held));
        // The breath is band-passed at the octave overtone and seeded per note through SeedFor.
        Voice breath{.wave = Wave::Noise,
                     .pitch = {kRate, kRate, 0},
                     .env = {0.03f, 0.08f, 0.3f, 0.08f},
                     .filter = Filter::BandPass,
                     .cutoff = {hz * 2.f, hz * 2.f, 0},
                     .q = 2.f,
                     .gain = 0.12f * vel,
                     .seed = SeedFor(hz, held)};
        MixInto(b, Render(breath, held));
        return b;
    };
}

Instrument Organ() {
    return [](float hz, float held, float vel) {
        Buffer b;
        // Four sines at half, one, two and three times the pitch, with these relative levels, all
        // scaled by 0.6 and the velocity.
        const float ratios[4] = {0.5f, 1.f, 2.f, 3.f};
        const float levels[4] = {0.5f, 1.f, 0.5f, 0.25f};
        for (int i = 0; i < 4; ++i) {
            Voice v{.wave = Wave::Sine,
                    .pitch = {hz * ratios[i], hz * ratios[i], 0},
                    .env = {0.01f, 0.f, 1.f, 0.06f},
                    .gain = levels[i] * vel * 0.6f};
            MixInto(b, Render(v, held));
        }
        return b;
    };
}

} // namespace assetgen::music
