// The mouse swarm.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

void Enemy_Load();
void Enemy_Release();
void Enemy_Release2();
struct _Enemy {
    D3DXVECTOR3 vPos;
    D3DXMATRIX mPos;
    float fRot;
    int16_t Wall;
    float HW_Rot;
    int16_t Type; // below 18 a mouse, 18 and above a boss weapon object
    int16_t Fly;
    float fFall;
    float G_Height;
    int16_t Action;
    int16_t AcLock;
    float wRot;
    int16_t EffectNo;
    int16_t Mesh;
    int16_t Status; // -2 slot unused
    int16_t HP;
};

extern _Enemy En[100];

void Enemy_Load2(int16_t Stage);
void Enemy_Init(_Enemy *En);
void Enemy_Main(_Enemy *En, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count);
void Enemy_Render();
