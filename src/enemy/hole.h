// Mouse holes.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

void InitHole(int16_t Stage);
void CheckHole(D3DXVECTOR3 vPos, int16_t Attack);
int16_t GetHoleFlg();
// The overhead view's look at hole HolePoint: 1 standing (position in *vPos), 0 destroyed,
// -1 no holes in play or no such hole.
int16_t GetViewHolePos(D3DXVECTOR3 *vPos, int16_t HolePoint);
void RenderHole();
