// What a frame's matrices, a mesh without materials and an empty mesh make of a loaded file,
// and the order in which a frame is found by name.
#include "support/drawing.h"
#include "platform/d3dx/d3dx9anim.h"
#include "platform/d3dx/d3dx9mesh.h"
#include "platform/d3dx/mesh/test_alloc.h"
#include "platform/d3dx/mesh/x_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One triangle (0,0,0) (0,1,0) (1,0,0), named.
std::string Tri(const std::string &name, const std::string &extra = "") {
    return " Mesh " + name + " { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;;" + extra + " }\n";
}

// Outer holds, in this order: mesh First, a move by 10 along x, mesh Second (with a red
// material), a doubling, mesh Third, then frame Inner (a move by 5 along z, mesh Fourth and
// an empty mesh). Only Second has a material list.
std::string TwoFrames() {
    return "xof 0303txt 0032\n"
           "Frame Outer {\n" +
           Tri("First") + " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }\n" +
           Tri("Second",
               " MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 4; 0;0;0;; 0;0;0;; } }") +
           " FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; }\n" + Tri("Third") +
           " Frame Inner {\n"
           "  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1;; }\n" +
           Tri("Fourth") + " Mesh Empty { 0;; 0;; }\n" +
           " }\n"
           "}\n";
}

class Frames : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(draw.ok());
        xfix::WriteFile(drawtest::DataRoot(), "Data/X_File/two_frames.x", TwoFrames());
    }
    drawtest::Drawing draw{true};
};

// Each matrix moves what comes after it, nested inside the ones before: Third is doubled,
// then moved (x' = 2x + 10), not moved then doubled (2x + 20); First, read before any
// matrix, stays where the file put it.
TEST_F(Frames, MatricesApplyInFileOrderAndBareMeshesGetTheDefaultMaterial) {
    ID3DXMesh *mesh = nullptr;
    ID3DXBuffer *mats = nullptr;
    DWORD num = 0;
    ASSERT_EQ(D3DXLoadMeshFromXA("Data\\X_File\\two_frames.x", D3DXMESH_MANAGED, draw.dev(),
                                 nullptr, &mats, nullptr, &num, &mesh),
              D3D_OK);
    ASSERT_EQ(mesh->GetNumFaces(), 4u); // the empty mesh adds nothing
    const D3DXVECTOR3 want[4][3] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},       // First
        {{10, 0, 0}, {10, 1, 0}, {11, 0, 0}},    // Second: moved
        {{10, 0, 0}, {10, 2, 0}, {12, 0, 0}},    // Third: doubled, then moved
        {{10, 0, 10}, {10, 2, 10}, {12, 0, 10}}, // Fourth: z + 5, doubled, moved
    };
    for (DWORD f = 0; f < 4; ++f)
        for (int k = 0; k < 3; ++k) {
            D3DXVECTOR3 p = qm::dx::VertexPosition(mesh, mesh->Index(f * 3 + k));
            EXPECT_EQ(p, want[f][k]) << "face " << f << " corner " << k;
        }
    // Every mesh keeps its own subset; the three without a list draw grey.
    ASSERT_EQ(num, 4u);
    DWORD *attr = nullptr;
    mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attr);
    EXPECT_EQ(std::vector<DWORD>(attr, attr + 4), (std::vector<DWORD>{0, 1, 2, 3}));
    mesh->UnlockAttributeBuffer();
    auto *m = static_cast<D3DXMATERIAL *>(mats->GetBufferPointer());
    for (DWORD i : {0u, 2u, 3u}) {
        const D3DMATERIAL9 &d = m[i].MatD3D;
        const float got[] = {d.Diffuse.r,  d.Diffuse.g,  d.Diffuse.b,  d.Diffuse.a, d.Specular.r,
                             d.Specular.g, d.Specular.b, d.Specular.a, d.Ambient.r, d.Ambient.a,
                             d.Emissive.r, d.Emissive.a, d.Power};
        const float grey[] = {0.5f, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0};
        for (size_t j = 0; j < std::size(grey); ++j)
            EXPECT_FLOAT_EQ(got[j], grey[j]) << "material " << i << " value " << j;
        EXPECT_EQ(m[i].pTextureFilename, nullptr);
    }
    EXPECT_FLOAT_EQ(m[1].MatD3D.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(m[1].MatD3D.Diffuse.g, 0.0f);
    mats->Release();
    mesh->Release();
}

