// The stage props: loading and drawing them, and the one collision question the game asks
// of the stage: how high is the ground here, and does this step walk into something.
#pragma once
#include "gfx/exfile.h"
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

struct MAPOBJ {
    D3DXVECTOR3 vPos; // placement; the prop's meshes are modelled around the origin
    float fRange;     // probed only when the probe point is closer than this
};

extern EXFILE xMapObj[5]; // display meshes (stage 3: [1] is the warship's probe mesh)
extern EXFILE xMapHan[3]; // probe-only meshes
extern MAPOBJ MapObj[5];
extern int16_t MapObjs; // display meshes drawn
extern IDirect3DTexture9 *lpMap;
extern D3DXMATRIX mBossObj;

void Map_Load(int16_t Stage);
void Map_Release();
void Map_Render();
D3DXMATRIX *GetMapOBJMatrix(D3DXMATRIX *out, int16_t Obj);
void SetBossOBJMatrix(D3DXMATRIX mPos);

// The hero's probes: a positive prop code when the point is blocked, -1 otherwise. G_Height
// is the hero's resting height (surface + 1.55); a step too high on the counter or into the
// warship's side leaves it unchanged, so a caller that reads it sets it first.
int16_t St1_Ray_Jiki(D3DXVECTOR3 vPos, float fRot, float *G_Height);
int16_t St2_Ray_Jiki(D3DXVECTOR3 vPos, float fRot, float *G_Height);
int16_t St3_Ray_Jiki(D3DXVECTOR3 vPos, float fRot, float *G_Height);
// The mice's probes: a prop code >= 1 over a prop's surface, -1 near a prop but over none,
// -2 near none. G_Height is surface + 0.15; n and n2 are the hit's normal and point.
int16_t St1_Ray_Enemy(D3DXVECTOR3 vPos, float fRot, float *G_Height, D3DXVECTOR3 *n,
                      D3DXVECTOR3 *n2);
int16_t St2_Ray_Enemy(D3DXVECTOR3 vPos, float fRot, float *G_Height, D3DXVECTOR3 *n,
                      D3DXVECTOR3 *n2);
// The camera's questions. Map_Ray_Camera: the distance from vFrom to the first surface of the
// stage's meshes (the room, the props, the warship) on the way to vTo, or the whole length
// when nothing is in the way. Map_Ground: the height of the stage's surface under vPos; the
// floor of every stage lies at 0.
float Map_Ray_Camera(D3DXVECTOR3 vFrom, D3DXVECTOR3 vTo);
float Map_Ground(D3DXVECTOR3 vPos);
// 1 when a prop that blocks the hero stands over vPos (its top lies above vPos.y): a thing
// resting there would be out of the hero's reach.
int16_t Map_Covered(D3DXVECTOR3 vPos);
// The hero: sets G_Height and, when blocked, undoes this frame's horizontal step vFow.
void Map_Ray_Jiki(D3DXVECTOR3 *vPos, float fRot, float *G_Height, D3DXVECTOR3 *vFow);
// A mouse: lifted onto the surface, pushed back by most of its step against a prop (1).
int16_t Map_Ray_Enemy(D3DXVECTOR3 *vPos, float fRot, float *G_Height, D3DXVECTOR3 vFow,
                      D3DXVECTOR3 *n);
