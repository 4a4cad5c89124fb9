// The bosses' sounds and the boss-warning alarm. The rumble, the drill and the thunder are
// asked for every frame and replayed as soon as they end (the thunder is even rewound every
// fifth frame), so they are steady textures without a strong attack or a fading tail.
#include "assetgen/core/registry.h"
#include "assetgen/synth/sfx.h"
#include "assetgen/synth/wav.h"

#include <cmath>

using namespace assetgen;
using namespace assetgen::synth;

namespace {

Bytes Bounce() {
    // "Poyon": a rubbery boing that wobbles as it settles.
    Voice v{.wave = Wave::Sine,
            .pitch = {140.f, 420.f, 0.12f},
            .vibratoHz = 11.f,
            .vibratoSemis = 1.2f,
            .env = {0.004f, 0.15f, 0.5f, 0.2f}};
    Buffer b = Render(v, 0.3f);
    Voice body{.wave = Wave::Triangle,
               .pitch = {70.f, 210.f, 0.12f},
               .vibratoHz = 11.f,
               .vibratoSemis = 1.2f,
               .env = {0.004f, 0.15f, 0.4f, 0.2f},
               .gain = 0.7f};
    MixInto(b, Render(body, 0.3f));
    return FinishWav(b, 0.85f);
}

Bytes Rumble() {
    // "Gogo": a heavy rolling rumble, steady from its first moment to its last.
    Voice noise{.wave = Wave::Noise,
                .pitch = {900.f, 900.f, 0},
                .env = {0.02f, 0.f, 1.f, 0.02f},
                .filter = Filter::LowPass,
                .cutoff = {260.f, 260.f, 0},
                .q = 1.3f,
                .seed = 81};
    Buffer b = Render(noise, 0.9f);
    Voice growl{.wave = Wave::Saw,
                .pitch = {48.f, 48.f, 0},
                .vibratoHz = 7.f,
                .vibratoSemis = 0.6f,
                .env = {0.02f, 0.f, 1.f, 0.02f},
                .filter = Filter::LowPass,
                .cutoff = {300.f, 300.f, 0},
                .gain = 0.5f};
    MixInto(b, Render(growl, 0.9f));
    // The rolling body thumps the floor about eight times a second.
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= 0.75f + 0.25f * float(std::sin(2.0 * 3.14159265 * 8.0 * double(i) / kRate));
    Drive(b, 1.8f);
    // Dense and replayed back to back while the boss rolls: kept lower than the one-shots.
    return FinishWav(b, 0.6f);
}

Bytes Fall() {
    // "Rakka": the falling whistle of something heavy coming down.
    Voice v{.wave = Wave::Sine,
            .pitch = {2200.f, 380.f, 1.3f},
            .vibratoHz = 5.f,
            .vibratoSemis = 0.15f,
            .env = {0.08f, 0.f, 1.f, 0.12f}};
    Buffer b = Render(v, 1.3f);
    Buffer air = Whoosh({1800.f, 500.f, 1.3f}, 1.5f, {0.2f, 0.f, 1.f, 0.12f}, 1.3f, 91);
    MixInto(b, air, 0, 0.3f);
    return FinishWav(b, 0.7f);
}

Bytes BigBlast() {
    // A heavier, longer blast than the swarm's, with a second crack on the rebound.
    Buffer b = Blast(1.6f, 80.f, 101);
    MixInto(b, Blast(0.7f, 140.f, 102), Samples(0.09), 0.45f);
    return FinishWav(b, 0.89f);
}

Bytes Thunder() {
    // "Suna": an electric sand-storm of crackles over a mains buzz.
    Rng rng(111);
    Buffer b(Samples(0.6), 0.f);
    Osc buzz{.wave = Wave::Saw};
    OnePole hp;
    float gate = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % 220 == 0) gate = rng.Unit() < 0.45f ? rng.Unit() : 0.f; // a new crackle every 5 ms
        float crack = hp.HighPass(rng.Uniform(), 2500.f) * gate;
        b[i] = crack + 0.25f * buzz.Step(120.0) + 0.15f * buzz.Step(0.0);
    }
    Fade(b, 0.004f, 0.05f);
    LowPass(b, 7000.f); // crackle, not hiss
    Drive(b, 1.4f);
    return FinishWav(b, 0.7f);
}

