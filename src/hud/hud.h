// The knock-out counter, the hero's bars and the boss gauge.
#pragma once
#include <cstdint>

void Load_Num();
void Release_Num();
void Load_Bar();
void Release_Bar();
void Draw_Num(int32_t Num);
void Draw_Bar(int16_t JikiHp, int16_t JikiEn, int16_t JikiSt, int16_t JikiStock, int16_t BossHp,
              int16_t BossMaxHp, int16_t BossFlg);
