/*
 * Answers ray-versus-mesh queries with a single-triangle test, a face-by-face search, and a search
 * through a bounding-volume tree cached on the mesh. ReadTriangles copies face positions out of
 * the mesh. The brute-force path tests them all, while CacheOf builds the tree from them and keeps
 * it until the mesh's content version changes; the tree reorders triangles so each leaf's are
 * contiguous. Both searches pass every hit through Consider, whose nearest-then-lowest-face rule
 * makes the result independent of visiting order. D3DXIntersect reports the nearest hit from the
 * tree and, when asked, every hit from a full scan.
 */
#include "platform/d3dx/d3dx9mesh_intersect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

// Both sides count; the hit point is p0 + u (p1 - p0) + v (p2 - p0) at distance t along dir.
inline bool RayTri(const D3DXVECTOR3 &p0, const D3DXVECTOR3 &p1, const D3DXVECTOR3 &p2,
                   const D3DXVECTOR3 &o, const D3DXVECTOR3 &d, float &u, float &v, float &t) {
    // Edge vectors from p0; pv is dir × e2, and det is e1 · pv, which is zero when the ray runs
    // parallel to the triangle's plane or the triangle is degenerate.
    D3DXVECTOR3 e1 = p1 - p0, e2 = p2 - p0;
    D3DXVECTOR3 pv(d.y * e2.z - d.z * e2.y, d.z * e2.x - d.x * e2.z, d.x * e2.y - d.y * e2.x);
    float det = e1.x * pv.x + e1.y * pv.y + e1.z * pv.z;
    // A zero or non-finite determinant gives no hit rather than a division by it.
    if (det == 0.0f || !std::isfinite(det)) return false;
    float inv = 1.0f / det;
    D3DXVECTOR3 tv = o - p0;
    float uu = (tv.x * pv.x + tv.y * pv.y + tv.z * pv.z) * inv;
    // u must lie in [0,1]; rejecting here skips the second cross product.
    if (uu < 0.0f || uu > 1.0f) return false;
    D3DXVECTOR3 qv(tv.y * e1.z - tv.z * e1.y, tv.z * e1.x - tv.x * e1.z, tv.x * e1.y - tv.y * e1.x);
    float vv = (d.x * qv.x + d.y * qv.y + d.z * qv.z) * inv;
    // With v non-negative and u + v at most 1 the point lies inside the triangle, edges included.
    if (vv < 0.0f || uu + vv > 1.0f) return false;
    float tt = (e2.x * qv.x + e2.y * qv.y + e2.z * qv.z) * inv;
    // Hits behind the origin are rejected; t = 0, with the origin on the triangle, still counts.
    if (tt < 0.0f) return false;
    // The outputs are written only on a hit.
    u = uu;
    v = vv;
    t = tt;
    return true;
}

// The three corner positions of one face; its face number is kept in a parallel vector.
struct Tri {
    D3DXVECTOR3 p[3];
};

// Triangles of the mesh as positions; a face naming a vertex past the end is left out
// (it can never be hit, and reading it would leave the buffer).
std::vector<Tri> ReadTriangles(ID3DXMesh *mesh, std::vector<DWORD> *faceOf) {
    std::vector<Tri> tris;
    // When faceOf is given, it receives each kept triangle's source face number at the same
    // position as in tris, so skipped faces do not shift the numbering callers see.
    DWORD nf = mesh->GetNumFaces(), nv = mesh->GetNumVertices();
    DWORD stride = mesh->GetNumBytesPerVertex();
    const uint8_t *vb = mesh->VertexBytes();
    void *ip = nullptr;
    mesh->LockIndexBuffer(D3DLOCK_READONLY, &ip);
    bool wide = mesh->Uses32BitIndices();
    tris.reserve(nf);
    if (faceOf) faceOf->reserve(nf);
    for (DWORD f = 0; f < nf; ++f) {
        Tri t;
        bool ok = true;
        for (int j = 0; j < 3; ++j) {
            uint32_t i = wide ? static_cast<uint32_t *>(ip)[f * 3 + j]
                              : static_cast<uint16_t *>(ip)[f * 3 + j];
            if (i >= nv) {
                ok = false;
                break;
            }
            // Only the first 12 bytes of each vertex are copied, so the position is read as three
            // floats at offset 0.
            std::memcpy(&t.p[j], vb + size_t(i) * stride, 12);
        }
        if (!ok) continue;
        tris.push_back(t);
        if (faceOf) faceOf->push_back(f);
    }
    mesh->UnlockIndexBuffer();
    return tris;
}

