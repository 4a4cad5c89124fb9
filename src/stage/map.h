// The stage props and their collision.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

void Map_Load(int16_t Stage);
void Map_Release();
void Map_Render();
void SetBossOBJMatrix(D3DXMATRIX mPos);
