// The mesh object on the headless device: loading, subsets, formats, normals and rays.
#include "support/drawing.h"
#include "platform/d3dx/d3dx9mesh.h"
#include "platform/d3dx/d3dx9mesh_intersect.h"
#include "platform/d3dx/mesh/x_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

class MeshTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(draw.ok());
        xfix::WriteFile(drawtest::DataRoot(), "Data/X_File/cube.x", xfix::Cube());
    }
    IDirect3DDevice9 *dev() { return draw.dev(); }
    drawtest::Drawing draw{true};
};

TEST_F(MeshTest, LoadsTheCubeSortedIntoOneRangePerMaterial) {
    ID3DXMesh *mesh = nullptr;
    ID3DXBuffer *mats = nullptr, *adj = nullptr;
    DWORD num = 0;
    // The name is cased differently from the cube.x that was written, and the load is still
    // expected to succeed.
    ASSERT_EQ(D3DXLoadMeshFromXA("Data\\X_File\\CUBE.x", D3DXMESH_MANAGED, dev(), &adj, &mats,
                                 nullptr, &num, &mesh),
              D3D_OK);
    // Four vertices per side keep each side's normal and texture coordinates apart, so 6 × 4 = 24.
    // The 32 bytes are 12 of position, 12 of normal and 8 of texture coordinates.
    EXPECT_EQ(mesh->GetNumFaces(), 12u); // six quads fanned
    EXPECT_EQ(mesh->GetNumVertices(), 24u);
    EXPECT_EQ(mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    EXPECT_EQ(mesh->GetNumBytesPerVertex(), 32u);
    ASSERT_EQ(num, 2u);
    auto *m = static_cast<D3DXMATERIAL *>(mats->GetBufferPointer());
    EXPECT_FLOAT_EQ(m[0].MatD3D.Diffuse.r, 1.0f);
    EXPECT_EQ(m[0].pTextureFilename, nullptr);
    EXPECT_STREQ(m[1].pTextureFilename, "tex.png");
    EXPECT_FLOAT_EQ(m[1].MatD3D.Emissive.g, 0.2f);

    D3DXATTRIBUTERANGE table[4];
    DWORD n = 4;
    // n goes in as the table's capacity and comes back as the number of ranges written.
    ASSERT_EQ(mesh->GetAttributeTable(table, &n), D3D_OK);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(table[0].AttribId, 0u);
    EXPECT_EQ(table[0].FaceStart, 0u);
    EXPECT_EQ(table[0].FaceCount, 6u);
    EXPECT_EQ(table[1].FaceStart, 6u);
    EXPECT_EQ(table[1].VertexStart, 4u); // faces +z, +x, +y use vertices 4-7, 12-15, 20-23
    // The vertex range is a span, not a count of used vertices: 4 through 23 is 20, though subset
    // 1 touches only 12 of them.
    EXPECT_EQ(table[1].VertexCount, 20u);

    // Every face has three neighbours on a closed cube.
    auto *a = static_cast<DWORD *>(adj->GetBufferPointer());
    // There are 36 entries, three edges for each of the 12 faces.
    for (DWORD i = 0; i < 36; ++i)
        EXPECT_NE(a[i], UNUSED32) << i;

    // With the log on, each draw call is recorded; subset 1 gives one call of its 6 triangles,
    // drawn with the mesh's FVF.
    qm::SetDrawLogEnabled(true);
    qm::ClearDrawLog();
    mesh->DrawSubset(1);
    mesh->DrawSubset(7); // no such subset: nothing
    ASSERT_EQ(qm::DrawLog().size(), 1u);
    EXPECT_EQ(qm::DrawLog()[0].primitiveCount, 6u);
    EXPECT_EQ(qm::DrawLog()[0].fvf, mesh->GetFVF());
    // Logging is turned off again so later draws are not recorded.
    qm::SetDrawLogEnabled(false);
    mats->Release();
    adj->Release();
    mesh->Release();
}

TEST_F(MeshTest, MissingOrDamagedFilesFailAndLeaveNoMesh) {
    xfix::WriteFile(drawtest::DataRoot(), "Data/X_File/broken.x", xfix::Cube().substr(0, 900));
    for (const char *name : {"Data\\X_File\\nothere.x", "Data\\X_File\\broken.x"}) {
        // The outputs start non-null and non-zero, so the checks below prove a failed load resets
        // them.
        ID3DXMesh *mesh = reinterpret_cast<ID3DXMesh *>(1);
        DWORD num = 99;
        EXPECT_EQ(D3DXLoadMeshFromXA(name, D3DXMESH_MANAGED, dev(), nullptr, nullptr, nullptr, &num,
                                     &mesh),
                  E_FAIL)
            << name;
        EXPECT_EQ(mesh, nullptr);
        EXPECT_EQ(num, 0u);
    }
}

TEST_F(MeshTest, FvfAndDeclarationsConvertBothWays) {
    const DWORD fvfs[] = {D3DFVF_XYZ,
                          D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                          D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                          D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1,
                          D3DFVF_XYZB2 | D3DFVF_NORMAL,
                          D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2};
    // Each entry is the stride of the matching layout. The fourth is 12 position + 8 for two float
    // weights + 4 index bytes + 12 normal + 8 texture = 44. The fifth keeps both betas as floats:
    // 12 + 8 + 12 = 32.
    const UINT sizes[] = {12, 32, 24, 44, 32, 36};
    for (size_t i = 0; i < std::size(fvfs); ++i) {
        D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
        ASSERT_EQ(D3DXDeclaratorFromFVF(fvfs[i], decl), D3D_OK);
        EXPECT_EQ(D3DXGetDeclVertexSize(decl, 0), sizes[i]) << i;
        EXPECT_EQ(D3DXGetFVFVertexSize(fvfs[i]), sizes[i]) << i;
        DWORD back = 0;
        ASSERT_EQ(D3DXFVFFromDeclarator(decl, &back), D3D_OK) << i;
        // Converting back must give the same FVF bits, so nothing is lost in either direction for
        // these layouts.
        EXPECT_EQ(back, fvfs[i]) << i;
    }
}

TEST_F(MeshTest, ClonesKeepSharedDataAndSemanticsCanBeRetyped) {
    ID3DXMesh *mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXA("Data\\X_File\\cube.x", D3DXMESH_MANAGED, dev(), nullptr, nullptr,
                                 nullptr, nullptr, &mesh),
              D3D_OK);
    ID3DXMesh *clone = nullptr;
    ASSERT_EQ(mesh->CloneMeshFVF(D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_TEX1, dev(), &clone),
              D3D_OK);
    // The normal is dropped, leaving 12 bytes of position and 8 of texture = 20.
    EXPECT_EQ(clone->GetNumBytesPerVertex(), 20u);
    for (uint32_t v = 0; v < 24; ++v) {
        D3DXVECTOR3 a = qm::dx::VertexPosition(mesh, v), b = qm::dx::VertexPosition(clone, v);
        EXPECT_EQ(a, b);
    }
    const uint8_t *src = mesh->VertexBytes(), *dst = clone->VertexBytes();
    // Vertex 5's texture coordinates sit after position and normal in the source (5 × 32 + 24) and
    // right after position in the clone (5 × 20 + 12); 8 bytes is two floats.
    EXPECT_EQ(std::memcmp(src + 5 * 32 + 24, dst + 5 * 20 + 12, 8), 0); // texture coordinates
    DWORD n = 0;
    // A null table asks only for the count, and the clone carries the source's two ranges.
    clone->GetAttributeTable(nullptr, &n);
    EXPECT_EQ(n, 2u);

    // Retyping the blend indices as a colour keeps the size and changes only the meaning.
    ID3DXMesh *blend = nullptr;
    ASSERT_EQ(
        mesh->CloneMeshFVF(D3DXMESH_MANAGED,
                           D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1,
                           dev(), &blend),
        D3D_OK);
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    blend->GetDeclaration(decl);
    // The declaration ends at the element whose stream is 0xFF.
    for (D3DVERTEXELEMENT9 *e = decl; e->Stream != 0xFF; ++e)
        if (e->Usage == D3DDECLUSAGE_BLENDINDICES) e->Type = D3DDECLTYPE_D3DCOLOR;
    ASSERT_EQ(blend->UpdateSemantics(decl), D3D_OK);
    EXPECT_EQ(blend->GetFVF(),
              D3DFVF_XYZB2 | D3DFVF_LASTBETA_D3DCOLOR | D3DFVF_NORMAL | D3DFVF_TEX1);
    decl[1].Type = D3DDECLTYPE_FLOAT4; // would change the size
    EXPECT_EQ(blend->UpdateSemantics(decl), D3DERR_INVALIDCALL);
    blend->Release();
    clone->Release();
    mesh->Release();
}

