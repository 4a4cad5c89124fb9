// Ray queries against a mesh. The answer is always the one a face-by-face search gives (the
// nearest hit, the lowest face number among equally near ones); meshes large enough to
// profit keep a bounding-volume tree of their triangles that only skips faces the ray
// cannot reach sooner.
#pragma once
#include "platform/d3dx/d3dx9mesh.h"

namespace qm::dx {

struct RayHit {
    bool hit = false;
    DWORD face = 0;
    float u = 0, v = 0, dist = 0;
};

// The face-by-face search; the reference the tree must agree with.
RayHit IntersectBruteForce(ID3DXMesh *mesh, const D3DXVECTOR3 &pos, const D3DXVECTOR3 &dir);
// The search through the mesh's tree (built on first use, rebuilt after writes through the
// mesh's own locks).
RayHit IntersectNearest(ID3DXMesh *mesh, const D3DXVECTOR3 &pos, const D3DXVECTOR3 &dir);

void FreeIntersectCache(ID3DXMesh *mesh);

} // namespace qm::dx
