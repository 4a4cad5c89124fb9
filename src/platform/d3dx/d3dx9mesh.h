// The extension library's mesh: a vertex buffer, a 16-bit (or 32-bit) index buffer and one
// attribute (subset number) per face, drawn subset by subset through the device. The buffers
// are the device's own, which keep their bytes in memory, so collision queries read the same
// vertices on the GL and the headless device. Loading from .x files, ray intersection, normal
// computation and vertex format helpers live here too.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>
#include <string>
#include <vector>

// Mesh creation options.
constexpr DWORD D3DXMESH_32BIT = 0x001;
constexpr DWORD D3DXMESH_DONOTCLIP = 0x002;
constexpr DWORD D3DXMESH_POINTS = 0x004;
constexpr DWORD D3DXMESH_RTPATCHES = 0x008;
constexpr DWORD D3DXMESH_NPATCHES = 0x4000;
constexpr DWORD D3DXMESH_VB_SYSTEMMEM = 0x010;
constexpr DWORD D3DXMESH_VB_MANAGED = 0x020;
constexpr DWORD D3DXMESH_VB_WRITEONLY = 0x040;
constexpr DWORD D3DXMESH_VB_DYNAMIC = 0x080;
constexpr DWORD D3DXMESH_VB_SOFTWAREPROCESSING = 0x8000;
constexpr DWORD D3DXMESH_IB_SYSTEMMEM = 0x100;
constexpr DWORD D3DXMESH_IB_MANAGED = 0x200;
constexpr DWORD D3DXMESH_IB_WRITEONLY = 0x400;
constexpr DWORD D3DXMESH_IB_DYNAMIC = 0x800;
constexpr DWORD D3DXMESH_IB_SOFTWAREPROCESSING = 0x10000;
constexpr DWORD D3DXMESH_VB_SHARE = 0x1000;
constexpr DWORD D3DXMESH_USEHWONLY = 0x2000;
constexpr DWORD D3DXMESH_SYSTEMMEM = 0x110;
constexpr DWORD D3DXMESH_MANAGED = 0x220;
constexpr DWORD D3DXMESH_WRITEONLY = 0x440;
constexpr DWORD D3DXMESH_DYNAMIC = 0x880;
constexpr DWORD D3DXMESH_SOFTWAREPROCESSING = 0x18000;

constexpr DWORD D3DXMESHOPT_COMPACT = 0x01000000;
constexpr DWORD D3DXMESHOPT_ATTRSORT = 0x02000000;
constexpr DWORD D3DXMESHOPT_VERTEXCACHE = 0x04000000;
constexpr DWORD D3DXMESHOPT_STRIPREORDER = 0x08000000;
constexpr DWORD D3DXMESHOPT_IGNOREVERTS = 0x10000000;
constexpr DWORD D3DXMESHOPT_DONOTSPLIT = 0x20000000;
constexpr DWORD D3DXMESHOPT_DEVICEINDEPENDENT = 0x00400000;

constexpr UINT MAX_FVF_DECL_SIZE = MAXD3DDECLLENGTH + 1;
constexpr DWORD UNUSED32 = 0xFFFFFFFF;

// A block of bytes handed out by the library (materials, adjacency, bone combinations).
class ID3DXBuffer : public qm::RefCounted<IUnknown> {
  public:
    explicit ID3DXBuffer(size_t size) : bytes_(size) {}
    void *GetBufferPointer() { return bytes_.empty() ? nullptr : bytes_.data(); }
    DWORD GetBufferSize() const { return DWORD(bytes_.size()); }

  private:
    std::vector<uint8_t> bytes_;
};
using LPD3DXBUFFER = ID3DXBuffer *;
HRESULT D3DXCreateBuffer(DWORD NumBytes, ID3DXBuffer **ppBuffer);

struct D3DXMATERIAL {
    D3DMATERIAL9 MatD3D;
    LPSTR pTextureFilename; // points into the same buffer; null when none
};
using LPD3DXMATERIAL = D3DXMATERIAL *;

struct D3DXEFFECTINSTANCE; // never produced here
using LPD3DXEFFECTINSTANCE = D3DXEFFECTINSTANCE *;