// A bumpy sphere of about 2,000 triangles, made in code.
ID3DXMesh *MakeSphere(IDirect3DDevice9 *dev, int rings, int segs) {
    DWORD nv = DWORD((rings + 1) * (segs + 1)), nf = DWORD(rings * segs * 2);
    ID3DXMesh *m = nullptr;
    D3DXCreateMeshFVF(nf, nv, D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_NORMAL, dev, &m);
    float *v = nullptr;
    m->LockVertexBuffer(0, reinterpret_cast<void **>(&v));
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segs; ++s) {
            // th runs from 0 at the +y pole to pi, and ph goes once around; the radius wobbles by
            // 0.3 either side of 3.
            float th = 3.14159265f * r / rings, ph = 6.2831853f * s / segs;
            float rad = 3.0f + 0.3f * std::sin(5 * th) * std::cos(3 * ph);
            float *o = v + (r * (segs + 1) + s) * 6;
            o[0] = rad * std::sin(th) * std::cos(ph);
            o[1] = rad * std::cos(th);
            o[2] = rad * std::sin(th) * std::sin(ph);
            o[3] = o[4] = o[5] = 0;
        }
    m->UnlockVertexBuffer();
    uint16_t *ix = nullptr;
    m->LockIndexBuffer(0, reinterpret_cast<void **>(&ix));
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            // a is this ring's point and b the one on the next ring; the cell's triangles are (a,
            // b, a+1) and (a+1, b, b+1).
            uint16_t a = uint16_t(r * (segs + 1) + s), b = uint16_t(a + segs + 1);
            *ix++ = a;
            *ix++ = b;
            *ix++ = uint16_t(a + 1);
            *ix++ = uint16_t(a + 1);
            *ix++ = b;
            *ix++ = uint16_t(b + 1);
        }
    m->UnlockIndexBuffer();
    return m;
}

