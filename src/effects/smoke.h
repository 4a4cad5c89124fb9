// Dust bursts, cannon smoke and the big smoke.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

void Smoke_Load();
void Smoking();
int16_t BigSmoke_Init(D3DXVECTOR3 vPos, float G_Height);
int16_t BigSmoke_Move();
void Smoke_Render();
void CSmoke_Render();
void BigSmoke_Render(float fCArg);
void Smoke_Init(D3DXVECTOR3 vPos);
void CSmoke_Init(D3DXVECTOR3 vPos, float fRot);
