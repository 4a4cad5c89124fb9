/*
 * Implements the extension library's mesh and its vertex format helpers on top of the device's own
 * buffers. Declarations and FVF codes convert both ways, and a declaration counts as
 * FVF-compatible only if converting it back gives the same elements. A mesh draws through SetFVF
 * when that conversion succeeds and through a created vertex declaration otherwise. Per-face
 * attributes are grouped lazily into runs of consecutive faces, which drawing and the attribute
 * table share. A version counter is bumped on each write lock so caches built from the mesh can
 * tell its contents changed.
 */
#include "platform/d3dx/d3dx9mesh.h"

#include "platform/d3dx/d3dx9mesh_intersect.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <cstring>
#include <map>
#include <utility>

// The new buffer starts with one reference, which passes to the caller.
HRESULT D3DXCreateBuffer(DWORD NumBytes, ID3DXBuffer **ppBuffer) {
    if (!ppBuffer) return D3DERR_INVALIDCALL;
    *ppBuffer = new ID3DXBuffer(NumBytes);
    return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// Vertex formats.

namespace qm::dx {

// An unknown type gives 0, so it adds no width to vertex sizes or to UpdateSemantics totals.
UINT DeclTypeSize(BYTE type) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
    case D3DDECLTYPE_FLOAT16_2:
        return 4;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4:
        return 8;
    case D3DDECLTYPE_FLOAT3:
        return 12;
    case D3DDECLTYPE_FLOAT4:
        return 16;
    default:
        return 0;
    }
}

} // namespace qm::dx

namespace {
using qm::dx::DeclTypeSize;

bool IsEnd(const D3DVERTEXELEMENT9 &e) {
    return e.Stream == 0xFF;
}

// Copies at most MAXD3DDECLLENGTH elements and always appends an end marker, so the result is
// terminated even if the input was not.
std::vector<D3DVERTEXELEMENT9> CopyDecl(const D3DVERTEXELEMENT9 *d) {
    std::vector<D3DVERTEXELEMENT9> v;
    for (UINT i = 0; i < MAXD3DDECLLENGTH && !IsEnd(d[i]); ++i)
        v.push_back(d[i]);
    v.push_back(D3DDECL_END());
    return v;
}

// Compares every field except the padding, so a declaration matches only with equal offsets and
// types as well as usages.
bool SameElement(const D3DVERTEXELEMENT9 &a, const D3DVERTEXELEMENT9 &b) {
    return a.Stream == b.Stream && a.Offset == b.Offset && a.Type == b.Type &&
           a.Method == b.Method && a.Usage == b.Usage && a.UsageIndex == b.UsageIndex;
}

} // namespace

// Counts elements before the end marker, capped at MAXD3DDECLLENGTH; a null declaration has length
// 0.
UINT D3DXGetDeclLength(const D3DVERTEXELEMENT9 *pDecl) {
    if (!pDecl) return 0;
    UINT n = 0;
    while (n < MAXD3DDECLLENGTH && !IsEnd(pDecl[n]))
        ++n;
    return n;
}

// Takes the furthest end, not the sum, so gaps count: FLOAT3 at 0 and FLOAT2 at 24 give 32.
UINT D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9 *pDecl, DWORD Stream) {
    UINT size = 0;
    for (UINT i = 0, n = D3DXGetDeclLength(pDecl); i < n; ++i)
        if (pDecl[i].Stream == Stream)
            size = std::max<UINT>(size, pDecl[i].Offset + DeclTypeSize(pDecl[i].Type));
    return size;
}

