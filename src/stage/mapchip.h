// Ground decorations (weed tufts, dust, stars) scattered over each stage's floor, fading in
// as the hero comes near.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

struct MAPCHIP {
    D3DXVECTOR3 vPos;
    int16_t sAlpha; // 0..255; 0 is not drawn
};

extern MAPCHIP MChip[50];
extern IDirect3DTexture9 *lpWeed;

void MapChip_Load(int16_t Stage);
void MapChip_Release();
void MapChip(D3DXVECTOR3 vPos);
void MapChip_Render(float fCArg);
