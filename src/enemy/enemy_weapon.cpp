#include "enemy/enemy_weapon.h"

// Missiles, bolts, bubbles and blasts arrive with the enemy-weapon module.
void Enemy_Sub(_Enemy *, D3DXVECTOR3, int16_t, int16_t *, int32_t *, int16_t *) {}