HRESULT D3DXDeclaratorFromFVF(DWORD fvf, D3DVERTEXELEMENT9 out[MAX_FVF_DECL_SIZE]) {
    if (!out) return D3DERR_INVALIDCALL;
    std::vector<D3DVERTEXELEMENT9> v;
    WORD off = 0;
    // Elements are packed one after another in stream 0, each starting where the previous one
    // ended.
    auto add = [&](BYTE type, BYTE usage, BYTE index) {
        v.push_back({0, off, type, D3DDECLMETHOD_DEFAULT, usage, index});
        off = WORD(off + DeclTypeSize(type));
    };
    DWORD pos = fvf & D3DFVF_POSITION_MASK;
    if (pos == D3DFVF_XYZRHW) {
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
    } else if (pos == D3DFVF_XYZW) {
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
    } else if (pos == D3DFVF_XYZ || (pos >= D3DFVF_XYZB1 && pos <= D3DFVF_XYZB5)) {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        if (pos != D3DFVF_XYZ) {
            // Worked case: XYZB3 with LASTBETA_UBYTE4 gives 3 betas, 2 weights as FLOAT2 at offset
            // 12, and UBYTE4 indices at offset 20.
            int betas = int(pos - D3DFVF_XYZRHW) / 2; // XYZB1 = 6 -> 1 ... XYZB5 = 14 -> 5
            bool lastIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
            int weights = lastIndices ? betas - 1 : betas;
            // Only XYZB5 without a last-beta flag gets here, since five plain weights have no
            // declaration type.
            if (weights > 4) return D3DERR_INVALIDCALL;
            if (weights > 0)
                add(BYTE(D3DDECLTYPE_FLOAT1 + weights - 1), D3DDECLUSAGE_BLENDWEIGHT, 0);
            if (lastIndices)
                add((fvf & D3DFVF_LASTBETA_UBYTE4) ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR,
                    D3DDECLUSAGE_BLENDINDICES, 0);
        }
    } else {
        return D3DERR_INVALIDCALL;
    }
    if (fvf & D3DFVF_NORMAL) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    if (fvf & D3DFVF_PSIZE) add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    if (fvf & D3DFVF_DIFFUSE) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    if (fvf & D3DFVF_SPECULAR) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    DWORD sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (DWORD i = 0; i < sets; ++i) {
        // Each texture set has a two-bit format code starting at bit 16. Any code other than 1, 3
        // or 4 floats, including the two-float code, becomes FLOAT2.
        DWORD f = (fvf >> (16 + 2 * i)) & 3;
        BYTE type = f == D3DFVF_TEXTUREFORMAT1   ? D3DDECLTYPE_FLOAT1
                    : f == D3DFVF_TEXTUREFORMAT3 ? D3DDECLTYPE_FLOAT3
                    : f == D3DFVF_TEXTUREFORMAT4 ? D3DDECLTYPE_FLOAT4
                                                 : D3DDECLTYPE_FLOAT2;
        add(type, D3DDECLUSAGE_TEXCOORD, BYTE(i));
    }
    v.push_back(D3DDECL_END());
    // Writes length + 1 entries, which the caller's MAX_FVF_DECL_SIZE array must hold.
    std::copy(v.begin(), v.end(), out);
    return D3D_OK;
}

UINT D3DXGetFVFVertexSize(DWORD fvf) {
    D3DVERTEXELEMENT9 d[MAX_FVF_DECL_SIZE];
    // Invalid FVF codes give size 0 rather than an error.
    if (FAILED(D3DXDeclaratorFromFVF(fvf, d))) return 0;
    return D3DXGetDeclVertexSize(d, 0);
}

