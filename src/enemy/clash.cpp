#include "enemy/clash.h"

void Clash_Load() {}
void Clash_Release() {}
// The sparks arrive with the clash module.
void Clashing(D3DXVECTOR3) {}
void Clash_Draw(float) {}
