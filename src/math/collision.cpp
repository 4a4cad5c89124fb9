#include "math/collision.h"

#include "core/globals.h"
#include "math/gmath.h"
#include "math/matrix.h"

#include <cmath>
#include <cstring>

short MapCheckX(float *xPos, float fSize) {
    if (*xPos < fSize) {
        *xPos = fSize;
        return 3;
    }
    if (*xPos > kMapMaxX - fSize) {
        *xPos = kMapMaxX - fSize;
        return 4;
    }
    return 0;
}

short MapCheckZ(float *zPos, float fSize) {
    if (*zPos < fSize) {
        *zPos = fSize;
        return 5;
    }
    if (*zPos > kMapMaxZ - fSize) {
        *zPos = kMapMaxZ - fSize;
        return 6;
    }
    return 0;
}

void MapCheckXYZ(D3DXVECTOR3 *vPos, float fSize) {
    MapCheckX(&vPos->x, fSize);
    MapCheckZ(&vPos->z, fSize);
    // The kitchen of stage 2 has the lower ceiling.
    float ceiling = NowPlaying == 2 ? 300.0f : 450.0f;
    if (vPos->y > ceiling) vPos->y = ceiling;
}

HRESULT FindVerticesOnPoly(ID3DXMesh *lpMesh, DWORD dwPolyIndex, D3DXVECTOR3 *pvecVertices) {
    DWORD stride = lpMesh->GetNumBytesPerVertex();
    void *ip = nullptr;
    lpMesh->LockIndexBuffer(D3DLOCK_READONLY, &ip);
    IDirect3DVertexBuffer9 *vb = nullptr;
    lpMesh->GetVertexBuffer(&vb);
    void *vp = nullptr;
    if (!ip || FAILED(vb->Lock(0, 0, &vp, D3DLOCK_READONLY))) {
        lpMesh->UnlockIndexBuffer();
        vb->Release();
        return 0;
    }
    // The face number comes from D3DXIntersect on this very mesh, so it is in range; the
    // index is still checked against the vertex count rather than trusted.
    auto *idx = static_cast<const uint16_t *>(ip);
    for (int j = 0; j < 3; ++j) {
        uint32_t i = lpMesh->Uses32BitIndices()
                         ? static_cast<const uint32_t *>(ip)[dwPolyIndex * 3 + j]
                         : idx[dwPolyIndex * 3 + j];
        if (i >= lpMesh->GetNumVertices()) continue;
        std::memcpy(&pvecVertices[j], static_cast<const uint8_t *>(vp) + size_t(stride) * i, 12);
    }
    vb->Unlock();
    lpMesh->UnlockIndexBuffer();
    vb->Release();
    return 0;
}

namespace {

// The probe of both queries: the world ray into mesh space, the nearest hit, and on a hit
// the triangle's normal and the world hit point.
int Probe(ID3DXMesh *lpMesh, D3DXVECTOR3 o, D3DXVECTOR3 dir, const D3DXMATRIX &mTPos, float maxDis,
          float *pfDis, D3DXVECTOR3 *n, D3DXVECTOR3 *n2) {
    if (!lpMesh) return 0;
    D3DXMATRIX inv;
    MatInv(&inv, mTPos);
    D3DXVECTOR3 o2, tip = o + dir, d2;
    D3DXVec3TransformCoord(&o2, &o, &inv);
    D3DXVec3TransformCoord(&d2, &tip, &inv);
    // Not renormalised: distances along it stay world distances for scaled props.
    d2 -= o2;
    BOOL hit = FALSE;
    DWORD face = 0;
    float u = 0, v = 0, dist = 0;
    D3DXIntersect(lpMesh, &o2, &d2, &hit, &face, &u, &v, &dist, nullptr, nullptr);
    if (!hit) return 0;
    *pfDis = dist;
    if (!(dist < maxDis)) return 0;
    D3DXVECTOR3 p[3];
    FindVerticesOnPoly(lpMesh, face, p);
    D3DXVECTOR3 e1 = p[1] - p[0], e2 = p[2] - p[0];
    D3DXVECTOR3 c;
    Vec3Cross(&c, e1, e2);
    Vec3Normal(n, c);
    D3DXVECTOR3 local = p[0] + u * e1 + v * e2;
    D3DXVec3TransformCoord(n2, &local, &mTPos);
    return 1;
}

} // namespace