HRESULT D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9 *decl, DWORD *pFVF) {
    if (!decl || !pFVF) return D3DERR_INVALIDCALL;
    *pFVF = 0;
    // Build the FVF the declaration would be if it were one, then check that it is.
    DWORD fvf = 0;
    int weights = 0;
    DWORD lastBeta = 0;
    DWORD texSets = 0, texFormats = 0;
    bool position = false;
    // Collects FVF bits per usage without checking offsets or types; the round trip at the end
    // rejects any layout that differs.
    for (UINT i = 0, n = D3DXGetDeclLength(decl); i < n; ++i) {
        const D3DVERTEXELEMENT9 &e = decl[i];
        switch (e.Usage) {
        case D3DDECLUSAGE_POSITION:
            position = true;
            break;
        case D3DDECLUSAGE_POSITIONT:
            fvf |= D3DFVF_XYZRHW;
            break;
        case D3DDECLUSAGE_BLENDWEIGHT:
            // The weight count comes from the type code, so FLOAT3 means 3 weights.
            weights = e.Type - D3DDECLTYPE_FLOAT1 + 1;
            break;
        case D3DDECLUSAGE_BLENDINDICES:
            lastBeta =
                e.Type == D3DDECLTYPE_UBYTE4 ? D3DFVF_LASTBETA_UBYTE4 : D3DFVF_LASTBETA_D3DCOLOR;
            break;
        case D3DDECLUSAGE_NORMAL:
            fvf |= D3DFVF_NORMAL;
            break;
        case D3DDECLUSAGE_PSIZE:
            fvf |= D3DFVF_PSIZE;
            break;
        case D3DDECLUSAGE_COLOR:
            fvf |= e.UsageIndex == 0 ? D3DFVF_DIFFUSE : D3DFVF_SPECULAR;
            break;
        case D3DDECLUSAGE_TEXCOORD: {
            ++texSets;
            DWORD f = e.Type == D3DDECLTYPE_FLOAT1   ? D3DFVF_TEXTUREFORMAT1
                      : e.Type == D3DDECLTYPE_FLOAT3 ? D3DFVF_TEXTUREFORMAT3
                      : e.Type == D3DDECLTYPE_FLOAT4 ? D3DFVF_TEXTUREFORMAT4
                                                     : D3DFVF_TEXTUREFORMAT2;
            // Formats are placed by UsageIndex, so texture coordinates with index gaps or out of
            // order fail the final comparison.
            texFormats |= f << (16 + 2 * e.UsageIndex);
            break;
        }
        // Any usage FVF cannot express, such as tangents, makes the declaration non-FVF.
        default:
            return D3DERR_INVALIDCALL;
        }
    }
    if (position) {
        int betas = weights + (lastBeta ? 1 : 0);
        if (betas > 5) return D3DERR_INVALIDCALL;
        // A plain position becomes XYZ. With betas it becomes XYZB1..XYZB5 by the same two-step
        // spacing the forward conversion divides by.
        fvf |= betas == 0 ? D3DFVF_XYZ : DWORD(D3DFVF_XYZRHW + 2 * betas);
        fvf |= lastBeta;
    }
    fvf |= texSets << D3DFVF_TEXCOUNT_SHIFT;
    fvf |= texFormats;
    D3DVERTEXELEMENT9 back[MAX_FVF_DECL_SIZE];
    // Regenerating the declaration and comparing it element by element is what enforces FVF order,
    // packing and types.
    if (FAILED(D3DXDeclaratorFromFVF(fvf, back))) return D3DERR_INVALIDCALL;
    UINT n = D3DXGetDeclLength(decl);
    if (D3DXGetDeclLength(back) != n) return D3DERR_INVALIDCALL;
    for (UINT i = 0; i < n; ++i)
        if (!SameElement(back[i], decl[i])) return D3DERR_INVALIDCALL;
    *pFVF = fvf;
    return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// The mesh.

ID3DXMesh::ID3DXMesh(IDirect3DDevice9 *device, DWORD options, std::vector<D3DVERTEXELEMENT9> decl,
                     IDirect3DVertexBuffer9 *vb, IDirect3DIndexBuffer9 *ib, DWORD numFaces,
                     DWORD numVertices)
    : device_(device), options_(options), decl_(std::move(decl)), vb_(vb), ib_(ib),
      numFaces_(numFaces), numVertices_(numVertices), attributes_(numFaces, 0) {
    // Only the device is AddRef'd here. vb and ib are taken over with the caller's references and
    // released in the destructor.
    device_->AddRef();
    stride_ = D3DXGetDeclVertexSize(decl_.data(), 0);
    if (FAILED(D3DXFVFFromDeclarator(decl_.data(), &fvf_))) fvf_ = 0;
    // Without an FVF equivalent the mesh keeps its own vertex declaration object, and DrawSubset
    // uses it instead.
    if (!fvf_) device_->CreateVertexDeclaration(decl_.data(), &declObject_);
}

ID3DXMesh::~ID3DXMesh() {
    // The ray-query cache is freed first, while the buffers it was built from are still held.
    qm::dx::FreeIntersectCache(this);
    if (declObject_) declObject_->Release();
    vb_->Release();
    ib_->Release();
    device_->Release();
}

uint32_t ID3DXMesh::Index(size_t i) const {
    auto *ib = const_cast<IDirect3DIndexBuffer9 *>(ib_);
    void *p = nullptr;
    ib->Lock(0, 0, &p, D3DLOCK_READONLY);
    ib->Unlock();
    // The index width follows the creation options, not the buffer's format.
    if (Uses32BitIndices()) return static_cast<const uint32_t *>(p)[i];
    return static_cast<const uint16_t *>(p)[i];
}

const uint8_t *ID3DXMesh::VertexBytes() const {
    void *p = nullptr;
    const_cast<IDirect3DVertexBuffer9 *>(vb_)->Lock(0, 0, &p, D3DLOCK_READONLY);
    const_cast<IDirect3DVertexBuffer9 *>(vb_)->Unlock();
    return static_cast<const uint8_t *>(p);
}

uint8_t *ID3DXMesh::MutableVertexBytes() {
    // Handing out writable bytes counts as a change, whether or not the caller writes.
    ++version_;
    void *p = nullptr;
    vb_->Lock(0, 0, &p, 0);
    vb_->Unlock();
    return static_cast<uint8_t *>(p);
}

// Splits attributes_ into maximal runs of equal ids, indexed by id. For [0,0,1,0], runs_[0] is
// {(0,2),(3,1)} and runs_[1] is {(2,1)}.
void ID3DXMesh::BuildRuns() {
    runs_.clear();
    for (DWORD f = 0; f < numFaces_;) {
        DWORD a = attributes_[f], start = f;
        while (f < numFaces_ && attributes_[f] == a)
            ++f;
        if (a >= runs_.size()) {
            // Attribute ids are small subset numbers; a wild one draws nothing rather than
            // growing a table to its size.
            if (a > 0xFFFF) continue;
            runs_.resize(a + 1);
        }
        runs_[a].push_back({start, f - start});
    }
    runsDirty_ = false;
}

HRESULT ID3DXMesh::DrawSubset(DWORD AttribId) {
    if (runsDirty_) BuildRuns();
    // Unknown or empty subsets draw nothing and still report success.
    if (AttribId >= runs_.size() || runs_[AttribId].empty()) return D3D_OK;
    device_->SetStreamSource(0, vb_, 0, stride_);
    device_->SetIndices(ib_);
    if (fvf_)
        device_->SetFVF(fvf_);
    else
        device_->SetVertexDeclaration(declObject_);
    for (auto [start, count] : runs_[AttribId])
        device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, numVertices_, start * 3, count);
    return D3D_OK;
}