Bytes Rocket() {
    // A missile leaving its rack: a fizzing ignition and a roar that rushes away.
    Buffer b = Whoosh({500.f, 2600.f, 0.7f}, 0.8f, {0.03f, 0.2f, 0.6f, 0.35f}, 0.5f, 121);
    Voice roar{.wave = Wave::Noise,
               .pitch = {6000.f, 6000.f, 0},
               .env = {0.01f, 0.3f, 0.4f, 0.35f},
               .filter = Filter::LowPass,
               .cutoff = {1200.f, 300.f, 0.8f},
               .q = 1.f,
               .seed = 122};
    MixInto(b, Render(roar, 0.5f), 0, 1.3f);
    Voice whine{.wave = Wave::Saw,
                .pitch = {300.f, 900.f, 0.8f},
                .env = {0.05f, 0.2f, 0.4f, 0.3f},
                .filter = Filter::LowPass,
                .cutoff = {1500.f, 1500.f, 0},
                .gain = 0.15f};
    MixInto(b, Render(whine, 0.5f));
    return FinishWav(b, 0.8f);
}

Bytes Drill() {
    // The warship's drill: a grinding motor whine with a chattering bit.
    Buffer b;
    const float partials[3] = {110.f, 165.f, 220.5f};
    for (float f : partials) {
        Voice motor{.wave = Wave::Saw,
                    .pitch = {f, f, 0},
                    .vibratoHz = 17.f,
                    .vibratoSemis = 0.25f,
                    .env = {0.02f, 0.f, 1.f, 0.02f},
                    .filter = Filter::BandPass,
                    .cutoff = {f * 6.f, f * 6.f, 0},
                    .q = 1.5f,
                    .gain = 0.5f};
        MixInto(b, Render(motor, 1.0f));
    }
    Voice grit{.wave = Wave::Noise,
               .pitch = {kRate, kRate, 0},
               .env = {0.02f, 0.f, 1.f, 0.02f},
               .filter = Filter::BandPass,
               .cutoff = {3000.f, 3000.f, 0},
               .q = 2.f,
               .gain = 0.4f,
               .seed = 131};
    Buffer g = Render(grit, 1.0f);
    for (size_t i = 0; i < g.size(); ++i)
        g[i] *= float((i / 1470) % 2); // 30 chatters a second
    MixInto(b, g);
    Drive(b, 2.f);
    return FinishWav(b, 0.6f); // a steady texture, like the rumble
}

Bytes MachineGun() {
    // A burst of six rounds, twelve a second: each a sharp crack over a short punch.
    Buffer b;
    for (int i = 0; i < 6; ++i) {
        Voice crack{.wave = Wave::Noise,
                    .pitch = {kRate, kRate, 0},
                    .decayTau = 0.025f,
                    .filter = Filter::HighPass,
                    .cutoff = {900.f, 900.f, 0},
                    .seed = uint32_t(141 + i)};
        int at = Samples(i / 12.0);
        MixInto(b, Render(crack, 0.08f), at);
        MixInto(b, Thud(160.f, 55.f, 0.03f, 0.9f), at);
    }
    Drive(b, 2.5f);
    return FinishWav(b, 0.85f);
}

Bytes Alarm() {
    // The boss warning: a two-tone siren, four calls, each a hard square whose top is dulled
    // so it warns without hurting. It holds the boss music back until it ends.
    Buffer b;
    for (int call = 0; call < 4; ++call) {
        for (int half = 0; half < 2; ++half) {
            float f = half ? 660.f : 880.f;
            Voice v{.wave = Wave::Square,
                    .pulse = 0.5f,
                    .pitch = {f, f, 0},
                    .vibratoHz = 6.f,
                    .vibratoSemis = 0.1f,
                    .env = {0.01f, 0.05f, 0.85f, 0.04f},
                    .filter = Filter::LowPass,
                    .cutoff = {2800.f, 2800.f, 0},
                    .q = 0.9f};
            MixInto(b, Render(v, 0.41f), Samples(call * 0.95 + half * 0.45));
            Voice under = v;
            under.wave = Wave::Saw;
            under.pitch = {f / 2, f / 2, 0};
            under.gain = 0.4f;
            MixInto(b, Render(under, 0.41f), Samples(call * 0.95 + half * 0.45));
        }
    }
    AddReverb(b, 0.25f, 0.5f);
    return FinishWav(b, 0.8f);
}

Register r0("Data/SOUND/効果音/poyon2.wav", Bounce);
Register r1("Data/SOUND/効果音/gogo.wav", Rumble);
Register r2("Data/SOUND/効果音/rakka.wav", Fall);
Register r3("Data/SOUND/効果音/bom12.wav", BigBlast);
Register r4("Data/SOUND/効果音/suna.wav", Thunder);
Register r5("Data/SOUND/効果音/rocket.wav", Rocket);
Register r6("Data/SOUND/効果音/CleanerA@08.wav", Drill);
Register r7("Data/SOUND/効果音/MachineGunA@08.wav", MachineGun);
Register r8("Data/SOUND/効果音/AlarumA@08.wav", Alarm);

} // namespace
