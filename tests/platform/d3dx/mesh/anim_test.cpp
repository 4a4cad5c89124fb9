// Hierarchy loading, skin information and the animation controller on the bending strip.
#include "support/drawing.h"
#include "platform/d3dx/d3dx9anim.h"
#include "platform/d3dx/mesh/test_alloc.h"
#include "platform/d3dx/mesh/x_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test loads a freshly written strip.x through the counting allocator. SetUp stops the test
// unless the hierarchy, the controller, the root's first mesh container and its skin info all
// exist, so the tests use root, ctrl, mc and skin without checks.
class AnimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(draw.ok());
        xfix::WriteFile(drawtest::DataRoot(), "Data/X_File/strip.x", xfix::Strip());
        // No user-data loader is passed, and every frame and container comes from alloc, which
        // counts them.
        ASSERT_EQ(D3DXLoadMeshHierarchyFromXA("Data\\X_File\\strip.x", D3DXMESH_MANAGED, draw.dev(),
                                              &alloc, nullptr, &root, &ctrl),
                  D3D_OK);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(ctrl, nullptr);
        mc = root->pMeshContainer;
        ASSERT_NE(mc, nullptr);
        skin = mc->pSkinInfo;
        ASSERT_NE(skin, nullptr);
    }
    void TearDown() override {
        if (ctrl) ctrl->Release();
        if (root) D3DXFrameDestroy(root, &alloc);
        // Zero after D3DXFrameDestroy means every frame and container the load allocated went back
        // through alloc.
        EXPECT_EQ(alloc.frames, 0);
        EXPECT_EQ(alloc.containers, 0);
    }
    // Bone b's skinning matrix: its offset times its frame's world matrix (root = identity).
    D3DXMATRIX BoneMatrix(DWORD b) {
        D3DXFRAME *f = D3DXFrameFind(root, skin->GetBoneName(b));
        D3DXMATRIX world = f->TransformationMatrix;
        // Bone1 sits under Bone0, so its world matrix is its own local matrix followed by its
        // parent's (row vectors, child first); any other bone is treated as a direct child of the
        // identity root.
        if (std::string(f->Name) == "Bone1")
            world = world * D3DXFrameFind(root, "Bone0")->TransformationMatrix;
        return *skin->GetBoneOffsetMatrix(b) * world;
    }
    drawtest::Drawing draw{true};
    xfix::TestAlloc alloc;
    D3DXFRAME *root = nullptr;
    ID3DXAnimationController *ctrl = nullptr;
    D3DXMESHCONTAINER *mc = nullptr;
    ID3DXSkinInfo *skin = nullptr;
};

TEST_F(AnimTest, LoadsFramesTheSkinnedMeshAndItsBones) {
    EXPECT_STREQ(root->Name, "Root");
    EXPECT_EQ(alloc.frames, 3);
    EXPECT_EQ(alloc.containers, 1);
    D3DXFRAME *bone1 = D3DXFrameFind(root, "Bone1");
    ASSERT_NE(bone1, nullptr);
    // Bone1's local matrix lifts it 1 along y, and bone 1's offset below undoes that lift, so at
    // rest the two cancel.
    EXPECT_FLOAT_EQ(bone1->TransformationMatrix._42, 1.0f);
    EXPECT_EQ(D3DXFrameFind(root, "Nobody"), nullptr);
    EXPECT_EQ(mc->MeshData.Type, D3DXMESHTYPE_MESH);
    EXPECT_EQ(mc->MeshData.pMesh->GetNumFaces(), 4u);
    EXPECT_EQ(mc->NumMaterials, 1u);
    ASSERT_EQ(skin->GetNumBones(), 2u);
    EXPECT_STREQ(skin->GetBoneName(0), "Bone0");
    EXPECT_FLOAT_EQ(skin->GetBoneOffsetMatrix(1)->_42, -1.0f);
    DWORD maxVertex = 0, maxFace = 0;
    // Because the middle row is weighted to both bones, the most bones on one vertex and on one
    // face are both 2.
    skin->GetMaxVertexInfluences(&maxVertex);
    IDirect3DIndexBuffer9 *ib = nullptr;
    // GetIndexBuffer hands out a reference, which is released once GetMaxFaceInfluences has read
    // the faces.
    mc->MeshData.pMesh->GetIndexBuffer(&ib);
    skin->GetMaxFaceInfluences(ib, mc->MeshData.pMesh->GetNumFaces(), &maxFace);
    ib->Release();
    EXPECT_EQ(maxVertex, 2u);
    EXPECT_EQ(maxFace, 2u);
}