HRESULT ID3DXMesh::GetDeclaration(D3DVERTEXELEMENT9 out[MAX_FVF_DECL_SIZE]) {
    if (!out) return D3DERR_INVALIDCALL;
    std::copy(decl_.begin(), decl_.end(), out);
    return D3D_OK;
}

HRESULT ID3DXMesh::GetDevice(IDirect3DDevice9 **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = device_;
    device_->AddRef();
    return D3D_OK;
}

HRESULT ID3DXMesh::GetVertexBuffer(IDirect3DVertexBuffer9 **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = vb_;
    vb_->AddRef();
    return D3D_OK;
}

HRESULT ID3DXMesh::GetIndexBuffer(IDirect3DIndexBuffer9 **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = ib_;
    ib_->AddRef();
    return D3D_OK;
}

HRESULT ID3DXMesh::LockVertexBuffer(DWORD Flags, void **ppData) {
    // Only write locks bump the version; read-only locks leave caches valid.
    if (!(Flags & D3DLOCK_READONLY)) ++version_;
    return vb_->Lock(0, 0, ppData, Flags);
}
HRESULT ID3DXMesh::UnlockVertexBuffer() {
    return vb_->Unlock();
}
HRESULT ID3DXMesh::LockIndexBuffer(DWORD Flags, void **ppData) {
    if (!(Flags & D3DLOCK_READONLY)) ++version_;
    return ib_->Lock(0, 0, ppData, Flags);
}
HRESULT ID3DXMesh::UnlockIndexBuffer() {
    return ib_->Unlock();
}