struct D3DXATTRIBUTERANGE {
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
};

struct D3DXINTERSECTINFO {
    DWORD FaceIndex;
    float U;
    float V;
    float Dist;
};

class ID3DXMesh : public qm::RefCounted<IUnknown> {
  public:
    ID3DXMesh(IDirect3DDevice9 *device, DWORD options, std::vector<D3DVERTEXELEMENT9> decl,
              IDirect3DVertexBuffer9 *vb, IDirect3DIndexBuffer9 *ib, DWORD numFaces,
              DWORD numVertices);

    // Draws the faces whose attribute is AttribId with the mesh's buffers and format.
    HRESULT DrawSubset(DWORD AttribId);
    DWORD GetNumFaces() const { return numFaces_; }
    DWORD GetNumVertices() const { return numVertices_; }
    DWORD GetFVF() const { return fvf_; }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]);
    DWORD GetNumBytesPerVertex() const { return stride_; }
    DWORD GetOptions() const { return options_; }
    HRESULT GetDevice(IDirect3DDevice9 **ppDevice);
    // Both add a reference, as the extension library's do.
    HRESULT GetVertexBuffer(IDirect3DVertexBuffer9 **ppVB);
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9 **ppIB);
    HRESULT LockVertexBuffer(DWORD Flags, void **ppData);
    HRESULT UnlockVertexBuffer();
    HRESULT LockIndexBuffer(DWORD Flags, void **ppData);
    HRESULT UnlockIndexBuffer();
    HRESULT LockAttributeBuffer(DWORD Flags, DWORD **ppData);
    HRESULT UnlockAttributeBuffer();
    // pAttribTable null: only the count. The table lists, per subset in order, its face
    // range and the vertices its faces use.
    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE *pAttribTable, DWORD *pAttribTableSize);
    HRESULT CloneMeshFVF(DWORD Options, DWORD FVF, IDirect3DDevice9 *pDevice,
                         ID3DXMesh **ppCloneMesh);
    HRESULT CloneMesh(DWORD Options, const D3DVERTEXELEMENT9 *pDeclaration,
                      IDirect3DDevice9 *pDevice, ID3DXMesh **ppCloneMesh);
    // Re-types elements without touching the bytes; the layout size must stay the same.
    HRESULT UpdateSemantics(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]);
    // Three neighbouring faces per face (UNUSED32 on an open edge), by shared positions.
    HRESULT GenerateAdjacency(float Epsilon, DWORD *pAdjacency);

    // --- for this library's own code -------------------------------------------------------
    const std::vector<D3DVERTEXELEMENT9> &Elements() const { return decl_; }
    std::vector<DWORD> &Attributes() { return attributes_; }
    bool Uses32BitIndices() const { return (options_ & D3DXMESH_32BIT) != 0; }
    // Index i of the index buffer; the caller keeps i below 3 x faces.
    uint32_t Index(size_t i) const;
    const uint8_t *VertexBytes() const;
    uint8_t *MutableVertexBytes();
    // Changes whenever vertex, index or attribute contents may have changed through the
    // mesh's own locks; caches built from the mesh compare it.
    uint64_t ContentVersion() const { return version_; }
    // Per-mesh cache for the ray queries (owned here, built and read by them).
    struct IntersectCache;
    IntersectCache *intersectCache = nullptr;

  protected:
    ~ID3DXMesh() override;

  private:
    void BuildRuns();

    IDirect3DDevice9 *device_;
    DWORD options_;
    std::vector<D3DVERTEXELEMENT9> decl_; // end marker included
    DWORD fvf_ = 0;
    DWORD stride_ = 0;
    IDirect3DVertexBuffer9 *vb_;
    IDirect3DIndexBuffer9 *ib_;
    IDirect3DVertexDeclaration9 *declObject_ = nullptr;
    DWORD numFaces_, numVertices_;
    std::vector<DWORD> attributes_;
    // Per attribute: runs of consecutive faces (start, count) to draw.
    std::vector<std::vector<std::pair<DWORD, DWORD>>> runs_;
    bool runsDirty_ = true;
    uint64_t version_ = 1;
};
using LPD3DXMESH = ID3DXMesh *;

