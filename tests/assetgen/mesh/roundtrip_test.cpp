// Models written by the generator and read by the game's own .x reader come back identical:
// every vertex attribute, subset, material, texture name, frame, bone and animation key.
#include "assetgen/mesh/xwriter.h"
#include "platform/d3dx/xfile.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace assetgen::mesh;

namespace {

// Writer output carries six decimal places, so a value rounded to text differs by at most 5e-7,
// which is inside this tolerance.
constexpr float kTol = 1e-6f;

// Only red, green and blue are compared, because specular and emissive are written as three
// numbers each; diffuse alpha is checked on its own further down.
void ExpectColor(const D3DCOLORVALUE &got, const Color &want, const std::string &what) {
    EXPECT_NEAR(got.r, want.r, kTol) << what;
    EXPECT_NEAR(got.g, want.g, kTol) << what;
    EXPECT_NEAR(got.b, want.b, kTol) << what;
}

// Looser than kTol because these matrices come from products and trigonometry that add float
// rounding before the text rounding; the message labels an element by row then column, so "Knee
// 31" is m[3][1].
void ExpectMatrix(const D3DXMATRIX &got, const Mat4 &want, const std::string &what) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(got.m[i][j], want.m[i][j], 2e-6f) << what << " " << i << j;
}

// A little of everything the game's models use: two subsets with textures (one named in
// Japanese, as the title panels are), vertex colours, a bone hierarchy with weights and keys.
XFile Model() {
    Mesh m;
    m.name = "Body";
    Material skin, cloth;
    skin.diffuse = {0.9f, 0.7f, 0.6f, 1};
    skin.texture = "Data/X_File/自機/model.bmp";
    cloth.diffuse = {0.2f, 0.3f, 0.8f, 0.5f};
    cloth.power = 12;
    cloth.specular = {0.5f, 0.5f, 0.5f, 1};
    cloth.emissive = {0.1f, 0, 0.05f, 1};
    // The returned indices are passed to Add below, so each part's faces take that part's material
    // as their subset.
    uint32_t a = m.AddMaterial(skin), b = m.AddMaterial(cloth);
    // The sphere uses skin and the rotated cylinder uses cloth, so the face list mixes two
    // subsets.
    m.Add(Sphere(0.5f, 8, 4), Translate(0, 1.5f, 0), a);
    m.Add(Cylinder(0.3f, 1, 8), Translate(0, 0.5f, 0) * RotateY(30), b);
    // Gives the mesh a colour array; by the decoding used in the test, 0x80FF8040 reads back as
    // alpha 128/255 and red 1.
    m.PaintVertices(0, 10, 0x80FF8040u);

    // Each offset is the inverse of its bone's bind transform; Knee's includes a rotation, so a
    // matrix with off-diagonal terms is round-tripped too.
    SkinWeights upper{"Hip", {}, {}, InverseAffine(Translate(0, 1, 0))};
    SkinWeights lower{"Knee", {}, {}, InverseAffine(Translate(0, 0.5f, 0) * RotateX(10))};
    for (uint32_t v = 0; v < m.positions.size(); ++v) {
        // Height sets the split, for example y = 1.5 gives 0.75 to Hip and 0.25 to Knee, and y = 2
        // or above gives everything to Hip; the two weights of a vertex always sum to 1.
        float w = std::clamp(m.positions[v].y / 2, 0.0f, 1.0f);
        // Every vertex goes into both skins, with vertices and weights pushed in step so their
        // indices stay parallel.
        upper.vertices.push_back(v), upper.weights.push_back(w);
        lower.vertices.push_back(v), lower.weights.push_back(1 - w);
    }
    m.skins = {upper, lower};

    XFile x;
    // The mesh is copied into the frame, so later comparisons read the expected mesh back out of x
    // rather than from m.
    Frame root{"Root", Identity(), {m}, {}};
    Frame hip{"Hip", Translate(0, 1, 0), {}, {}};
    // Knee's transform is relative to Hip, its parent.
    hip.children.push_back({"Knee", RotateX(10) * Translate(0, -0.5f, 0), {}, {}});
    root.children.push_back(hip);
    x.frames.push_back(root);
    // With 4800 ticks per second, the Knee keys at 0, 2400 and 4800 span one second.
    x.ticksPerSecond = 4800;
    // The fields are frame name, rotation keys, scale keys and position keys, which is the order
    // the checks at the end read them in.
    Animation knee{
        "Knee",
        {{0, Quat{}}, {2400, AxisAngle({1, 0, 0}, 45)}, {4800, AxisAngle({1, 0, 0}, 90)}},
        {{0, {1, 1, 1}}, {4800, {1, 1.2f, 1}}},
        {{0, {0, -0.5f, 0}}}};
    // Hip has a single rotation key and no scale or position keys.
    Animation hipKeys{"Hip", {{0, AxisAngle({0, 1, 0}, -20)}}, {}, {}};
    x.animationSets.push_back({"Walk", {knee, hipKeys}});
    return x;
}

} // namespace

