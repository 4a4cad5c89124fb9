// Attack ribbons (a coloured double band trailing whatever swings or flies in an attack) and
// the six shared effect textures that most effect drawers pick by number.
#pragma once
#include "effects/glow_outline.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>

struct _AT {
    D3DXMATRIX mTrail[10]; // the carrier's matrices of the last ten updates, newest first
    float fSize;           // outer offset of the band from the carrier's axis
    int16_t Flg;           // 0 free, 1 attached, 2..21 running on after the attack
    int16_t R, G, B;
};

extern _AT mAtack[5];

extern IDirect3DTexture9 *lpFWind; // 0
extern IDirect3DTexture9 *lpJet;   // 1
extern IDirect3DTexture9 *lpSmoke; // 2
extern IDirect3DTexture9 *lpBom;   // 3
extern IDirect3DTexture9 *lpLight; // 4
extern IDirect3DTexture9 *lpSpark; // 5

void LoadEfTexs();
void ReleaseEfTexs();
// Binds effect texture Type (0..5) to stage 0; any other number binds nothing.
void SetEfTex(int16_t Type);
// The lit outline of cell `cell` (row by row) of effect texture Type cut into a grid x grid
// sheet (grid 1, 2 or 4), measured once from the loaded texture; the whole cell otherwise.
const GlowOutline &EfOutline(int16_t Type, int grid, int cell);

void At_Init();
// Takes the lowest free slot and writes its number through EffectNo; with all five busy the
// handle keeps its value.
void At_Set(D3DXMATRIX mPos, int16_t *EffectNo, float fSize);
void At_Update(D3DXMATRIX mPos, int16_t EffectNo);
// At_Update, and ages the ribbon: after 20 calls it frees itself and the handle becomes -1.
void At_Continue(D3DXMATRIX mPos, int16_t *EffectNo);
void At_End(int16_t *EffectNo);
void At_Render();