// Vertex format helpers.
UINT D3DXGetFVFVertexSize(DWORD FVF);
UINT D3DXGetDeclLength(const D3DVERTEXELEMENT9 *pDecl);
UINT D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9 *pDecl, DWORD Stream);
HRESULT D3DXDeclaratorFromFVF(DWORD FVF, D3DVERTEXELEMENT9 pDeclarator[MAX_FVF_DECL_SIZE]);
// D3DERR_INVALIDCALL when the declaration has no FVF equivalent.
HRESULT D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9 *pDeclarator, DWORD *pFVF);

HRESULT D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF,
                          IDirect3DDevice9 *pD3DDevice, ID3DXMesh **ppMesh);
HRESULT D3DXCreateMesh(DWORD NumFaces, DWORD NumVertices, DWORD Options,
                       const D3DVERTEXELEMENT9 *pDeclaration, IDirect3DDevice9 *pD3DDevice,
                       ID3DXMesh **ppMesh);

// Loads the meshes of a .x file into one mesh (frame transforms applied, every mesh's
// materials appended in file order). Materials go into a buffer of D3DXMATERIAL whose
// texture names point into the same buffer. Effect instances are never produced (the
// output, when asked for, is null). A file that cannot be read fails with E_FAIL and a
// message on stderr naming the file and the line.
HRESULT D3DXLoadMeshFromXA(LPCSTR pFilename, DWORD Options, IDirect3DDevice9 *pD3DDevice,
                           ID3DXBuffer **ppAdjacency, ID3DXBuffer **ppMaterials,
                           ID3DXBuffer **ppEffectInstances, DWORD *pNumMaterials,
                           ID3DXMesh **ppMesh);

// Vertex normals: the angle-weighted sum of the normals of the faces that use each vertex,
// normalised. Copies of a point are joined only where pAdjacency (three neighbours per face,
// may be null) makes their faces meet along an edge at the same positions. Needs a 3- or
// 4-float position and normal in stream 0; anything else is refused with
// D3DERR_INVALIDCALL and the vertices are left as they were.
HRESULT D3DXComputeNormals(ID3DXMesh *pMesh, const DWORD *pAdjacency);

// The nearest hit of the ray with any face, both sides counted. Distances are in units of
// the direction's length. pAllHits (when given) receives every hit in face order. Meshes of
// 32 faces or more answer through a tree of their triangles that is rebuilt after a write
// through LockVertexBuffer / LockIndexBuffer; a buffer changed through GetVertexBuffer must
// be followed by a LockVertexBuffer(0) of the mesh for the tree to notice.
HRESULT D3DXIntersect(ID3DXMesh *pMesh, const D3DXVECTOR3 *pRayPos, const D3DXVECTOR3 *pRayDir,
                      BOOL *pHit, DWORD *pFaceIndex, float *pU, float *pV, float *pDist,
                      ID3DXBuffer **ppAllHits, DWORD *pCountOfHits);
// One triangle: hit point = p0 + u (p1 - p0) + v (p2 - p0).
BOOL D3DXIntersectTri(const D3DXVECTOR3 *p0, const D3DXVECTOR3 *p1, const D3DXVECTOR3 *p2,
                      const D3DXVECTOR3 *pRayPos, const D3DXVECTOR3 *pRayDir, float *pU, float *pV,
                      float *pDist);

namespace qm::dx {
// Bytes of one element of a declaration type (0 for an unknown type).
UINT DeclTypeSize(BYTE type);
// Position of vertex v (the first three floats of the vertex).
D3DXVECTOR3 VertexPosition(const ID3DXMesh *mesh, uint32_t v);
// Offset of the first element with this usage and index, or -1.
int ElementOffset(const std::vector<D3DVERTEXELEMENT9> &decl, BYTE usage, BYTE index = 0);
// Makes a mesh of the given format and copies what the two formats share from `src`.
HRESULT CopyVertices(const ID3DXMesh *src, ID3DXMesh *dst);
} // namespace qm::dx
