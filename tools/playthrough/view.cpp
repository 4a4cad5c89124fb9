/*
 * Builds the player's View of the frame about to run. Most values are parsed by key from the
 * game's trace line for the current frame. The hole table and a few hero and weapon fields are
 * read straight from the game's globals.
 */
#include "playthrough/view.h"

#include "app/automation.h"
#include "app/trace.h"
#include "enemy/hole.h"
#include "player/jiki.h"
#include "player/weapon.h"

#include <cstdio>
#include <cstdlib>

namespace playthrough {

std::string TraceValue(const std::string &line, const std::string &key) {
    const std::string needle = " " + key + "=";
    // The needle starts with a space, so only a whole key matches: in " frame=5 bhp=9 hp=30" the
    // key "hp" skips "bhp=" and returns "30".
    size_t at = line.find(needle);
    if (at == std::string::npos) return "";
    at += needle.size();
    size_t end = line.find(' ', at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

namespace {

int Int(const std::string &line, const char *key) {
    // An absent key gives an empty string, which atoi reads as 0.
    return std::atoi(TraceValue(line, key).c_str());
}

Vec Triple(const std::string &line, const char *key) {
    Vec v;
    // When the value is missing or malformed, sscanf leaves the coordinates it could not read at
    // 0.
    std::sscanf(TraceValue(line, key).c_str(), "%f,%f,%f", &v.x, &v.y, &v.z);
    return v;
}

} // namespace

View ReadView() {
    // The trace line starts "frame=N"; a leading space lets every key be found the same way.
    const std::string line = " " + qm::TraceLine(qm::CurrentFrame());
    View v;
    v.scene = Int(line, "scene");
    v.fade = Int(line, "fade");
    v.hero = Triple(line, "hero");
    v.yaw = std::strtof(TraceValue(line, "yaw").c_str(), nullptr);
    v.ground = std::strtof(TraceValue(line, "gh").c_str(), nullptr);
    v.hp = Int(line, "hp");
    v.energy = Int(line, "en");
    v.status = Int(line, "st");
    v.weapon = Int(line, "wp");
    v.attack = Int(line, "atk");
    v.ko = Int(line, "ko");
    v.lock = Int(line, "lock");
    v.holesLeft = Int(line, "holes");
    v.bossFlag = Int(line, "boss");
    v.bossHp = Int(line, "bhp");
    v.boss = Triple(line, "bpos");
    v.mice = Int(line, "mice");
    v.stock = Int(line, "stock");
    if (v.scene >= 1 && v.scene <= 3) {
        // Holes are read only in stage scenes, and at most five of them.
        for (int i = 0; i < HoleNum && i < 5; ++i) {
            HoleView h;
            h.pos = {Hole[i].vPos.x, Hole[i].vPos.y, Hole[i].vPos.z};
            h.hp = Hole[i].HP;
            h.alive = Hole[i].Flg == 1;
            v.holes.push_back(h);
        }
    }
    v.quick = Jiki.sQuick;
    v.boost = Jiki.sBoost;
    v.boostCount = Jiki.sBoostCount;
    v.jump = Jiki.sJump;
    v.command = W_Command;
    v.weaponPhase = wAttack;
    return v;
}

} // namespace playthrough
