// The tuna's laser.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

void UpDateLaser();
void RenderLaser();
// 1 when the target lies inside the beam this frame.
int16_t HitLaser(D3DXVECTOR3 vPos, float fSize);
