// The bosses' weapon objects in mouse slots, and the sprite-sheet blast.
#pragma once
#include "enemy/enemy.h"

void Enemy_Sub(_Enemy *En, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count,
               int16_t *Status);
void Bom(D3DXVECTOR3 vPos, float fSize, int16_t No, int16_t Tex);
