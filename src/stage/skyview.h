// The overhead view: a small north-up radar map in the top-left corner, drawn by a camera
// looking straight down on the hero, with flat markers for the hero and his view, the holes,
// the batteries, the mice and the boss.
#pragma once
#include "gfx/texture.h"
#include "platform/d3dx/d3dx9math.h"

extern IDirect3DTexture9 *lpViewTex;

void SkyView_Init();
void SkyView_Release();
void SkyView_Render(D3DXMATRIX mJPos);
D3DXMATRIX *GetViewMat(D3DXMATRIX *out, D3DXVECTOR3 vPos, float fRot);
void SetViewTexSize(_TLVERTEX *v, float fSize);
