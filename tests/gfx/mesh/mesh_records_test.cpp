// The game's mesh records, the shared textures, the metal pass and the skinned mesh on the
// headless device, read through its draw log.
#include "gfx/cel.h"
#include "support/drawing.h"
#include "gfx/exfile.h"
#include "gfx/mesh.h"
#include "gfx/skinmesh.h"
#include "gfx/texture.h"
#include "platform/d3dx/mesh/x_fixtures.h"

#define QM_SHADER_TEXT_ONLY
#include "assetgen/recipes/shader_skin.cpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// Each test gets its own headless device, a cube fixture and a 4 x 4 green picture under the data
// root, and a draw log that is switched on for the test and off again in TearDown.
class Records : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(draw.ok());
        root = drawtest::DataRoot();
        xfix::WriteFile(root, "Data/X_File/cube.x", xfix::Cube());
        drawtest::WritePicture("tex.png", 4, 4, std::vector<uint32_t>(16, 0xFF00FF00u));
        qm::SetDrawLogEnabled(true);
        // The log is cleared after the set-up, so Log() holds only the test's own draws.
        qm::ClearDrawLog();
    }
    void TearDown() override { qm::SetDrawLogEnabled(false); }
    const std::vector<qm::DrawRecord> &Log() { return qm::DrawLog(); }
    drawtest::Drawing draw{true};
    std::string root;
};

TEST_F(Records, LoadMeshDrawsEachSubsetWithItsMaterialAndTexture) {
    XFILE x;
    LoadMesh(&x, "Data\\X_File\\cube.x");
    ASSERT_NE(x.lpMesh, nullptr);
    // The cube fixture has two materials: the first has no texture and the second has one.
    ASSERT_EQ(x.NumMaterials, 2u);
    EXPECT_EQ(x.pTextures[0], nullptr);
    ASSERT_NE(x.pTextures[1], nullptr);
    // Ambient is the diffuse colour.
    EXPECT_FLOAT_EQ(x.pMaterials[1].Ambient.b, 1.0f);
    EXPECT_FLOAT_EQ(x.pMaterials[1].Ambient.a, 0.5f);
    // A texture left bound by an earlier draw must not leak into the untextured subset.
    draw.dev()->SetTexture(0, x.pTextures[1]);
    DrawMesh(&x);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].texture0, nullptr);
    EXPECT_FLOAT_EQ(Log()[0].material.Diffuse.r, 1.0f);
    EXPECT_EQ(Log()[1].texture0, x.pTextures[1]);
    // A cube has 6 faces of 2 triangles each, so the two subsets must add up to 12 primitives.
    EXPECT_EQ(Log()[0].primitiveCount + Log()[1].primitiveCount, 12u);
    ReleaseMesh(&x);
    EXPECT_EQ(x.lpMesh, nullptr);
    ReleaseMesh(&x); // harmless
}

TEST_F(Records, AFileThatFailsLeavesAnEmptyRecordThatDrawsNothing) {
    XFILE x;
    EXFILE e;
    // The file is missing for both loaders; the three draw calls must log nothing, and the
    // releases must work on the empty records.
    LoadMesh(&x, "Data\\X_File\\missing.x");
    LoadMeshE(&e, "Data\\X_File\\missing.x");
    EXPECT_EQ(x.lpMesh, nullptr);
    EXPECT_EQ(x.pMaterials, nullptr);
    EXPECT_EQ(e.lpMesh, nullptr);
    DrawMesh(&x);
    DrawMeshE(&e, 0);
    DrawMeshEx2(&e);
    EXPECT_TRUE(Log().empty());
    ReleaseMesh(&x);
    ReleaseMeshE(&e);
}

// Loading into a record that holds a mesh lets the earlier one go, whether the new file loads
// or not: a stage loaded twice must not keep the first copy alive.
TEST_F(Records, ReloadingARecordReleasesWhatItHeld) {
    // The first pass reloads the cube, which succeeds, and the second loads a missing file, which
    // fails. The extra AddRef keeps each old object alive across the reload, so a Release that
    // returns 0 shows the record gave up its own reference.
    for (const char *next : {"Data\\X_File\\cube.x", "Data\\X_File\\missing.x"}) {
        XFILE x;
        EXFILE e;
        LoadMesh(&x, "Data\\X_File\\cube.x");
        LoadMeshE(&e, "Data\\X_File\\cube.x");
        ASSERT_NE(x.lpMesh, nullptr);
        ASSERT_NE(e.lpMesh, nullptr);
        ID3DXMesh *first = x.lpMesh, *firstE = e.lpMesh;
        IDirect3DTexture9 *firstTex = x.pTextures[1];
        first->AddRef();
        firstE->AddRef();
        firstTex->AddRef();
        LoadMesh(&x, next);
        LoadMeshE(&e, next);
        EXPECT_EQ(first->Release(), 0u) << next;
        EXPECT_EQ(firstE->Release(), 0u) << next;
        EXPECT_EQ(firstTex->Release(), 0u) << next;
        // The mesh pointer is non-null only when the reload was the cube.
        EXPECT_EQ(x.lpMesh != nullptr, std::string(next).find("cube") != std::string::npos);
        ReleaseMesh(&x);
        ReleaseMeshE(&e);
    }
}

