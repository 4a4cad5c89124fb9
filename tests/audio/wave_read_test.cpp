/*
 * Tests the wave reader against RIFF files built in memory. Each file is written under a temporary
 * asset root, opened by its game path, and checked for the format block it yields and the data
 * bytes a read returns. A table of cases covers chunk order, pad bytes, long format chunks, short
 * or lying data sizes and rejected files. Separate tests cover a missing file, reads past the end
 * followed by Reset, reads that cross buffer refills, data counts capped at the file length, and
 * one reader opened twice.
 */
#include "audio/sound_fixtures.h"
#include "audio/wave_read.h"
#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sys/stat.h>

using namespace qmtest;

namespace {

// Fills n bytes with i*7+3, truncated to a byte, so a shifted or dropped byte changes the
// comparison. For example, bytes 0, 1 and 2 are 3, 10 and 17, and because 7 is odd the pattern
// repeats only every 256 bytes.
Bytes Counting(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + 3);
    return b;
}

// Takes a by value, so the caller's vector stays unchanged and the joined result comes back.
Bytes Cat(Bytes a, const Bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Bytes kData = Counting(100);
// A PCM header with 2 channels, 22050 Hz and 16 bits; the plain-PCM checks expect block align 4,
// which is 2 channels times 2 bytes.
const Bytes kPcmFmt = FmtBody(1, 2, 22050, 16);
// An ADPCM-like header: tag 2, then the extra-size field and four extra bytes.
const Bytes kAdpcmFmt = Cat(FmtBody(2, 1, 11025, 4), Bytes{4, 0, 0xA1, 0xB2, 0xC3, 0xD4});

// The fields after opens are checked only for rows that open; tag and cbSize are the values
// expected in the reader's format block.
struct ReaderCase {
    const char *name;
    Bytes file;
    bool opens;
    uint16_t tag = 0;
    uint16_t cbSize = 0;
    Bytes extra{};         // format bytes after the 18-byte header
    bool dataReads = true; // the whole data chunk can be read
};

std::vector<ReaderCase> ReaderCases() {
    Bytes listBody = {'I', 'N', 'F', 'O', 'x'}; // odd size: the reader must skip the pad byte
    Bytes truncated = Riff("WAVE", {{"fmt ", kPcmFmt}, {"data", kData}});
    // Cutting the file to 10 bytes leaves it short of the 12-byte RIFF header of tag, size and
    // form type.
    truncated.resize(10);
    // For PCM the expected cbSize stays 0 and no extra bytes are compared, even when the format
    // chunk carries six more. Only the non-PCM row expects its four extra bytes kept. The last row
    // declares 200 extra bytes but supplies two, so it must be rejected.
    return {
        {"plain_pcm", Riff("WAVE", {{"fmt ", kPcmFmt}, {"data", kData}}), true, 1, 0},
        {"pcm_with_long_format_chunk",
         Riff("WAVE", {{"fmt ", Cat(kPcmFmt, Bytes{6, 0, 9, 9, 9, 9, 9, 9})}, {"data", kData}}),
         true, 1, 0},
        {"non_pcm_keeps_extra_bytes", Riff("WAVE", {{"fmt ", kAdpcmFmt}, {"data", kData}}), true, 2,
         4, Bytes{0xA1, 0xB2, 0xC3, 0xD4}},
        {"list_before_format",
         Riff("WAVE", {{"LIST", listBody}, {"fmt ", kPcmFmt}, {"data", kData}}), true, 1, 0},
        {"list_before_data", Riff("WAVE", {{"fmt ", kPcmFmt}, {"LIST", listBody}, {"data", kData}}),
         true, 1, 0},
        {"data_before_format", Riff("WAVE", {{"data", kData}, {"fmt ", kPcmFmt}}), true, 1, 0},
        // A data chunk that claims more than the file holds gives what is there.
        {"short_data_chunk",
         Riff("WAVE", {{"fmt ", kPcmFmt}, {"data", kData, int64_t(kData.size() + 60)}}), true, 1,
         0},
        {"not_riff", Riff("WAVE", {{"fmt ", kPcmFmt}, {"data", kData}}, "RIFX"), false},
        {"not_wave", Riff("AVI ", {{"fmt ", kPcmFmt}, {"data", kData}}), false},
        {"truncated_header", truncated, false},
        {"empty_file", Bytes{}, false},
        {"no_format_chunk", Riff("WAVE", {{"data", kData}}), false},
        {"format_chunk_too_small", Riff("WAVE", {{"fmt ", Bytes(12, 1)}, {"data", kData}}), false},
        {"no_data_chunk", Riff("WAVE", {{"fmt ", kPcmFmt}}), false},
        {"non_pcm_extra_bytes_missing",
         Riff("WAVE", {{"fmt ", Cat(FmtBody(2, 1, 11025, 4), Bytes{200, 0, 1, 2})}}), false},
    };
}

class WaveReader : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own root; mkdir failures are ignored, so a directory that already
        // exists is reused.
        root_ = TempDir() + "/reader";
        ::mkdir(root_.c_str(), 0755);
        ::mkdir((root_ + "/Data").c_str(), 0755);
        // Points game paths at root_, so Open can find the files Put writes under root_/Data.
        qm::SetAssetRoot(root_);
    }
    // Writes the file under the asset root and returns its game path.
    std::string Put(const std::string &name, const Bytes &b) {
        WriteBytes(root_ + "/Data/" + name, b);
        // The returned path uses a backslash while the file was written with a slash; the tests
        // rely on Open resolving the one to the other.
        return "Data\\" + name;
    }
    std::string root_;
};

