// Fog and the sky around the stage: exponential vertex fog in the sky's colour, and on
// stages 1 and 3 a textured sky cylinder with a sun or light disc above it, both turning
// slowly about the vertical axis.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

extern D3DXCOLOR FogColor;
extern float Density;  // 0.002 for the whole run
extern float SightLen; // 150 for the whole run
extern IDirect3DVertexBuffer9 *lpSkyVB;
extern IDirect3DIndexBuffer9 *lpSkyIB;
extern IDirect3DTexture9 *lpSky;
extern IDirect3DTexture9 *lpSky2;
extern float Roll; // the sky's turn, degrees

int16_t InitBg(int16_t Sky); // returns the sky picture number it chose
void DrawBg();
void ReleaseBg();
void SetFogColor(int16_t Sky);
void SetFog();
void UpDateFog();
float GetSightLen();
