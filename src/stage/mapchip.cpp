#include "stage/mapchip.h"

// The decorations arrive with the ground-chip module.
void MapChip_Load(int16_t) {}
void MapChip_Release() {}
void MapChip(D3DXVECTOR3) {}
void MapChip_Render(float) {}
