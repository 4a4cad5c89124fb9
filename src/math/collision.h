// The game's collision tests: the stage box clamps, the two ray probes against a mesh placed
// in the world, the triangle reader behind them, and the push-out boxes between the hero and
// another body.
#pragma once
#include "platform/d3dx/d3dx9mesh.h"

#include <cstdint>

// The playing area of every stage.
constexpr float kMapMaxX = 675.0f;
constexpr float kMapMaxZ = 755.0f;

// 0 inside; 3 / 4 clamped at the low / high x edge (5 / 6 for z), keeping fSize from it.
short MapCheckX(float *xPos, float fSize);
short MapCheckZ(float *zPos, float fSize);
// x and z as above, y held under the stage's ceiling.
void MapCheckXYZ(D3DXVECTOR3 *vPos, float fSize);
inline short MapCheckX(float &xPos, float fSize) {
    return MapCheckX(&xPos, fSize);
}
inline short MapCheckZ(float &zPos, float fSize) {
    return MapCheckZ(&zPos, fSize);
}
inline void MapCheckXYZ(D3DXVECTOR3 &vPos, float fSize) {
    MapCheckXYZ(&vPos, fSize);
}

// The surface under vPos (the probe starts 5 units above it and points down). On a hit:
// *pfDis is the world distance from the probe's start, *n the hit triangle's unit normal
// in the mesh's own space, *n2 the world hit point; returns 1. A miss returns 0 and leaves
// *n and *n2 untouched. fRot is not used.
int RayIntersect(ID3DXMesh *lpMesh, D3DXVECTOR3 vPos, float fRot, D3DXMATRIX mTPos, float *pfDis,
                 D3DXVECTOR3 *n, D3DXVECTOR3 *n2);
// A wall closer than 1 unit ahead of vPos along the yaw fRot (degrees); outputs as above.
int RayIntersect2(ID3DXMesh *lpMesh, D3DXVECTOR3 vPos, float fRot, D3DXMATRIX mTPos, float *pfDis,
                  D3DXVECTOR3 *n, D3DXVECTOR3 *n2);
// The first surface on the segment from vFrom to vTo: 1 with *pfDis its world distance from
// vFrom, or 0 when the segment is clear (both faces of a triangle count).
int RaySegment(ID3DXMesh *lpMesh, D3DXVECTOR3 vFrom, D3DXVECTOR3 vTo, D3DXMATRIX mTPos,
               float *pfDis);
// The three corners of triangle dwPolyIndex in the mesh's own space; returns 0.
HRESULT FindVerticesOnPoly(ID3DXMesh *lpMesh, DWORD dwPolyIndex, D3DXVECTOR3 *pvecVertices);

// A body of a mouse's size against the hero: 1 (and the body moved out) on overlap, else 0.
short Pos_Check(D3DXVECTOR3 vPos, D3DXVECTOR3 *vPos2);
// The same for the large bosses, whose position is at the base of the body.
short Pos_Check2(D3DXVECTOR3 vPos, D3DXVECTOR3 *vPos2);
