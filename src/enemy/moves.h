// A mouse's special moves, states 3 to 13: tail wag, tackle, cannon, hops, squash, side roll,
// group attack and bulb flash.
#pragma once
#include "enemy/enemy.h"

// One frame of the move in En->Type (3..13). step is the frame's move in the mouse's own
// frame (x sideways, y up, z forward), orient its orientation, d its distance to the hero at
// vTarget; a move that moves the mouse adds its turned step to En->vPos itself. *cry takes
// the cry to play this frame (-1 none).
void Enemy_Special(_Enemy *En, D3DXVECTOR3 vTarget, float d, D3DXVECTOR3 *step, D3DXMATRIX *orient,
                   int16_t *cry);

// A mouse standing in a group's tower (state 12, place 0) rests on ground raised by its
// place in the tower. Nothing lowers that ground again on stage 3, whose mice have no prop
// probe, so every way out of the tower (the hop-off, a hit, the boss taking the slot) calls
// LeaveTower, which puts the mouse's ground back on the floor.
bool InTower(const _Enemy *En);
void LeaveTower(_Enemy *En);

// How often each special attack has been started since the stage loaded, for the trace and
// the whole-game tests: every kind of mouse should get to use its own.
struct SPECIALTALLY {
    int32_t Tackle;
    int32_t Shell[2]; // lobbed, flat
    int32_t Ring[2];  // sound ring, note
    int32_t Flash;
    int32_t Group; // holds made for a group
};
extern SPECIALTALLY Specials;
void ClearSpecials();