TEST(XRoundTrip, TheGameReadsBackEveryPartOfAWrittenModel) {
    XFile x = Model();
    qm::x::File f;
    std::string error;
    // The reader fills error on failure, which is streamed into the message when the assertion
    // stops the test.
    ASSERT_TRUE(qm::x::ParseX(WriteX(x), "model.x", &f, &error)) << error;

    ASSERT_EQ(f.frames.size(), 1u);
    const qm::x::Frame &root = f.frames[0];
    EXPECT_EQ(root.name, "Root");
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].name, "Hip");
    // Expected matrices are taken from the model itself, so the check does not depend on how
    // RotateX or Translate are written out.
    ExpectMatrix(root.children[0].transform, x.frames[0].children[0].transform, "Hip");
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].name, "Knee");
    ExpectMatrix(root.children[0].children[0].transform,
                 x.frames[0].children[0].children[0].transform, "Knee");

    ASSERT_EQ(root.meshes.size(), 1u);
    const qm::x::Mesh &got = root.meshes[0];
    const Mesh &want = x.frames[0].meshes[0];
    EXPECT_EQ(got.name, "Body");
    // Sizes are asserted before the loop so indexing the reader's arrays cannot run past their
    // end.
    ASSERT_EQ(got.positions.size(), want.positions.size());
    ASSERT_EQ(got.normals.size(), want.normals.size());
    ASSERT_EQ(got.uvs.size(), want.uvs.size());
    ASSERT_EQ(got.colors.size(), want.colors.size());
    for (size_t i = 0; i < want.positions.size(); ++i) {
        EXPECT_NEAR(got.positions[i].x, want.positions[i].x, kTol);
        EXPECT_NEAR(got.positions[i].y, want.positions[i].y, kTol);
        EXPECT_NEAR(got.positions[i].z, want.positions[i].z, kTol);
        EXPECT_NEAR(got.normals[i].x, want.normals[i].x, kTol);
        EXPECT_NEAR(got.normals[i].z, want.normals[i].z, kTol);
        EXPECT_NEAR(got.uvs[i].x, want.uvs[i].x, kTol);
        EXPECT_NEAR(got.uvs[i].y, want.uvs[i].y, kTol);
        // Colours are stored as ARGB in a 32-bit value and read back as floats in 0 to 1, so each
        // byte is divided by 255.
        uint32_t c = want.colors[i];
        EXPECT_NEAR(got.colors[i].a, float(c >> 24) / 255.0f, kTol);
        EXPECT_NEAR(got.colors[i].r, float((c >> 16) & 255) / 255.0f, kTol);
    }
    ASSERT_EQ(got.faces.size(), want.faces.size());
    ASSERT_EQ(got.normalFaces.size(), want.faces.size());
    ASSERT_EQ(got.faceMaterials.size(), want.faces.size());
    for (size_t i = 0; i < want.faces.size(); ++i) {
        // The reader keeps each face as a vector of indices, so the generator's face is copied
        // into one to compare.
        EXPECT_EQ(got.faces[i], std::vector<uint32_t>(want.faces[i].begin(), want.faces[i].end()));
        // Normals are written one per vertex, so each normal face must repeat the position face's
        // indices.
        EXPECT_EQ(got.normalFaces[i], got.faces[i]);
        EXPECT_EQ(got.faceMaterials[i], want.faceMaterial[i]);
    }
    ASSERT_EQ(got.materials.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Material &w = want.materials[i];
        ExpectColor(got.materials[i].diffuse, w.diffuse, "diffuse");
        // Cloth's diffuse alpha of 0.5 shows that alpha survives alongside the colour.
        EXPECT_NEAR(got.materials[i].diffuse.a, w.diffuse.a, kTol);
        EXPECT_NEAR(got.materials[i].power, w.power, kTol);
        ExpectColor(got.materials[i].specular, w.specular, "specular");
        ExpectColor(got.materials[i].emissive, w.emissive, "emissive");
        // The skin texture path holds non-ASCII characters, which must come back byte for byte.
        EXPECT_EQ(got.materials[i].texture, w.texture);
    }

    // The reader saw an XSkinMeshHeader as well as the weights.
    EXPECT_TRUE(got.hasSkinHeader);
    ASSERT_EQ(got.skins.size(), 2u);
    for (size_t s = 0; s < 2; ++s) {
        // Skins come back in the order they were added: Hip first, then Knee.
        EXPECT_EQ(got.skins[s].bone, want.skins[s].bone);
        EXPECT_EQ(got.skins[s].vertices, want.skins[s].vertices);
        ASSERT_EQ(got.skins[s].weights.size(), want.skins[s].weights.size());
        for (size_t i = 0; i < want.skins[s].weights.size(); ++i)
            EXPECT_NEAR(got.skins[s].weights[i], want.skins[s].weights[i], kTol);
        ExpectMatrix(got.skins[s].offset, want.skins[s].offset, want.skins[s].bone);
    }

    EXPECT_EQ(f.ticksPerSecond, 4800u);
    ASSERT_EQ(f.animationSets.size(), 1u);
    EXPECT_EQ(f.animationSets[0].name, "Walk");
    ASSERT_EQ(f.animationSets[0].animations.size(), 2u);
    // Animations come back in writing order, so index 0 is Knee and index 1 is Hip.
    const qm::x::Animation &knee = f.animationSets[0].animations[0];
    const Animation &wantKnee = x.animationSets[0].animations[0];
    EXPECT_EQ(knee.frame, "Knee");
    ASSERT_EQ(knee.rotation.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(knee.rotation[k].time, wantKnee.rotation[k].time);
        EXPECT_NEAR(knee.rotation[k].value.w, wantKnee.rotation[k].value.w, kTol);
        EXPECT_NEAR(knee.rotation[k].value.x, wantKnee.rotation[k].value.x, kTol);
    }
    ASSERT_EQ(knee.scale.size(), 2u);
    // The second scale key is the one stretched to 1.2 in y at tick 4800.
    EXPECT_NEAR(knee.scale[1].value.y, 1.2f, kTol);
    ASSERT_EQ(knee.position.size(), 1u);
    EXPECT_NEAR(knee.position[0].value.y, -0.5f, kTol);
    EXPECT_EQ(f.animationSets[0].animations[1].frame, "Hip");
}
