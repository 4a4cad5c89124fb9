/*
 * Tests the MCI command-string interface in the way the game drives its background music. A piece
 * is opened under the alias bgm, played from 0, polled with "status bgm mode", and then paused,
 * resumed, stopped or closed. Send wraps mciSendStringA and returns both the error code and the
 * reply text. The fixture writes the music files once per suite under a temporary asset root and
 * points the asset root at it before each test. After each test it closes bgm so the next test
 * starts with no alias open.
 */
#include "audio/sound_data.h"
#include "platform/sound/mci.h"
#include "platform/win/files.h"

#include <gtest/gtest.h>

using namespace qmtest;

namespace {

struct Sent {
    MCIERROR code;
    std::string reply;
};

Sent Send(const std::string &command) {
    // The buffer starts non-empty, and the steps expect "" after errors, so every call must at
    // least empty the reply.
    char reply[64] = "untouched";
    MCIERROR code = mciSendStringA(command.c_str(), reply, sizeof reply, nullptr);
    return {code, reply};
}

std::string Mode() {
    return Send("status bgm mode").reply;
}

class Mci : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Runs once for the whole suite, so all tests share these files.
        root_ = TempDir() + "/mci";
        MakeMusic(root_, "Short.mp3", Tone(22050, 0.3, 440), 22050);
        MakeMusic(root_, "My Song.mp3", Tone(22050, 0.3, 440), 22050);
        MakeMusic(root_, "Long.mp3", Tone(44100, 4.0, 500), 44100);
        // Written directly into Data/SOUND/BGM, with a different letter case from the commands'
        // paths. Its 3000 bytes of 'x' are not audio, so opening it gives MCIERR_INVALID_FILE.
        WriteBytes(root_ + "/Data/SOUND/BGM/Broken.mp3", Bytes(3000, 'x'));
    }
    // Set per test because other suites point the asset root elsewhere.
    void SetUp() override { qm::SetAssetRoot(root_); }
    // The result is ignored, so closing when nothing is open does not fail the test.
    void TearDown() override { mciSendStringA("close bgm", nullptr, 0, nullptr); }
    static std::string root_;
};
std::string Mci::root_;

// The steps run in order and share the device state, so each expected reply depends on the steps
// before it. Only the alias bgm is accepted, keywords and file paths match regardless of case, and
// a path with a space may be quoted or given together with "type mpegvideo". Commands the game
// does not use, such as seek, position or wait, are refused.
TEST_F(Mci, AnswersTheGamesCommandsAndRefusesTheRest) {
    const struct Step {
        const char *command;
        MCIERROR code;
        const char *reply;
    } steps[] = {
        {"status bgm mode", MCIERR_INVALID_DEVICE_NAME, ""},
        {"play bgm from 0", MCIERR_INVALID_DEVICE_NAME, ""},
        {"", MCIERR_MISSING_COMMAND_STRING, ""},
        {"open Data\\Sound\\BGM\\Missing.mp3 alias bgm", MCIERR_FILE_NOT_FOUND, ""},
        {"open Data\\Sound\\BGM\\Broken.mp3 alias bgm", MCIERR_INVALID_FILE, ""},
        {"open Data\\Sound\\BGM\\Short.mp3 alias music", MCIERR_UNRECOGNIZED_KEYWORD, ""},
        {"open Data\\Sound\\BGM\\Short.mp3", MCIERR_UNRECOGNIZED_KEYWORD, ""},
        {"status bgm mode", MCIERR_INVALID_DEVICE_NAME, ""},
        {"OPEN data\\sound\\bgm\\short.MP3 ALIAS BGM", 0, ""},
        {"open Data\\Sound\\BGM\\Short.mp3 alias bgm", MCIERR_DUPLICATE_ALIAS, ""},
        {"status bgm mode", 0, "stopped"},
        {"status bgm position", MCIERR_UNRECOGNIZED_KEYWORD, ""},
        {"seek bgm to start", MCIERR_UNRECOGNIZED_COMMAND, ""},
        {"play bgm from x", MCIERR_BAD_INTEGER, ""},
        {"play bgm wait", MCIERR_UNRECOGNIZED_KEYWORD, ""},
        {"status bgm mode", 0, "stopped"},
        {"play bgm from 0", 0, ""},
        {"status bgm mode", 0, "playing"},
        {"pause bgm", 0, ""},
        {"status bgm mode", 0, "paused"},
        {"play other from 0", MCIERR_INVALID_DEVICE_NAME, ""},
        {"resume bgm", 0, ""},
        {"Status BGM Mode", 0, "playing"},
        {"stop bgm", 0, ""},
        {"status bgm mode", 0, "stopped"},
        {"close bgm", 0, ""},
        {"status bgm mode", MCIERR_INVALID_DEVICE_NAME, ""},
        {"open \"Data\\Sound\\BGM\\My Song.mp3\" alias bgm", 0, ""},
        {"close bgm", 0, ""},
        {"open Data\\Sound\\BGM\\My Song.mp3 type mpegvideo alias bgm", 0, ""},
        {"close bgm", 0, ""},
    };
    ::testing::internal::CaptureStderr();
    for (const Step &s : steps) {
        SCOPED_TRACE(s.command);
        Sent got = Send(s.command);
        EXPECT_EQ(got.code, s.code);
        EXPECT_EQ(got.reply, s.reply);
    }
    // Failed opens must name the file they could not use on standard error.
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Missing.mp3"), std::string::npos) << said;
    EXPECT_NE(said.find("Broken.mp3"), std::string::npos) << said;
}