TEST_F(Records, DrawMeshEBindsTheTextureItsNumberNames) {
    IDirect3DDevice9 *d = draw.dev();
    std::vector<uint32_t> px(16, 0xFFFFFFFFu);
    IDirect3DTexture9 *mine = drawtest::MakeTexture(d, 4, 4, px);
    // Each shared texture is a separate object, so the pointer bound at draw time shows which
    // global was chosen.
    ETex1 = drawtest::MakeTexture(d, 4, 4, px);
    ETexMs = drawtest::MakeTexture(d, 4, 4, px);
    EyeTex = drawtest::MakeTexture(d, 4, 4, px);
    BossTex = drawtest::MakeTexture(d, 4, 4, px);
    for (auto &m : MetalTex)
        m = drawtest::MakeTexture(d, 4, 4, px);
    EXFILE e;
    LoadMeshE(&e, "Data\\X_File\\cube.x");
    ASSERT_NE(e.lpMesh, nullptr);
    struct Case {
        short tex;
        IDirect3DTexture9 *want;
    };
    // Numbers 0 and 5 to 10 each bind their own shared texture; 1, 4, 11 and -1 leave the earlier
    // binding, so the test texture stays bound.
    const Case cases[] = {{0, ETex1},       {1, mine},        {4, mine},    {5, MetalTex[0]},
                          {6, MetalTex[1]}, {7, MetalTex[2]}, {8, BossTex}, {9, ETexMs},
                          {10, EyeTex},     {11, mine},       {-1, mine}};
    for (const Case &c : cases) {
        // The test texture is bound again before every case so that "left alone" can be seen in
        // the log.
        d->SetTexture(0, mine);
        qm::ClearDrawLog();
        DrawMeshE(&e, c.tex);
        ASSERT_EQ(Log().size(), 2u) << c.tex;
        EXPECT_EQ(Log()[0].texture0, c.want) << c.tex;
        // The metal pass is closed again whatever was drawn.
        DWORD tci = 99, flags = 99;
        d->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX, &tci);
        d->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, &flags);
        EXPECT_EQ(tci, 0u) << c.tex;
        EXPECT_EQ(flags, DWORD(D3DTTFF_DISABLE)) << c.tex;
        D3DMATRIX tm;
        d->GetTransform(D3DTS_TEXTURE0, &tm);
        EXPECT_TRUE(D3DXMatrixIsIdentity(static_cast<D3DXMATRIX *>(&tm))) << c.tex;
    }
    ReleaseMeshE(&e);
    // A second release of an already released record must be harmless and keep lpMesh null.
    ReleaseMeshE(&e);
    EXPECT_EQ(e.lpMesh, nullptr);
    // An unknown stage loads nothing and keeps the boss texture.
    IDirect3DTexture9 *boss = BossTex;
    CreateBossTex(4);
    EXPECT_EQ(BossTex, boss);
    ReleaseBossTex();
    EXPECT_EQ(BossTex, nullptr);
    // ReleaseETex must clear both ETex1 and the metal textures, the last of which is checked.
    ReleaseETex();
    EXPECT_EQ(ETex1, nullptr);
    EXPECT_EQ(MetalTex[2], nullptr);
    mine->Release();
}

