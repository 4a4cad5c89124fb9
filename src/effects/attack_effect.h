// Attack ribbons and the shared effect textures.
#pragma once
#include "platform/d3dx/d3dx9math.h"

void LoadEfTexs();
void ReleaseEfTexs();
void At_Init();
void At_Render();
// A ribbon is owned through its handle, the slot 0..4 in the carrier's record, -1 for none.
void At_Set(D3DXMATRIX mPos, short *EffectNo, float fSize);
void At_Update(D3DXMATRIX mPos, short EffectNo);
void At_Continue(D3DXMATRIX mPos, short *EffectNo);
void At_End(short *EffectNo);
void SetEfTex(short Type);