TEST_F(MeshTest, IntersectGivesExactlyTheFaceByFaceAnswer) {
    ID3DXMesh *mesh = MakeSphere(dev(), 25, 40);
    ASSERT_EQ(mesh->GetNumFaces(), 2000u);
    // A fixed seed keeps the 3000 rays the same on every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        D3DXVECTOR3 o(u(rng) * 6, u(rng) * 6, u(rng) * 6), d(u(rng), u(rng), u(rng));
        if (i % 3 == 0) d = -o + D3DXVECTOR3(u(rng), u(rng), u(rng)); // aim near the middle
        if (i % 7 == 0) d = D3DXVECTOR3(0, -1, 0);                    // the probes' direction
        BOOL hit = FALSE;
        DWORD face = 0;
        float fu = 0, fv = 0, dist = 0;
        ASSERT_EQ(D3DXIntersect(mesh, &o, &d, &hit, &face, &fu, &fv, &dist, nullptr, nullptr),
                  D3D_OK);
        qm::dx::RayHit ref = qm::dx::IntersectBruteForce(mesh, o, d);
        ASSERT_EQ(bool(hit), ref.hit) << i;
        if (!hit) continue;
        ++hits;
        EXPECT_EQ(face, ref.face) << i;
        // Equality is exact: the accelerated search must pick the same face and produce
        // bit-for-bit the same distance, u and v as testing every face.
        EXPECT_EQ(dist, ref.dist) << i;
        EXPECT_EQ(fu, ref.u) << i;
        EXPECT_EQ(fv, ref.v) << i;
    }
    // Requiring more than 1000 hits keeps the comparison from resting mostly on misses.
    EXPECT_GT(hits, 1000);

    // After a write through the mesh's lock the tree follows the new vertices.
    float *v = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void **>(&v));
    for (DWORD k = 0; k < mesh->GetNumVertices(); ++k)
        v[k * 6 + 1] += 100.0f;
    mesh->UnlockVertexBuffer();
    D3DXVECTOR3 o(0, 110, 0), d(0, -1, 0);
    BOOL hit = FALSE;
    float dist = 0;
    D3DXIntersect(mesh, &o, &d, &hit, nullptr, nullptr, nullptr, &dist, nullptr, nullptr);
    ASSERT_TRUE(hit);
    // At th = 0 every pole vertex has radius 3, so the top sits at y = 103, 7 below the ray's
    // start; the 0.2 tolerance allows for the bumpy ring around the pole.
    EXPECT_NEAR(dist, 10.0f - 3.0f, 0.2f);
    mesh->Release();
}

