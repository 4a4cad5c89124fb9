// The hero on his own: the record, the weapons and the camera reset as a stage load leaves
// them, with the keyboard replaced by a set of held logical keys.
#pragma once
#include "core/globals.h"
#include "core/input.h"
#include "platform/win/hooks.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"
#include "player/jet.h"
#include "player/jiki.h"
#include "player/kunai.h"
#include "player/laser.h"
#include "player/weapon.h"
#include "stage/camera.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace herotest {

// The logical keys by the names of the key scripts.
enum Key {
    kUp = VK_UP,
    kDown = VK_DOWN,
    kLeft = VK_LEFT,
    kRight = VK_RIGHT,
    kAttack = 'Z',
    kBoost = 'X',
    kPrev = 'A',
    kNext = 'S'
};

// A stretch of frames with the same keys held.
struct Span {
    int frames;
    std::vector<int> keys;
};

class HeroTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qm::SetHeadless(true);
        UsePad = 0;
        NowPlaying = 0; // no stage props: the ground stays at 1.55
        GameMode = 0;
        qm::SetKeyStateSource([this](int vk) { return held_.count(vk) > 0; });
        std::srand(1);
        OMC_Init(0.0f);
        Jet_Init();
        Weapon_Reset();
        StatusLock = 0;
        W_Change = W_Command = 0;
        Jiki_Init(&Jiki);
    }
    void TearDown() override { qm::SetKeyStateSource(nullptr); }

    // One logic step of the hero as the frame driver runs it, damage included.
    void Frame(const std::vector<int> &keys = {}, int16_t damage = 0) {
        held_ = std::set<int>(keys.begin(), keys.end());
        Jiki_Main(&Jiki, D3DXVECTOR3(300.0f, 0.0f, 300.0f));
        Jiki.Dam.sDam = int16_t(Jiki.Dam.sDam + damage);
        Jiki_Damage(&Jiki, &Jiki.vPow, &Jiki.sHp, &Jiki.sStatus, &Jiki.Dam);
        ++frame_;
    }
    void Run(const Span &s) {
        for (int i = 0; i < s.frames; ++i)
            Frame(s.keys);
    }
    // The stage-start drop, ending with the hero standing on open floor.
    void Land() {
        for (int i = 0; i < 200 && !(Jiki.vPos.y == Jiki.G_Height && Jiki.fFoll < 0.1f); ++i)
            Frame();
        held_.clear();
        frame_ = 0;
        // Room to move in every direction, well inside the stage box.
        Jiki.vPos.x = Jiki.vPos.z = 300.0f;
    }
    // Where the hero stands relative to the spot Land leaves him on.
    static float X() { return Jiki.vPos.x - 300.0f; }
    static float Z() { return Jiki.vPos.z - 300.0f; }

    int frame_ = 0;

  private:
    std::set<int> held_;
};

} // namespace herotest
