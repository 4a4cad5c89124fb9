// The mice's cries and the blasts and shots of the swarm. The five-copy sounds overlap a lot
// when a crowd is hit at once, so each is short and its attack is kept clean.
#include "assetgen/core/registry.h"
#include "assetgen/synth/sfx.h"
#include "assetgen/synth/wav.h"

using namespace assetgen;
using namespace assetgen::synth;

namespace {

Bytes KnockOutCry() {
    // "Chuuu!": a long falling squeal over the blow that ended the mouse.
    Buffer b = Squeak(3200.f, 1300.f, 0.42f, 26.f, 11);
    MixInto(b, Thud(180.f, 60.f, 0.05f, 0.9f));
    return FinishWav(b, 0.85f);
}

Bytes HitCry() {
    // A wet squelch with a short yelp: also the menus' "back".
    Voice squelch{.wave = Wave::Noise,
                  .pitch = {kRate, kRate, 0},
                  .decayTau = 0.05f,
                  .filter = Filter::BandPass,
                  .cutoff = {1800.f, 300.f, 0.12f},
                  .q = 4.f,
                  .seed = 21};
    Buffer b = Render(squelch, 0.2f);
    MixInto(b, Thud(220.f, 70.f, 0.04f, 0.8f));
    MixInto(b, Squeak(2600.f, 1900.f, 0.12f, 30.f, 22), Samples(0.02), 0.6f);
    return FinishWav(b, 0.8f);
}

Bytes AttackSqueak() {
    // A quick rising "kyu!": the mouse lunges, and the menus confirm a choice.
    Buffer b = Squeak(1700.f, 3300.f, 0.11f, 34.f, 31);
    MixInto(b, Squeak(2900.f, 3500.f, 0.07f, 34.f, 32), Samples(0.09), 0.8f);
    return FinishWav(b, 0.8f);
}

Bytes SmallBlast() {
    return FinishWav(Blast(0.9f, 110.f, 41), 0.89f);
}

Bytes SoundRing() {
    // The antenna mouse's ring: a wobbling, widening "bwoong" with a metallic edge.
    Voice tone{.wave = Wave::Triangle,
               .pitch = {320.f, 180.f, 0.6f},
               .vibratoHz = 9.f,
               .vibratoSemis = 1.5f,
               .env = {0.01f, 0.15f, 0.6f, 0.3f}};
    Buffer b = Render(tone, 0.35f);
    Voice ring{.wave = Wave::Sine,
               .pitch = {960.f, 540.f, 0.6f},
               .vibratoHz = 9.f,
               .vibratoSemis = 1.5f,
               .env = {0.01f, 0.1f, 0.4f, 0.3f},
               .gain = 0.35f};
    MixInto(b, Render(ring, 0.35f));
    Echo(b, 0.09f, 0.35f, 0.5f, 3);
    return FinishWav(b, 0.8f);
}

Bytes Laser() {
    // "Pew": a bright square diving in pitch, with a thinner echo of itself.
    Voice v{.wave = Wave::Square,
            .pulse = 0.3f,
            .pitch = {2400.f, 260.f, 0.24f},
            .decayTau = 0.12f,
            .filter = Filter::LowPass,
            .cutoff = {7000.f, 1500.f, 0.24f},
            .q = 1.2f};
    Buffer b = Render(v, 0.3f);
    Echo(b, 0.06f, 0.3f, 0.35f, 2);
    return FinishWav(b, 0.75f);
}

Register r0("Data/SOUND/効果音/DamageB@11.wav", KnockOutCry);
Register r1("Data/SOUND/効果音/SLUDGE.wav", HitCry);
Register r2("Data/SOUND/効果音/MissB@11.wav", AttackSqueak);
Register r3("Data/SOUND/効果音/bigshot1.wav", SmallBlast);
Register r4("Data/SOUND/効果音/BoomB@11.wav", SoundRing);
Register r5("Data/SOUND/効果音/laser02.wav", Laser);

} // namespace
