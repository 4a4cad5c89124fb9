// Shared by the sound tests: crafted RIFF files, tones, MP3 pieces encoded here with LAME,
// and the capture of what OpenAL Soft really played. The capture uses OpenAL Soft's
// file-writing backend, configured before the first OpenAL call of the test program.
#pragma once

#include <lame/lame.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qmtest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes &b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutId(Bytes &b, const char *id) {
    b.insert(b.end(), id, id + 4);
}

struct Chunk {
    std::string id;
    Bytes body;
    int64_t sizeOverride = -1; // a size field that lies about the body
};

// A RIFF file of the given form type. Odd-sized bodies get their pad byte.
inline Bytes Riff(const char *form, const std::vector<Chunk> &chunks, const char *outer = "RIFF") {
    Bytes inner;
    PutId(inner, form);
    for (const Chunk &c : chunks) {
        PutId(inner, c.id.c_str());
        Put32(inner, c.sizeOverride >= 0 ? uint32_t(c.sizeOverride) : uint32_t(c.body.size()));
        inner.insert(inner.end(), c.body.begin(), c.body.end());
        if (c.body.size() & 1) inner.push_back(0);
    }
    Bytes out;
    PutId(out, outer);
    Put32(out, uint32_t(inner.size()));
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

inline Bytes FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes b;
    uint16_t align = uint16_t(channels * bits / 8);
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * align);
    Put16(b, align);
    Put16(b, bits);
    return b;
}

inline Bytes Samples16(const std::vector<int16_t> &s) {
    Bytes b;
    for (int16_t v : s)
        Put16(b, uint16_t(v));
    return b;
}

inline std::vector<int16_t> Tone(int rate, double seconds, double hz, double amplitude = 0.5) {
    std::vector<int16_t> s(size_t(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(
            std::lround(32767.0 * amplitude * std::sin(2.0 * M_PI * hz * double(i) / rate)));
    return s;
}

// A plain 16-bit mono PCM wave file.
inline Bytes ToneWav(int rate, double seconds, double hz) {
    return Riff("WAVE", {{"fmt ", FmtBody(1, 1, uint32_t(rate), 16)},
                         {"data", Samples16(Tone(rate, seconds, hz))}});
}

inline void WriteBytes(const std::string &path, const Bytes &b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

// A fresh folder for this process's files, removed again when the program ends.
inline std::string TempDir() {
    struct Owner {
        std::string path;
        Owner() {
            char tmpl[] = "/tmp/qm_sound_XXXXXX";
            if (const char *d = ::mkdtemp(tmpl)) path = d;
        }
        ~Owner() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    };
    static Owner dir;
    return dir.path;
}

inline std::string CaptureFile() {
    return TempDir() + "/capture.wav";
}

// Sends all OpenAL output of this process to CaptureFile(). Must run before OpenAL is first
// used; the test programs call it from a static initialiser.
inline bool UseWaveCapture() {
    std::string conf = TempDir() + "/alsoft.conf";
    std::ofstream f(conf, std::ios::trunc);
    f << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
         "frequency = 44100\nhrtf = false\n[wave]\nfile = "
      << CaptureFile() << "\n";
    f.close();
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    return true;
}

inline void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// What was played: the channels summed to one signal, as floats in -1..1.
struct Capture {
    int rate = 0;
    std::vector<float> signal;
    double Seconds() const { return rate ? double(signal.size()) / rate : 0.0; }
};

inline uint32_t Get32(const Bytes &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
inline uint16_t Get16(const Bytes &b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

inline Capture ReadCapture(const std::string &path = CaptureFile()) {
    Capture c;
    std::ifstream f(path, std::ios::binary);
    Bytes b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return c;
    int channels = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = Get32(b, at + 4);
        size_t body = at + 8;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && body + 16 <= b.size()) {
            channels = Get16(b, body + 2);
            c.rate = int(Get32(b, body + 4));
            bits = Get16(b, body + 14);
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            // The writer fills in the size when the device closes; trust the file otherwise.
            size_t end = size && body + size <= b.size() ? body + size : b.size();
            if (channels <= 0 || bits != 16) return c;
            for (size_t p = body; p + 2 * size_t(channels) <= end; p += 2 * size_t(channels)) {
                float sum = 0;
                for (int ch = 0; ch < channels; ++ch)
                    sum += float(int16_t(Get16(b, p + 2 * size_t(ch)))) / 32768.0f;
                c.signal.push_back(sum);
            }
            return c;
        }
        at = body + size + (size & 1);
    }
    return c;
}

// Root mean square over windows of `ms` milliseconds.
inline std::vector<float> Loudness(const Capture &c, int ms = 10) {
    std::vector<float> out;
    size_t w = size_t(c.rate) * size_t(ms) / 1000;
    if (w == 0) return out;
    for (size_t i = 0; i + w <= c.signal.size(); i += w) {
        double sum = 0;
        for (size_t j = i; j < i + w; ++j)
            sum += double(c.signal[j]) * c.signal[j];
        out.push_back(float(std::sqrt(sum / double(w))));
    }
    return out;
}

// Runs of loud windows, as [first, last] window indices.
struct LoudRun {
    size_t first, last;
    size_t Length() const { return last - first + 1; }
};
inline std::vector<LoudRun> LoudRuns(const std::vector<float> &loud, float threshold = 0.02f) {
    std::vector<LoudRun> runs;
    for (size_t i = 0; i < loud.size(); ++i) {
        if (loud[i] < threshold) continue;
        if (!runs.empty() && runs.back().last + 1 == i)
            runs.back().last = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

// The frequency of a tone between two sample indices, from its upward crossings. The output
// is dithered, so a crossing counts only once the signal has swung clear of the noise.
inline double ToneHz(const Capture &c, size_t from, size_t to) {
    to = std::min(to, c.signal.size());
    float peak = 0;
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::fabs(c.signal[i]));
    const float h = peak * 0.2f;
    bool armed = false;
    size_t first = 0, last = 0, count = 0;
    for (size_t i = from; i < to; ++i) {
        if (c.signal[i] < -h) {
            armed = true;
        } else if (armed && c.signal[i] > h) {
            armed = false;
            if (count == 0) first = i;
            last = i;
            ++count;
        }
    }
    if (count < 2) return 0;
    return double(count - 1) * c.rate / double(last - first);
}

// A mono MP3 of the given samples, encoded with LAME.
inline Bytes EncodeMp3(const std::vector<int16_t> &samples, int rate) {
    lame_global_flags *gf = lame_init();
    lame_set_in_samplerate(gf, rate);
    lame_set_out_samplerate(gf, rate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 64);
    lame_set_quality(gf, 5);
    lame_init_params(gf);
    Bytes out(samples.size() * 5 / 4 + 7200 + 16384);
    std::vector<int16_t> copy = samples;
    int n = lame_encode_buffer(gf, copy.data(), copy.data(), int(copy.size()), out.data(),
                               int(out.size()));
    int m = n >= 0 ? lame_encode_flush(gf, out.data() + n, int(out.size()) - n) : 0;
    lame_close(gf);
    out.resize(n >= 0 && m >= 0 ? size_t(n + m) : 0);
    return out;
}

} // namespace qmtest
