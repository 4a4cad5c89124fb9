/*
 * The key-frame tables of the four weapons' attacks, indexed by attack phase, and the stepper that
 * plays one phase a frame. Each phase is a list of channels, and each channel turns one part on
 * one axis toward a target angle. RunPhase hands every channel of a phase to Move_Part once, with
 * the part found by Resolve. Entry 0 of every table, meaning no attack, and the phases a machine
 * poses itself are empty entries.
 */
#include "player/weapon_phases.h"

namespace {

// Pairs a channel array with its element count, taken from sizeof, so adding or removing a channel
// keeps the count right without editing it by hand.
#define PHASE(arr)                                                                                 \
    { arr, int(sizeof(arr) / sizeof(arr[0])) }

// Knife.
const Channel kn1[] = {{LF, 0, 16, 96}, {RU, 0, 11, 120}, {LU, 0, 11, 120}, {B1, 0, 5.5f, 45}};
const Channel kn2[] = {{RF, 0, -10, 41},  {LF, 0, -10, 41},  {RH, 0, -7, -55},    {LH, 0, -7, -55},
                       {RU, 0, -17, -45}, {LU, 0, -17, -45}, {B1, 0, -10.5f, -48}};
const Channel kn3[] = {{RF, 0, 16, 96}, {LF, 0, 15, 62}, {B1, 0, 8, 0},  {RH, 0, 10, 0},
                       {LH, 0, 10, 0},  {RU, 0, 10, 23}, {LU, 0, 10, 23}};
const Channel kn4[] = {{RU, 1, -10, -29}, {RU, 2, -10, -53}, {RF, 0, 10, 70},  {RF, 1, -10, -27},
                       {RF, 2, -10, -7},  {LU, 0, -10, -1},  {LU, 1, 10, 22},  {LU, 2, 10, 40},
                       {LF, 0, 10, 77},   {LF, 1, 10, 60},   {LF, 2, 10, 13},  {W0, 1, -10, 155},
                       {W0, 2, -10, -50}, {W1, 1, -10, 155}, {W1, 2, -10, -50}};
const Channel kn5[] = {{RH, 1, 40, 365}, {LH, 1, -40, -5}};

// Kendama.
const Channel kd1[] = {{B1, 1, -2, -35}, {B1, 0, 1, 10}, {RU, 0, 2, 115},
                       {RU, 2, -4, -65}, {W0, 0, 2, 55}, {W0, 2, 0.5f, 5}};
const Channel kd2[] = {{B1, 1, 8, 5},   {B1, 0, -4, -15}, {W0, 0, 16, 152}, {RU, 0, -14, 45},
                       {RU, 2, 8, -20}, {RH, 0, -12, -4}, {RH, 2, -12, -35}};
const Channel kd3[] = {{B1, 1, 6, 40}, {B1, 0, -2, -20}, {RU, 0, -2, 40}, {W0, 2, -2, -10}};
const Channel kd4[] = {
    {B1, 1, 3, 70}, {B1, 0, 3, 20}, {W0, 2, 2, 32}, {RU, 0, 4, 90}, {RU, 2, 2, 2}};
const Channel kd5[] = {{B1, 1, -3, 0},  {B1, 0, -1, 0}, {W0, 0, -4.5f, 38}, {W0, 2, -2.5f, 0},
                       {RU, 0, -1, 70}, {RU, 2, 1, 10}, {RH, 0, 2, 0},      {RH, 2, 2, 0}};
const Channel kd6[] = {{B1, 0, 4, 5}, {W0, 0, -2, 110}, {W0, 1, 5, 35}};
const Channel kd7[] = {{B1, 0, -16, -40}, {B1, 1, 8, 0}, {RH, 1, 40, 85}, {W0, 0, 40, 240}};
const Channel kd8[] = {{B1, 0, 4, 45}, {B1, 1, -4, -70}, {RH, 1, -10, 19}, {W0, 0, -20, 110}};
const Channel kd9[] = {{B1, 0, -4, 0},  {B1, 1, 4, 0},   {RU, 0, -3, 70}, {RU, 2, 2, 10},
                       {RH, 0, 3, 0},   {RH, 1, -7, 19}, {RH, 2, 4, 0},   {W0, 0, -9, 38},
                       {W0, 1, 15, 60}, {W0, 2, 10, 0}};

// Kunai.
const Channel ku1[] = {{RU, 2, 2, 20}, {RF, 0, -4, 50}, {RF, 2, 4, 50}};
const Channel ku2[] = {{RU, 2, -4, 0}, {RF, 0, 2, 60}, {RF, 2, -9, -35}, {RH, 2, -8, -25}};
const Channel ku3[] = {{RU, 2, -2, 0}, {RF, 0, 4, 96}, {RF, 2, -4, 0}, {RH, 2, 4, 0}};

// Tuna (the grip's own steps are handled by the machine).
const Channel tu1[] = {{B1, 1, -2, -10}, {RU, 0, -4, 0},   {RU, 1, -2, 5}, {RF, 0, -4, 31},
                       {LU, 0, -5, 33},  {W0, 0, -19, 29}, {W0, 1, -5, 20}};
const Channel tu4[] = {{B1, 1, 2, 0},  {RU, 0, 4, 24},   {RU, 1, 2, 23}, {RF, 0, 4, 55},
                       {LU, 0, 5, 86}, {W0, 0, 19, 340}, {W0, 1, 5, 70}};

// The three arm ids of each side follow one another in the enum, so the id minus RU or LU is the
// joint index: RH - RU = 2 picks mR_arm[2]. W0 and W1 index weaponParts, which must hold at least
// two parts for any phase that names W1.
_OBJS *Resolve(PartId id, _OBJS *weaponParts) {
    switch (id) {
    case B1:
        return &mBody[1];
    case RU:
    case RF:
    case RH:
        return &mR_arm[id - RU];
    case LU:
    case LF:
    case LH:
        return &mL_arm[id - LU];
    case W0:
    case W1:
        return &weaponParts[id - W0];
    }
    // An id outside the enum falls back to the upper body.
    return &mBody[1];
}

} // namespace

int16_t RunPhase(const Phase &p, _OBJS *weaponParts) {
    // next starts at 1 and goes to every Move_Part call, so one shared flag covers the whole
    // phase; an empty phase runs no channel and returns 1 at once.
    int16_t next = 1;
    for (int i = 0; i < p.n; ++i) {
        const Channel &c = p.ch[i];
        Move_Part(Resolve(c.part, weaponParts), c.axis, c.speed, c.target, &next);
    }
    return next;
}

// Entries 0 and 6 are empty, so RunPhase moves nothing for them and returns 1.
const Phase kKnife[7] = {{nullptr, 0}, PHASE(kn1), PHASE(kn2),  PHASE(kn3),
                         PHASE(kn4),   PHASE(kn5), {nullptr, 0}};
const Phase kKendama[10] = {{nullptr, 0}, PHASE(kd1), PHASE(kd2), PHASE(kd3), PHASE(kd4),
                            PHASE(kd5),   PHASE(kd6), PHASE(kd7), PHASE(kd8), PHASE(kd9)};
const Phase kKunai[4] = {{nullptr, 0}, PHASE(ku1), PHASE(ku2), PHASE(ku3)};
// Entries 2 and 3 are empty like entry 0: RunPhase moves nothing there and returns 1 at once.
const Phase kTuna[5] = {{nullptr, 0}, PHASE(tu1), {nullptr, 0}, {nullptr, 0}, PHASE(tu4)};
