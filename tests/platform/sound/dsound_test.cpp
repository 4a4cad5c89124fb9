/*
 * Tests a DirectSound implementation through its COM-style interfaces: which formats and sizes
 * buffer creation accepts, how Lock splits a range, control ranges, duplicates, replay and the
 * primary buffer. The last two tests measure what actually reached the output by reading the
 * capture. The fixture opens the device in SetUp and records every buffer made through Make in
 * made_. TearDown releases those buffers first and the device last. A test that releases a buffer
 * itself must first remove it from made_. The output tests call TearDown early and then clear
 * made_ and ds_ so the second run of TearDown finds nothing.
 */
#include "audio/sound_fixtures.h"
#include "platform/sound/dsound.h"

#include <gtest/gtest.h>

using namespace qmtest;

namespace {

// Initialised during static initialisation, so the call happens before any fixture creates the
// device.
const bool kCapture = UseWaveCapture();

// Default flags for Make; the control tests depend on the frequency, pan and volume controls being
// present here.
constexpr DWORD kGameFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                             DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;

// Builds a format whose derived fields match the layout. For example, 2 channels of 16 bits give
// nBlockAlign 4, and at 44100 Hz that gives nAvgBytesPerSec 176400. The tag parameter lets a case
// pass a non-PCM tag.
WAVEFORMATEX Format(WORD channels, DWORD rate, WORD bits, WORD tag = WAVE_FORMAT_PCM) {
    WAVEFORMATEX f{};
    f.wFormatTag = tag;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = WORD(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

class DirectSound : public ::testing::Test {
  protected:
    // A failed ASSERT here stops the test before its body runs. The priority level is set because
    // DirectSound requires it before the primary buffer's format may be changed.
    void SetUp() override {
        ASSERT_EQ(DirectSoundCreate8(nullptr, &ds_, nullptr), DS_OK);
        ASSERT_TRUE(ds_->HasDevice()) << "the capture device did not open";
        ASSERT_EQ(ds_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override {
        // Buffers are released before the device that created them.
        for (LPDIRECTSOUNDBUFFER b : made_)
            b->Release();
        // ds_ may be null, either because SetUp failed early or because an output test already
        // tore down and nulled it.
        if (ds_) ds_->Release();
    }
    LPDIRECTSOUNDBUFFER Make(const WAVEFORMATEX &f, DWORD bytes, DWORD flags = kGameFlags,
                             HRESULT *result = nullptr) {
        // Only the flags, size and format are filled in; every other field stays zero.
        DSBUFFERDESC d{};
        d.dwSize = sizeof(DSBUFFERDESC);
        d.dwFlags = flags;
        d.dwBufferBytes = bytes;
        // lpwfxFormat is a non-const pointer in the descriptor, hence the cast; the format is only
        // read.
        d.lpwfxFormat = const_cast<WAVEFORMATEX *>(&f);
        LPDIRECTSOUNDBUFFER b = nullptr;
        HRESULT hr = ds_->CreateSoundBuffer(&d, &b, nullptr);
        // Failed creations are reported through result and leave nothing in made_, so they need no
        // release.
        if (result) *result = hr;
        if (b) made_.push_back(b);
        return b;
    }
    // A buffer holding the given bytes.
    LPDIRECTSOUNDBUFFER Filled(const WAVEFORMATEX &f, const Bytes &bytes) {
        // Returns nullptr when creation fails, and callers ASSERT on that. Locking the whole
        // buffer from offset 0 yields a single part, so p2 and n2 are only passed back to Unlock.
        LPDIRECTSOUNDBUFFER b = Make(f, DWORD(bytes.size()));
        if (!b) return nullptr;
        LPVOID p1 = nullptr, p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        EXPECT_EQ(b->Lock(0, DWORD(bytes.size()), &p1, &n1, &p2, &n2, 0), DS_OK);
        std::memcpy(p1, bytes.data(), n1);
        EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
        return b;
    }
    LPDIRECTSOUND8 ds_ = nullptr;
    // Buffers that TearDown will release; a test that releases one itself must erase it first.
    std::vector<LPDIRECTSOUNDBUFFER> made_;
};

// Only 8- or 16-bit PCM with one or two channels is accepted, at any rate including 12345. Other
// tags, 24 bits, three channels and a rate of 50 are refused as bad formats. Sizes of 0 and
// 0x10000000 are refused as invalid parameters.
TEST_F(DirectSound, CreatesBuffersForPcmFormatsOnly) {
    struct Case {
        const char *name;
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT result;
    } cases[] = {
        {"8-bit mono", Format(1, 8000, 8), 800, DS_OK},
        {"8-bit stereo", Format(2, 11025, 8), 800, DS_OK},
        {"16-bit mono", Format(1, 22050, 16), 800, DS_OK},
        {"16-bit stereo", Format(2, 44100, 16), 800, DS_OK},
        {"odd rate", Format(1, 12345, 16), 800, DS_OK},
        {"not PCM", Format(1, 22050, 16, 2), 800, DSERR_BADFORMAT},
        {"24-bit", Format(1, 22050, 24), 800, DSERR_BADFORMAT},
        {"three channels", Format(3, 22050, 16), 800, DSERR_BADFORMAT},
        {"rate too low", Format(1, 50, 16), 800, DSERR_BADFORMAT},
        {"empty", Format(1, 22050, 16), 0, DSERR_INVALIDPARAM},
        {"far too large", Format(1, 22050, 16), 0x10000000, DSERR_INVALIDPARAM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value that matches none of the expected results, so the comparison only
        // passes if Make stored the real result.
        HRESULT hr = 1;
        ::testing::internal::CaptureStderr();
        LPDIRECTSOUNDBUFFER b = Make(c.format, c.bytes, kGameFlags, &hr);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(hr, c.result);
        // A buffer exists exactly when creation reported DS_OK.
        EXPECT_EQ(b != nullptr, c.result == DS_OK);
    }
    // The correct block align for 16-bit stereo is 4. Setting it to 2 shows that nBlockAlign is
    // checked against channels times bits over 8, not taken as given.
    WAVEFORMATEX wrongAlign = Format(2, 22050, 16);
    wrongAlign.nBlockAlign = 2;
    HRESULT hr = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Make(wrongAlign, 800, kGameFlags, &hr), nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(hr, DSERR_BADFORMAT);
}

// A lock on the 1000-byte buffer that runs past the end wraps to the start. For example, offset
// 800 with 500 bytes gives 200 bytes at the end and 300 from the beginning. DSBLOCK_ENTIREBUFFER
// ignores the offset and size. An offset equal to the size, a size over 1000, or zero bytes
// without the flag are refused.
TEST_F(DirectSound, LockHandsOutOneOrTwoParts) {
    LPDIRECTSOUNDBUFFER b = Make(Format(1, 22050, 16), 1000);
    ASSERT_NE(b, nullptr);
    struct Case {
        DWORD offset, bytes, flags;
        HRESULT result;
        // Failing cases leave both part sizes at zero; they are never compared.
        DWORD first = 0, second = 0;
    } cases[] = {
        {0, 1000, 0, DS_OK, 1000, 0},      {200, 300, 0, DS_OK, 300, 0},
        {800, 500, 0, DS_OK, 200, 300},    {0, 0, DSBLOCK_ENTIREBUFFER, DS_OK, 1000, 0},
        {1000, 10, 0, DSERR_INVALIDPARAM}, {0, 1001, 0, DSERR_INVALIDPARAM},
        {0, 0, 0, DSERR_INVALIDPARAM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset << "+" << c.bytes);
        LPVOID p1 = nullptr, p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        ASSERT_EQ(b->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, c.flags), c.result);
        if (c.result != DS_OK) continue;
        EXPECT_EQ(n1, c.first);
        EXPECT_EQ(n2, c.second);
        // A second pointer is handed out only when the range wraps.
        EXPECT_EQ(p2 != nullptr, c.second > 0);
        if (p2) {
            // The second part starts at the buffer's beginning and the first part starts offset
            // bytes later. With offset 800, p1 is 800 bytes past p2.
            EXPECT_EQ(static_cast<BYTE *>(p1) - static_cast<BYTE *>(p2), LONG(c.offset));
        }
        // Each lock is undone before the next case locks again.
        EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    }
    BYTE outside[4];
    // Unlocking memory that did not come from this buffer is refused.
    EXPECT_EQ(b->Unlock(outside, 4, nullptr, 0), DSERR_INVALIDPARAM);
}

// The boundaries checked are: volume down to -10000 and no higher than 0, pan up to 10000, and
// frequency from 100 to 200000. The plain buffer is made with flags 0, so every call on it fails
// with DSERR_CONTROLUNAVAIL whatever the value.
TEST_F(DirectSound, ControlsKeepDirectSoundUnitsAndRanges) {
    LPDIRECTSOUNDBUFFER b = Make(Format(1, 22050, 16), 1000);
    LPDIRECTSOUNDBUFFER plain = Make(Format(1, 22050, 16), 1000, 0);
    ASSERT_TRUE(b && plain);
    struct Case {
        const char *name;
        // Captureless lambdas convert to this plain function pointer, so one table holds every
        // call.
        HRESULT (*call)(LPDIRECTSOUNDBUFFER);
        HRESULT result;
    } cases[] = {
        {"volume -10000", [](LPDIRECTSOUNDBUFFER x) { return x->SetVolume(-10000); }, DS_OK},
        {"volume -10001", [](LPDIRECTSOUNDBUFFER x) { return x->SetVolume(-10001); },
         DSERR_INVALIDPARAM},
        {"volume +1", [](LPDIRECTSOUNDBUFFER x) { return x->SetVolume(1); }, DSERR_INVALIDPARAM},
        {"pan left", [](LPDIRECTSOUNDBUFFER x) { return x->SetPan(-10000); }, DS_OK},
        {"pan beyond right", [](LPDIRECTSOUNDBUFFER x) { return x->SetPan(10001); },
         DSERR_INVALIDPARAM},
        {"frequency 100", [](LPDIRECTSOUNDBUFFER x) { return x->SetFrequency(100); }, DS_OK},
        {"frequency 99", [](LPDIRECTSOUNDBUFFER x) { return x->SetFrequency(99); },
         DSERR_INVALIDPARAM},
        {"frequency 200001", [](LPDIRECTSOUNDBUFFER x) { return x->SetFrequency(200001); },
         DSERR_INVALIDPARAM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(b), c.result);
        EXPECT_EQ(c.call(plain), DSERR_CONTROLUNAVAIL); // created without the controls
    }
    // The starting values differ from the expected ones, so the checks only pass if the getters
    // write their outputs.
    LONG v = 1, p = 1;
    DWORD hz = 0;
    b->SetVolume(-1234);
    b->SetPan(2500);
    EXPECT_EQ(b->GetVolume(&v), DS_OK);
    EXPECT_EQ(b->GetPan(&p), DS_OK);
    EXPECT_EQ(v, -1234);
    EXPECT_EQ(p, 2500);
    b->SetFrequency(30000);
    b->GetFrequency(&hz);
    EXPECT_EQ(hz, 30000u);
    // DSBFREQUENCY_ORIGINAL returns the buffer to its format's rate, 22050.
    b->SetFrequency(DSBFREQUENCY_ORIGINAL);
    b->GetFrequency(&hz);
    EXPECT_EQ(hz, 22050u);
}

TEST_F(DirectSound, DuplicatesShareTheSamplesAndOutliveTheOriginal) {
    // Half a second of a 500 Hz tone at 22050 Hz is stored as 16-bit samples.
    LPDIRECTSOUNDBUFFER original = Filled(Format(1, 22050, 16), Samples16(Tone(22050, 0.5, 500)));
    ASSERT_NE(original, nullptr);
    // The frequency is changed before duplicating; the duplicate reporting 30000 shows that
    // settings are carried over.
    original->SetFrequency(30000);
    LPDIRECTSOUNDBUFFER dup = nullptr;
    ASSERT_EQ(ds_->DuplicateSoundBuffer(original, &dup), DS_OK);
    LPDIRECTSOUNDBUFFER8 dup8 = nullptr;
    ASSERT_EQ(dup->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<LPVOID *>(&dup8)),
              DS_OK);
    // QueryInterface added a reference, so releasing dup leaves one reference, now held through
    // dup8.
    EXPECT_EQ(dup->Release(), 1u);
    DWORD hz = 0;
    dup8->GetFrequency(&hz);
    EXPECT_EQ(hz, 30000u);

    LPVOID a = nullptr, b = nullptr;
    DWORD na = 0, nb = 0;
    ASSERT_EQ(original->Lock(0, 0, &a, &na, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    ASSERT_EQ(dup8->Lock(0, 0, &b, &nb, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    // Both locks return the same address, so the duplicate shares the original's sample memory.
    EXPECT_EQ(a, b);
    original->Unlock(a, na, nullptr, 0);
    dup8->Unlock(b, nb, nullptr, 0);

    // Both play at once, each on its own voice.
    original->Play(0, 0, 0);
    dup8->Play(0, 0, 0);
    DWORD s1 = 0, s2 = 0;
    original->GetStatus(&s1);
    dup8->GetStatus(&s2);
    EXPECT_TRUE(s1 & DSBSTATUS_PLAYING);
    EXPECT_TRUE(s2 & DSBSTATUS_PLAYING);
    // Stopping the original leaves the duplicate's voice playing.
    original->Stop();
    original->GetStatus(&s1);
    dup8->GetStatus(&s2);
    EXPECT_FALSE(s1 & DSBSTATUS_PLAYING);
    EXPECT_TRUE(s2 & DSBSTATUS_PLAYING);

    // The original is removed from made_ before it is released here, so TearDown does not release
    // it a second time.
    made_.erase(std::find(made_.begin(), made_.end(), original));
    // The last reference to the original is gone, yet the duplicate keeps playing, and after a
    // stop and rewind it starts again.
    EXPECT_EQ(original->Release(), 0u);
    dup8->GetStatus(&s2);
    EXPECT_TRUE(s2 & DSBSTATUS_PLAYING);
    dup8->Stop();
    dup8->SetCurrentPosition(0);
    EXPECT_EQ(dup8->Play(0, 0, 0), DS_OK);
    dup8->GetStatus(&s2);
    EXPECT_TRUE(s2 & DSBSTATUS_PLAYING);
    // dup8 was never in made_, so its last reference is released here.
    dup8->Release();
}

TEST_F(DirectSound, FinishedBufferStartsAgainFromItsBeginning) {
    // A 0.1 s tone at 22050 Hz is 2205 samples, or 4410 bytes.
    LPDIRECTSOUNDBUFFER b = Filled(Format(1, 22050, 16), Samples16(Tone(22050, 0.1, 500)));
    ASSERT_NE(b, nullptr);
    b->Play(0, 0, 0);
    DWORD status = DSBSTATUS_PLAYING;
    // Polls every 10 ms for up to about one second until the buffer stops by itself.
    for (int i = 0; i < 100 && (status & DSBSTATUS_PLAYING); ++i) {
        SleepMs(10);
        b->GetStatus(&status);
    }
    ASSERT_FALSE(status & DSBSTATUS_PLAYING);
    b->Play(0, 0, 0);
    b->GetStatus(&status);
    EXPECT_TRUE(status & DSBSTATUS_PLAYING);
    DWORD pos = 99999;
    b->GetCurrentPosition(&pos, nullptr);
    // Play after the end restarts from the beginning rather than staying at byte 4410. Any
    // position under 2000 shows this.
    EXPECT_LT(pos, 2000u);
}

TEST_F(DirectSound, PrimaryBufferKeepsFormatVolumeAndPan) {
    DSBUFFERDESC d{};
    d.dwSize = sizeof(DSBUFFERDESC);
    // A primary buffer descriptor has no size and no format.
    d.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    LPDIRECTSOUNDBUFFER primary = nullptr;
    ASSERT_EQ(ds_->CreateSoundBuffer(&d, &primary, nullptr), DS_OK);
    WAVEFORMATEX f = Format(2, 44100, 16);
    EXPECT_EQ(primary->SetFormat(&f), DS_OK);
    WAVEFORMATEX got{};
    EXPECT_EQ(primary->GetFormat(&got, sizeof got, nullptr), DS_OK);
    EXPECT_EQ(got.nSamplesPerSec, 44100u);
    // The stored format is the stereo 16-bit one, so each block is 4 bytes.
    EXPECT_EQ(got.nBlockAlign, 4);
    LONG vol = 1, pan = 1;
    EXPECT_EQ(primary->GetVolume(&vol), DS_OK);
    EXPECT_EQ(primary->GetPan(&pan), DS_OK);
    // A fresh primary buffer starts at full volume with the pan centred.
    EXPECT_EQ(vol, 0);
    EXPECT_EQ(pan, 0);
    EXPECT_EQ(primary->SetVolume(-500), DS_OK);
    primary->GetVolume(&vol);
    EXPECT_EQ(vol, -500);
    EXPECT_EQ(primary->SetVolume(0), DS_OK);
    LPVOID p = nullptr;
    DWORD n = 0;
    // The primary buffer's samples cannot be locked.
    EXPECT_EQ(primary->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    // The primary buffer was not added to made_, so it is released here, and this is its last
    // reference.
    EXPECT_EQ(primary->Release(), 0u);
}

// Volume is in hundredths of a decibel: -600 is half the amplitude, -2000 a tenth. The same
// tone played at three volumes, one after the other, is measured in the output.
TEST_F(DirectSound, VolumeReachesTheOutputInHundredthsOfADecibel) {
    // Following the comment above, the expected amplitudes are 10^(-600/2000) = 0.501 and
    // 10^(-2000/2000) = 0.1 relative to volume 0.
    const LONG volumes[] = {0, -600, -2000};
    Bytes tone = Samples16(Tone(22050, 0.3, 500));
    std::vector<LPDIRECTSOUNDBUFFER> buffers;
    for (LONG v : volumes) {
        buffers.push_back(Filled(Format(1, 22050, 16), tone));
        ASSERT_NE(buffers.back(), nullptr);
        ASSERT_EQ(buffers.back()->SetVolume(v), DS_OK);
    }
    for (LPDIRECTSOUNDBUFFER b : buffers) {
        // Each 0.3 s tone is followed by 0.15 s of silence before the next one, so the capture
        // holds three separate runs.
        b->Play(0, 0, 0);
        SleepMs(450);
    }
    // Everything is released before the capture is read. made_ is cleared and ds_ nulled so that
    // the fixture's TearDown, which still runs after the test, has nothing left to release.
    TearDown();
    made_.clear();
    ds_ = nullptr;

    Capture c = ReadCapture();
    // Loudness is computed with one value per 10 ms window. Here LoudRuns is given 0.005f
    // explicitly instead of the default used elsewhere.
    std::vector<LoudRun> runs = LoudRuns(Loudness(c, 10), 0.005f);
    ASSERT_EQ(runs.size(), 3u);
    std::vector<float> loud = Loudness(c, 10);
    auto level = [&](const LoudRun &r) {
        // The middle of the run, away from its edges.
        double sum = 0;
        size_t n = 0;
        // Averages from 5 windows after the start to 5 before the end, leaving out 50 ms at each
        // edge. A run of fewer than 11 windows averages nothing and gives 0.
        for (size_t i = r.first + 5; i + 5 <= r.last; ++i, ++n)
            sum += loud[i];
        return n ? sum / double(n) : 0.0;
    };
    // Levels are compared as ratios to the full-volume run, so the absolute output gain cancels
    // out.
    double full = level(runs[0]);
    EXPECT_NEAR(level(runs[1]) / full, 0.501, 0.03);
    EXPECT_NEAR(level(runs[2]) / full, 0.1, 0.01);
}

// Every supported layout sounds at its own rate, and 8-bit samples are centred on 128.
TEST_F(DirectSound, EveryFormatPlaysAtItsRate) {
    struct Case {
        WORD channels, bits;
        DWORD rate;
    } cases[] = {{1, 8, 8000}, {2, 8, 11025}, {1, 16, 22050}, {2, 16, 44100}};
    std::vector<LPDIRECTSOUNDBUFFER> buffers;
    for (const Case &c : cases) {
        // Each tone is generated at its buffer's own rate. Played at that rate, it should last 0.3
        // s at 600 Hz.
        std::vector<int16_t> tone = Tone(int(c.rate), 0.3, 600);
        Bytes bytes;
        for (int16_t s : tone) {
            for (int ch = 0; ch < c.channels; ++ch) {
                // An 8-bit sample is the top byte of the 16-bit one shifted to unsigned. For
                // example, -32768 becomes 128 - 128 = 0 and 32767 becomes 128 + 127 = 255. Stereo
                // writes the same sample to both channels.
                if (c.bits == 8)
                    bytes.push_back(uint8_t(128 + (s >> 8)));
                else
                    Put16(bytes, uint16_t(s));
            }
        }
        buffers.push_back(Filled(Format(c.channels, c.rate, c.bits), bytes));
        ASSERT_NE(buffers.back(), nullptr);
    }
    for (LPDIRECTSOUNDBUFFER b : buffers) {
        b->Play(0, 0, 0);
        SleepMs(450);
    }
    TearDown();
    made_.clear();
    ds_ = nullptr;

    Capture c = ReadCapture();
    std::vector<LoudRun> runs = LoudRuns(Loudness(c, 10));
    ASSERT_EQ(runs.size(), 4u);
    std::vector<float> loud = Loudness(c, 10);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        // Runs are counted in 10 ms windows, so dividing by 100 gives seconds. Each run should
        // last 0.3 s within 30 ms.
        EXPECT_NEAR(double(runs[i].Length()) / 100.0, 0.3, 0.03);
        // Converts window indices to capture sample positions and skips the first two windows of
        // the onset. At a capture rate of 44100, window 50 maps to (50+2)*44100/100 = 22932.
        size_t from = (runs[i].first + 2) * size_t(c.rate) / 100;
        size_t to = runs[i].last * size_t(c.rate) / 100;
        EXPECT_NEAR(ToneHz(c, from, to), 600.0, 8.0);
        double mean = 0;
        for (size_t k = from; k < to; ++k)
            mean += c.signal[k];
        EXPECT_NEAR(mean / double(to - from), 0.0, 0.01); // no offset from the sample encoding
    }
}

} // namespace
