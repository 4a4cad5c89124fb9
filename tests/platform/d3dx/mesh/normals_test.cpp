// Computed vertex normals: which faces a vertex takes its normal from, when copies of a
// point are joined, and which vertex layouts can receive a normal at all.
#include "support/drawing.h"
#include "platform/d3dx/d3dx9mesh.h"
#include "platform/d3dx/mesh/x_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr float kR2 = 0.70710678f; // 1 / sqrt(2)
constexpr float kR3 = 0.57735027f; // 1 / sqrt(3)

class Normals : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(draw.ok()); }
    IDirect3DDevice9 *dev() { return draw.dev(); }

    // A mesh of positions and normals (normals zeroed) over the given triangles.
    ID3DXMesh *Make(const std::vector<D3DXVECTOR3> &pos, const std::vector<uint16_t> &tris) {
        ID3DXMesh *m = nullptr;
        EXPECT_EQ(D3DXCreateMeshFVF(DWORD(tris.size() / 3), DWORD(pos.size()), D3DXMESH_MANAGED,
                                    D3DFVF_XYZ | D3DFVF_NORMAL, dev(), &m),
                  D3D_OK);
        float *v = nullptr;
        m->LockVertexBuffer(0, reinterpret_cast<void **>(&v));
        for (size_t i = 0; i < pos.size(); ++i) {
            float *o = v + i * 6;
            o[0] = pos[i].x;
            o[1] = pos[i].y;
            o[2] = pos[i].z;
            o[3] = o[4] = o[5] = 0;
        }
        m->UnlockVertexBuffer();
        uint16_t *ix = nullptr;
        m->LockIndexBuffer(0, reinterpret_cast<void **>(&ix));
        std::copy(tris.begin(), tris.end(), ix);
        m->UnlockIndexBuffer();
        return m;
    }
    static D3DXVECTOR3 NormalAt(ID3DXMesh *m, uint32_t v, int offset) {
        D3DXVECTOR3 n;
        std::memcpy(&n, m->VertexBytes() + v * m->GetNumBytesPerVertex() + offset, 12);
        return n;
    }
    static void ExpectNear(const D3DXVECTOR3 &got, const D3DXVECTOR3 &want, const std::string &at) {
        EXPECT_NEAR(got.x, want.x, 1e-5f) << at;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << at;
        EXPECT_NEAR(got.z, want.z, 1e-5f) << at;
    }
    drawtest::Drawing draw{true};
};

