// Batteries lying on the stage.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

void LoadBattery();
void ReleaseBattery();
void InitBattery(int16_t Next);
void Battery(D3DXVECTOR3 vPos, int16_t *En, int16_t *Stock);
void DrawBattery();
