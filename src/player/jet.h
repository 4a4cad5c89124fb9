// Jet and boost trails.
#pragma once
#include "platform/d3dx/d3dx9math.h"

void Jet_Init();
void Jet_Render();
void Boost_Render();
void Jet_Set(D3DXMATRIX mPos, short *EffectNo, short ColorNum);
void Jet_Update(D3DXMATRIX mPos, short EffectNo);
void Jet_End(short *EffectNo);
