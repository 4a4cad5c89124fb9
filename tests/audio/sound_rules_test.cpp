/*
 * Checks the game's sound calls against OpenAL Soft, whose output is routed to a wave file. The
 * tests cover which buffer each request code starts, which requests leave a playing sound alone or
 * rewind it, the pitches requests set, boss and jingle loading and release, and silent fallback
 * for missing files or a missing device. The fixture writes the tone files once per suite. Each
 * test starts from a fresh sound setup with stage 1's boss sounds loaded, and tears down music,
 * jingle slot and sound in that order. Buffers are observed through their global slots by status,
 * play position and frequency.
 */
#include "core/globals.h"
#include "audio/bgm.h"
#include "audio/sound.h"
#include "audio/sound_data.h"
#include "platform/sound/mci.h"
#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace qmtest;

namespace {

// Initialising this namespace-scope constant runs UseWaveCapture during static initialisation,
// before any test touches OpenAL, so all output goes to the capture file.
const bool kCapture = UseWaveCapture();

// A printable name with a pointer to the global slot, not the buffer, so the slot is read afresh
// after a re-init replaces its buffer.
struct Named {
    std::string name;
    LPDIRECTSOUNDBUFFER8 *slot;
};

// Lists four five-copy arrays (20 names such as "Bom[3]") and 16 single slots, 36 in all; these
// names are what Playing reports and what the cases compare against.
std::vector<Named> AllBuffers() {
    std::vector<Named> all;
    const std::pair<const char *, LPDIRECTSOUNDBUFFER8 *> arrays[] = {
        {"Mouse1", lpSMouse1}, {"Mouse2", lpSMouse2}, {"Mouse3", lpSMouse3}, {"Bom", lpSBom}};
    for (auto [name, arr] : arrays)
        for (int i = 0; i < 5; ++i)
            all.push_back({std::string(name) + "[" + std::to_string(i) + "]", &arr[i]});
    const std::pair<const char *, LPDIRECTSOUNDBUFFER8 *> singles[] = {
        {"Ring", &lpSRing},       {"Laser", &lpSLaser}, {"Jump", &lpSJump},
        {"Piyo", &lpSPiyo},       {"Pochi", &lpSPochi}, {"Hyun", &lpSHyun},
        {"Blaster", &lpSBlaster}, {"Boost", &lpSBoost}, {"Charge", &lpSCharge},
        {"Boss1", &lpSBoss1},     {"Boss2", &lpSBoss2}, {"Boss3", &lpSBoss3},
        {"Boss4", &lpSBoss4},     {"Boss5", &lpSBoss5}, {"Boss6", &lpSBoss6},
        {"Games", &lpSGames}};
    for (auto [name, slot] : singles)
        all.push_back({name, slot});
    return all;
}

// An empty slot leaves the status at 0 and so reads as not playing, which is how missing files
// show up.
bool IsPlaying(LPDIRECTSOUNDBUFFER8 b) {
    DWORD status = 0;
    if (b) b->GetStatus(&status);
    return status & DSBSTATUS_PLAYING;
}

std::set<std::string> Playing() {
    std::set<std::string> out;
    for (const Named &n : AllBuffers())
        if (IsPlaying(*n.slot)) out.insert(n.name);
    return out;
}

// The play cursor only; the write cursor is not asked for.
DWORD Position(LPDIRECTSOUNDBUFFER8 b) {
    DWORD play = 0;
    b->GetCurrentPosition(&play, nullptr);
    return play;
}

DWORD Frequency(LPDIRECTSOUNDBUFFER8 b) {
    DWORD hz = 0;
    b->GetFrequency(&hz);
    return hz;
}

class SoundRules : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { root_ = MakeSoundData(TempDir() + "/game"); }
    // The boost and thunder counters are zeroed so every test's first request falls on their
    // rewind rhythm.
    void SetUp() override {
        qm::SetAssetRoot(root_);
        BGMFlg = 0;
        soBoost = soThunder = 0;
        InitSound(nullptr);
        LoadBossSound(1);
        // The device is the wave-capture backend; without it the buffer checks below would mean
        // nothing.
        ASSERT_TRUE(lpDSound && lpDSound->HasDevice()) << "the capture device did not open";
    }
    // Music first, then the jingle slot, then the rest of the sound system.
    void TearDown() override {
        BGM_Release();
        ReleaseSound2();
        ReleaseSound();
    }
    static std::string root_;
};
std::string SoundRules::root_;