TEST_F(Records, MetalPassMapsCameraSpaceNormalsThroughTheRampMatrix) {
    // SellShading makes stage 0 generate texture coordinates from camera-space normals, two of
    // them, through the texture matrix.
    SellShading();
    DWORD tci = 0, flags = 0;
    draw.dev()->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX, &tci);
    draw.dev()->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, &flags);
    EXPECT_EQ(tci, D3DTSS_TCI_CAMERASPACENORMAL);
    EXPECT_EQ(flags, DWORD(D3DTTFF_COUNT2));
    D3DMATRIX m;
    draw.dev()->GetTransform(D3DTS_TEXTURE0, &m);
    // A normal facing the ramp's light direction (1, 1, -3) lands at the top middle of the
    // picture (the highlight), one facing away at the bottom middle.
    D3DXVECTOR3 toLight(1, 1, -3), away, a, b;
    // The light direction becomes (1, 1, -3) / sqrt(11); the matrix should map it to (0.5, 0) and
    // its opposite to (0.5, 1).
    D3DXVec3Normalize(&toLight, &toLight);
    away = -toLight;
    D3DXVec3TransformCoord(&a, &toLight, static_cast<D3DXMATRIX *>(&m));
    D3DXVec3TransformCoord(&b, &away, static_cast<D3DXMATRIX *>(&m));
    EXPECT_NEAR(a.x, 0.5f, 1e-5f);
    EXPECT_NEAR(a.y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.y, 1.0f, 1e-5f);
    // SellEnd must set the texture-coordinate index back to 0.
    SellEnd();
    draw.dev()->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX, &tci);
    EXPECT_EQ(tci, 0u);
}

TEST_F(Records, HeroPartsFlashRedAndGetTheirColoursBack) {
    EXFILE e;
    LoadMeshE(&e, "Data\\X_File\\cube.x");
    // The flash is switched on only for this draw and off right after it.
    SetDammaged(1);
    DrawMeshEx2(&e);
    SetDammaged(0);
    ASSERT_EQ(Log().size(), 2u);
    // Blue (0, 0, 1) becomes (0.8, 0, 0.5); the record keeps its own colours.
    EXPECT_FLOAT_EQ(Log()[1].material.Diffuse.r, 0.8f);
    EXPECT_FLOAT_EQ(Log()[1].material.Diffuse.b, 0.5f);
    // The record's own materials are unchanged, so the red tint reaches the draw and not the
    // stored colours.
    EXPECT_FLOAT_EQ(e.pMaterials[1].Diffuse.r, 0.0f);
    EXPECT_FLOAT_EQ(e.pMaterials[1].Diffuse.b, 1.0f);
    ReleaseMeshE(&e);
}

// ---------------------------------------------------------------------------------------

class Skin : public Records {
  protected:
    // Adds the effect, the four vertex shaders skinmesh1 to skinmesh4 and the strip fixture; the
    // camera is an identity view with a 0.8-radian, 4:3 perspective.
    void SetUp() override {
        Records::SetUp();
        xfix::WriteFile(root, "Data/Shader/SkinnedMesh.fx", skinshader::Effect());
        for (int n = 1; n <= 4; ++n)
            xfix::WriteFile(root, "Data/Shader/skinmesh" + std::to_string(n) + ".vsh",
                            skinshader::Shader(n));
        xfix::WriteFile(root, "Data/X_File/strip.x", xfix::Strip());
        D3DXMatrixIdentity(&view);
        D3DXMatrixPerspectiveFovLH(&proj, 0.8f, 4.0f / 3.0f, 0.1f, 100.0f);
    }
    D3DXMATRIXA16 view, proj;
    D3DXVECTOR4 light{0, 0, -1, 0};
};

// Reads the mesh container straight off the root frame; pRoot must be set, which a successful
// Setup ensures.
D3DXMESHCONTAINER_DERIVED *Container(CSkinMesh9 &s) {
    return static_cast<D3DXMESHCONTAINER_DERIVED *>(s.pRoot->pMeshContainer);
}

