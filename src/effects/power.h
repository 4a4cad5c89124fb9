// Power particles: the green sparks that gather in front of the hero while he charges the
// tuna's laser. One emitter, started where the charge begins and left there until released.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>

struct POW {
    D3DXVECTOR2 vPos;   // in the emitter's plane, relative to its centre
    int16_t Size;       // half-size in thousandths of a unit
    int16_t Alpha;      // 0..255
    bool Used;          // alive
    D3DXVECTOR2 vSpeed; // toward the centre, per frame, per axis
    D3DXVECTOR2 vAccel; // factor on vSpeed each frame
    int Count;          // fade divider (0 or 1)
};

struct POWER {
    D3DXVECTOR3 vPos; // centre
    float fRot;       // heading in degrees
    POW p[32];
    int16_t Flg; // 1 running
};

extern POWER Pow;
extern IDirect3DTexture9 *lpPow;
extern IDirect3DTexture9 *lpPLight;

void Pow_Load();
void Pow_Release();
// Starts the emitter two units ahead of vPos along fRot; ignored while it runs.
void Pow_Init(D3DXVECTOR3 vPos, float fRot);
void Pow_End();
void Pow_Main();
void Pow_Draw();

void Init(POW *pow);
void Accel(POW *pow);
// Moves one particle; false once it has reached the centre or faded out.
bool PowMove(POW *pow);
bool Update(POW *pow);
void pDraw(D3DXVECTOR2 p, int16_t size, int16_t blend, D3DXMATRIX mWorld);
