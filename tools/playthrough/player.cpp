#include "playthrough/player.h"

#include "frontend/option.h"
#include "frontend/result.h"
#include "frontend/scorefile.h"
#include "frontend/title.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace playthrough {

const char *const kKeyNames[kKeyCount] = {"up",   "down", "left", "right", "attack", "boost",
                                          "view", "lock", "prev", "next",  "pause",  "g"};

namespace {

constexpr float kPi = 3.14159265f;

// Signed difference b - a of two headings, in (-180, 180].
float HeadingDiff(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

float DistXZ(Vec a, Vec b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// The hero's heading toward a point: 0 faces +z, positive turns right (+x).
float HeadingTo(Vec from, Vec to) {
    return std::atan2(to.x - from.x, to.z - from.z) * 180.0f / kPi;
}

} // namespace

Player::Player(bool powerful, std::string initials)
    : powerful_(powerful), initials_(std::move(initials)) {}

uint32_t Player::Decide(const View &v) {
    uint32_t keys;
    if (v.scene >= 1 && v.scene <= 3) {
        if (detour.frames > 0) {
            --detour.frames;
            keys = detour.keys;
            // A running spin goes on through the detour.
            if (v.weapon == 1 && (v.weaponPhase == 4 || v.weaponPhase == 5)) keys |= kAttack;
            spinStep_ = 0;
        } else {
            keys = Stage(v);
        }
    } else {
        keys = Menus(v);
    }
    last_ = keys;
    return keys;
}

// The menus answer on a key's first frame (the options and the name entry latch their keys),
// so every press is one frame long with an empty frame after it.
uint32_t Player::Menus(const View &v) {
    const bool released = last_ == 0;
    switch (v.scene) {
    case 0: // title: options first when the game mode is still to be set, then start
        if (sawEnding_) {
            finished_ = true;
            return 0;
        }
        // The drum is read only once the title has loaded itself (its first frame resets it).
        if (!TInit || sti.Turning || !released) return 0;
        if (sti.Select != (powerful_ && !developer && !configured_ ? 1 : 0)) return kRight;
        return kAttack;
    case 6: // options: the game-mode row, powerful hero, leave with attack (saves)
        if (!OptionUp || !released || KeyLock) return 0;
        if (Fsc[1] != 1) return NowConfig != 1 ? kDown : kRight;
        configured_ = true;
        return kAttack;
    case 11: // stage clear: on to the next stage once the fade-in is over
        return v.fade == 0 && released ? kAttack : 0;
    case 4:
        return DScore == 8 ? NameEntry() : 0;
    case 12: // ending: back to the title
        sawEnding_ = true;
        return v.fade == 0 && released ? kBoost : 0;
    case 9: // game over: continue
        return v.fade == 0 && released ? kAttack : 0;
    default:
        return 0;
    }
}

// Each letter is reached from "A" by the shorter way round, then the cursor moves right;
// attack confirms after the third letter.
uint32_t Player::NameEntry() {
    if (last_ != 0 || DSLock != 0) return 0;
    const int pos = NamePos;
    const char want = pos < int(initials_.size()) ? initials_[size_t(pos)] : 'A';
    const char have = pdata.name[pos];
    if (have != want) {
        const int up = (want - have + 26) % 26;
        return up <= 13 ? kUp : kDown;
    }
    if (pos < 2) return kRight;
    return kAttack;
}

// Whether the hero has got nowhere for a while although he wanted to: a wall, a prop or the
// side of a raised floor is in the way.
bool Player::Stuck(const View &v, float dist) {
    trail_[trailAt_ % kTrail] = v.hero;
    ++trailAt_;
    if (trailAt_ < kTrail || dist < 8) return false;
    const Vec old = trail_[trailAt_ % kTrail];
    return DistXZ(old, v.hero) < 3;
}

uint32_t Player::Steer(const View &v, Vec target, float arrive) {
    const float dist = DistXZ(v.hero, target);
    const float floorUnder = v.ground - 1.55f;
    const bool stuck = Stuck(v, dist);
    if (flight_.on) {
        // Blocked in the air too: go higher, as far as the stages' props reach.
        if (stuck) flight_.altitude = std::min(flight_.altitude + 40, 200.0f);
        return Fly(v, target, dist);
    }
    // A hole on the counter or the table: fly up and drop onto it.
    if (target.y > floorUnder + 3) return StartFlight(v, target, target.y + 10);
    if (stuck) return StartFlight(v, target, v.hero.y + 60);
    if (dist < arrive) return 0;
    const float diff = HeadingDiff(v.yaw, HeadingTo(v.hero, target));
    const bool grounded = v.hero.y <= v.ground + 0.01f && v.boost == 0;
    uint32_t keys = 0;
    // Far behind: the quick turn swings round in six frames where turning takes ninety.
    if (std::fabs(diff) > 150 && v.quick == 0 && grounded) return kDown;
    if (diff > style.aimSlack) keys |= kRight;
    if (diff < -style.aimSlack) keys |= kLeft;
    if (std::fabs(diff) < style.runWithin) keys |= kUp;
    // A boost starting with a turn held is a side dash instead: straighten up first.
    const bool boosting = v.boost != 0;
    if (dist > style.boostFrom && std::fabs(diff) < 20 && (boosting || v.energy > 150)) {
        if (boosting || !(keys & (kLeft | kRight))) keys |= kBoost | kUp;
    }
    return keys;
}

uint32_t Player::StartFlight(const View &v, Vec target, float altitude) {
    flight_.on = true;
    flight_.altitude = altitude;
    return Fly(v, target, DistXZ(v.hero, target));
}

// Boosting holds the height; with the back key held it climbs. Near the target the boost is let
// go and the hero drops, drifting on with the boost's speed while he walks on in the air.
uint32_t Player::Fly(const View &v, Vec target, float dist) {
    const float diff = HeadingDiff(v.yaw, HeadingTo(v.hero, target));
    uint32_t turn = 0;
    if (diff > style.aimSlack) turn = kRight;
    if (diff < -style.aimSlack) turn = kLeft;
    if (v.boost == 0) {
        if (v.hero.y > v.ground + 0.01f) return turn | kUp; // still falling from a drop
        if (v.energy <= 60) {
            flight_.on = false; // too little to climb: walk instead
            return 0;
        }
        return kBoost; // held without a turn, or it would be a side dash
    }
    const bool high = v.hero.y >= flight_.altitude;
    if (high && dist < style.dropWithin && std::fabs(diff) < 30) {
        flight_.on = false;
        return turn | kUp;
    }
    return kBoost | turn | (high ? 0 : kDown);
}

// The knives spin while the attack key stays down after a right-then-left command; the spin
// costs energy only when it starts and lets the hero run and turn, so it is kept going.
uint32_t Player::Spin(const View &v, uint32_t steer) {
    if (v.weapon != 1) {
        // Back to the knives from whatever the hero holds (the switch waits for idle).
        return v.weaponPhase == 0 && !(last_ & kPrev) ? kPrev : 0;
    }
    switch (v.weaponPhase) {
    case 4:
    case 5:
        spinStep_ = 0;
        return steer | kAttack;
    case 0:
        break;
    default: // a plain slash or the spin's end: let it finish
        spinStep_ = 0;
        return steer & ~kAttack;
    }
    if (v.energy <= 2 && v.stock == 0) return steer;
    // Right, then left, then left with attack.
    switch (spinStep_) {
    case 0:
        spinStep_ = 1;
        return kRight;
    case 1:
        spinStep_ = 2;
        return kLeft;
    default:
        spinStep_ = 0;
        return kLeft | kAttack;
    }
}

uint32_t Player::Stage(const View &v) {
    // The nearest hole still standing, else the boss once it fights.
    const HoleView *hole = nullptr;
    for (const HoleView &h : v.holes)
        if (h.alive && (!hole || DistXZ(v.hero, h.pos) < DistXZ(v.hero, hole->pos))) hole = &h;
    if (hole && developer) return kG;
    uint32_t steer = 0;
    if (hole) {
        steer = Steer(v, hole->pos, 1.0f);
    } else if (v.bossFlag >= 3 && v.bossFlag < 4) {
        Vec target = v.boss;
        if (style.standOff > 0) {
            // A point on the circle round the boss, a quarter turn ahead of the hero.
            const float a =
                std::atan2(v.hero.x - v.boss.x, v.hero.z - v.boss.z) + style.circle * 0.5f;
            target = {v.boss.x + style.standOff * std::sin(a), v.boss.y,
                      v.boss.z + style.standOff * std::cos(a)};
        }
        steer = Steer(v, target, 1.0f);
    }
    return Spin(v, steer);
}

} // namespace playthrough
