// The bosses' weapon objects in mouse slots (missiles, laser bolts, gatling bullets,
// thunderbolts, bubbles, fire markers and the blast puffs that end them), and the
// sprite-sheet blast.
#pragma once
#include "enemy/enemy.h"

// A missile beside the boss; MsType 10 or 12 gives Type 20 (launch) or 22 (rising).
void Missile_init(_Enemy *En, D3DXVECTOR3 BPos, float BRot, short MsType);
// A blast puff at a random spot near BPos.
void MBom_Init(_Enemy *En, D3DXVECTOR3 BPos);
void HLazer_Init(_Enemy *En, D3DXVECTOR3 vPos, float fRot, D3DXVECTOR3 vTPos, short sType,
                 short sColor);
void Gat_Init(_Enemy *En, D3DXVECTOR3 vPos, float fRot, D3DXVECTOR3 vTPos, float fSize,
              short sType);
void Thunder_Init(_Enemy *En);
// One steering step of a missile's flight frame.
void Missile(D3DXMATRIX *EmPos, D3DXVECTOR3 TargetPos, float Len, short eType, float *eFoll,
             short eLock, short *eAction);
// One frame of one weapon object; *Status may receive a condition for the hero (3 slowed).
void Enemy_Sub(_Enemy *En, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count,
               int16_t *Status);
void Bom(D3DXVECTOR3 vPos, float fSize, int16_t No, int16_t Tex);
