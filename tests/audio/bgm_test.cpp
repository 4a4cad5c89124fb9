#include "core/globals.h"
#include "audio/bgm.h"
#include "audio/sound_data.h"
#include "platform/sound/mci.h"
#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <map>

using namespace qmtest;

namespace {

bool AliasOpen() {
    char mode[32];
    return mciSendStringA("status bgm mode", mode, sizeof mode, nullptr) == 0;
}

std::string Mode() {
    char mode[32] = "";
    mciSendStringA("status bgm mode", mode, sizeof mode, nullptr);
    return mode;
}

// Each piece number opens its own file and no other; numbers outside the table open nothing.
TEST(Music, EachNumberOpensItsPiece) {
    const std::map<int16_t, const char *> pieces = {
        {0, "Title.mp3"},     {1, "Stage01f.mp3"},  {2, "Stage02f.mp3"},
        {3, "Stage03f.mp3"},  {5, "Score.mp3"},     {6, "Option.mp3"},
        {11, "Stage01b.mp3"}, {12, "Stage02b.mp3"}, {13, "Stage03b.mp3"},
    };
    const Bytes mp3 = EncodeMp3(Tone(22050, 0.1, 440), 22050);
    for (const auto &[number, file] : pieces) {
        // A Data folder holding only this piece.
        std::string root = TempDir() + "/only_" + file;
        MakeDirs(root, {"Data", "Sound", "BGM"});
        WriteBytes(root + "/Data/Sound/BGM/" + file, mp3);
        qm::SetAssetRoot(root);
        ::testing::internal::CaptureStderr();
        for (int16_t asked = -1; asked <= 14; ++asked) {
            SCOPED_TRACE(::testing::Message() << file << " asked " << asked);
            BGM_Load(asked);
            EXPECT_EQ(AliasOpen(), asked == number);
            BGM_Release();
            EXPECT_FALSE(AliasOpen());
        }
        ::testing::internal::GetCapturedStderr();
    }
}

// Leaving the pause screen for the title closes the paused stage piece; the title piece then
// opens and the loop starts it.
TEST(Music, PausedPieceGivesWayToTheNextOne) {
    std::string root = TempDir() + "/pause_to_title";
    MakeMusic(root, "Stage01f.mp3", Tone(22050, 2.0, 440), 22050);
    MakeMusic(root, "Title.mp3", Tone(22050, 2.0, 660), 22050);
    qm::SetAssetRoot(root);
    BGMFlg = 0;
    BGM_Load(1);
    BGM_Loop();
    EXPECT_EQ(Mode(), "playing");
    BGM_Pause(1);
    EXPECT_EQ(BGMFlg, 2);
    EXPECT_EQ(Mode(), "paused");

    BGM_Release();
    BGM_Load(0);
    EXPECT_EQ(Mode(), "stopped");
    BGM_Loop();
    EXPECT_EQ(Mode(), "playing");
    BGM_Loop(); // a playing piece is left alone
    EXPECT_EQ(Mode(), "playing");
    BGM_Pause(0);
    EXPECT_EQ(BGMFlg, 0);
    EXPECT_EQ(Mode(), "playing");
    BGM_Release();
    EXPECT_FALSE(AliasOpen());
}

} // namespace
