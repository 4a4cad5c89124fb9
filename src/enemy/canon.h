// Cannon shells: lobbed shells from the short barrel, flat spinning shells from the long one.
#pragma once
#include "gfx/exfile.h"
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

struct CANON {
    D3DXVECTOR3 vPos;
    D3DXMATRIX mPos;
    float fRotX;  // lobbed: pitch in degrees; flat: spin about the flight axis
    float fRotY;  // heading in degrees
    float fSpeed; // lobbed: speed; flat: a fifth of its speed, then the burst's frame divider
    float G_Height;
    int16_t Flg;   // 0 free; see canon.cpp for the states of each kind
    int16_t BomNo; // explosion frame 0..14; a flat shell's -1 once its explosion is over
};

extern CANON Canon[5];
extern CANON LCanon[5];
extern EXFILE xCanon;

void Canon_Load();
void Canon_Release();
// Frees all ten slots (program start and every stage load); ends any ribbon still attached.
void Canon_Clear();
// Fires from a mouse at vPos; fRotX is the barrel elevation 270..340, Type 0 lobbed, 1 flat.
// False when all five shells of that type are busy.
bool Canon_Init(D3DXVECTOR3 vPos, float fRotY, float fRotX, float G_Height, int16_t Type);
void Canon_Move(D3DXVECTOR3 TargetPos, int16_t Attacked, int16_t *Dam);
void LCanon_Move(D3DXVECTOR3 TargetPos, int16_t Attacked, int16_t *Dam);
void Canon_Render();
void Canon_Bom();
