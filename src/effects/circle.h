// Ground circles and spheres: a wind ring whose upper edge flickers, a two-tone lap ring and
// a dome, drawn quad by quad in the caller's world transform and render states.
#pragma once
#include "platform/d3d9/d3d9.h"
#include <cstdint>

extern IDirect3DTexture9 *lpWind;
extern float swHeight[19]; // heights of the wind ring's upper edge; [18] repeats [0]
extern int16_t sHLock;

void InitTE();
void ReleaseTE();
// 0 binds no texture, 1 the wind picture; the vertex format is set either way.
void SetTexTE(int16_t Tex);
void SurcleHeight();
void SurcleWind(float r, float r2, DWORD color);
void SurcleLap(float r, float r2, float fHeight, DWORD color);
void HalfSphere(DWORD color);
