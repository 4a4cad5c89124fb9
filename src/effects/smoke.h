// Camera-facing smoke: dust bursts where something lands hard, a grey puff at a cannon
// mouse's muzzle, and the big smoke rising where the hero exploded. The dust bursts and the
// big smoke share one pool of ten bursts; while the big smoke runs there is no dust.
#pragma once
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>

struct SMOKE {
    D3DXVECTOR3 vPos[5];
    D3DXVECTOR2 vMove[5]; // horizontal step per frame: x, then z
    float fSize;          // growth from 0; the burst ends above 1.5
    int16_t sTex[5];      // quarter of the smoke texture, 0..3
    int16_t Num;          // puffs, 4 or 5; 0 = free
};

struct CSMOKE {
    D3DXVECTOR3 vPos;
    float fSize;
    int16_t Flg;
};

extern SMOKE Smoke[10];
extern CSMOKE CSmoke[5];
extern int16_t sUsed, csUsed;
// 0 off, 1 started, 2..10 bursts made plus one.
extern int16_t BSFlg;
extern int16_t BSCount;

void Smoke_Load();
// A stage load: no burst, puff or big smoke of the stage being left carries over, so a
// death smoke cut short by leaving the stage does not keep the dust off in the next one.
void Smoke_Clear();
void Smoke_Init(D3DXVECTOR3 vPos);
void CSmoke_Init(D3DXVECTOR3 vPos, float fRot);
void Smoking();
void Smoke_Move();
void CSmoke_Move();
// Called every frame of the hero's explosion; 1 once all nine bursts are made.
int16_t BigSmoke_Init(D3DXVECTOR3 vPos, float G_Height);
// 1 in the one frame the big smoke has wholly faded.
int16_t BigSmoke_Move();
void Smoke_Render();
void CSmoke_Render();
void BigSmoke_Render(float fCArg);
void Smoke_Init(D3DXVECTOR3 vPos);
void CSmoke_Init(D3DXVECTOR3 vPos, float fRot);
