// A posed rigid part: the hero's body parts, the weapons' parts, boss 1's hair and arms and
// the batteries.
#pragma once
#include "platform/d3dx/d3dx9math.h"

struct _OBJS {
    D3DXMATRIX mObj; // world matrix of the part, rebuilt every frame
    float Rot[3];    // joint angles in degrees about x, y and z
};

// Moves one joint angle one step toward Lock; clears Next while the angle is on its way.
void Move_Part(_OBJS *mPart, short R, float Move, float Lock, short *Next);