TEST_F(AnimTest, BonesAtAKeyTimeMatchHandWorkedMatrices) {
    struct Case {
        double seconds;
        float degrees; // Bone1's turn about z
    };
    // 100 ticks per second, keys at 0 and 100 ticks; the set loops every second.
    const Case cases[] = {{0.0, 0.0f}, {0.5, 45.0f}, {0.25, 22.5f}, {1.25, 22.5f}, {0.999, 89.91f}};
    // The cases imply a turn that grows linearly from 0 degrees at tick 0 to 90 at tick 100: 0.999
    // s is tick 99.9, giving 89.91 degrees, and 1.25 s wraps to tick 25, giving 22.5 degrees.
    for (const Case &c : cases) {
        // AdvanceTime adds to the current time, so without this reset the 0.25 case would run
        // after 0.5 and land at 0.75.
        ctrl->ResetTime();
        ctrl->AdvanceTime(c.seconds, nullptr);
        D3DXMATRIX m = BoneMatrix(1);
        // offset (down 1) x turn x frame (up 1): a turn about the point (0, 1, 0).
        float r = c.degrees * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
        // This is a row-vector turn about z whose last row moves the pivot back. At 45 degrees
        // that row is (0.7071, 0.2929), and (0, 1, 0) maps to (0, 1), so the joint stays put.
        const float want[4][4] = {
            {cs, sn, 0, 0}, {-sn, cs, 0, 0}, {0, 0, 1, 0}, {sn, 1 - cs, 0, 1}};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(m.m[i][j], want[i][j], 2e-4f) << c.seconds << " " << i << j;
    }
    // SetTrackPosition moves the pose without touching the global time.
    ctrl->ResetTime();
    ctrl->SetTrackPosition(0, 0.5);
    // A zero advance applies the track's new position to the frames without moving the global
    // clock.
    ctrl->AdvanceTime(0.0, nullptr);
    // _12 is the sine term of Bone1's local turn, sin 45 degrees.
    EXPECT_NEAR(D3DXFrameFind(root, "Bone1")->TransformationMatrix._12, std::sin(0.785398f), 2e-4f);
    EXPECT_DOUBLE_EQ(ctrl->GetTime(), 0.0);
}

TEST_F(AnimTest, SoftwareSkinningBendsTheStripAboutTheJoint) {
    ctrl->ResetTime();
    ctrl->AdvanceTime(0.5, nullptr); // 45 degrees
    // Palette entry b is the skinning matrix of the skin's bone b.
    D3DXMATRIX bones[2] = {BoneMatrix(0), BoneMatrix(1)};
    ID3DXMesh *mesh = mc->MeshData.pMesh;
    std::vector<uint8_t> out(mesh->GetNumVertices() * mesh->GetNumBytesPerVertex());
    // Reads the bind-pose vertices from the mesh's own bytes and writes the skinned ones into out,
    // which has the same size and layout; no normal matrices are given.
    ASSERT_EQ(skin->UpdateSkinnedMesh(bones, nullptr, mesh->VertexBytes(), out.data()), D3D_OK);
    DWORD stride = mesh->GetNumBytesPerVertex();
    const float c = std::cos(0.785398f), s = std::sin(0.785398f);
    for (DWORD v = 0; v < mesh->GetNumVertices(); ++v) {
        D3DXVECTOR3 p = qm::dx::VertexPosition(mesh, v), got;
        std::memcpy(&got, out.data() + v * stride, 12);
        // Turned about (0, 1, 0): x' = x c - (y - 1) s, y' = x s + (y - 1) c + 1.
        D3DXVECTOR3 turned(p.x * c - (p.y - 1) * s, p.x * s + (p.y - 1) * c + 1, p.z);
        // Bone1's weight by row: y = 0 belongs only to Bone0, y = 1 is split half and half, and
        // anything higher belongs only to Bone1. For (1, 1, 0), turned is (0.7071, 1.7071, 0) and
        // the blend is (0.854, 1.354, 0).
        float w1 = p.y == 0 ? 0.0f : p.y == 1 ? 0.5f : 1.0f;
        D3DXVECTOR3 want = p * (1 - w1) + turned * w1;
        EXPECT_NEAR(got.x, want.x, 1e-4f) << v;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << v;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << v;
    }
}

