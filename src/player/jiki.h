// The hero: record, movement, damage and drawing.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

struct _DAMAGE {
    int16_t sDam;       // damage received this frame
    int16_t sFlash;     // red-flash phase 0..3
    int16_t sFlashTime; // frame inside the phase
};

struct _JIKI {
    D3DXVECTOR3 vPos; // position
    D3DXVECTOR3 vPow; // momentum in the hero's frame
    D3DXMATRIX mPos;  // world matrix
    float fRot;       // yaw, degrees
    float fFoll;      // fall speed
    float G_Height;   // ground height under the hero
    int16_t sHp;
    int16_t sEnergy;
    int32_t KO_Count; // mice knocked out in this stage
    int16_t sQuick;
    int16_t sJump;
    int16_t sBoost;
    int16_t sBoostCount;
    int16_t sStatus;
    int16_t sAttack; // attack value of this frame
    _DAMAGE Dam;
    int16_t sStock; // battery stock
};

extern _JIKI Jiki;


void Jiki_Load(_JIKI *jiki);
void Jiki_Release();
void Jiki_Init(_JIKI *jiki);
void Jiki_Main(_JIKI *jiki, D3DXVECTOR3 BPos);
void Jiki_Damage(_JIKI *jiki, D3DXVECTOR3 *vPow, int16_t *pHp, int16_t *Status, _DAMAGE *pDam);
void Jiki_Render(D3DXMATRIX mView, D3DXMATRIX mProj, int16_t sPause);
void Jiki_Effect();
