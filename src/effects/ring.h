// Confusion rings and notes.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

void LoadRing();
void ReleaseRing();
void Ring(D3DXVECTOR3 vPos, int16_t *Status);
void RenderRing();
