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

// Motion shared by the roaming states and the special moves (enemy_motion.cpp).
// One step of a leap: adds sin(HW_Rot) x plus to vFow's y and twice that x Hou to its z,
// advances the phase by pAng; 1 once the arc is over (phase past 180).
short Enemy_Action(D3DXVECTOR3 *vFow, float *HW_Rot, short Hou, float plus, float pAng);
void Jumping(float *fy, float *HW_Rot, float yp, float rp);
// The hop sequences by eAction (0 one hop, 1 then 2 two hops); at the end *eType becomes 1.
void Enemy_Jump(float *fy, float *HW_Rot, short *eType, short *eAction);
// Ground gravity of a mouse standing or hopping.
void Enemy_Fall(D3DXVECTOR3 *vPos, float *fFall, float G_Height);
