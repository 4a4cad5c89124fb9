// Mouse holes.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

void InitHole(int16_t Stage);
void CheckHole(D3DXVECTOR3 vPos, int16_t Attack);
int16_t GetHoleFlg();
void RenderHole();
