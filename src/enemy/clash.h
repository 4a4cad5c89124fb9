// Hit sparks: a two-frame sprite where a blow lands, facing the camera for eight frames.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

struct CLASH {
    D3DXVECTOR3 vPos; // centre of the spark
    int16_t Flg;      // 0 free; 1, 2 sprite frame
    int16_t Count;    // frames shown in the current sprite frame
    int16_t Size;     // half-width in world units
};

extern CLASH cl[5];
extern int16_t cUsed; // free slots counted by the last update; 5 means nothing to draw

void Clash_Load();
// Frees every spark: at every stage load, so no spark of the last stage shows in the next.
void Clash_Clear();
void Clash_Release();
// A spark of half-width Atack at vPos; dropped when all five are showing.
void Clash_Init(D3DXVECTOR3 vPos, int16_t Atack);
void Clashing(D3DXVECTOR3 vPos);
void Clash_Draw(float fCArg);
void Clash_Init(D3DXVECTOR3 vPos, short Atack);
