// Ground decorations fading in around the hero.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

void MapChip_Load(int16_t Stage);
void MapChip_Release();
void MapChip(D3DXVECTOR3 vPos);
void MapChip_Render(float fCArg);