struct CodeCase {
    const char *requests;
    std::function<void()> run;
    std::set<std::string> playing;
};

TEST_F(SoundRules, EachCodePlaysItsBufferOnly) {
    // In the two MShout(3) cases, five copies fill and a sixth request adds nothing. Once Bom[1]
    // is stopped, the next request restarts Bom[1], not Bom[3]. B1Sound(2) stops the rumble that
    // B1Sound(1) started, and PSound 3 and 4 share one buffer.
    const CodeCase cases[] = {
        {"MShout(0)", [] { MShout(0); }, {"Mouse1[0]"}},
        {"MShout(1)", [] { MShout(1); }, {"Mouse2[0]"}},
        {"MShout(2)", [] { MShout(2); }, {"Mouse3[0]"}},
        {"MShout(3)", [] { MShout(3); }, {"Bom[0]"}},
        {"MShout(3) x2", [] { MShout(3), MShout(3); }, {"Bom[0]", "Bom[1]"}},
        {"MShout(3) x6",
         [] {
             for (int i = 0; i < 6; ++i)
                 MShout(3);
         },
         {"Bom[0]", "Bom[1]", "Bom[2]", "Bom[3]", "Bom[4]"}},
        {"MShout(3) takes the first idle copy",
         [] {
             MShout(3), MShout(3), MShout(3);
             lpSBom[1]->Stop();
             MShout(3);
         },
         {"Bom[0]", "Bom[1]", "Bom[2]"}},
        {"MShout(4) x3", [] { MShout(4), MShout(4), MShout(4); }, {"Ring"}},
        {"MShout(5)", [] { MShout(5); }, {"Laser"}},
        {"PSound(0)", [] { PSound(0); }, {"Jump"}},
        {"PSound(1)", [] { PSound(1); }, {"Piyo"}},
        {"PSound(2)", [] { PSound(2); }, {"Pochi"}},
        {"PSound(3)", [] { PSound(3); }, {"Hyun"}},
        {"PSound(4)", [] { PSound(4); }, {"Hyun"}},
        {"PSound(5)", [] { PSound(5); }, {"Blaster"}},
        {"PSound(10)", [] { PSound(10); }, {"Boost"}},
        {"ChargingSound(2)", [] { ChargingSound(2.0f); }, {"Charge"}},
        {"B1Sound(0)", [] { B1Sound(0); }, {"Boss1"}},
        {"B1Sound(1)", [] { B1Sound(1); }, {"Boss2"}},
        {"B1Sound(1), B1Sound(2)", [] { B1Sound(1), B1Sound(2); }, {}},
        {"B1Sound(3)", [] { B1Sound(3); }, {"Boss3"}},
        {"B1Sound(4)", [] { B1Sound(4); }, {"Boss4"}},
        {"B1Sound(5)", [] { B1Sound(5); }, {"Boss5"}},
        {"B1Sound(6)", [] { B1Sound(6); }, {"Boss6"}},
        {"codes outside the tables",
         [] {
             for (int16_t c : {6, 7, 8, 9, 11, -1})
                 PSound(c);
             MShout(6), MShout(-1), B1Sound(7), B1Sound(-1);
         },
         {}},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(c.requests);
        c.run();
        EXPECT_EQ(Playing(), c.playing);
        // Start the next case from silence.
        TearDown();
        SetUp();
    }
}

// A request for a one-copy sound, or for a five-copy sound whose copies all play, leaves the
// playing sound where it is.
TEST_F(SoundRules, PlayingSoundIsNotRestarted) {
    struct Case {
        const char *name;
        std::function<void()> first, again;
        LPDIRECTSOUNDBUFFER8 *buffer;
    } cases[] = {
        {"PSound(0)", [] { PSound(0); }, [] { PSound(0); }, &lpSJump},
        {"PSound(10) between its rewinds", [] { PSound(10); }, [] { PSound(10); }, &lpSBoost},
        {"MShout(4)", [] { MShout(4); }, [] { MShout(4); }, &lpSRing},
        {"B1Sound(1)", [] { B1Sound(1); }, [] { B1Sound(1); }, &lpSBoss2},
        {"ChargingSound(1)", [] { ChargingSound(1.0f); }, [] { ChargingSound(1.0f); }, &lpSCharge},
        {"sixth MShout(3)",
         [] {
             for (int i = 0; i < 5; ++i)
                 MShout(3);
         },
         [] { MShout(3); }, &lpSBom[0]},
    };
    // The cases share one setup, so each uses its own buffer. After 200 ms the position is past 0;
    // a repeat request must not move it backwards, and the buffer must still play.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.first();
        SleepMs(200);
        DWORD before = Position(*c.buffer);
        EXPECT_GT(before, 0u);
        c.again();
        EXPECT_GE(Position(*c.buffer), before);
        EXPECT_TRUE(IsPlaying(*c.buffer));
    }
}

