// Boss 2's behaviour states, shared between its frame (boss2.cpp) and the states
// themselves (boss2_states.cpp); not for use outside boss 2.
#pragma once
#include "boss/boss2.h"

namespace boss2 {

// Behaviour states (bType).
enum : int16_t {
    kRoam = 0,
    kCharge = 1,  // spinning charge
    kKnocked = 2, // knocked aside, shaking
    kStroll = 3,  // slow stroll
    kSparks = 4,  // spark field
    kJump = 5,    // jump, dive and shock ring
    kLasers = 6,  // laser fan
    kSuper = 7,   // super charge, then bombs
    kDeath = 10,
};

// What one frame of the boss decided: the orientation, the move and the sounds.
struct Frame {
    D3DXMATRIX R;                        // orientation; all zeros hides the boss
    D3DXVECTOR3 added{0.0f, 0.0f, 0.0f}; // the move the state added to the position
    short sound = -1;                    // B1Sound code
    short cry = -1;                      // MShout code
    float d = 0.0f;                      // hero-to-boss distance at the frame's start
    D3DXVECTOR3 hero{0.0f, 0.0f, 0.0f};
};

// A bubble in slot e at the boss: scale wRot now, full scale HW_Rot (it slows the hero within
// 5 x HW_Rot), speed fFall (1 slow, otherwise fast), phase AcLock.
void MakeBubble(_Enemy *e, D3DXVECTOR3 at, float wRot, float HW_Rot, float fFall, short AcLock);

void StateRoam(_BOSS2 *b, Frame &f, int16_t *Dam);
void StateCharge(_BOSS2 *b, Frame &f);
void StateKnocked(_BOSS2 *b, Frame &f);
void StateStroll(_BOSS2 *b, Frame &f);
void StateSparks(_BOSS2 *b, Frame &f);
void StateJump(_BOSS2 *b, Frame &f);
void StateLasers(_BOSS2 *b, Frame &f);
void StateSuper(_BOSS2 *b, Frame &f, int16_t *Dam);
void StateDeath(_BOSS2 *b);

} // namespace boss2
