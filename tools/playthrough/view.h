// What the automatic player sees of the running game at the start of a frame: the scene,
// the hero, the holes and the boss, read from the game's own trace line and hole table so
// the player does not depend on how the records are laid out.
#pragma once
#include <string>
#include <vector>

namespace playthrough {

struct Vec {
    float x = 0, y = 0, z = 0;
};

struct HoleView {
    Vec pos;
    int hp = 0;
    bool alive = false;
};

struct View {
    int scene = 0;
    int fade = 0; // fade mode, 0 when none runs
    Vec hero;
    float yaw = 0;
    float ground = 0;
    int hp = 0, energy = 0, status = 0, weapon = 1, attack = 0, ko = 0;
    int lock = 0;
    int holesLeft = 0;
    std::vector<HoleView> holes;
    int bossFlag = 0, bossHp = 0;
    Vec boss;
    int mice = 0;
    // Hero details the trace does not carry.
    int quick = 0, boost = 0, boostCount = 0, jump = 0, command = 0, weaponPhase = 0;
    int stock = 0;
};

// The state at the start of the frame about to run (the end of the previous one).
View ReadView();

// Value of `key` in a trace line ("" when absent).
std::string TraceValue(const std::string &line, const std::string &key);

} // namespace playthrough