int RayIntersect(ID3DXMesh *lpMesh, D3DXVECTOR3 vPos, float, D3DXMATRIX mTPos, float *pfDis,
                 D3DXVECTOR3 *n, D3DXVECTOR3 *n2) {
    // Starting 5 units up lets a creature standing slightly inside a step find its top.
    D3DXVECTOR3 o(vPos.x, vPos.y + 5.0f, vPos.z);
    return Probe(lpMesh, o, D3DXVECTOR3(0, -1, 0), mTPos, INFINITY, pfDis, n, n2);
}

int RayIntersect2(ID3DXMesh *lpMesh, D3DXVECTOR3 vPos, float fRot, D3DXMATRIX mTPos, float *pfDis,
                  D3DXVECTOR3 *n, D3DXVECTOR3 *n2) {
    D3DXMATRIX r;
    MatRotY(&r, fRot * gm::DegToRad);
    D3DXVECTOR3 f(0, 0, 1), F;
    D3DXVec3TransformCoord(&F, &f, &r);
    Vec3Normal(&F, F);
    return Probe(lpMesh, vPos, F, mTPos, 1.0f, pfDis, n, n2);
}

int RaySegment(ID3DXMesh *lpMesh, D3DXVECTOR3 vFrom, D3DXVECTOR3 vTo, D3DXMATRIX mTPos,
               float *pfDis) {
    D3DXVECTOR3 d = vTo - vFrom;
    float len = D3DXVec3Length(&d);
    if (!(len > 0.0f)) return 0;
    d /= len;
    D3DXVECTOR3 n, n2;
    return Probe(lpMesh, vFrom, d, mTPos, len, pfDis, &n, &n2);
}

namespace {

struct Box {
    float lo[3], hi[3];
};

bool Overlap(const Box &a, const Box &b) {
    for (int i = 0; i < 3; ++i)
        if (!(a.lo[i] < b.hi[i] && b.lo[i] < a.hi[i])) return false;
    return true;
}

Box HeroBox(const D3DXVECTOR3 &p) {
    return {{p.x - 0.5f, p.y - 1.5f, p.z - 0.4f}, {p.x + 0.5f, p.y + 1.25f, p.z + 0.4f}};
}

} // namespace

short Pos_Check(D3DXVECTOR3 vPos, D3DXVECTOR3 *vPos2) {
    const D3DXVECTOR3 &o = *vPos2;
    Box other{{o.x - 0.3f, o.y - 0.4f, o.z - 0.6f}, {o.x + 0.3f, o.y + 0.4f, o.z + 0.6f}};
    if (!Overlap(HeroBox(vPos), other)) return 0;
    // Out to the side its centre is on: 0.5 + 0.3 in x and 0.4 + 0.6 in z, just touching.
    vPos2->x = vPos2->x >= vPos.x ? vPos.x + 0.8f : vPos.x - 0.8f;
    vPos2->z = vPos2->z >= vPos.z ? vPos.z + 1.0f : vPos.z - 1.0f;
    return 1;
}

short Pos_Check2(D3DXVECTOR3 vPos, D3DXVECTOR3 *vPos2) {
    const D3DXVECTOR3 &o = *vPos2;
    Box boss{{o.x - 3.5f, o.y, o.z - 5.0f}, {o.x + 3.5f, o.y + 8.0f, o.z + 7.0f}};
    if (!Overlap(HeroBox(vPos), boss)) return 0;
    vPos2->x = vPos2->x >= vPos.x ? vPos.x + 4.0f : vPos.x - 4.0f;
    // In front the boss's near edge (5 behind its position) clears the hero by 2; behind,
    // its far edge (7 ahead of its position) just touches the hero's back.
    vPos2->z = vPos2->z >= vPos.z ? vPos.z + 7.4f : vPos.z - 7.4f;
    return 1;
}
