// The key-frame tables of the four weapons' attacks, shared by the phase machines.
#pragma once
#include "player/motion.h"

#include <cstdint>

// The parts a channel can move: B1 upper body, R/L U F H the arms, W0/W1 the weapon's parts.
enum PartId : int8_t { B1, RU, RF, RH, LU, LF, LH, W0, W1 };

// One channel of a key frame: speed in degrees per frame toward a target angle.
struct Channel {
    PartId part;
    int8_t axis; // 0 x, 1 y, 2 z
    float speed;
    float target;
};

struct Phase {
    const Channel *ch;
    int n;
};

// Steps every channel of the phase; returns 1 when all had already arrived.
int16_t RunPhase(const Phase &p, _OBJS *weaponParts);

extern const Phase kKnife[7];
extern const Phase kKendama[10];
extern const Phase kKunai[4];
extern const Phase kTuna[5];
