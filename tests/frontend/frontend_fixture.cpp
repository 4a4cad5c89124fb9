/*
 * Runs front-end and stage frames against the headless device, with a held-key set standing in for
 * the keyboard. SetUp builds the shared device once per process, points key queries at `held_` and
 * resets the screen globals so each test starts as after program start. TearDown detaches the key
 * source before the save folder goes. Frame drives the scene loop through Loops, StageFrame calls
 * GameLoop, and AnyFrame picks between the two by NowPlaying.
 */
#include "frontend_fixture.h"

#include "app/gameloop.h"
#include "boss/boss.h"
#include "frontend/endscreens.h"
#include "frontend/option.h"
#include "frontend/rank.h"
#include "frontend/result.h"
#include "frontend/scene.h"
#include "frontend/title.h"
#include "player/jiki.h"
#include "stage/camera.h"

namespace {

// A non-null lpD3DDevice means an earlier test already built the device and shared objects, so
// they are made only once per process.
void CreateSharedDevice() {
    if (lpD3DDevice) return;
    qm::SetHeadless(true);
    ASSERT_EQ(CreateGameDevice(nullptr, false), DeviceStart::Ok);
    CreateSharedObjects();
}

} // namespace

void FrontEndTest::SetUp() {
    SaveFolderTest::SetUp();
    CreateSharedDevice();
    // The lambda holds its own copy of the shared pointer, so the key set stays alive for as long
    // as the installed source refers to it.
    std::shared_ptr<Keys> keys = held_;
    qm::SetKeyStateSource([keys](int vk) { return keys->keys.count(vk) > 0; });

    // Every screen starts unloaded, as after program start.
    NowPlaying = 0;
    GameMode = 0;
    PAUSE = 0;
    pKey = 0;
    UseFade = 0;
    FAlpha = 0;
    BGMFlg = 0;
    ActiveWindow = 1;
    eLEVEL = 1;
    LoopCount = 0;
    TInit = 0;
    OptionUp = 0;
    KeyLock = 0;
    RankUp = 0;
    Jiki_Init(&Jiki);
    OMC_Init(0.0f);
    Boss1 = _BOSS{};
    Boss2 = _BOSS2{};
}

void FrontEndTest::TearDown() {
    qm::SetKeyStateSource({});
    SaveFolderTest::TearDown();
}

void FrontEndTest::Frame(std::initializer_list<int> keys) {
    Hold(keys);
    Loops(MiniV, param);
}

void FrontEndTest::Frames(int n, std::initializer_list<int> keys) {
    for (int i = 0; i < n; ++i)
        Frame(keys);
}

int FrontEndTest::FramesUntil(int16_t scene, int limit, std::initializer_list<int> keys) {
    // Counting starts at 1, so the result includes the frame that reached the scene; a scene
    // already current still costs one frame.
    for (int i = 1; i <= limit; ++i) {
        AnyFrame(keys);
        if (NowPlaying == scene) return i;
    }
    return -1;
}

void FrontEndTest::StageFrame(std::initializer_list<int> keys) {
    Hold(keys);
    GameLoop();
}

void FrontEndTest::AnyFrame(std::initializer_list<int> keys) {
    // Scenes 1 to 3 run through GameLoop and every other scene through the front-end loop.
    if (NowPlaying >= 1 && NowPlaying <= 3)
        StageFrame(keys);
    else
        Frame(keys);
}
