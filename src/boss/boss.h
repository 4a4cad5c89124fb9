// The boss battle shared by the three bosses: the two boss records and the start of a battle.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

struct _BOSS {
    D3DXVECTOR3 vPos;
    D3DXMATRIX mPos;
    float fRot;
    int16_t Wall;
    float HW_Rot;
    int16_t bType;
    int16_t Fly;
    float fFall;
    float G_Height;
    int16_t Action;
    int16_t AcLock;
    float wRot;
    int16_t EffectNo;
    int16_t SubCount;
    int16_t Status;
    int16_t HP;
    float fScale;
    int16_t bFlg; // battle state: 0 waiting .. 3 fighting, 4 beaten, 5 done, 6 fading, 7 faded
    D3DXVECTOR3 vSub;
    float fASize;
};

struct _BOSS2 {
    D3DXVECTOR3 vPos;
    D3DXMATRIX mPos;
    float fRot;
    int16_t Wall;
    float HW_Rot;
    int16_t bType;
    int16_t Fly;
    float fFall;
    float G_Height;
    int16_t Action;
    int16_t AcLock;
    float wRot;
    int16_t EffectNo;
    int16_t SubCount;
    int16_t Status;
    int16_t HP;
    D3DXVECTOR3 vBoost;
    int16_t bFlg;
    int16_t JetNo;
};

extern _BOSS Boss1;  // the boss of stages 1 and 3
extern _BOSS2 Boss2; // the boss of stage 2

void MakeBossBattle(D3DXVECTOR3 vBPos, float *fBRot, D3DXMATRIX *mBPos, D3DXVECTOR3 vJPos,
                    int16_t *bType, int16_t *bFlg, int16_t ESMax, int16_t KO_Count);
