// Electric sparks and fire bursts: two boss effects sharing one store of 40 particles, so
// only one of them runs at a time.
#pragma once
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>

struct SPARK {
    D3DXVECTOR2 vVel[40];      // per-particle velocity in the effect's plane
    D3DXMATRIX mTrail[40][30]; // last 30 positions as translations, newest first
    int16_t NextNo;            // particle whose velocity is re-rolled next
    int16_t Flg;               // 0 idle, 1 sparks, 2 fire
};

extern SPARK Spa;

void SparkInit();
void SparkEnd();
void Sparking();
void SparkRender(D3DXVECTOR3 vPos);
void FireInit();
void Fire();
void FireRender(D3DXVECTOR3 vPos);
void PuchiFire(D3DXVECTOR3 vPos, short sAlpha);