TEST_F(WaveReader, ReadsFormatAndDataOrRejectsTheFile) {
    for (const ReaderCase &c : ReaderCases()) {
        SCOPED_TRACE(c.name);
        std::string path = Put(std::string(c.name) + ".wav", c.file);
        CWaveSoundRead reader;
        HRESULT hr = reader.Open(path.c_str());
        if (!c.opens) {
            EXPECT_EQ(hr, E_FAIL);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        ASSERT_NE(reader.Format, nullptr);
        EXPECT_EQ(reader.Format->wFormatTag, c.tag);
        EXPECT_EQ(reader.Format->cbSize, c.cbSize);
        if (c.tag == 1) {
            EXPECT_EQ(reader.Format->nChannels, 2);
            EXPECT_EQ(reader.Format->nSamplesPerSec, 22050u);
            EXPECT_EQ(reader.Format->nBlockAlign, 4);
            EXPECT_EQ(reader.Format->wBitsPerSample, 16);
        }
        // The extra bytes are read directly after the WAVEFORMATEX struct; rows with no expected
        // extra compare zero bytes.
        const BYTE *extra = reinterpret_cast<const BYTE *>(reader.Format) + sizeof(WAVEFORMATEX);
        EXPECT_EQ(Bytes(extra, extra + c.extra.size()), c.extra);

        // The buffer is filled with 0xEE and n is preset to 12345, so a read that writes nothing
        // or leaves the count unset fails. The buffer is sized from cksize, which for
        // short_data_chunk must already be capped at the 100 bytes present.
        Bytes got(reader.DataChunk.cksize, 0xEE);
        UINT n = 12345;
        hr = reader.Read(UINT(got.size()), got.data(), &n);
        if (c.dataReads) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_EQ(n, kData.size());
            EXPECT_EQ(got, kData);
        } else {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_EQ(n, 0u);
        }
    }
}

TEST_F(WaveReader, MissingFileFails) {
    CWaveSoundRead reader;
    EXPECT_EQ(reader.Open("Data\\no_such.wav"), E_FAIL);
    // A failed Open leaves Format null, and Close still returns S_OK.
    EXPECT_EQ(reader.Format, nullptr);
    EXPECT_EQ(reader.Close(), S_OK);
}

TEST_F(WaveReader, OverlongReadReturnsWhatRemainsThenNothing) {
    std::string path = Put("overlong.wav", Riff("WAVE", {{"fmt ", kPcmFmt}, {"data", kData}}));
    CWaveSoundRead reader;
    ASSERT_EQ(reader.Open(path.c_str()), S_OK);
    Bytes got(40);
    UINT n = 0;
    ASSERT_EQ(reader.Read(40, got.data(), &n), S_OK);
    EXPECT_EQ(n, 40u);
    EXPECT_EQ(got, Bytes(kData.begin(), kData.begin() + 40));

    got.assign(1000, 0);
    // After 40 bytes only 60 remain, so asking for 1000 returns those 60 with S_OK; the next read
    // returns 0 bytes, again with S_OK.
    ASSERT_EQ(reader.Read(1000, got.data(), &n), S_OK);
    EXPECT_EQ(n, 60u);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 60), Bytes(kData.begin() + 40, kData.end()));

    ASSERT_EQ(reader.Read(1000, got.data(), &n), S_OK);
    EXPECT_EQ(n, 0u);

    // Reset goes back to the first data byte.
    ASSERT_EQ(reader.Reset(), S_OK);
    ASSERT_EQ(reader.Read(5, got.data(), &n), S_OK);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 5), Bytes(kData.begin(), kData.begin() + 5));
}