// With a length of 4, the reply holds "sto" plus its terminator, and byte 4 keeps its '#' marker.
TEST_F(Mci, ShortReplyBufferIsNotOverrun) {
    ASSERT_EQ(Send("open Data\\Sound\\BGM\\Short.mp3 alias bgm").code, 0u);
    char reply[8];
    std::memset(reply, '#', sizeof reply);
    EXPECT_EQ(mciSendStringA("status bgm mode", reply, 4, nullptr), 0u);
    EXPECT_STREQ(reply, "sto");
    EXPECT_EQ(reply[4], '#');
}

// The game loops a piece by asking whether it still plays and starting it again from 0.
TEST_F(Mci, EndedPieceReportsStoppedAndPlaysAgainFromTheStart) {
    ASSERT_EQ(Send("open Data\\Sound\\BGM\\Short.mp3 alias bgm").code, 0u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Send("play bgm from 0").code, 0u);
        EXPECT_EQ(Mode(), "playing");
        int waited = 0;
        // Polls every 10 ms for up to 3 s. The 0.3 s piece should stop on its own after at least
        // 200 ms.
        while (Mode() == "playing" && waited < 3000) {
            SleepMs(10);
            waited += 10;
        }
        EXPECT_EQ(Mode(), "stopped");
        EXPECT_GE(waited, 200);
    }
}

// A long frame of the game (a whole stage loading) sends no command for seconds; the music
// must go on without a gap all the same.
TEST_F(Mci, MusicGoesOnThroughALongFrame) {
    ASSERT_EQ(Send("open Data\\Sound\\BGM\\Long.mp3 alias bgm").code, 0u);
    ASSERT_EQ(Send("play bgm from 0").code, 0u);
    // No command is sent for 3 s, so playback must advance without being driven by calls.
    SleepMs(3000);
    // Then polls every 10 ms for at most about 3 s more, until the 4 s piece ends.
    for (int i = 0; i < 300 && Mode() == "playing"; ++i)
        SleepMs(10);
    EXPECT_EQ(Mode(), "stopped");
    ASSERT_EQ(Send("close bgm").code, 0u);

    Capture c = ReadCapture();
    std::vector<LoudRun> runs = LoudRuns(Loudness(c, 10));
    // A single loud run of about 4 s shows there was no gap while no commands arrived.
    ASSERT_EQ(runs.size(), 1u) << "the music broke off";
    EXPECT_NEAR(double(runs[0].Length()) / 100.0, 4.0, 0.1);
}

} // namespace
