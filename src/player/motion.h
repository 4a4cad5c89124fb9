// The hero's articulated upper body: nine rigid parts posed by three joint angles each,
// moved toward key-frame targets one step per frame and turned into world matrices.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include "player/objs.h"

#include <cstdint>

// [0] head, [1] upper body, [2] lower body (the frame of the skinned legs).
extern _OBJS mBody[3];
// [0] upper arm, [1] forearm, [2] hand.
extern _OBJS mR_arm[3];
extern _OBJS mL_arm[3];

void Init_Motion();
// The arms' rest pose for a weapon (1 knife, 2 kendama, 3 kunai, 4 tuna); any other number
// only puts the body parts back to rest.
void Kaku_Init(int16_t Weapon_No, _OBJS *Body, _OBJS *R_arm, _OBJS *L_arm);
// Move_Part, one step of one channel of a key frame, is declared with the part record.
// Rebuilds mPart's world matrix from its angles about the joint (xf, -yf, 0) and its parent.
void Set_Motion(_OBJS *mPart, float yf, float xf, const _OBJS *muPart);
// All nine parts, parents first.
void SetMotions(D3DXMATRIX mPos, float fRot);
