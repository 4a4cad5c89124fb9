// The bosses' textured spheres: boss 1's afro ball, boss 2's bubbles, boss 3's fireball.
// One sphere per stage, drawn with the stage's globe picture or additively with fire.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>

struct GLVERTEX {
    D3DXVECTOR3 Pos;
    D3DXVECTOR3 Normal;
    float tu, tv;
};
static_assert(sizeof(GLVERTEX) == 32);
constexpr DWORD GLVERTEX_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1; // 274

extern IDirect3DVertexBuffer9 *lpGlVB;
extern IDirect3DIndexBuffer9 *lpGlIB;
extern uint32_t VertNum;
extern uint32_t IndexNum;
extern IDirect3DTexture9 *lpGlobe; // the stage's globe picture
extern IDirect3DTexture9 *lpExp;   // the fire picture

// 1 when built, 0 when a buffer could not be made.
int CreateGlobe(float radius, unsigned long ring, unsigned long segment);
void CreateGlobeTex(short Stage);
// Type 0 draws with the globe picture, 1 with fire added onto the scene.
void DrawGlobe(D3DXMATRIX mWorld, short Type);
// Num 0 gives the fire picture, any other the globe picture.
IDirect3DTexture9 *GetGlobeTex(short Num);
void ReleaseGlobe();