inline void Consider(qm::dx::RayHit &best, DWORD face, float u, float v, float t) {
    // A hit replaces the best when there is none yet, when it is nearer, or when it is exactly as
    // near with a lower face number. Example: face 5 at t=2 then face 3 at t=2 leaves face 3, and
    // the reverse order does too.
    if (!best.hit || t < best.dist || (t == best.dist && face < best.face)) {
        best.hit = true;
        best.face = face;
        best.u = u;
        best.v = v;
        best.dist = t;
    }
}

} // namespace

// version is the content version the tree was built from. tris and face are parallel and reordered
// so each leaf owns a contiguous range. nodes holds the tree depth-first with the root at 0.
struct ID3DXMesh::IntersectCache {
    uint64_t version = 0;
    std::vector<Tri> tris; // in tree order
    std::vector<DWORD> face;
    struct Node {
        float lo[3], hi[3];
        uint32_t first, count; // leaf: triangles; inner: count 0, first = right child
    };
    std::vector<Node> nodes;
};

namespace qm::dx {
namespace {

// Meshes with fewer faces than this are searched face by face without a tree.
constexpr DWORD kTreeMinFaces = 32;
// A range of at most this many triangles becomes a leaf.
constexpr uint32_t kLeafSize = 4;

using Cache = ID3DXMesh::IntersectCache;

// Builds the subtree for order[first, first+count) and returns its node index. The slot is
// reserved before the children, and the left child is built next, so it always sits at at + 1. The
// right child's index goes into first once known.
uint32_t Build(Cache &c, std::vector<uint32_t> &order, uint32_t first, uint32_t count,
               const std::vector<Tri> &tris, const std::vector<DWORD> &faces) {
    uint32_t at = uint32_t(c.nodes.size());
    c.nodes.push_back({});
    Cache::Node n{};
    for (int a = 0; a < 3; ++a) {
        n.lo[a] = INFINITY;
        n.hi[a] = -INFINITY;
    }
    for (uint32_t i = first; i < first + count; ++i)
        for (const D3DXVECTOR3 &p : tris[order[i]].p)
            for (int a = 0; a < 3; ++a) {
                n.lo[a] = std::min(n.lo[a], (&p.x)[a]);
                n.hi[a] = std::max(n.hi[a], (&p.x)[a]);
            }
    // Pad the box so that rounding in the slab test can only let more rays in.
    for (int a = 0; a < 3; ++a) {
        // Example: lo 0 and hi 10 on an axis give a pad of 0.001 + 0.0001 + 0.000001 = 0.001101 on
        // each side; the constant term keeps a flat box from having zero thickness.
        float pad = (n.hi[a] - n.lo[a]) * 1e-4f +
                    std::max(std::fabs(n.lo[a]), std::fabs(n.hi[a])) * 1e-5f + 1e-6f;
        n.lo[a] -= pad;
        n.hi[a] += pad;
    }
    // The leaf's triangles are appended to c.tris and c.face now, so first indexes that contiguous
    // run.
    if (count <= kLeafSize) {
        n.first = uint32_t(c.tris.size());
        n.count = count;
        for (uint32_t i = first; i < first + count; ++i) {
            c.tris.push_back(tris[order[i]]);
            c.face.push_back(faces[order[i]]);
        }
        c.nodes[at] = n;
        return at;
    }
    // The split runs across the axis where the padded box is longest.
    int axis = 0;
    float ext = -1;
    for (int a = 0; a < 3; ++a)
        if (n.hi[a] - n.lo[a] > ext) {
            ext = n.hi[a] - n.lo[a];
            axis = a;
        }
    // Sum of the three corners on the axis, which is three times the centroid; the factor does not
    // change the order.
    auto centre = [&](uint32_t t) {
        const Tri &tr = tris[t];
        return (&tr.p[0].x)[axis] + (&tr.p[1].x)[axis] + (&tr.p[2].x)[axis];
    };
    // nth_element puts the median at first + half with smaller centres before it; count 9 gives 4
    // on the left and 5 on the right.
    uint32_t half = count / 2;
    std::nth_element(order.begin() + first, order.begin() + first + half,
                     order.begin() + first + count,
                     [&](uint32_t a, uint32_t b) { return centre(a) < centre(b); });
    n.count = 0;
    // The node is written by index, not held by reference, because the children's push_back calls
    // may reallocate nodes.
    c.nodes[at] = n;
    Build(c, order, first, half, tris, faces);
    uint32_t right = Build(c, order, first + half, count - half, tris, faces);
    c.nodes[at].first = right;
    return at;
}

// Entry distance of the ray into the box, or false when it misses or enters beyond `limit`.
inline bool HitsBox(const Cache::Node &n, const float o[3], const float d[3], float limit) {
    // tmin starts at 0 so boxes wholly behind the origin fail; tmax starts at limit so boxes
    // entered only beyond a known hit are skipped.
    float tmin = 0.0f, tmax = limit;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this slab misses unless the origin lies between its planes; dividing
        // would give infinities.
        if (d[a] == 0.0f) {
            if (o[a] < n.lo[a] || o[a] > n.hi[a]) return false;
            continue;
        }
        float inv = 1.0f / d[a];
        float t1 = (n.lo[a] - o[a]) * inv, t2 = (n.hi[a] - o[a]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // A little slack on both ends, again in favour of visiting.
        t1 -= std::fabs(t1) * 1e-5f;
        t2 += std::fabs(t2) * 1e-5f;
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

Cache &CacheOf(ID3DXMesh *mesh) {
    // The cache is made on first use and stays with the mesh until FreeIntersectCache.
    if (!mesh->intersectCache) mesh->intersectCache = new Cache;
    Cache &c = *mesh->intersectCache;
    // The cache is rebuilt from scratch whenever the recorded version differs from the mesh's.
    if (c.version != mesh->ContentVersion()) {
        c = Cache{};
        std::vector<DWORD> faces;
        std::vector<Tri> tris = ReadTriangles(mesh, &faces);
        std::vector<uint32_t> order(tris.size());
        std::iota(order.begin(), order.end(), 0u);
        // With no readable triangles nodes stays empty, which IntersectNearest reads as no hit.
        if (!tris.empty()) Build(c, order, 0, uint32_t(tris.size()), tris, faces);
        c.version = mesh->ContentVersion();
    }
    return c;
}

} // namespace

RayHit IntersectBruteForce(ID3DXMesh *mesh, const D3DXVECTOR3 &pos, const D3DXVECTOR3 &dir) {
    RayHit best;
    std::vector<DWORD> faces;
    std::vector<Tri> tris = ReadTriangles(mesh, &faces);
    for (size_t i = 0; i < tris.size(); ++i) {
        float u, v, t;
        if (RayTri(tris[i].p[0], tris[i].p[1], tris[i].p[2], pos, dir, u, v, t))
            Consider(best, faces[i], u, v, t);
    }
    return best;
}

RayHit IntersectNearest(ID3DXMesh *mesh, const D3DXVECTOR3 &pos, const D3DXVECTOR3 &dir) {
    // Small meshes go face by face, which avoids the cost of building a tree.
    if (mesh->GetNumFaces() < kTreeMinFaces) return IntersectBruteForce(mesh, pos, dir);
    Cache &c = CacheOf(mesh);
    RayHit best;
    if (c.nodes.empty()) return best;
    const float o[3] = {pos.x, pos.y, pos.z}, d[3] = {dir.x, dir.y, dir.z};
    uint32_t stack[128];
    int sp = 0;
    stack[sp++] = 0;
    while (sp > 0) {
        const Cache::Node &n = c.nodes[stack[--sp]];
        // The limit shrinks as hits are found, pruning boxes that start farther away.
        if (!HitsBox(n, o, d, best.hit ? best.dist : INFINITY)) continue;
        if (n.count > 0) {
            for (uint32_t i = n.first; i < n.first + n.count; ++i) {
                float u, v, t;
                const Tri &tr = c.tris[i];
                if (RayTri(tr.p[0], tr.p[1], tr.p[2], pos, dir, u, v, t))
                    Consider(best, c.face[i], u, v, t);
            }
        } else if (sp + 2 <= 128) {
            // The right child is at n.first and the left at self + 1 from the build order; the
            // left is pushed last, so it is popped first.
            uint32_t self = uint32_t(&n - c.nodes.data());
            stack[sp++] = n.first;
            stack[sp++] = self + 1;
        }
    }
    return best;
}

void FreeIntersectCache(ID3DXMesh *mesh) {
    // The pointer is nulled, so the next query builds a new cache.
    delete mesh->intersectCache;
    mesh->intersectCache = nullptr;
}

} // namespace qm::dx

BOOL D3DXIntersectTri(const D3DXVECTOR3 *p0, const D3DXVECTOR3 *p1, const D3DXVECTOR3 *p2,
                      const D3DXVECTOR3 *pRayPos, const D3DXVECTOR3 *pRayDir, float *pU, float *pV,
                      float *pDist) {
    // Missing inputs give no hit; the output pointers are optional.
    if (!p0 || !p1 || !p2 || !pRayPos || !pRayDir) return FALSE;
    float u, v, t;
    if (!RayTri(*p0, *p1, *p2, *pRayPos, *pRayDir, u, v, t)) return FALSE;
    if (pU) *pU = u;
    if (pV) *pV = v;
    if (pDist) *pDist = t;
    return TRUE;
}

HRESULT D3DXIntersect(ID3DXMesh *pMesh, const D3DXVECTOR3 *pRayPos, const D3DXVECTOR3 *pRayDir,
                      BOOL *pHit, DWORD *pFaceIndex, float *pU, float *pV, float *pDist,
                      ID3DXBuffer **ppAllHits, DWORD *pCountOfHits) {
    if (!pMesh || !pRayPos || !pRayDir) return D3DERR_INVALIDCALL;
    // The face number is in the mesh's own numbering, taken from the cache's face array.
    qm::dx::RayHit h = qm::dx::IntersectNearest(pMesh, *pRayPos, *pRayDir);
    if (pHit) *pHit = h.hit ? TRUE : FALSE;
    // On a miss the face, barycentric and distance outputs are left untouched.
    if (h.hit) {
        if (pFaceIndex) *pFaceIndex = h.face;
        if (pU) *pU = h.u;
        if (pV) *pV = h.v;
        if (pDist) *pDist = h.dist;
    }
    if (ppAllHits || pCountOfHits) {
        // The all-hits list is a separate full scan, in face order rather than by distance.
        std::vector<D3DXINTERSECTINFO> all;
        std::vector<DWORD> faces;
        std::vector<Tri> tris = ReadTriangles(pMesh, &faces);
        for (size_t i = 0; i < tris.size(); ++i) {
            float u, v, t;
            if (RayTri(tris[i].p[0], tris[i].p[1], tris[i].p[2], *pRayPos, *pRayDir, u, v, t))
                all.push_back({faces[i], u, v, t});
        }
        if (pCountOfHits) *pCountOfHits = DWORD(all.size());
        if (ppAllHits) {
            *ppAllHits = nullptr;
            // With no hits the buffer pointer stays null and the count is 0.
            if (!all.empty()) {
                D3DXCreateBuffer(DWORD(all.size() * sizeof(D3DXINTERSECTINFO)), ppAllHits);
                std::memcpy((*ppAllHits)->GetBufferPointer(), all.data(),
                            all.size() * sizeof(D3DXINTERSECTINFO));
            }
        }
    }
    return D3D_OK;
}