TEST_F(AnimTest, IndexedConversionKeepsPaletteSlotsAndWeights) {
    ID3DXMesh *out = nullptr;
    ID3DXBuffer *combos = nullptr;
    DWORD infl = 0, groups = 0;
    // A palette of 26 holds both bones, so one combination covers all four faces. The four nulls
    // skip adjacency in and out and the face and vertex remaps.
    ASSERT_EQ(skin->ConvertToIndexedBlendedMesh(mc->MeshData.pMesh, D3DXMESH_MANAGED, 26, nullptr,
                                                nullptr, nullptr, nullptr, &infl, &groups, &combos,
                                                &out),
              D3D_OK);
    EXPECT_EQ(infl, 2u);
    EXPECT_EQ(groups, 1u);
    // XYZB2 with a UBYTE4 last beta stores one float weight after the position, then four index
    // bytes where the second weight would be; the second weight is implied.
    EXPECT_EQ(out->GetFVF(), D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1);
    auto *bc = static_cast<D3DXBONECOMBINATION *>(combos->GetBufferPointer());
    EXPECT_EQ(bc[0].FaceCount, 4u);
    // Slot 2 being UNUSED32 shows the combination placed no third bone.
    EXPECT_EQ(bc[0].BoneId[2], UNUSED32);
    // Each vertex: weight of its first slot, then the slot bytes; the weights of a vertex add
    // up to the file's once the implied last one is counted.
    const uint8_t *v = out->VertexBytes();
    for (DWORD i = 0; i < out->GetNumVertices(); ++i) {
        float w0;
        uint8_t slots[4];
        // Byte 12 holds the one stored weight and bytes 16 to 19 hold the palette slots, following
        // the 12-byte position.
        std::memcpy(&w0, v + i * out->GetNumBytesPerVertex() + 12, 4);
        std::memcpy(slots, v + i * out->GetNumBytesPerVertex() + 16, 4);
        D3DXVECTOR3 p;
        std::memcpy(&p, v + i * out->GetNumBytesPerVertex(), 12);
        // Slot 0 carries w0 and slot 1 the implied 1 - w0; a middle-row vertex gives 0.5 whichever
        // slot Bone1 landed in.
        float bone1 =
            (bc[0].BoneId[slots[0]] == 1 ? w0 : 0) + (bc[0].BoneId[slots[1]] == 1 ? 1 - w0 : 0);
        float want = p.y == 0 ? 0.0f : p.y == 1 ? 0.5f : 1.0f;
        EXPECT_NEAR(bone1, want, 1e-6f) << i;
    }
    combos->Release();
    out->Release();

    // Without indices, every face's two bones are the two blend matrices: one weight each.
    ASSERT_EQ(skin->ConvertToBlendedMesh(mc->MeshData.pMesh, D3DXMESH_MANAGED, nullptr, nullptr,
                                         nullptr, nullptr, &infl, &groups, &combos, &out),
              D3D_OK);
    EXPECT_EQ(infl, 2u);
    // XYZB1 stores one weight and the other blend matrix takes 1 minus it, so two influences need
    // only one stored float.
    EXPECT_EQ(out->GetFVF(), D3DFVF_XYZB1 | D3DFVF_NORMAL | D3DFVF_TEX1);
    combos->Release();
    out->Release();
}

TEST(AnimLoad, FailuresDestroyWhatWasBuilt) {
    drawtest::Drawing draw(true);
    ASSERT_TRUE(draw.ok());
    xfix::WriteFile(drawtest::DataRoot(), "Data/X_File/strip.x", xfix::Strip());
    // Holds the first 400 characters of the strip, a file that stops partway.
    xfix::WriteFile(drawtest::DataRoot(), "Data/X_File/cut.x", xfix::Strip().substr(0, 400));
    xfix::TestAlloc alloc;
    // A non-null marker, so the check below proves the failing load clears the output.
    D3DXFRAME *root = reinterpret_cast<D3DXFRAME *>(1);
    ID3DXAnimationController *ctrl = nullptr;
    // With refuse set, the allocator fails its requests, and the load must report E_OUTOFMEMORY.
    alloc.refuse = true;
    EXPECT_EQ(D3DXLoadMeshHierarchyFromXA("Data\\X_File\\strip.x", 0, draw.dev(), &alloc, nullptr,
                                          &root, &ctrl),
              E_OUTOFMEMORY);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(ctrl, nullptr);
    EXPECT_EQ(alloc.frames, 0);
    alloc.refuse = false;
    EXPECT_EQ(D3DXLoadMeshHierarchyFromXA("Data\\X_File\\cut.x", 0, draw.dev(), &alloc, nullptr,
                                          &root, &ctrl),
              E_FAIL);
    // A parse failure partway through also frees any frames it had already created.
    EXPECT_EQ(alloc.frames, 0);
    // A file without animation sets gives no controller.
    xfix::WriteFile(drawtest::DataRoot(), "Data/X_File/cube.x", xfix::Cube());
    ASSERT_EQ(D3DXLoadMeshHierarchyFromXA("Data\\X_File\\cube.x", 0, draw.dev(), &alloc, nullptr,
                                          &root, &ctrl),
              D3D_OK);
    EXPECT_EQ(ctrl, nullptr);
    EXPECT_EQ(root->pMeshContainer->pSkinInfo, nullptr);
    // A hierarchy loaded here is destroyed by hand, through the same allocator that built it.
    D3DXFrameDestroy(root, &alloc);
    EXPECT_EQ(alloc.frames, 0);
    EXPECT_EQ(alloc.containers, 0);
}

} // namespace
