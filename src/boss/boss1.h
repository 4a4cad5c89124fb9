// Boss 1.
#pragma once
#include "boss/boss.h"

void Boss1_Load(_BOSS *pBoss);
void Boss1_Release();
void Boss1_Main(_BOSS *pBoss, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count);
void Boss1_Render();
void Boss1_Effect();
