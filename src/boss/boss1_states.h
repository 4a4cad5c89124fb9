// Boss 1's behaviour states, shared between its frame (boss1.cpp) and the states
// themselves (boss1_states.cpp); not for use outside boss 1.
#pragma once
#include "boss/boss1.h"

namespace boss1 {

// What one frame of the boss decided: the orientation, the move and the sounds.
struct Frame {
    D3DXMATRIX R; // orientation part of the world matrix; all zeros hides the boss
    D3DXVECTOR3 fow{0.0f, 0.0f, 0.0f}; // this frame's move in the boss's own axes
    float turn = 0.0f;                 // heading change of the roaming step
    short sound = -1;                  // B1Sound code
    short cry = -1;                    // MShout code
    float d = 0.0f;                    // hero-to-boss distance at the frame's start
    D3DXVECTOR3 hero;
};

D3DXMATRIX Trans(float x, float y, float z);
D3DXMATRIX Scale(float x, float y, float z);
void EndRoll(_BOSS *b, Frame &f);
void StateRoam(_BOSS *b, Frame &f, int16_t *Dam);
void StateLeap(_BOSS *b, Frame &f);
void StateSpin(_BOSS *b, Frame &f);
void StateRoll(_BOSS *b, Frame &f);
void StateBall(_BOSS *b, Frame &f);
void StateBlowUp(_BOSS *b, Frame &f);
void StateDrops(_BOSS *b, Frame &f);
void StateTeleport(_BOSS *b, Frame &f);
void StateSuper(_BOSS *b, Frame &f, int16_t *Dam);
void StateVolley(_BOSS *b, Frame &f);
void StateWindmill(_BOSS *b, Frame &f);
void StateSquashed(_BOSS *b, Frame &f);
void StateDeathBombs(_BOSS *b);
// The ring's edge reaches the hero (within 2 of the boss's height).
bool InRing(const _BOSS *b, const Frame &f);

} // namespace boss1