// The cube of 24 vertices, four per side: flat sides with no adjacency, rounded corners
// with the full adjacency, and with the -z side cut out of the adjacency its own corners
// stay flat while the corners it leaves behind lean between the two sides still joined.
TEST_F(Normals, CubeSidesStayFlatUnlessTheAdjacencyJoinsThem) {
    xfix::WriteFile(drawtest::DataRoot(), "Data/X_File/cube.x", xfix::Cube());
    ID3DXMesh *mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXA("Data\\X_File\\cube.x", D3DXMESH_MANAGED, dev(), nullptr, nullptr,
                                 nullptr, nullptr, &mesh),
              D3D_OK);
    ASSERT_EQ(mesh->GetNumVertices(), 24u);
    const DWORD nf = mesh->GetNumFaces();
    // Vertices 4k..4k+3 are side k of the file, whose normal the file gives as:
    const D3DXVECTOR3 side[6] = {{0, 0, -1}, {0, 0, 1},  {-1, 0, 0},
                                 {1, 0, 0},  {0, -1, 0}, {0, 1, 0}};

    std::vector<DWORD> full(nf * 3);
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, full.data()), D3D_OK);
    std::vector<DWORD> cut = full;
    auto onMinusZ = [&](DWORD f) {
        for (int k = 0; k < 3; ++k)
            if (mesh->Index(f * 3 + k) >= 4) return false;
        return true;
    };
    for (DWORD f = 0; f < nf; ++f)
        for (int k = 0; k < 3; ++k)
            if (onMinusZ(f) || (cut[f * 3 + k] != UNUSED32 && onMinusZ(cut[f * 3 + k])))
                cut[f * 3 + k] = UNUSED32;
    // Neighbours past the last face name nothing.
    std::vector<DWORD> wild(nf * 3, 0x12345);

    enum Want { kFlat, kRound, kRoundButMinusZ };
    struct Case {
        const char *what;
        const DWORD *adjacency;
        Want want;
    };
    const Case cases[] = {
        {"no adjacency", nullptr, kFlat},
        {"neighbours out of range", wild.data(), kFlat},
        {"full adjacency", full.data(), kRound},
        {"-z side cut out", cut.data(), kRoundButMinusZ},
    };
    for (const Case &c : cases) {
        uint8_t *p = nullptr;
        mesh->LockVertexBuffer(0, reinterpret_cast<void **>(&p));
        for (int v = 0; v < 24; ++v)
            std::memset(p + v * 32 + 12, 0, 12);
        mesh->UnlockVertexBuffer();
        ASSERT_EQ(D3DXComputeNormals(mesh, c.adjacency), D3D_OK) << c.what;
        for (uint32_t v = 0; v < 24; ++v) {
            D3DXVECTOR3 pos = qm::dx::VertexPosition(mesh, v), want = side[v / 4];
            if (c.want == kRound || (c.want == kRoundButMinusZ && pos.z > 0))
                want = pos * kR3; // every coordinate is +-1: the corner's diagonal
            else if (c.want == kRoundButMinusZ && v >= 4)
                want = D3DXVECTOR3(pos.x * kR2, pos.y * kR2, 0); // between the two sides left
            ExpectNear(NormalAt(mesh, v, 12), want, std::string(c.what) + " v" + std::to_string(v));
        }
    }
    mesh->Release();
}

// A roof of two slopes meeting along the ridge x = 0, z from 0 to 1. Left slope faces
// (-1, 1, 0) / sqrt 2, right slope (1, 1, 0) / sqrt 2. The left slope is cut into two
// triangles at each ridge corner's other end, the right into one and two: counting faces by
// their angle, each ridge corner takes 90 degrees from either side and points straight up.
TEST_F(Normals, RoofRidgeIsSmoothOnlyWhereItsVerticesAreOne) {
    const D3DXVECTOR3 A(-1, 0, 0), B(0, 1, 0), C(0, 1, 1), D(-1, 0, 1), E(1, 0, 0), F(1, 0, 1);
    // The ridge split into a left copy (1, 2) and a right copy (4, 7), as a texture seam does.
    const std::vector<D3DXVECTOR3> split = {A, B, C, D, B, E, F, C};
    const std::vector<uint16_t> splitTris = {0, 2, 1, 0, 3, 2, 4, 7, 6, 4, 6, 5};
    // The same roof with one vertex per point.
    const std::vector<D3DXVECTOR3> shared = {A, B, C, D, E, F};
    const std::vector<uint16_t> sharedTris = {0, 2, 1, 0, 3, 2, 1, 2, 5, 1, 5, 4};
    const D3DXVECTOR3 left(-kR2, kR2, 0), right(kR2, kR2, 0), up(0, 1, 0);

    struct Case {
        const char *what;
        bool sharedRidge, adjacency;
        std::vector<D3DXVECTOR3> want; // per vertex
    };
    const Case cases[] = {
        {"split, no adjacency", false, false, {left, left, left, left, right, right, right, right}},
        {"split, adjacency", false, true, {left, up, up, left, up, right, right, up}},
        {"shared, no adjacency", true, false, {left, up, up, left, right, right}},
    };
    for (const Case &c : cases) {
        ID3DXMesh *m = c.sharedRidge ? Make(shared, sharedTris) : Make(split, splitTris);
        std::vector<DWORD> adj(m->GetNumFaces() * 3);
        m->GenerateAdjacency(0.0f, adj.data());
        ASSERT_EQ(D3DXComputeNormals(m, c.adjacency ? adj.data() : nullptr), D3D_OK) << c.what;
        for (uint32_t v = 0; v < m->GetNumVertices(); ++v)
            ExpectNear(NormalAt(m, v, 12), c.want[v],
                       std::string(c.what) + " v" + std::to_string(v));
        m->Release();
    }
}

