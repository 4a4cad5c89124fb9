#include "stage/battery.h"

void LoadBattery() {}
void ReleaseBattery() {}
// The batteries arrive with their own module.
void InitBattery(int16_t) {}
void Battery(D3DXVECTOR3, int16_t *, int16_t *) {}
void DrawBattery() {}
