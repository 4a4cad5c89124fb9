// Every sound effect and jingle the generator wrote: a WAV the game's reader accepts (16-bit
// PCM, mono, the mixer's rate), of a sensible length, audible, never clipped, and starting
// without a click.
#include "assetgen/synth/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An unreadable file gives an empty vector, which the 44-byte check then rejects.
std::vector<uint8_t> ReadAll(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Little-endian read; the caller must keep at + 3 inside b.
uint32_t Le32(const std::vector<uint8_t> &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t> &b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

} // namespace

// Checks the canonical 44-byte header: the RIFF size at offset 4 is the file length minus 8, the
// format tag at 20 is 1, the channel count is at 22, the rate at 24 and the bits at 34. The data
// chunk must start at 36, and its size at 40 must cover the rest of the file exactly, so any extra
// chunk fails.
TEST(SoundFiles, EveryWavIsPlayableMonoPcmAtAGoodLevel) {
    const fs::path root = fs::path(QM_DATA_DIR) / "Data" / "SOUND";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    int seen = 0;
    for (const auto &e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".wav") continue;
        ++seen;
        const std::string name = e.path().filename().string();
        auto b = ReadAll(e.path());
        ASSERT_GE(b.size(), 44u) << name;
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0) << name;
        EXPECT_EQ(Le32(b, 4), b.size() - 8) << name;
        EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0) << name;
        EXPECT_EQ(Le16(b, 20), 1) << name << ": PCM";
        EXPECT_EQ(Le16(b, 22), 1) << name << ": mono";
        EXPECT_EQ(Le32(b, 24), uint32_t(assetgen::synth::kRate)) << name;
        EXPECT_EQ(Le16(b, 34), 16) << name;
        ASSERT_EQ(std::memcmp(b.data() + 36, "data", 4), 0) << name;
        const uint32_t data = Le32(b, 40);
        ASSERT_EQ(data, b.size() - 44) << name;

        // Mono 16-bit means two bytes per sample, so n samples last n / kRate seconds.
        const size_t n = data / 2;
        double seconds = double(n) / assetgen::synth::kRate;
        EXPECT_GE(seconds, 0.05) << name;
        EXPECT_LE(seconds, 8.0) << name;
        int peak = 0;
        for (size_t i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(int(int16_t(Le16(b, 44 + 2 * i)))));
        EXPECT_GT(peak, 32767 * 0.3) << name << ": too quiet";
        EXPECT_LT(peak, 32767 * 0.95) << name << ": too close to clipping";
        // The first sample must be within 2% of full scale, about 655, so playback does not open
        // with a step.
        EXPECT_LT(std::abs(int(int16_t(Le16(b, 44)))), 32767 * 0.02) << name << ": clicks on start";
    }
    // An empty tree would otherwise pass with nothing checked.
    EXPECT_GT(seen, 0);
}
