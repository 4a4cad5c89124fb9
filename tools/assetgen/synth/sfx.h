// Sound-effect gestures shared by several recipes: a squeak, a body blow, an explosion, a
// rush of air. Each is a few voices of the synthesizer with fixed proportions.
#pragma once
#include "assetgen/synth/synth.h"

namespace assetgen::synth {

// A mouse squeak: a thin sine with a fast flutter, gliding from `from` to `to` Hz.
Buffer Squeak(float from, float to, float seconds, float flutterHz, uint32_t seed);

// A soft body blow: a low sine dropping in pitch, decaying with `tau`.
Buffer Thud(float from, float to, float tau, float gain);

// An explosion: rumbling noise whose brightness falls away, over a sinking boom at `boomHz`.
Buffer Blast(float seconds, float boomHz, uint32_t seed);

// A rush of air: band-passed noise whose centre follows `centre`, shaped by `env`.
Buffer Whoosh(Sweep centre, float q, Adsr env, float held, uint32_t seed);

} // namespace assetgen::synth
