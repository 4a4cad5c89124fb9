// The three bosses as the rest of the game sees them: each boss's load, release, frame,
// draw and effect, and one dispatch that picks the boss of the stage being played (boss 1
// in Boss1 on stage 1, boss 2 in Boss2 on stage 2, boss 3 in Boss1 on stage 3).
#pragma once
#include "boss/boss.h"

#include <cstdint>

// Load when the stage loads, release when it is left. The frame runs once the battle has
// started (bFlg 3 on) and returns at once from bFlg 5; the draw is the lit pass, the effect
// the additive pass.
void Boss1_Load(_BOSS *pBoss);
void Boss1_Release();
void Boss1_Main(_BOSS *pBoss, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count);
void Boss1_Render();
void Boss1_Effect();

void Boss2_Load(_BOSS2 *pBoss);
void Boss2_Release();
void Boss2_Main(_BOSS2 *pBoss, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count);
void Boss2_Render();
void Boss2_Effect();

void Boss3_Load(_BOSS *pBoss);
void Boss3_Release();
void Boss3_Main(_BOSS *pBoss, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count);
void Boss3_Render();
void Boss3_Effect();

// The boss of the stage NowPlaying (stages 1 to 3; anything else reads Boss1).
D3DXVECTOR3 StageBossPos();
int16_t *StageBossFlg();
// Its hit points and the gauge's full mark; false off the stages.
bool StageBossGauge(int16_t *hp, int16_t *max);
// One logic step: the start of the battle until the fight runs, then the boss's frame.
void StageBoss_Step(D3DXVECTOR3 vHero, int16_t Attacked, int16_t *Dam, int32_t *KO_Count);
void StageBoss_Render();
void StageBoss_Effect();