// Held every frame, the boost sound goes back to its start on every 7th request and the
// thunder on every 5th; in between the sound just goes on.
TEST_F(SoundRules, BoostAndThunderRewindOnTheirRhythm) {
    struct Case {
        const char *name;
        void (*request)();
        LPDIRECTSOUNDBUFFER8 *buffer;
        int period;
    } cases[] = {
        {"boost", [] { PSound(10); }, &lpSBoost, 7},
        {"thunder", [] { B1Sound(5); }, &lpSBoss5, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LPDIRECTSOUNDBUFFER8 b = *c.buffer;
        const DWORD mark = 22050; // half way through the one-second fixture
        // With the counters zeroed, boost rewinds on requests 1, 8 and 15 (period 7) and thunder
        // on 1, 6, 11 and 16 (period 5). Every other request must carry on from the mark.
        for (int k = 1; k <= 16; ++k) {
            // Hold the sound at the mark, so that a rewind shows as a position before it.
            b->Stop();
            ASSERT_EQ(b->SetCurrentPosition(mark), DS_OK);
            c.request();
            bool rewound = Position(b) < mark;
            EXPECT_EQ(rewound, (k - 1) % c.period == 0) << "request " << k;
            EXPECT_TRUE(IsPlaying(b)) << "request " << k;
        }
    }
}

TEST_F(SoundRules, StoppedRumbleResumesWhereItStopped) {
    // The stop must keep the position: it is unchanged after 100 ms, and the next B1Sound(1)
    // carries on from it rather than from 0.
    B1Sound(1);
    SleepMs(200);
    B1Sound(2);
    EXPECT_FALSE(IsPlaying(lpSBoss2));
    DWORD stopped = Position(lpSBoss2);
    EXPECT_GT(stopped, 0u);
    SleepMs(100);
    EXPECT_EQ(Position(lpSBoss2), stopped);
    B1Sound(1);
    EXPECT_TRUE(IsPlaying(lpSBoss2));
    EXPECT_GE(Position(lpSBoss2), stopped);
}

TEST_F(SoundRules, PitchesFollowTheRequests) {
    EXPECT_EQ(HyunHz, 22050u);
    EXPECT_EQ(ChargeHz, 11025u);
    // The cases run in sequence without a reset, so each starts from the previous case's pitch.
    // PSound(4) sets the shared buffer to 0.3 × 22050 = 6615, and PSound(3) puts back 22050. The
    // charge values fit 11025 × (1 + x) / 2 rounded down: for example, 0.5 gives 8268.75, so 8268.
    EXPECT_EQ(Frequency(lpSBlaster), 12480u); // 16000 x 0.78
    struct Case {
        const char *name;
        std::function<void()> request;
        LPDIRECTSOUNDBUFFER8 *buffer;
        DWORD hz;
    } cases[] = {
        {"PSound(4)", [] { PSound(4); }, &lpSHyun, 6615},
        {"PSound(3) after PSound(4)", [] { PSound(3); }, &lpSHyun, 22050},
        {"PSound(4) again", [] { PSound(4); }, &lpSHyun, 6615},
        {"ChargingSound(0)", [] { ChargingSound(0.0f); }, &lpSCharge, 5512},
        {"ChargingSound(0.5)", [] { ChargingSound(0.5f); }, &lpSCharge, 8268},
        {"ChargingSound(1)", [] { ChargingSound(1.0f); }, &lpSCharge, 11025},
        {"ChargingSound(3)", [] { ChargingSound(3.0f); }, &lpSCharge, 22050},
        {"PSound(5) keeps the blaster's pitch", [] { PSound(5); }, &lpSBlaster, 12480},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.request();
        EXPECT_EQ(Frequency(*c.buffer), c.hz);
    }
}

TEST_F(SoundRules, BossSoundsFollowTheStage) {
    struct Case {
        int16_t stage;
        DWORD rumbleHz, rocketHz;
    } cases[] = {{1, 22050, 16000}, {3, 8000, 12000}, {2, 22050, 16000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stage);
        LoadBossSound(c.stage);
        ASSERT_TRUE(lpSBoss2 && lpSBoss6);
        EXPECT_EQ(Frequency(lpSBoss2), c.rumbleHz);
        EXPECT_EQ(Frequency(lpSBoss6), c.rocketHz);
    }
}

// The boss warning: the alarm replaces the stage music, and only once it has finished does
// the slot empty and the music flag let the loop start the boss piece.
TEST_F(SoundRules, AlarmHoldsTheMusicUntilItEnds) {
    MakeMusic(root_, "Stage02b.mp3", Tone(22050, 0.3, 440), 22050);
    // Type 0 loads the 0.3 s alarm into the jingle slot without starting it.
    LoadSound2(0);
    ASSERT_NE(lpSGames, nullptr);
    EXPECT_FALSE(IsPlaying(lpSGames));

    // The alarm starts and the music flag becomes 1, which holds the music loop off.
    ChangeSounds(2, 0);
    EXPECT_EQ(BGMFlg, 1);
    EXPECT_TRUE(IsPlaying(lpSGames));
    ChangeSounds(2, 1);
    char mode[32] = "";
    EXPECT_EQ(mciSendStringA("status bgm mode", mode, sizeof mode, nullptr), 0u);
    EXPECT_STREQ(mode, "stopped"); // opened, not started

    // While the alarm plays, CheckSounds reports 0 and keeps the slot and flag. The wait allows up
    // to 2 s, and afterwards it reports 1 with the slot emptied and the flag cleared.
    EXPECT_EQ(CheckSounds(), 0);
    EXPECT_EQ(BGMFlg, 1);
    EXPECT_NE(lpSGames, nullptr);
    for (int i = 0; i < 200 && IsPlaying(lpSGames); ++i)
        SleepMs(10);
    EXPECT_EQ(CheckSounds(), 1);
    EXPECT_EQ(lpSGames, nullptr);
    EXPECT_EQ(BGMFlg, 0);
}

TEST_F(SoundRules, VictoryAndDefeatStartAtOnce) {
    for (int16_t type : {1, 2}) {
        SCOPED_TRACE(type);
        // Types 1 and 2 start playing as soon as they load; releasing empties the slot.
        LoadSound2(type);
        EXPECT_TRUE(IsPlaying(lpSGames));
        ReleaseSound2();
        EXPECT_EQ(lpSGames, nullptr);
    }
}

// The ending loads the victory jingle over the one the result screen left in the slot; the
// earlier buffer must be let go, not lost.
TEST_F(SoundRules, ReloadingTheJingleSlotReleasesTheEarlierBuffer) {
    LoadSound2(1);
    LPDIRECTSOUNDBUFFER8 first = lpSGames;
    ASSERT_NE(first, nullptr);
    // The extra reference keeps the first buffer alive. If the reload dropped the slot's own
    // reference, this Release returns 0.
    first->AddRef();
    LoadSound2(1);
    EXPECT_NE(lpSGames, nullptr);
    EXPECT_NE(lpSGames, first);
    EXPECT_EQ(first->Release(), 0u);
}

TEST(SoundFiles, MissingAndDamagedFilesLeaveSilentSlots) {
    std::string root = TempDir() + "/damaged";
    MakeSoundData(root);
    // Three faults are set up: jump.wav is removed, bigshot1.wav is cut to 6 bytes, and
    // ClothF2.wav's data chunk claims one second (22050 × 2 bytes) while holding 0.1 s, 4410
    // bytes.
    std::string dir = root + "/Data/SOUND/効果音/";
    ::unlink((dir + "jump.wav").c_str());
    WriteBytes(dir + "bigshot1.wav", Bytes{'R', 'I', 'F', 'F', 1, 2});
    Bytes shortData = Riff("WAVE", {{"fmt ", FmtBody(1, 1, 22050, 16)},
                                    {"data", Samples16(Tone(22050, 0.1, 440)), 22050 * 2}});
    WriteBytes(dir + "ClothF2.wav", shortData);
    qm::SetAssetRoot(root);

    ::testing::internal::CaptureStderr();
    InitSound(nullptr);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("jump.wav"), std::string::npos) << said;
    EXPECT_NE(said.find("bigshot1.wav"), std::string::npos) << said;
    EXPECT_NE(said.find("ClothF2.wav"), std::string::npos) << said;
    // The unreadable files leave their slots empty, including all five copies of the blast.
    EXPECT_EQ(lpSJump, nullptr);
    for (LPDIRECTSOUNDBUFFER8 b : lpSBom)
        EXPECT_EQ(b, nullptr);
    ASSERT_NE(lpSBoost, nullptr); // what the file holds still plays
    // Its buffer is the size of the samples that are there, not of the chunk's claim.
    LPVOID whole = nullptr;
    DWORD wholeBytes = 0;
    // DSBLOCK_ENTIREBUFFER ignores the offset and size and reports the whole buffer's length in
    // wholeBytes.
    ASSERT_EQ(lpSBoost->Lock(0, 0, &whole, &wholeBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER),
              DS_OK);
    EXPECT_EQ(wholeBytes, Samples16(Tone(22050, 0.1, 440)).size());
    lpSBoost->Unlock(whole, wholeBytes, nullptr, 0);
    EXPECT_EQ(said.find("ClothF2.wav"), said.rfind("ClothF2.wav")) << "said once: " << said;

    // Requests on empty slots do nothing, so only the truncated file's buffer plays.
    PSound(0);
    for (int i = 0; i < 6; ++i)
        MShout(3);
    PSound(10);
    EXPECT_EQ(Playing(), std::set<std::string>{"Boost"});
    ReleaseSound();
}