// The normal goes where the declaration puts it, behind a texture coordinate and a position
// that do not start the vertex; a field too narrow for three floats (or of another kind)
// is refused and no byte of the vertices changes.
TEST_F(Normals, DeclarationDecidesWhereTheNormalGoesOrRefusesIt) {
    struct Case {
        BYTE posType, normalType; // normalType 0xFF: no normal element
        HRESULT want;
    };
    const Case cases[] = {
        {D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT3, D3D_OK},
        {D3DDECLTYPE_FLOAT4, D3DDECLTYPE_FLOAT4, D3D_OK},
        {D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT1, D3DERR_INVALIDCALL},
        {D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT2, D3DERR_INVALIDCALL},
        {D3DDECLTYPE_FLOAT3, D3DDECLTYPE_D3DCOLOR, D3DERR_INVALIDCALL},
        {D3DDECLTYPE_FLOAT3, 0xFF, D3DERR_INVALIDCALL},
        {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DERR_INVALIDCALL},
    };
    const UINT size[] = {4, 8, 12, 16, 4}; // FLOAT1..FLOAT4, D3DCOLOR
    for (const Case &c : cases) {
        std::vector<D3DVERTEXELEMENT9> decl;
        WORD off = 0;
        auto add = [&](BYTE type, BYTE usage) {
            decl.push_back({0, off, type, D3DDECLMETHOD_DEFAULT, usage, 0});
            off = WORD(off + size[type]);
        };
        add(D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD);
        const WORD posOff = off;
        add(c.posType, D3DDECLUSAGE_POSITION);
        const WORD normalOff = off;
        if (c.normalType != 0xFF) add(c.normalType, D3DDECLUSAGE_NORMAL);
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR);
        decl.push_back(D3DDECL_END());
        const UINT stride = off;

        ID3DXMesh *m = nullptr;
        ASSERT_EQ(D3DXCreateMesh(1, 3, D3DXMESH_MANAGED, decl.data(), dev(), &m), D3D_OK);
        ASSERT_EQ(m->GetNumBytesPerVertex(), stride);
        // Every byte a pattern, then the triangle (0,0,0) (0,1,0) (1,0,0), which faces -z.
        std::vector<uint8_t> before(stride * 3);
        for (size_t i = 0; i < before.size(); ++i)
            before[i] = uint8_t(0xA0 + i % 37);
        const float corner[3][2] = {{0, 0}, {0, 1}, {1, 0}};
        for (int v = 0; v < 3; ++v) {
            float xyz[3] = {corner[v][0], corner[v][1], 0};
            std::memcpy(&before[v * stride + posOff], xyz, size[c.posType] < 12 ? 8 : 12);
        }
        uint8_t *p = nullptr;
        m->LockVertexBuffer(0, reinterpret_cast<void **>(&p));
        std::memcpy(p, before.data(), before.size());
        m->UnlockVertexBuffer();
        uint16_t *ix = nullptr;
        m->LockIndexBuffer(0, reinterpret_cast<void **>(&ix));
        ix[0] = 0, ix[1] = 1, ix[2] = 2;
        m->UnlockIndexBuffer();

        std::string at = "position type " + std::to_string(c.posType) + ", normal type " +
                         std::to_string(c.normalType);
        ASSERT_EQ(D3DXComputeNormals(m, nullptr), c.want) << at;
        std::vector<uint8_t> after(m->VertexBytes(), m->VertexBytes() + before.size());
        if (c.want == D3D_OK) {
            for (int v = 0; v < 3; ++v) {
                ExpectNear(NormalAt(m, v, normalOff), D3DXVECTOR3(0, 0, -1), at);
                std::memcpy(&after[v * stride + normalOff], &before[v * stride + normalOff], 12);
            }
        }
        EXPECT_EQ(after, before) << at << ": bytes outside the normal's x, y, z changed";
        m->Release();
    }
}

} // namespace
