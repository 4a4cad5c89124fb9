// The front end on the headless device: a private save folder, a held-key set in place of
// the keyboard, and the shared device, sprite batcher and font the screens draw with.
#pragma once
#include "save_fixture.h"

#include "core/fade.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/device.h"
#include "platform/d3dx/d3dx9core.h"
#include "platform/win/hooks.h"
#include "platform/win/window.h"

#include <initializer_list>
#include <memory>
#include <set>
#include <string>

// Logical keys by their keyboard keys.
enum : int {
    kUp = 0x26,
    kDown = 0x28,
    kLeft = 0x25,
    kRight = 0x27,
    kAttack = 'Z',
    kBoost = 'X',
    kLock = 'W',
    kView = 'Q',
    kPause = 0x20,
};

class FrontEndTest : public SaveFolderTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    void Hold(std::initializer_list<int> keys) { held_->assign(keys); }
    void Release() { held_->clear(); }
    // One front-end frame through the scene loop, with the keys held.
    void Frame(std::initializer_list<int> keys = {});
    void Frames(int n, std::initializer_list<int> keys = {});
    // Front-end frames until the scene is `scene`; the number run, or -1 past `limit`.
    int FramesUntil(int16_t scene, int limit = 600, std::initializer_list<int> keys = {});
    // One stage frame.
    void StageFrame(std::initializer_list<int> keys = {});
    // Runs the frame of whatever scene is current, as the message loop does.
    void AnyFrame(std::initializer_list<int> keys = {});

    struct Keys {
        std::set<int> keys;
        void assign(std::initializer_list<int> k) { keys = k; }
        void clear() { keys.clear(); }
    };
    std::shared_ptr<Keys> held_ = std::make_shared<Keys>();
};
