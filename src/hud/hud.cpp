#include "hud/hud.h"

void Load_Num() {}
void Release_Num() {}
void Load_Bar() {}
void Release_Bar() {}
// The counter and the bars arrive with the HUD module.
void Draw_Num(int32_t) {}
void Draw_Bar(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
