/*
 * Turns float buffers into 16-bit PCM RIFF WAVE bytes. Samples are clipped and rounded to int16,
 * then written after a 44-byte header whose sizes come from the sample count, all in little-endian
 * order. FinishWav chains Normalize, Fade and WriteWav.
 */
#include "assetgen/synth/wav.h"

#include <algorithm>
#include <cmath>

namespace assetgen::synth {

namespace {
void Put32(Bytes &b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(Bytes &b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void PutTag(Bytes &b, const char *tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(tag[i]));
}
} // namespace

int16_t ToPcm16(float s) {
    float c = std::clamp(s, -1.f, 1.f);
    // Clipping first maps ±1 to ±32767, symmetric, so -32768 is never produced.
    return int16_t(std::lround(c * 32767.f));
}

Bytes WriteWav16(const std::vector<int16_t> &interleaved, int channels, int rate) {
    const uint32_t data = uint32_t(interleaved.size() * 2);
    Bytes b;
    b.reserve(44 + data);
    PutTag(b, "RIFF");
    // The RIFF size counts everything after its own first eight bytes: the 36 header bytes that
    // follow plus the data.
    Put32(b, 36 + data);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, uint16_t(channels));
    Put32(b, uint32_t(rate));
    // The byte rate and block align follow from two bytes per sample; mono at 44100 gives 88200
    // bytes per second and 2 bytes per frame.
    Put32(b, uint32_t(rate * channels * 2));
    Put16(b, uint16_t(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, data);
    for (int16_t s : interleaved)
        Put16(b, uint16_t(s));
    return b;
}

Bytes WriteWav(const Buffer &mono) {
    std::vector<int16_t> pcm(mono.size());
    std::transform(mono.begin(), mono.end(), pcm.begin(), ToPcm16);
    return WriteWav16(pcm, 1, kRate);
}

} // namespace assetgen::synth

namespace assetgen::synth {

Bytes FinishWav(Buffer b, float peak) {
    Normalize(b, peak);
    // Fading after scaling brings the ends down to zero from the normalised level.
    Fade(b, 0.001f, 0.004f);
    return WriteWav(b);
}

} // namespace assetgen::synth
