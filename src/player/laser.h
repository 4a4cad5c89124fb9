// The tuna's laser: one charged beam at a time that grows, follows the hero, fades and ends,
// hitting everything inside its box every frame.
#pragma once
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>

struct LASER {
    D3DXVECTOR3 vPos; // origin: the tuna's mouth
    float fRot;       // yaw in degrees
    int32_t lLen;     // length parameter 1 .. lMax
    int32_t lMax;     // charge x 300
    int16_t sAlpha;   // brightness; 0: no beam
};

extern LASER las;

// Starts a beam of Charge (0.5 .. 3) unless one is active.
void InitLaser(D3DXVECTOR3 vPos, float fRot, float Charge);
// 1 with no beam; otherwise re-anchors the beam to the hero and returns 0.
int16_t CheckLaser(D3DXVECTOR3 vPos, float fRot);
void UpDateLaser();
int16_t HitLaser(D3DXVECTOR3 vPos, float fSize);
void RenderLaser();
// Ends any beam: it does not survive a stage change.
void ClearLaser();
