// Fog and the sky around the stage.
#pragma once
#include <cstdint>

int16_t InitBg(int16_t Sky); // returns the sky picture number it chose
void DrawBg();
void ReleaseBg();
void SetFogColor(int16_t Sky);
void SetFog();
void UpDateFog();
float GetSightLen();
