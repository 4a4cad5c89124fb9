// Vertex normals of a mesh from its faces.
//
// A vertex takes the faces that name it. Copies of one point (split for a texture seam or a
// hard edge) stay apart unless the caller's adjacency says the faces around them meet: only
// then are the copies one point and share one normal. So a cube of 24 vertices keeps its
// flat sides, and the same cube with its adjacency comes out rounded.
#include "platform/d3dx/d3dx9mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

const D3DVERTEXELEMENT9 *StreamZeroElement(const std::vector<D3DVERTEXELEMENT9> &decl, BYTE usage) {
    for (const D3DVERTEXELEMENT9 &e : decl) {
        if (e.Stream == 0xFF) break;
        if (e.Stream == 0 && e.Usage == usage && e.UsageIndex == 0) return &e;
    }
    return nullptr;
}

// Three floats are what a position gives and a normal needs; a narrower field cannot hold a
// normal, and writing one there would run into the next element or the next vertex.
bool HoldsThreeFloats(const D3DVERTEXELEMENT9 *e) {
    return e && (e->Type == D3DDECLTYPE_FLOAT3 || e->Type == D3DDECLTYPE_FLOAT4);
}

// Copies of one point that the adjacency joins.
class Points {
  public:
    explicit Points(size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0u); }
    uint32_t Find(uint32_t v) {
        while (parent_[v] != v) {
            parent_[v] = parent_[parent_[v]];
            v = parent_[v];
        }
        return v;
    }
    void Join(uint32_t a, uint32_t b) {
        a = Find(a);
        b = Find(b);
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }

  private:
    std::vector<uint32_t> parent_;
};

} // namespace

HRESULT D3DXComputeNormals(ID3DXMesh *mesh, const DWORD *adjacency) {
    if (!mesh) return D3DERR_INVALIDCALL;
    const D3DVERTEXELEMENT9 *pos = StreamZeroElement(mesh->Elements(), D3DDECLUSAGE_POSITION);
    const D3DVERTEXELEMENT9 *nrm = StreamZeroElement(mesh->Elements(), D3DDECLUSAGE_NORMAL);
    if (!HoldsThreeFloats(pos) || !HoldsThreeFloats(nrm)) return D3DERR_INVALIDCALL;
    const DWORD nv = mesh->GetNumVertices(), nf = mesh->GetNumFaces();
    const size_t stride = mesh->GetNumBytesPerVertex();
    const uint8_t *bytes = mesh->VertexBytes();
    auto position = [&](uint32_t v) {
        D3DXVECTOR3 p;
        std::memcpy(&p, bytes + v * stride + pos->Offset, 12);
        return p;
    };
    // A face naming a vertex the mesh does not have is left out rather than read past the
    // buffer.
    std::vector<uint32_t> index(size_t(nf) * 3);
    std::vector<bool> usable(nf, true);
    for (DWORD f = 0; f < nf; ++f)
        for (int k = 0; k < 3; ++k) {
            index[f * 3 + k] = mesh->Index(f * 3 + k);
            if (index[f * 3 + k] >= nv) usable[f] = false;
        }

    Points points(nv);
    if (adjacency) {
        for (DWORD f = 0; f < nf; ++f) {
            if (!usable[f]) continue;
            for (int e = 0; e < 3; ++e) {
                DWORD g = adjacency[f * 3 + e];
                if (g == UNUSED32 || g >= nf || g == f || !usable[g]) continue;
                uint32_t a = index[f * 3 + e], b = index[f * 3 + (e + 1) % 3];
                // The neighbour's copy of the shared edge: normally the other way round,
                // the same way when one of the two faces is wound backwards.
                for (int k = 0; k < 3; ++k) {
                    uint32_t c = index[g * 3 + k], d = index[g * 3 + (k + 1) % 3];
                    if (position(a) == position(d) && position(b) == position(c)) {
                        points.Join(a, d);
                        points.Join(b, c);
                        break;
                    }
                    if (position(a) == position(c) && position(b) == position(d)) {
                        points.Join(a, c);
                        points.Join(b, d);
                        break;
                    }
                }
            }
        }
    }

    std::vector<D3DXVECTOR3> sum(nv, D3DXVECTOR3(0, 0, 0));
    for (DWORD f = 0; f < nf; ++f) {
        if (!usable[f]) continue;
        const uint32_t id[3] = {index[f * 3], index[f * 3 + 1], index[f * 3 + 2]};
        const D3DXVECTOR3 p[3] = {position(id[0]), position(id[1]), position(id[2])};
        D3DXVECTOR3 e1 = p[1] - p[0], e2 = p[2] - p[0], n;
        D3DXVec3Cross(&n, &e1, &e2);
        if (D3DXVec3LengthSq(&n) == 0.0f) continue;
        D3DXVec3Normalize(&n, &n);
        // Each face counts by its angle at the corner, so how a polygon was cut into
        // triangles does not tilt the result.
        for (int k = 0; k < 3; ++k) {
            D3DXVECTOR3 a = p[(k + 1) % 3] - p[k], b = p[(k + 2) % 3] - p[k];
            D3DXVec3Normalize(&a, &a);
            D3DXVec3Normalize(&b, &b);
            float c = std::clamp(D3DXVec3Dot(&a, &b), -1.0f, 1.0f);
            sum[points.Find(id[k])] += n * float(std::acos(double(c)));
        }
    }
    uint8_t *out = mesh->MutableVertexBytes();
    for (uint32_t v = 0; v < nv; ++v) {
        D3DXVECTOR3 n = sum[points.Find(v)];
        if (D3DXVec3LengthSq(&n) > 0.0f) D3DXVec3Normalize(&n, &n);
        std::memcpy(out + v * stride + nrm->Offset, &n, 12);
    }
    return D3D_OK;
}
