/*
 * Builds shared effect gestures by setting up one or two voices, rendering each with Render and
 * layering them with MixInto; Blast also saturates the mix with Drive. Each call returns a new
 * buffer, and seeded noise makes the result the same for the same seed.
 */
#include "assetgen/synth/sfx.h"

namespace assetgen::synth {

Buffer Squeak(float from, float to, float seconds, float flutterHz, uint32_t seed) {
    Voice v{.wave = Wave::Sine,
            .pitch = {from, to, seconds},
            .vibratoHz = flutterHz,
            .vibratoSemis = 0.8f,
            .env = {0.008f, 0.05f, 0.8f, 0.06f}};
    Buffer b = Render(v, seconds);
    // A little breath under the tone makes it sound alive rather than like a test beep.
    Voice breath{.wave = Wave::Noise,
                 .pitch = {kRate, kRate, 0},
                 .env = {0.005f, 0.05f, 0.4f, 0.05f},
                 .filter = Filter::BandPass,
                 .cutoff = {from * 1.2f, to * 1.2f, seconds},
                 .q = 3.f,
                 .gain = 0.35f,
                 .seed = seed};
    MixInto(b, Render(breath, seconds));
    return b;
}

Buffer Thud(float from, float to, float tau, float gain) {
    // With decayTau set, the ADSR is ignored and Render lasts exactly the held time.
    Voice v{.wave = Wave::Sine, .pitch = {from, to, tau * 2}, .decayTau = tau, .gain = gain};
    // Five time constants bring the level down to e^-5, under 1%, and the pitch glide has ended at
    // 2 tau.
    return Render(v, tau * 5);
}

Buffer Blast(float seconds, float boomHz, uint32_t seed) {
    // Noise pitched at kRate draws a new value every sample. Sweeping down to 3000 Hz holds each
    // value for about 14.7 samples, so the hiss turns grainy as it fades.
    Voice noise{.wave = Wave::Noise,
                .pitch = {kRate, 3000.f, seconds},
                .decayTau = seconds * 0.3f,
                .filter = Filter::LowPass,
                .cutoff = {6000.f, 250.f, seconds * 0.7f},
                .q = 0.9f,
                .seed = seed};
    Buffer b = Render(noise, seconds);
    Voice boom{.wave = Wave::Sine,
               .pitch = {boomHz, boomHz * 0.35f, seconds * 0.5f},
               .decayTau = seconds * 0.22f,
               .gain = 0.9f};
    MixInto(b, Render(boom, seconds));
    Drive(b, 2.2f);
    return b;
}

Buffer Whoosh(Sweep centre, float q, Adsr env, float held, uint32_t seed) {
    Voice v{.wave = Wave::Noise,
            .pitch = {kRate, kRate, 0},
            .env = env,
            .filter = Filter::BandPass,
            .cutoff = centre,
            .q = q,
            .seed = seed};
    return Render(v, held);
}

} // namespace assetgen::synth