TEST_F(Skin, SetupLoadsTheEffectAndShadersAndEveryWayDraws) {
    CSkinMesh9 s;
    ASSERT_EQ(s.Setup("Data\\X_File\\strip.x"), S_OK);
    ASSERT_NE(s.pEffect, nullptr);
    for (auto *vs : s.pVShader)
        EXPECT_NE(vs, nullptr);
    // A fresh Setup leaves the non-indexed way selected.
    EXPECT_EQ(s.SkinMethod, SKIN_NONINDEXED);
    struct Case {
        METHOD way;
        bool shader;
        DWORD fvf; // of the draws
    };
    // The shader ways read their blend indices as a colour.
    const DWORD asColour = D3DFVF_XYZB2 | D3DFVF_LASTBETA_D3DCOLOR | D3DFVF_NORMAL | D3DFVF_TEX1;
    const Case cases[] = {
        {SKIN_INDEXED_FX, true, asColour},
        {SKIN_SOFTWARE, false, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1},
        {SKIN_INDEXED_ASM, true, asColour},
        {SKIN_INDEXED, false, D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1},
        {SKIN_NONINDEXED, false, D3DFVF_XYZB1 | D3DFVF_NORMAL | D3DFVF_TEX1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(s.ChangeSkinMethod(c.way), S_OK);
        qm::ClearDrawLog();
        D3DXMATRIX world;
        D3DXMatrixIdentity(&world);
        EXPECT_EQ(s.Render(0.0, world, &view, &proj, &light), S_OK);
        // Every way must draw the strip in one call of 4 primitives, use a vertex shader only in
        // the shader ways, and leave no shader bound and vertex blending off afterwards.
        ASSERT_EQ(Log().size(), 1u) << c.way;
        EXPECT_EQ(Log()[0].primitiveCount, 4u) << c.way;
        EXPECT_EQ(Log()[0].vertexShader != nullptr, c.shader) << c.way;
        EXPECT_EQ(Log()[0].fvf, c.fvf) << c.way;
        IDirect3DVertexShader9 *after = nullptr;
        draw.dev()->GetVertexShader(&after);
        EXPECT_EQ(after, nullptr) << c.way; // every way leaves the fixed pipeline behind it
        // The sentinel 9 makes a missing write show up as a failure.
        DWORD blend = 9;
        draw.dev()->GetRenderState(D3DRS_VERTEXBLEND, &blend);
        EXPECT_EQ(blend, 0u) << c.way;
    }
    // Asking for the way already in use changes nothing.
    ID3DXMesh *before = Container(s)->MeshData.pMesh;
    EXPECT_EQ(s.ChangeSkinMethod(SKIN_NONINDEXED), S_OK);
    EXPECT_EQ(Container(s)->MeshData.pMesh, before);
    EXPECT_EQ(s.ChangeSkinMethod(METHOD(9)), S_OK); // the conversion fails quietly
    s.Cleanup();
    EXPECT_EQ(s.pRoot, nullptr);
    EXPECT_EQ(s.pEffect, nullptr);
}

// A missing or damaged effect or shader file fails the set-up with a message naming the
// file; the half-made mesh can still be drawn every way and cleaned up without harm.
TEST_F(Skin, MissingOrDamagedShaderFilesFailTheSetupByName) {
    struct Case {
        const char *file;  // under Data/Shader
        const char *bytes; // null: the file is missing
        bool named;        // the message names the file (a shader the device refuses is not)
    } cases[] = {{"SkinnedMesh.fx", nullptr, true},
                 {"SkinnedMesh.fx", "#parameter a float4 2147483647 1\n#shader\nx\n", true},
                 {"SkinnedMesh.fx", "no blocks at all\n", true},
                 {"skinmesh3.vsh", nullptr, true},
                 {"skinmesh2.vsh", "", false}};
    for (const Case &c : cases) {
        // SetUp writes every file whole again, so each case damages exactly one file.
        SetUp(); // every file whole again
        std::string path = root + "/Data/Shader/" + c.file;
        if (c.bytes)
            xfix::WriteFile(root, std::string("Data/Shader/") + c.file, c.bytes);
        else
            std::remove(path.c_str());
        CSkinMesh9 s;
        // stderr is captured around Setup so that the failure message can be searched for the file
        // name.
        testing::internal::CaptureStderr();
        HRESULT hr = s.Setup("Data\\X_File\\strip.x");
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(FAILED(hr)) << c.file;
        if (c.named) {
            EXPECT_NE(said.find(c.file), std::string::npos) << c.file << ": " << said;
        }
        // After a failed Setup, each way is switched to and drawn; the test needs only these calls
        // and Cleanup to complete, with pEffect null at the end.
        for (METHOD way : {SKIN_INDEXED_FX, SKIN_INDEXED_ASM, SKIN_SOFTWARE, SKIN_NONINDEXED}) {
            s.ChangeSkinMethod(way);
            D3DXMATRIX world;
            D3DXMatrixIdentity(&world);
            s.Render(0.0, world, &view, &proj, &light);
        }
        s.Cleanup();
        EXPECT_EQ(s.pEffect, nullptr);
    }
}

TEST_F(Skin, SoftwareWayWritesTheBentStrip) {
    CSkinMesh9 s;
    ASSERT_EQ(s.Setup("Data\\X_File\\strip.x"), S_OK);
    s.ChangeSkinMethod(SKIN_SOFTWARE);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 0, 0, 5);
    s.SetAnimTime(0.5); // 45 degrees
    s.Render(0.0, world, &view, &proj, &light);
    ASSERT_EQ(Log().size(), 1u);
    // The software way bakes the world into the vertices, so the draw's world matrix is the
    // identity and the z of 5 turns up in the positions instead.
    EXPECT_TRUE(D3DXMatrixIsIdentity(static_cast<const D3DXMATRIX *>(&Log()[0].world)));
    // The top corner (0.25, 2, 0) turns 45 degrees about (0, 1, 0), then moves by the world.
    ID3DXMesh *mesh = Container(s)->MeshData.pMesh;
    bool found = false;
    // The offset (0.25, 1) from the pivot turns 45 degrees to (0.25c - s, 0.25s + c), and adding
    // the pivot's y of 1 gives about (-0.530, 1.884).
    const float c = std::cos(0.785398f), sn = std::sin(0.785398f);
    for (DWORD v = 0; v < mesh->GetNumVertices(); ++v) {
        D3DXVECTOR3 p = qm::dx::VertexPosition(mesh, v);
        if (std::fabs(p.x - (0.25f * c - sn)) < 1e-4f &&
            std::fabs(p.y - (0.25f * sn + c + 1)) < 1e-4f) {
            EXPECT_NEAR(p.z, 5.0f, 1e-5f);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // Time stands still with a zero step, and runs on with a positive one.
    s.Render(0.0, world, &view, &proj, &light);
    // The first Render argument is the time step: 0 leaves the track at 0.5, and 0.25 moves it to
    // 0.75.
    EXPECT_DOUBLE_EQ(s.pAnimCtrl->GetTrackPosition(0), 0.5);
    s.Render(0.25, world, &view, &proj, &light);
    EXPECT_DOUBLE_EQ(s.pAnimCtrl->GetTrackPosition(0), 0.75);
    // ResetAnimTime puts the track back to 0.
    s.ResetAnimTime();
    EXPECT_DOUBLE_EQ(s.pAnimCtrl->GetTrackPosition(0), 0.0);
}

TEST_F(Skin, MissingBoneFrameFailsBeforeTheEffectLoads) {
    xfix::WriteFile(root, "Data/X_File/lost.x", xfix::Strip(true, "Elsewhere"));
    CSkinMesh9 s;
    // A strip whose bone frame is missing fails with E_FAIL before the effect or any shader is
    // loaded.
    EXPECT_EQ(s.Setup("Data\\X_File\\lost.x"), E_FAIL);
    EXPECT_EQ(s.pEffect, nullptr);
    EXPECT_EQ(s.pVShader[0], nullptr);
    CSkinMesh9 none;
    // A missing file also fails, and no frame tree is left behind.
    EXPECT_EQ(none.Setup("Data\\X_File\\absent.x"), E_FAIL);
    EXPECT_EQ(none.pRoot, nullptr);
}

TEST_F(Skin, MeshWithoutNormalsOrMaterialsGetsThemAtLoad) {
    std::string text = xfix::Strip(false);
    // Removing the text from the material list up to the skin header leaves no materials, and
    // Strip(false) gives the mesh no normals; the loader must add both.
    size_t a = text.find("  MeshMaterialList"), b = text.find("  XSkinMeshHeader");
    text.erase(a, b - a);
    xfix::WriteFile(root, "Data/X_File/bare.x", text);
    CSkinMesh9 s;
    ASSERT_EQ(s.Setup("Data\\X_File\\bare.x"), S_OK);
    D3DXMESHCONTAINER_DERIVED *mc = Container(s);
    EXPECT_TRUE(mc->pSourceMesh->GetFVF() & D3DFVF_NORMAL);
    // The flat strip faces -z; computed normals say so.
    D3DXVECTOR3 n;
    // The normal is read from bytes 12 to 23 of the first vertex, right after its 12-byte
    // position.
    std::memcpy(&n, mc->pSourceMesh->VertexBytes() + 12, 12);
    EXPECT_NEAR(n.z, -1.0f, 1e-5f);
    ASSERT_EQ(mc->NumMaterials, 1u);
    const D3DMATERIAL9 &m = mc->pMaterials[0].MatD3D;
    // The supplied material is grey at 0.5 with alpha 0, specular at 0.5 and black ambient.
    EXPECT_FLOAT_EQ(m.Diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(m.Diffuse.a, 0.0f);
    EXPECT_FLOAT_EQ(m.Specular.g, 0.5f);
    EXPECT_FLOAT_EQ(m.Ambient.r, 0.0f);
    // Software skinning still steps over the widened vertices.
    s.ChangeSkinMethod(SKIN_SOFTWARE);
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    s.Render(0.0, world, &view, &proj, &light);
    // With an identity world at time 0, vertex 5 must come out where it started, which only works
    // if skinning uses the widened vertex stride.
    EXPECT_EQ(qm::dx::VertexPosition(mc->MeshData.pMesh, 5),
              qm::dx::VertexPosition(mc->pSourceMesh, 5));
}

} // namespace