// Returns the mesh's own attribute array. Unlock does nothing, so the runs are rebuilt at the next
// draw or table query after a write lock.
HRESULT ID3DXMesh::LockAttributeBuffer(DWORD Flags, DWORD **ppData) {
    if (!ppData) return D3DERR_INVALIDCALL;
    if (!(Flags & D3DLOCK_READONLY)) {
        ++version_;
        runsDirty_ = true;
    }
    *ppData = attributes_.data();
    return D3D_OK;
}
HRESULT ID3DXMesh::UnlockAttributeBuffer() {
    return D3D_OK;
}

HRESULT ID3DXMesh::GetAttributeTable(D3DXATTRIBUTERANGE *table, DWORD *size) {
    if (!size) return D3DERR_INVALIDCALL;
    if (runsDirty_) BuildRuns();
    std::vector<D3DXATTRIBUTERANGE> t;
    // Emits one entry per run rather than per subset, so a subset split across non-adjacent faces
    // gives several entries, ordered by id and then by face.
    for (DWORD a = 0; a < runs_.size(); ++a)
        for (auto [start, count] : runs_[a]) {
            // The vertex range spans the smallest to the largest index used: indices 4, 7 and 5
            // give VertexStart 4 and VertexCount 4.
            DWORD lo = UNUSED32, hi = 0;
            for (size_t i = size_t(start) * 3; i < size_t(start + count) * 3; ++i) {
                DWORD v = Index(i);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            t.push_back({a, start, count, count ? lo : 0, count ? hi - lo + 1 : 0});
        }
    // Copies no more than the caller's capacity but always reports the full count, so a first call
    // with a null table sizes the array.
    if (table) std::copy(t.begin(), t.begin() + std::min<size_t>(t.size(), *size), table);
    *size = DWORD(t.size());
    return D3D_OK;
}

HRESULT ID3DXMesh::CloneMeshFVF(DWORD Options, DWORD FVF, IDirect3DDevice9 *pDevice,
                                ID3DXMesh **ppCloneMesh) {
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    if (FAILED(D3DXDeclaratorFromFVF(FVF, decl))) return D3DERR_INVALIDCALL;
    return CloneMesh(Options, decl, pDevice, ppCloneMesh);
}

HRESULT ID3DXMesh::CloneMesh(DWORD Options, const D3DVERTEXELEMENT9 *pDeclaration,
                             IDirect3DDevice9 *pDevice, ID3DXMesh **ppCloneMesh) {
    if (!ppCloneMesh || !pDeclaration) return D3DERR_INVALIDCALL;
    *ppCloneMesh = nullptr;
    // 16-bit indices cannot hold more vertices than this.
    if (!(Options & D3DXMESH_32BIT) && numVertices_ > 0xFFFF) return D3DERR_INVALIDCALL;
    ID3DXMesh *m = nullptr;
    HRESULT hr = D3DXCreateMesh(numFaces_, numVertices_, Options, pDeclaration,
                                pDevice ? pDevice : device_, &m);
    if (FAILED(hr)) return hr;
    // Vertices are converted by usage into the new layout; indices are then copied one by one,
    // truncated to 16 bits when the clone uses that width.
    qm::dx::CopyVertices(this, m);
    void *dst = nullptr;
    m->LockIndexBuffer(0, &dst);
    for (size_t i = 0; i < size_t(numFaces_) * 3; ++i) {
        if (m->Uses32BitIndices())
            static_cast<uint32_t *>(dst)[i] = Index(i);
        else
            static_cast<uint16_t *>(dst)[i] = uint16_t(Index(i));
    }
    m->UnlockIndexBuffer();
    m->attributes_ = attributes_;
    // The clone gets its own copy of the attributes and rebuilds its runs at first use.
    m->runsDirty_ = true;
    *ppCloneMesh = m;
    return D3D_OK;
}

HRESULT ID3DXMesh::UpdateSemantics(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) {
    if (!Declaration) return D3DERR_INVALIDCALL;
    std::vector<D3DVERTEXELEMENT9> d = CopyDecl(Declaration);
    // The bytes stay as they are: the elements must still tile the same vertex exactly.
    UINT total = 0;
    for (const D3DVERTEXELEMENT9 &e : d)
        if (!IsEnd(e)) total += DeclTypeSize(e.Type);
    if (D3DXGetDeclVertexSize(d.data(), 0) != stride_ || total != stride_)
        return D3DERR_INVALIDCALL;
    decl_ = std::move(d);
    // The FVF and the declaration object are derived again, because the new usages may switch
    // drawing between SetFVF and a declaration.
    if (FAILED(D3DXFVFFromDeclarator(decl_.data(), &fvf_))) fvf_ = 0;
    if (declObject_) declObject_->Release();
    declObject_ = nullptr;
    if (!fvf_) device_->CreateVertexDeclaration(decl_.data(), &declObject_);
    return D3D_OK;
}

HRESULT ID3DXMesh::GenerateAdjacency(float Epsilon, DWORD *adj) {
    if (!adj) return D3DERR_INVALIDCALL;
    // Vertices at the same position (within Epsilon, by rounding) count as one.
    std::vector<uint32_t> canon(numVertices_);
    std::map<std::tuple<long long, long long, long long>, uint32_t> seen;
    // Positions are snapped to a grid of this cell size. With Epsilon 0.01, x = 0.004 rounds to
    // cell 0 but 0.006 rounds to cell 1, so points closer than Epsilon can still fall apart.
    double cell = Epsilon > 0 ? Epsilon : 1e-6;
    for (uint32_t v = 0; v < numVertices_; ++v) {
        D3DXVECTOR3 p = qm::dx::VertexPosition(this, v);
        auto key = std::make_tuple(std::llround(p.x / cell), std::llround(p.y / cell),
                                   std::llround(p.z / cell));
        // emplace keeps the first vertex of each cell, so every later vertex there maps to that
        // lowest-numbered one.
        canon[v] = seen.emplace(key, v).first->second;
    }
    std::map<std::pair<uint32_t, uint32_t>, std::vector<DWORD>> edges;
    for (DWORD f = 0; f < numFaces_; ++f)
        for (int e = 0; e < 3; ++e) {
            uint32_t a = canon[Index(f * 3 + e)], b = canon[Index(f * 3 + (e + 1) % 3)];
            // Edges are keyed by the unordered pair of canonical vertices, so both windings of a
            // shared edge meet in one list.
            edges[{std::min(a, b), std::max(a, b)}].push_back(f);
        }
    for (DWORD f = 0; f < numFaces_; ++f)
        for (int e = 0; e < 3; ++e) {
            uint32_t a = canon[Index(f * 3 + e)], b = canon[Index(f * 3 + (e + 1) % 3)];
            DWORD n = UNUSED32;
            // When more than two faces share an edge, the lowest-numbered other face is taken.
            for (DWORD g : edges[{std::min(a, b), std::max(a, b)}])
                if (g != f) {
                    n = g;
                    break;
                }
            adj[f * 3 + e] = n;
        }
    return D3D_OK;
}

HRESULT D3DXCreateMesh(DWORD NumFaces, DWORD NumVertices, DWORD Options,
                       const D3DVERTEXELEMENT9 *pDeclaration, IDirect3DDevice9 *pD3DDevice,
                       ID3DXMesh **ppMesh) {
    // Empty meshes are refused, as is a missing device or declaration.
    if (!ppMesh || !pD3DDevice || !pDeclaration || NumFaces == 0 || NumVertices == 0)
        return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    // A 16-bit index can address 0x10000 vertices, numbered 0 to 0xFFFF.
    if (!(Options & D3DXMESH_32BIT) && NumVertices > 0x10000) return D3DERR_INVALIDCALL;
    std::vector<D3DVERTEXELEMENT9> decl = CopyDecl(pDeclaration);
    UINT stride = D3DXGetDeclVertexSize(decl.data(), 0);
    if (stride == 0) return D3DERR_INVALIDCALL;
    // Buffers go in the managed pool only when VB_MANAGED is set; every other option gives system
    // memory for both buffers.
    D3DPOOL pool = (Options & D3DXMESH_VB_MANAGED) ? D3DPOOL_MANAGED : D3DPOOL_SYSTEMMEM;
    IDirect3DVertexBuffer9 *vb = nullptr;
    IDirect3DIndexBuffer9 *ib = nullptr;
    DWORD fvf = 0;
    // The vertex buffer is tagged with the FVF when one exists and with 0 otherwise.
    if (FAILED(D3DXFVFFromDeclarator(decl.data(), &fvf))) fvf = 0;
    HRESULT hr = pD3DDevice->CreateVertexBuffer(stride * NumVertices, 0, fvf, pool, &vb, nullptr);
    if (FAILED(hr)) return hr;
    UINT isz = (Options & D3DXMESH_32BIT) ? 4 : 2;
    hr = pD3DDevice->CreateIndexBuffer(
        isz * 3 * NumFaces, 0, isz == 4 ? D3DFMT_INDEX32 : D3DFMT_INDEX16, pool, &ib, nullptr);
    if (FAILED(hr)) {
        // The vertex buffer is released here because no mesh exists yet to take it over.
        vb->Release();
        return hr;
    }
    *ppMesh = new ID3DXMesh(pD3DDevice, Options, std::move(decl), vb, ib, NumFaces, NumVertices);
    return D3D_OK;
}

HRESULT D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF,
                          IDirect3DDevice9 *pD3DDevice, ID3DXMesh **ppMesh) {
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    if (FAILED(D3DXDeclaratorFromFVF(FVF, decl))) return D3DERR_INVALIDCALL;
    return D3DXCreateMesh(NumFaces, NumVertices, Options, decl, pD3DDevice, ppMesh);
}

