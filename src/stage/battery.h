// The batteries lying on the stage: five energy pickups that drop in, bounce, are kicked
// about by the mice and are drawn into the hero when he comes within reach.
#pragma once
#include "gfx/exfile.h"
#include "platform/d3dx/d3dx9math.h"
#include "player/objs.h"
#include <cstdint>

struct DENCHI {
    D3DXVECTOR3 vPos;
    D3DXVECTOR3 vPow; // velocity while kicked
    _OBJS Obj;        // Rot[0] tumble while kicked, Rot[1] spin
    float fFoll;      // fall speed while dropping, upward speed while bouncing
    float G_Height;   // resting height: surface + 0.3
    float fScale;     // 2, shrinking while collected
    int16_t sMove;    // 0 dropping or resting, 1 bouncing, 2 kicked
    int16_t sState;   // 1 near (drawn), -1 far, 2 being collected
};

extern DENCHI De[5];
extern EXFILE xDenchi;
extern IDirect3DTexture9 *lpDenchi;

void LoadBattery();
void ReleaseBattery();
void InitBattery(int16_t Next);
void InitsBattery(DENCHI *d, int16_t sStage);
void Battery(D3DXVECTOR3 vPos, int16_t *En, int16_t *Stock);
int16_t UpDateBattery(DENCHI *d, D3DXVECTOR3 vPos);
void HitBattery(D3DXVECTOR3 vPos, float fRot);
void DrawBattery();
// The five positions for the overhead view (y = -10 hides one); binds the battery picture.
void SetMiniBattery(D3DXVECTOR3 *vPos);
