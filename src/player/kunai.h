// The thrown kunai: up to five knives fanned out ahead of the hero, flying straight, sinking
// slowly, and gone once they hit a target, a stage edge or the floor.
#pragma once
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>

struct NEEDLE {
    D3DXVECTOR3 vPos;
    D3DXVECTOR3 vDir; // unit length: one unit per frame
    float fRot;       // yaw in degrees, for drawing
    int16_t sUsed;
};

extern NEEDLE Kunai[5];
extern int16_t kUsed; // free slots seen by the last flight update; 5: nothing in flight

void LoadKunai();
void ReleaseKunai();
// Frees every slot: knives in flight do not follow the hero into the next stage.
void ClearKunai();
// 1 when at least one knife was launched, -1 when all five slots were busy.
int16_t InitKunai(D3DXVECTOR3 vPos, float fRot);
void MoveKunai();
// The number of knives within fSize of vPos; those knives are used up.
int16_t HitKunai(D3DXVECTOR3 vPos, float fSize);
void DrawKunai();
