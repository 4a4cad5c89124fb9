// The automatic player: it walks the menus (options, the game mode, start), plays the stages
// by steering the hero to the next mouse hole or the boss with the knives spinning, and types
// the initials on the result screen. Every choice is a function of what it sees and of its own
// small memory, so a run replays exactly from the same start.
#pragma once
#include "playthrough/view.h"

#include <cstdint>
#include <string>

namespace playthrough {

// The keys of one frame, as the key script names them.
constexpr uint32_t kUp = 1u << 0, kDown = 1u << 1, kLeft = 1u << 2, kRight = 1u << 3,
                   kAttack = 1u << 4, kBoost = 1u << 5, kView = 1u << 6, kLock = 1u << 7,
                   kPrev = 1u << 8, kNext = 1u << 9, kPause = 1u << 10, kG = 1u << 11;
// Script name of each bit, in bit order.
constexpr int kKeyCount = 12;
extern const char *const kKeyNames[kKeyCount];

// How the hero is played on a stage; the search tries variations of these.
struct Style {
    float boostFrom = 60;  // boost toward targets farther than this
    float aimSlack = 6;    // degrees off target before turning
    float runWithin = 50;  // run only while the target is within this many degrees
    float standOff = 0;    // keep this far from the boss, circling it
    int circle = 1;        // circling direction round the boss: 1 right, -1 left
    float dropWithin = 12; // a flight ends this close to its target
};

// A held key set for a number of frames before the style takes over again.
struct Detour {
    uint32_t keys = 0;
    int frames = 0;
};

class Player {
  public:
    Player(bool powerful, std::string initials);

    // Keys for the frame about to run.
    uint32_t Decide(const View &v);
    // The frame was played with other keys (an earlier script's): remember those instead.
    void Override(uint32_t keys) {
        last_ = keys;
        spinStep_ = 0;
    }

    Style style;
    Detour detour;
    // Developer mode is set in the configuration file: the options are left alone and the
    // holes of a stage are knocked down with the G key.
    bool developer = false;
    // The whole game is done: the title came back after the ending.
    bool Finished() const { return finished_; }

  private:
    uint32_t Menus(const View &v);
    uint32_t Stage(const View &v);
    uint32_t NameEntry();
    uint32_t Steer(const View &v, Vec target, float arrive);
    uint32_t Spin(const View &v, uint32_t steer);
    bool Stuck(const View &v, float dist);
    uint32_t StartFlight(const View &v, Vec target, float altitude);
    uint32_t Fly(const View &v, Vec target, float dist);

    struct Flight {
        bool on = false;
        float altitude = 0;
    } flight_;
    static constexpr int kTrail = 40;
    Vec trail_[kTrail];
    long trailAt_ = 0;

    bool powerful_;
    std::string initials_;
    bool configured_ = false;
    bool sawEnding_ = false;
    bool finished_ = false;
    int spinStep_ = 0;
    uint32_t last_ = 0;
};

} // namespace playthrough
