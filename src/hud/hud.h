// The in-game HUD on the 640 x 480 screen: the knock-out counter at the top, the hero panel
// (hit points, energy, condition icon, spare batteries) at the bottom left and the boss gauge
// at the right edge, all cut from four colour-keyed sprite sheets.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>

extern IDirect3DTexture9 *lpNum;
extern IDirect3DTexture9 *lpJikiBar;
extern IDirect3DTexture9 *lpJikiSt;
extern IDirect3DTexture9 *lpBossBar;
// The five digits drawn last frame and which of them went up since; kept across stages.
extern int16_t DefNum[5];
extern int16_t NumUp[5];

void Load_Num();
void Release_Num();
void Load_Bar();
void Release_Bar();
// The counter shows five places, so Num is held to 0..99999 first.
void Draw_Num(int32_t Num);
void Draw_Bar(int16_t JikiHp, int16_t JikiEn, int16_t JikiSt, int16_t JikiStock, int16_t BossHp,
              int16_t BossMaxHp, int16_t BossFlg);

// The pieces Draw_Bar takes from its sheets, worked out on their own so they can be checked
// without a device: bar widths in pixels, the condition icon and the boss fill's source rows.
int HpBarWidth(int16_t JikiHp);
int EnBarWidth(int16_t JikiEn);
int16_t StatusIcon(int16_t JikiHp, int16_t JikiEn, int16_t JikiSt);
void BossFillRows(int16_t BossHp, int16_t BossMaxHp, LONG *top, LONG *bottom);
