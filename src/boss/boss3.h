// Boss 3.
#pragma once
#include "boss/boss.h"

void Boss3_Load(_BOSS *pBoss);
void Boss3_Release();
// Runs one frame, skipped once bFlg reaches 5; harm to the hero adds into *Dam.
void Boss3_Main(_BOSS *pBoss, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count);
void Boss3_Render();
void Boss3_Effect();