// Data far larger than the file layer's I/O buffer, read in uneven pieces that straddle its
// refills, must come out byte for byte.
TEST_F(WaveReader, LargeDataSurvivesBufferRefills) {
    // An odd data size and 3001-byte pieces, behind a 9000-byte LIST chunk, keep read boundaries
    // from lining up with buffer boundaries. The loop stops at the first read that returns no
    // bytes.
    Bytes big = Counting(50001);
    std::string path =
        Put("big.wav",
            Riff("WAVE",
                 {{"fmt ", FmtBody(1, 1, 8000, 8)}, {"LIST", Bytes(9000, 0x55)}, {"data", big}}));
    CWaveSoundRead reader;
    ASSERT_EQ(reader.Open(path.c_str()), S_OK);
    Bytes got;
    Bytes piece(3001);
    UINT n = 0;
    do {
        ASSERT_EQ(reader.Read(UINT(piece.size()), piece.data(), &n), S_OK);
        got.insert(got.end(), piece.begin(), piece.begin() + n);
    } while (n > 0);
    EXPECT_EQ(got, big);
}

// The data count sizes the caller's sound buffer: a 48-byte file claiming 256 MB must count
// only the bytes it has, wherever the lie sits (last chunk, or a chunk followed by others).
TEST_F(WaveReader, DataClaimIsCappedAtWhatTheFileHolds) {
    const Bytes four = {1, 2, 3, 4};
    struct Case {
        const char *name;
        Bytes file;
        DWORD expected;
        bool reported;
    } cases[] = {
        {"claim_256mb.wav", Riff("WAVE", {{"fmt ", kPcmFmt}, {"data", four, 0x0FFFFFFF}}), 4, true},
        {"claim_4gb.wav", Riff("WAVE", {{"fmt ", kPcmFmt}, {"data", four, 0xFFFFFFFF}}), 4, true},
        {"claim_then_list.wav",
         Riff("WAVE", {{"fmt ", kPcmFmt}, {"data", four, 0x0FFFFFFF}, {"LIST", Bytes(6, 9)}}),
         4 + 8 + 6, true},
        {"honest.wav", Riff("WAVE", {{"fmt ", kPcmFmt}, {"data", four}}), 4, false},
    };
    // The file is 12 bytes of RIFF header, 8+16 of format chunk and 8+4 of data chunk, which makes
    // 48.
    ASSERT_EQ(cases[0].file.size(), 48u);
    // The cap counts from the data start to the end of the file, so in claim_then_list the
    // trailing LIST chunk's 8-byte header and 6-byte body are counted: 4+8+6 = 18.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Put(c.name, c.file);
        CWaveSoundRead reader;
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(reader.Open(path.c_str()), S_OK);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(reader.DataChunk.cksize, c.expected);
        EXPECT_EQ(said.find(c.name) != std::string::npos, c.reported) << said;
        Bytes got(64, 0);
        UINT n = 0;
        ASSERT_EQ(reader.Read(64, got.data(), &n), S_OK);
        EXPECT_EQ(n, c.expected);
        EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), four);
    }
}

TEST_F(WaveReader, SecondOpenReplacesTheFirstFile) {
    // a.wav carries a non-PCM format with extra bytes, and b.wav is 8-bit mono with 4 data bytes.
    // The second Open must replace both the format and the data position, so a 10-byte read yields
    // 4 bytes.
    std::string a = Put("a.wav", Riff("WAVE", {{"fmt ", kAdpcmFmt}, {"data", kData}}));
    std::string b =
        Put("b.wav", Riff("WAVE", {{"fmt ", FmtBody(1, 1, 8000, 8)}, {"data", Bytes{1, 2, 3, 4}}}));
    CWaveSoundRead reader;
    ASSERT_EQ(reader.Open(a.c_str()), S_OK);
    ASSERT_EQ(reader.Open(b.c_str()), S_OK);
    EXPECT_EQ(reader.Format->wFormatTag, 1);
    EXPECT_EQ(reader.Format->nSamplesPerSec, 8000u);
    Bytes got(10);
    UINT n = 0;
    ASSERT_EQ(reader.Read(10, got.data(), &n), S_OK);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(reader.Close(), S_OK);
    // A second Close on an already closed reader still returns S_OK.
    EXPECT_EQ(reader.Close(), S_OK);
}

} // namespace
