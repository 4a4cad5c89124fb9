// Thrown kunai.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

// The number of knives within fSize of vPos; those knives are used up.
int16_t HitKunai(D3DXVECTOR3 vPos, float fSize);
