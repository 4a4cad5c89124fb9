// What the generated props promise the drawing and the probes: pictures from one atlas with
// coordinates inside it, material colours only (no vertex colours, which would hide the
// damage flash), and large surfaces cut fine enough for per-vertex fog.
#include "stage_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using stagetest::Stage;

// Position and first texture coordinate pair of one mesh vertex, which is all the tests below
// read.
struct Vertex {
    D3DXVECTOR3 pos;
    float u, v;
};

// Copies each vertex's position and texture pair out of the vertex buffer, stepping by the stride
// the FVF gives; returns an empty list when the buffer cannot be locked.
std::vector<Vertex> Vertices(ID3DXMesh *mesh) {
    std::vector<Vertex> out;
    DWORD fvf = mesh->GetFVF();
    UINT stride = D3DXGetFVFVertexSize(fvf);
    // Only position (12 bytes) and an optional normal (12 more) are counted before the
    // coordinates, so the offset holds only for meshes with no point size or colours ahead of
    // them; the first test checks that there are no vertex colours.
    UINT uvAt = 12 + ((fvf & D3DFVF_NORMAL) ? 12 : 0);
    const uint8_t *data = nullptr;
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, (void **)&data))) return out;
    for (DWORD i = 0; i < mesh->GetNumVertices(); ++i) {
        Vertex v;
        std::memcpy(&v.pos, data + i * stride, 12);
        std::memcpy(&v.u, data + i * stride + uvAt, 8);
        out.push_back(v);
    }
    mesh->UnlockVertexBuffer();
    return out;
}

// For every prop of every stage, each vertex's coordinates must fall inside [0, 1].
TEST_F(Stage, props_use_their_stage_atlas_and_material_colours_only) {
    for (int16_t stage : {1, 2, 3}) {
        Play(stage);
        for (int16_t i = 0; i < MapObjs; ++i) {
            ID3DXMesh *mesh = xMapObj[i].lpMesh;
            ASSERT_NE(mesh, nullptr) << "stage " << stage << " prop " << i;
            DWORD fvf = mesh->GetFVF();
            EXPECT_EQ(fvf & D3DFVF_DIFFUSE, 0u) << "stage " << stage << " prop " << i;
            ASSERT_NE(fvf & D3DFVF_TEX1, 0u);
            for (const Vertex &v : Vertices(mesh)) {
                ASSERT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1)
                    << "stage " << stage << " prop " << i << ": " << v.u << ", " << v.v;
            }
        }
        EXPECT_NE(lpMap, nullptr) << "stage " << stage << "'s picture";
    }
}

TEST_F(Stage, floors_and_walls_are_cut_into_cells_of_about_fifty_units) {
    for (int16_t stage : {1, 2, 3}) {
        Play(stage);
        ID3DXMesh *mesh = xMapObj[0].lpMesh;
        ASSERT_NE(mesh, nullptr);
        D3DXMATRIX world;
        // Edges are measured in world units, so the prop's placement matrix is applied to both
        // ends.
        GetMapOBJMatrix(&world, 0);
        std::vector<Vertex> vs = Vertices(mesh);
        const uint16_t *ix = nullptr;
        // The indices are read as 16-bit values, three per face.
        ASSERT_TRUE(SUCCEEDED(mesh->LockIndexBuffer(D3DLOCK_READONLY, (void **)&ix)));
        float longest = 0;
        // Each face gives three edges, a→b, b→c and c→a, through (k + 1) % 3. The diagonal of a 60
        // x 60 cell is about 84.85, just under the 85 limit.
        for (DWORD f = 0; f < mesh->GetNumFaces(); ++f)
            for (int k = 0; k < 3; ++k) {
                D3DXVECTOR3 a, b;
                D3DXVec3TransformCoord(&a, &vs[ix[f * 3 + k]].pos, &world);
                D3DXVec3TransformCoord(&b, &vs[ix[f * 3 + (k + 1) % 3]].pos, &world);
                D3DXVECTOR3 d = a - b;
                longest = std::max(longest, D3DXVec3Length(&d));
            }
        mesh->UnlockIndexBuffer();
        // A cell's diagonal: at most 60 x 60 units.
        EXPECT_LT(longest, 85.0f) << "stage " << stage;
    }
}

} // namespace
