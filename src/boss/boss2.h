// Boss 2: a cocky mouse in shades hovering one unit above the ground, moved by impulses
// that die away. Its entry points are in stage_boss.h.
#pragma once
#include "boss/stage_boss.h"

// A roaming action turned into impulses: each component of *vBoost that has died to 0
// takes a new one (x sideways 1.5, y up 2, z forward 1.5); *fRot receives the turn.
void Boss2_Move(D3DXVECTOR3 *vBoost, float *fRot, short Action);
