// Cannon shells.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

void Canon_Move(D3DXVECTOR3 TargetPos, int16_t Attacked, int16_t *Dam);
void LCanon_Move(D3DXVECTOR3 TargetPos, int16_t Attacked, int16_t *Dam);
void Canon_Bom();