// No SOUND folder exists at all. Every call still runs, an empty alarm slot counts as finished,
// and the music flag stays 0.
TEST(SoundFiles, NoSoundFilesAtAllIsSilentNotFatal) {
    std::string root = TempDir() + "/empty";
    MakeDirs(root, {"Data"});
    qm::SetAssetRoot(root);
    ::testing::internal::CaptureStderr();
    InitSound(nullptr);
    LoadBossSound(3);
    for (int16_t c = -1; c <= 11; ++c)
        PSound(c), MShout(c), B1Sound(c);
    ChargingSound(2.0f);
    LoadSound2(0);
    ChangeSounds(1, 0);
    EXPECT_EQ(CheckSounds(), 1); // an empty alarm slot has finished at once
    EXPECT_EQ(BGMFlg, 0);
    ReleaseSound();
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Playing().empty());
}

// With no audio device the game runs silently: sound is said to be off once, and every
// request is a harmless no-op that never reports a playing buffer.
TEST(NoDevice, GameRunsSilently) {
    // The "threadsafe" style runs the child in a freshly started process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static std::string root = MakeSoundData(TempDir() + "/nodevice");
    MakeMusic(root, "Title.mp3", Tone(22050, 0.3, 440), 22050);
    auto child = [] {
        ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        std::string log = TempDir() + "/stderr.txt";
        // Sends the child's stderr to a file so it can count its own messages afterwards.
        std::freopen(log.c_str(), "w", stderr);
        qm::SetAssetRoot(root);
        InitSound(nullptr);
        // Without a device, the buffers still load and keep their base pitch.
        bool ok = lpDSound && !lpDSound->HasDevice() && lpSJump && HyunHz == 22050;
        for (int i = 0; i < 6; ++i)
            MShout(3);
        PSound(0), PSound(4), PSound(10), B1Sound(5), ChargingSound(1.0f);
        LoadSound2(1);
        // Nothing reports playing, yet the throw request still set the shared buffer's pitch to
        // 6615.
        ok = ok && Playing().empty() && Frequency(lpSHyun) == 6615;
        BGM_Load(0);
        BGM_Loop();
        char mode[32] = "";
        ok = ok && mciSendStringA("status bgm mode", mode, sizeof mode, nullptr) == 0;
        BGM_Release();
        ReleaseSound();
        std::fflush(stderr);
        std::ifstream in(log);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t first = all.find("sound is off");
        // "sound is off" must appear exactly once.
        ok = ok && first != std::string::npos &&
             all.find("sound is off", first + 1) == std::string::npos;
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

} // namespace
