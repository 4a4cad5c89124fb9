#include "enemy/canon.h"

// The shells arrive with the cannon module.
void Canon_Move(D3DXVECTOR3, int16_t, int16_t *) {}
void LCanon_Move(D3DXVECTOR3, int16_t, int16_t *) {}
void Canon_Bom() {}