// In a hierarchy a frame holds one matrix, the last it lists; the empty mesh leaves Inner
// with Fourth alone instead of failing the load, and a bare mesh's one material is grey.
TEST_F(Frames, HierarchySkipsAnEmptyMeshAndKeepsTheRest) {
    xfix::TestAlloc alloc;
    D3DXFRAME *root = nullptr;
    ASSERT_EQ(D3DXLoadMeshHierarchyFromXA("Data\\X_File\\two_frames.x", D3DXMESH_MANAGED,
                                          draw.dev(), &alloc, nullptr, &root, nullptr),
              D3D_OK);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(alloc.frames, 2);
    EXPECT_EQ(alloc.containers, 4);
    EXPECT_FLOAT_EQ(root->TransformationMatrix._11, 2.0f);
    EXPECT_FLOAT_EQ(root->TransformationMatrix._41, 0.0f);
    std::vector<std::string> outer;
    for (D3DXMESHCONTAINER *c = root->pMeshContainer; c; c = c->pNextMeshContainer)
        outer.push_back(c->Name);
    EXPECT_EQ(outer, (std::vector<std::string>{"First", "Second", "Third"}));
    D3DXFRAME *inner = root->pFrameFirstChild;
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->pMeshContainer, nullptr);
    EXPECT_STREQ(inner->pMeshContainer->Name, "Fourth");
    EXPECT_EQ(inner->pMeshContainer->pNextMeshContainer, nullptr);
    ASSERT_EQ(root->pMeshContainer->NumMaterials, 1u);
    EXPECT_FLOAT_EQ(root->pMeshContainer->pMaterials[0].MatD3D.Diffuse.r, 0.5f);
    D3DXFrameDestroy(root, &alloc);
    EXPECT_EQ(alloc.frames, 0);
    EXPECT_EQ(alloc.containers, 0);
}

// A material list of no materials and no indices is a bare mesh, not a read of the index
// before the first.
TEST_F(Frames, EmptyMaterialListLoadsAsABareMesh) {
    xfix::WriteFile(drawtest::DataRoot(), "Data/X_File/no_mats.x",
                    "xof 0303txt 0032\n" + Tri("Bare", " MeshMaterialList { 0; 0;; }"));
    ID3DXMesh *mesh = nullptr;
    ID3DXBuffer *mats = nullptr;
    DWORD num = 0;
    ASSERT_EQ(D3DXLoadMeshFromXA("Data\\X_File\\no_mats.x", D3DXMESH_MANAGED, draw.dev(), nullptr,
                                 &mats, nullptr, &num, &mesh),
              D3D_OK);
    ASSERT_EQ(num, 1u);
    EXPECT_FLOAT_EQ(static_cast<D3DXMATERIAL *>(mats->GetBufferPointer())->MatD3D.Diffuse.b, 0.5f);
    mats->Release();
    mesh->Release();
}

// Root (with a sibling Far, whose child is Z) has the children A, X and an unnamed frame;
// A has the children X and a frame whose name is null. A frame's siblings are searched
// before any child, and the children from the last sibling's back to the first's.
TEST(FrameFind, SiblingsComeBeforeChildrenAndUnnamedFramesAreFound) {
    char nRoot[] = "Root", nFar[] = "Far", nZ[] = "Z", nA[] = "A", nX[] = "X", nEmpty[] = "",
         nZ2[] = "Z";
    D3DXFRAME root{}, far{}, z{}, a{}, x2{}, unnamed{}, x1{}, nullName{}, deepZ{};
    root.Name = nRoot;
    far.Name = nFar;
    z.Name = nZ;
    a.Name = nA;
    x2.Name = nX;
    unnamed.Name = nEmpty;
    x1.Name = nX;
    nullName.Name = nullptr;
    deepZ.Name = nZ2;
    root.pFrameSibling = &far;
    far.pFrameFirstChild = &z;
    root.pFrameFirstChild = &a;
    a.pFrameSibling = &x2;
    x2.pFrameSibling = &unnamed;
    a.pFrameFirstChild = &x1;
    x1.pFrameSibling = &nullName;
    nullName.pFrameFirstChild = &deepZ;

    struct Case {
        const D3DXFRAME *from;
        const char *name;
        const D3DXFRAME *want;
    };
    const Case cases[] = {
        {&root, "Root", &root},
        {&root, "Far", &far},       // a sibling of the frame searched from
        {&root, "X", &x2},          // Root's child X, before A's child X
        {&a, "X", &x2},             // from A, its sibling comes before its child
        {&x1, "X", &x1},            // the frame itself first
        {&root, nullptr, &unnamed}, // no name finds an unnamed frame...
        {&root, "", &unnamed},      // ...as does an empty name
        {&x1, "", &nullName},       // and a frame whose name is null
        {&root, "Z", &z},           // Far's children before Root's
        {&a, "Z", &deepZ},          // from A, only A's row and below
        {&root, "Nobody", nullptr},
        {nullptr, "Root", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(D3DXFrameFind(c.from, c.name), c.want)
            << (c.from ? c.from->Name ? c.from->Name : "(null)" : "no frame") << " / "
            << (c.name ? c.name : "(null)");
}

} // namespace
