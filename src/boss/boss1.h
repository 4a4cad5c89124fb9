// Boss 1: a large mouse with two jointed arms and an afro it grows, rolls on, blows up,
// drops on the hero and turns into a fireball.
#pragma once
#include "boss/stage_boss.h"

// Arena-wall contact with margin 5; the contact is forgotten once the boss has turned more
// than 90 degrees away from the heading it hit the wall with.
void Boss1_HitWall(D3DXVECTOR3 *vPos, float fRot, short *Wall, float *HW_Rot, short *Fly,
                   short *Move_Lock);
// One step of the afro hop: the hop lifts the move, the afro grows with the hop's phase.
void MakeAfuro(D3DXVECTOR3 *vFow, float *wRot, short *AcLock, short *Action, float *fASize);
