// Boss 2.
#pragma once
#include "boss/boss.h"

void Boss2_Load(_BOSS2 *pBoss);
void Boss2_Release();
void Boss2_Main(_BOSS2 *pBoss, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count);
void Boss2_Render();
void Boss2_Effect();
