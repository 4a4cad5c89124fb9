// The hero's own sounds and the menu clicks. Some are replayed at other speeds by the game:
// the swing at 0.3x for the heavy weapons, the blaster at 0.78x, the charge blip from 0.5x
// to 2x as the charge grows, so each is written to sound right across those speeds.
#include "assetgen/core/registry.h"
#include "assetgen/synth/sfx.h"
#include "assetgen/synth/wav.h"

using namespace assetgen;
using namespace assetgen::synth;

namespace {

Bytes Jump() {
    // A springy rising "boing" with a puff of air at the take-off.
    Voice v{.wave = Wave::Square,
            .pulse = 0.25f,
            .pitch = {220.f, 760.f, 0.16f},
            .env = {0.004f, 0.06f, 0.5f, 0.08f},
            .filter = Filter::LowPass,
            .cutoff = {2500.f, 4500.f, 0.16f},
            .q = 0.8f};
    Buffer b = Render(v, 0.14f);
    MixInto(b, Whoosh({700.f, 2000.f, 0.12f}, 1.2f, {0.003f, 0.05f, 0.2f, 0.05f}, 0.08f, 51), 0,
            0.5f);
    return FinishWav(b, 0.75f);
}

Bytes Dizzy() {
    // "Piyo piyo": two pairs of chick chirps, played over and over while the hero reels.
    Buffer b;
    const float starts[4] = {0.f, 0.13f, 0.34f, 0.47f};
    for (int i = 0; i < 4; ++i) {
        Voice chirp{.wave = Wave::Sine,
                    .pitch = {2600.f, i % 2 ? 3400.f : 3900.f, 0.07f},
                    .env = {0.005f, 0.03f, 0.7f, 0.03f}};
        MixInto(b, Render(chirp, 0.07f), Samples(starts[i]));
        Voice overtone = chirp;
        overtone.pitch = {5200.f, i % 2 ? 6800.f : 7800.f, 0.07f};
        overtone.gain = 0.15f;
        MixInto(b, Render(overtone, 0.07f), Samples(starts[i]));
    }
    b.resize(Samples(0.62), 0.f);
    return FinishWav(b, 0.6f);
}

Bytes Cursor() {
    // "Pochi": a short wooden click with a bright top.
    Voice body{.wave = Wave::Sine, .pitch = {1500.f, 1100.f, 0.03f}, .decayTau = 0.018f};
    Buffer b = Render(body, 0.07f);
    Voice top{.wave = Wave::Square,
              .pitch = {3000.f, 3000.f, 0},
              .decayTau = 0.006f,
              .filter = Filter::LowPass,
              .cutoff = {6000.f, 6000.f, 0},
              .gain = 0.35f};
    MixInto(b, Render(top, 0.03f));
    return FinishWav(b, 0.7f);
}

Bytes Swing() {
    // A blade through the air: a noise band that rises and falls past the ear. At 0.3x it
    // becomes the slow, heavy sweep of the tuna and the kendama.
    Buffer b = Whoosh({600.f, 3800.f, 0.11f}, 2.2f, {0.07f, 0.1f, 0.2f, 0.1f}, 0.13f, 61);
    Buffer low = Whoosh({300.f, 900.f, 0.11f}, 1.5f, {0.07f, 0.12f, 0.1f, 0.08f}, 0.13f, 62);
    MixInto(b, low, 0, 0.6f);
    return FinishWav(b, 0.8f);
}

Bytes Blaster() {
    // The tuna's beam: a thick detuned buzz that drops into a long, humming discharge.
    Buffer b;
    const float detune[3] = {1.f, 1.007f, 0.993f};
    for (int i = 0; i < 3; ++i) {
        Voice saw{.wave = Wave::Saw,
                  .pitch = {880.f * detune[i], 110.f * detune[i], 0.5f},
                  .vibratoHz = 31.f,
                  .vibratoSemis = 0.4f,
                  .env = {0.005f, 0.2f, 0.6f, 0.35f},
                  .filter = Filter::LowPass,
                  .cutoff = {9000.f, 900.f, 0.8f},
                  .q = 2.f,
                  .gain = 0.5f};
        MixInto(b, Render(saw, 0.55f));
    }
    Voice zap{
        .wave = Wave::Square, .pitch = {3000.f, 600.f, 0.12f}, .decayTau = 0.05f, .gain = 0.4f};
    MixInto(b, Render(zap, 0.2f));
    Drive(b, 1.5f);
    return FinishWav(b, 0.85f);
}

Bytes Boost() {
    // A jet rush. The game rewinds it every seventh frame while the button is held, so its
    // first tenth of a second is already full and steady: the restarts blend into one roar.
    Buffer b = Whoosh({900.f, 1500.f, 0.4f}, 0.9f, {0.012f, 0.1f, 0.7f, 0.25f}, 0.2f, 71);
    Voice flutter{.wave = Wave::Noise,
                  .pitch = {kRate, kRate, 0},
                  .vibratoHz = 0,
                  .env = {0.012f, 0.1f, 0.6f, 0.25f},
                  .filter = Filter::LowPass,
                  .cutoff = {400.f, 250.f, 0.4f},
                  .seed = 72};
    Buffer rumble = Render(flutter, 0.2f);
    // Cloth-like flapping: the low rumble pulses at 24 Hz.
    for (size_t i = 0; i < rumble.size(); ++i)
        rumble[i] *= 0.6f + 0.4f * float(i % 1838 < 919); // 44100 / 24 = 1838
    MixInto(b, rumble, 0, 1.5f);
    return FinishWav(b, 0.7f);
}

Bytes ChargeBlip() {
    // One rising blip. The game replays it each time it ends, at a pitch that climbs with
    // the charge, so a held charge sings upward in steps.
    Voice v{.wave = Wave::Square,
            .pulse = 0.4f,
            .pitch = {520.f, 780.f, 0.09f},
            .env = {0.004f, 0.03f, 0.7f, 0.03f},
            .filter = Filter::LowPass,
            .cutoff = {3000.f, 3000.f, 0},
            .q = 1.5f};
    Buffer b = Render(v, 0.08f);
    Voice shine{.wave = Wave::Sine, .pitch = {1560.f, 2340.f, 0.09f}, .env = v.env, .gain = 0.3f};
    MixInto(b, Render(shine, 0.08f));
    return FinishWav(b, 0.6f);
}

Register r0("Data/SOUND/効果音/jump.wav", Jump);
Register r1("Data/SOUND/効果音/be-chick.wav", Dizzy);
Register r2("Data/SOUND/効果音/pochi01@11.wav", Cursor);
Register r3("Data/SOUND/効果音/Throw01@22.wav", Swing);
Register r4("Data/SOUND/効果音/Beep019@16.wav", Blaster);
Register r5("Data/SOUND/効果音/ClothF2.wav", Boost);
Register r6("Data/SOUND/効果音/pochi03@11.wav", ChargeBlip);

} // namespace