namespace qm::dx {

D3DXVECTOR3 VertexPosition(const ID3DXMesh *mesh, uint32_t v) {
    D3DXVECTOR3 p;
    // Reads the first 12 bytes of the vertex, so it assumes the position is a float triple at
    // offset 0.
    std::memcpy(&p, mesh->VertexBytes() + size_t(v) * mesh->GetNumBytesPerVertex(), 12);
    return p;
}

int ElementOffset(const std::vector<D3DVERTEXELEMENT9> &decl, BYTE usage, BYTE index) {
    for (const D3DVERTEXELEMENT9 &e : decl) {
        if (IsEnd(e)) break;
        if (e.Usage == usage && e.UsageIndex == index) return e.Offset;
    }
    return -1;
}

// Fills each destination element of the first min(source, destination) vertices from the source
// element with the same usage and index. If several source elements match, the last one is used.
HRESULT CopyVertices(const ID3DXMesh *src, ID3DXMesh *dst) {
    const uint8_t *s = src->VertexBytes();
    uint8_t *d = dst->MutableVertexBytes();
    DWORD ss = src->GetNumBytesPerVertex(), ds = dst->GetNumBytesPerVertex();
    DWORD n = std::min(src->GetNumVertices(), dst->GetNumVertices());
    for (const D3DVERTEXELEMENT9 &de : dst->Elements()) {
        if (IsEnd(de)) break;
        const D3DVERTEXELEMENT9 *se = nullptr;
        for (const D3DVERTEXELEMENT9 &e : src->Elements()) {
            if (IsEnd(e)) break;
            if (e.Usage == de.Usage && e.UsageIndex == de.UsageIndex) se = &e;
        }
        UINT dsz = DeclTypeSize(de.Type);
        for (DWORD v = 0; v < n; ++v) {
            uint8_t *out = d + size_t(v) * ds + de.Offset;
            // Zeroing first means unmatched or unconvertible elements end up as zeros.
            std::memset(out, 0, dsz);
            if (!se) continue;
            const uint8_t *in = s + size_t(v) * ss + se->Offset;
            // Float types are the codes up to FLOAT4. Between floats of different widths only the
            // shorter prefix is copied, so FLOAT3 into FLOAT4 leaves w at 0.
            bool bothFloat = se->Type <= D3DDECLTYPE_FLOAT4 && de.Type <= D3DDECLTYPE_FLOAT4;
            // Non-float data is copied raw only when the sizes match; other pairs keep the zeros.
            if (se->Type == de.Type || (DeclTypeSize(se->Type) == dsz && !bothFloat))
                std::memcpy(out, in, dsz);
            else if (bothFloat)
                std::memcpy(out, in, std::min(dsz, DeclTypeSize(se->Type)));
        }
    }
    return D3D_OK;
}

} // namespace qm::dx