TEST_F(MeshTest, IntersectReportsEveryHitAndTheNearestOfThem) {
    ID3DXMesh *mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXA("Data\\X_File\\cube.x", D3DXMESH_MANAGED, dev(), nullptr, nullptr,
                                 nullptr, nullptr, &mesh),
              D3D_OK);
    // The direction has length 2, so the -z side at z = -1, 4 units away, is reported as 2, and
    // the +z side, 6 units away, as 3.
    D3DXVECTOR3 o(0.2f, 0.3f, -5.0f), d(0, 0, 2); // distances count in direction lengths
    BOOL hit = FALSE;
    DWORD face = 0, count = 0;
    float fu, fv, dist;
    ID3DXBuffer *all = nullptr;
    D3DXIntersect(mesh, &o, &d, &hit, &face, &fu, &fv, &dist, &all, &count);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(dist, 2.0f);
    EXPECT_EQ(count, 2u); // in at -z, out at +z
    auto *info = static_cast<D3DXINTERSECTINFO *>(all->GetBufferPointer());
    // The list's order is not relied on, only its two distances.
    EXPECT_FLOAT_EQ(std::min(info[0].Dist, info[1].Dist), 2.0f);
    EXPECT_FLOAT_EQ(std::max(info[0].Dist, info[1].Dist), 3.0f);
    // The hit point rebuilt from the face's corners and u, v.
    uint16_t *ix = nullptr;
    mesh->LockIndexBuffer(D3DLOCK_READONLY, reinterpret_cast<void **>(&ix));
    D3DXVECTOR3 p0 = qm::dx::VertexPosition(mesh, ix[face * 3]),
                p1 = qm::dx::VertexPosition(mesh, ix[face * 3 + 1]),
                p2 = qm::dx::VertexPosition(mesh, ix[face * 3 + 2]);
    mesh->UnlockIndexBuffer();
    // u weights the second corner and v the third, both measured from the first.
    D3DXVECTOR3 at = p0 + fu * (p1 - p0) + fv * (p2 - p0);
    EXPECT_NEAR(at.x, 0.2f, 1e-5f);
    EXPECT_NEAR(at.y, 0.3f, 1e-5f);
    EXPECT_NEAR(at.z, -1.0f, 1e-5f);
    all->Release();
    D3DXVECTOR3 away(0, 0, -1);
    // Pointing away, the ray misses; the null outputs are skipped, and count still comes back as
    // 0.
    D3DXIntersect(mesh, &o, &away, &hit, nullptr, nullptr, nullptr, nullptr, nullptr, &count);
    EXPECT_FALSE(hit);
    EXPECT_EQ(count, 0u);
    mesh->Release();
}

} // namespace
