// 16-bit PCM RIFF WAVE files: the format the game's sound buffers are created from.
#pragma once
#include "assetgen/core/registry.h"
#include "assetgen/synth/synth.h"

namespace assetgen::synth {

// Mono at kRate. Samples beyond -1..1 are clipped (recipes normalise below full scale, so
// clipping only guards against a mistake).
Bytes WriteWav(const Buffer &mono);

// Interleaved frames of `channels` 16-bit samples, at `rate`.
Bytes WriteWav16(const std::vector<int16_t> &interleaved, int channels, int rate);

int16_t ToPcm16(float s);

} // namespace assetgen::synth

namespace assetgen::synth {

// The last step of every effect recipe: scale to `peak` (below full scale, so nothing
// clips), soften the first and last milliseconds, and write the mono file.
Bytes FinishWav(Buffer b, float peak = 0.89f);

} // namespace assetgen::synth
