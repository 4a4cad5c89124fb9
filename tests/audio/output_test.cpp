// What the game's sound calls really put out, captured from OpenAL Soft's file backend.
#include "core/globals.h"
#include "audio/bgm.h"
#include "audio/sound.h"
#include "audio/sound_data.h"
#include "platform/sound/mci.h"
#include "platform/win/files.h"

#include <gtest/gtest.h>

using namespace qmtest;

namespace {

constexpr int kWindowMs = 10;

std::string Mode() {
    char mode[32] = "";
    mciSendStringA("status bgm mode", mode, sizeof mode, nullptr);
    return mode;
}

double Seconds(size_t windows) {
    return double(windows) * kWindowMs / 1000.0;
}

class SoundOutput : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root_ = MakeSoundData(TempDir() + "/output");
        // One second at 440 Hz, then one at 880 Hz: where the pitch changes tells how far
        // into the piece the music is.
        std::vector<int16_t> piece = Tone(44100, 1.0, 440);
        std::vector<int16_t> high = Tone(44100, 1.0, 880);
        piece.insert(piece.end(), high.begin(), high.end());
        MakeMusic(root_, "Title.mp3", piece, 44100);
    }
    void SetUp() override {
        qm::SetAssetRoot(root_);
        BGMFlg = 0;
    }
    static std::string root_;
};
std::string SoundOutput::root_;

// Plays one request in a session of its own and returns what came out.
Capture Session(void (*request)(), LPDIRECTSOUNDBUFFER8 *watch) {
    InitSound(nullptr);
    request();
    for (int i = 0; i < 300 && *watch; ++i) {
        DWORD status = 0;
        (*watch)->GetStatus(&status);
        if (!(status & DSBSTATUS_PLAYING)) break;
        SleepMs(10);
    }
    SleepMs(100);
    ReleaseSound();
    return ReadCapture();
}

TEST_F(SoundOutput, RequestedEffectReachesTheOutput) {
    InitSound(nullptr);
    SleepMs(150);
    MShout(3);
    SleepMs(400);
    ReleaseSound();
    Capture c = ReadCapture();
    ASSERT_GT(c.rate, 0);
    std::vector<LoudRun> runs = LoudRuns(Loudness(c, kWindowMs));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GE(Seconds(runs[0].first), 0.1); // silent until asked
    size_t at = runs[0].first * size_t(c.rate) * kWindowMs / 1000;
    EXPECT_NEAR(ToneHz(c, at + 441, at + 441 + 8820), 360.0, 10.0); // the blast's file
}

// The heavy swing is the throw at 0.3 of its speed: lower and longer.
TEST_F(SoundOutput, HeavySwingIsLongerAndLowerThanTheThrow) {
    struct Heard {
        double seconds, hz;
    };
    auto hear = [](void (*request)()) {
        Capture c = Session(request, &lpSHyun);
        std::vector<LoudRun> runs = LoudRuns(Loudness(c, kWindowMs));
        EXPECT_EQ(runs.size(), 1u);
        if (runs.empty()) return Heard{0, 0};
        size_t from = runs[0].first * size_t(c.rate) * kWindowMs / 1000;
        size_t to = (runs[0].last + 1) * size_t(c.rate) * kWindowMs / 1000;
        return Heard{Seconds(runs[0].Length()), ToneHz(c, from, to)};
    };
    Heard fast = hear([] { PSound(3); });
    Heard slow = hear([] { PSound(4); });
    EXPECT_NEAR(fast.seconds, 0.25, 0.04);
    EXPECT_NEAR(fast.hz, 1000.0, 20.0);
    EXPECT_NEAR(slow.seconds, 0.25 / 0.3, 0.06);
    EXPECT_NEAR(slow.hz, 300.0, 10.0);
}

TEST_F(SoundOutput, PausedMusicIsSilentAndResumesWhereItStopped) {
    BGM_Load(0);
    BGM_Loop();
    EXPECT_EQ(Mode(), "playing");
    SleepMs(600);
    BGM_Pause(1);
    EXPECT_EQ(BGMFlg, 2);
    EXPECT_EQ(Mode(), "paused");
    SleepMs(600);
    BGM_Pause(0);
    EXPECT_EQ(BGMFlg, 0);
    for (int i = 0; i < 400 && Mode() == "playing"; ++i)
        SleepMs(10);
    EXPECT_EQ(Mode(), "stopped");
    BGM_Release();

    Capture c = ReadCapture();
    std::vector<LoudRun> runs = LoudRuns(Loudness(c, kWindowMs));
    ASSERT_EQ(runs.size(), 2u) << "expected the piece, a silent pause, then the rest";
    double before = Seconds(runs[0].Length());
    double gap = Seconds(runs[1].first - runs[0].last - 1);
    double after = Seconds(runs[1].Length());
    EXPECT_GE(gap, 0.5);
    EXPECT_NEAR(before + after, 2.0, 0.12); // nothing replayed, nothing lost

    // The pitch changes one second into the piece, counted across the pause.
    size_t chunk = size_t(c.rate) / 20;
    size_t start = runs[1].first * size_t(c.rate) * kWindowMs / 1000;
    double change = -1;
    for (size_t at = start; at + chunk < c.signal.size(); at += chunk / 5) {
        if (ToneHz(c, at, at + chunk) > 660.0) {
            change = double(at + chunk / 2 - start) / c.rate;
            break;
        }
    }
    ASSERT_GE(change, 0.0);
    EXPECT_NEAR(before + change, 1.0, 0.08);
}

} // namespace
