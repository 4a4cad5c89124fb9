// Mouse holes: every mouse comes out of one, the hero destroys them, and once all are gone
// no more mice return and the boss can come.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

struct HOLE {
    D3DXVECTOR3 vPos; // on the floor
    int16_t HP;       // 200 at stage start; 0 destroyed
    int16_t Alpha;    // opacity 0..255 of the dome and ring
    int16_t Flg;      // 1 active; 2 destroyed and fading; -1 gone
};

extern HOLE Hole[5];
extern int16_t HoleNum; // holes on this stage: 3, 5, 1
extern int16_t HoleFlg; // 0 none; 1 at least one alive; 2 all destroyed, some still fading
extern int16_t HoleDam; // 1 if any hole was damaged this frame
extern int16_t HoleRot; // spin of the domes in degrees

void InitHole(int16_t Stage);
// A spawn point at a live hole: 1, or 0 when none is left.
int GetHolePos(D3DXVECTOR3 *vPos);
// Hole HolePoint for the overhead view: 1 alive, 0 destroyed, -1 no such hole.
int16_t GetViewHolePos(D3DXVECTOR3 *vPos, int16_t HolePoint);
// Per frame with the hero's position and his raw attack value.
void CheckHole(D3DXVECTOR3 vPos, int16_t Attack);
int16_t GetHoleFlg();
void RenderHole();
