// Every music piece the generator wrote, decoded as the game's player decodes it: 44100 Hz
// stereo, at least a minute long, at the common loudness, unclipped, and all different.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Holds the output format as mpg123 reports it, plus every decoded sample in one vector, so a
// stereo piece stores two values per frame, left then right.
struct Piece {
    long rate = 0;
    int channels = 0;
    std::vector<int16_t> pcm;
};

// Opens the file by path, reads the format once, then reads until mpg123_read returns anything
// other than OK or NEW_FORMAT. The buffer is always treated as 16-bit samples, and the gapless
// flag keeps the length to what was encoded. If the file cannot be opened, the result is an empty
// Piece with rate 0 and channels 0, so that file fails the format checks instead of stopping the
// loop.
Piece Decode(const fs::path &p) {
    Piece d;
    mpg123_init();
    int err = 0;
    mpg123_handle *h = mpg123_new(nullptr, &err);
    mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    if (mpg123_open(h, p.string().c_str()) != MPG123_OK) {
        mpg123_delete(h);
        return d;
    }
    int enc = 0;
    mpg123_getformat(h, &d.rate, &d.channels, &enc);
    unsigned char buf[65536];
    size_t done = 0;
    int r;
    do {
        // The read that ends the loop can still deliver bytes, so they are appended before the
        // loop condition is tested.
        r = mpg123_read(h, buf, sizeof buf, &done);
        const int16_t *s = reinterpret_cast<const int16_t *>(buf);
        d.pcm.insert(d.pcm.end(), s, s + done / 2);
    } while (r == MPG123_OK || r == MPG123_NEW_FORMAT);
    mpg123_close(h);
    mpg123_delete(h);
    return d;
}

} // namespace

TEST(MusicFiles, EveryPieceIsADistinctMinuteLongStereoLoop) {
    const fs::path root = fs::path(QM_DATA_DIR) / "Data" / "SOUND" / "BGM";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    // Holds one ten-second slice per piece; an identical slice from a later file makes insert
    // fail.
    std::set<std::vector<int16_t>> openings;
    int seen = 0;
    for (const auto &e : fs::directory_iterator(root)) {
        if (e.path().extension() != ".mp3") continue;
        ++seen;
        const std::string name = e.path().filename().string();
        Piece p = Decode(e.path());
        EXPECT_EQ(p.rate, 44100) << name;
        ASSERT_EQ(p.channels, 2) << name;
        // Samples divided by two channels give frames. For example, 5,292,000 samples / 2 / 44100
        // = 60 s.
        double seconds = double(p.pcm.size()) / 2 / 44100;
        EXPECT_GE(seconds, 60.0) << name;
        EXPECT_LE(seconds, 90.0) << name;
        double sum = 0;
        int peak = 0;
        for (int16_t s : p.pcm) {
            sum += double(s) * s;
            peak = std::max(peak, std::abs(int(s)));
        }
        // Taken over both channels together, and scaled by 32768 so that a full-scale square wave
        // would read 1.0.
        double rms = std::sqrt(sum / double(p.pcm.size())) / 32768.0;
        EXPECT_NEAR(rms, 0.15, 0.04) << name << ": loudness";
        EXPECT_LT(peak, 32500) << name << ": clipped";
        // Ten seconds from a third of the way in identify a piece.
        size_t from = p.pcm.size() / 3 & ~size_t(1);
        // The start is a third of the sample count with its lowest bit cleared, so it falls on a
        // left sample. 2 * 441000 samples are 441000 frames, which is 10 s at 44100 Hz.
        std::vector<int16_t> slice(p.pcm.begin() + long(from),
                                   p.pcm.begin() + long(from + 2 * 441000));
        EXPECT_TRUE(openings.insert(slice).second) << name << " repeats another piece";
    }
    // An empty directory would otherwise pass with nothing checked.
    EXPECT_GT(seen, 0);
}
