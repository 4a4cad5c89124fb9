// The hero: his record, one frame of movement from the player's keys, his conditions, the
// damage the mice left in him this frame, his death, and his drawing.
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
    D3DXVECTOR3 vPow; // momentum in the hero's frame: x sideways, y up, z forward
    D3DXMATRIX mPos;  // world matrix
    float fRot;       // yaw, degrees
    float fFoll;      // fall speed; in the death sequence the bursts' sideways offset
    float G_Height;   // ground height under the hero
    int16_t sHp;
    int16_t sEnergy;
    int32_t KO_Count; // mice knocked out in this stage
    int16_t sQuick;   // quick turn: 1..6 turning, 7..40 recovering
    int16_t sJump;
    int16_t sBoost; // 0 none, 1 level, 2 climbing, 3 diving
    int16_t sBoostCount;
    int16_t sStatus; // 0 normal, 1 dizzy, 2 confused, 3 slowed, >10 power mode, <0 dying
    int16_t sAttack; // attack value of this frame
    _DAMAGE Dam;
    int16_t sStock; // battery stock
};

extern _JIKI Jiki;

// Module state the HUD, the camera and the tests look at.
extern int16_t SkinAnim; // legs: 0 standing, 1 running, 2 jumping, 3 running fast
extern int16_t sc;       // breathing phase, degrees
extern float scale;
extern float xFow, zFow; // this frame's world step after the walls
extern int32_t PiyoDam;  // dizziness accumulator
extern int16_t StatusLock;
extern int16_t W_Change;
extern int16_t W_Command; // 0 idle, 1 right pressed, 2 right then left

void Jiki_Load(_JIKI *jiki);
void Jiki_Release();
void Jiki_Init(_JIKI *jiki);
void Jiki_Main(_JIKI *jiki, D3DXVECTOR3 BPos);
void Up(float *fz, float *fy, int16_t *Boost);
void Down(float *fy, float Foll, int16_t *Boost, int16_t *Quick);
void StatusMain(_JIKI *jiki);
void StatusUpDate(int16_t *Status, int16_t sDam);
void Jiki_Damage(_JIKI *jiki, D3DXVECTOR3 *vPow, int16_t *pHp, int16_t *Status, _DAMAGE *pDam);
void Jiki_Render(D3DXMATRIX mView, D3DXMATRIX mProj, int16_t sPause);
void Jiki_Effect();
