// The text .x writer: the exact layout of a small model, the structure of a skinned, animated
// hierarchy, stable bytes, and refusal of models the format cannot hold.
#include "assetgen/mesh/xwriter.h"
#include "xtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace assetgen::mesh;

namespace {

// The position z of -0.0f checks that negative zero is printed as "0.000000" in the exact layout
// test; the top vertex has v = 0, so the picture is upright on a face that looks toward -z.
Mesh Triangle() {
    Mesh m;
    m.name = "Tri";
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, -0.0f}};
    m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    m.uvs = {{0, 1}, {0, 0}, {1, 1}};
    m.faces = {{0, 1, 2}};
    // Index into materials; there is one material, so 0 is the only valid value, as the refusal
    // test relies on.
    m.faceMaterial = {0};
    Material mat;
    mat.diffuse = {1, 0.5f, 0.25f, 1};
    mat.power = 8;
    mat.specular = {0.1f, 0.1f, 0.1f, 1};
    mat.texture = "Data/X_File/t.bmp";
    m.materials = {mat};
    return m;
}

// Occurrences may overlap because the search restarts one character after each match; for the
// single braces it is used with, this is a plain count.
size_t Count(const std::string &s, const std::string &what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
        ++n;
    return n;
}

// A skinned two-bone hierarchy with an animation, the shape of the hero's legs.
XFile Legs() {
    XFile x;
    Frame root{"Root", Identity(), {}, {}};
    Frame hip{"Hip", Translate(0, 1, 0), {}, {}};
    Frame knee{"Knee", Translate(0, -0.5f, 0), {}, {}};
    Mesh m;
    m.name = "Leg";
    // A box of height 1 moved up 0.5 spans y from 0 to 1, so half its vertices sit at y = 1 and
    // half at y = 0.
    m.Add(Box({0.2f, 1, 0.2f}), Translate(0, 0.5f, 0), 0); // 24 vertices
    SkinWeights upper{"Hip", {}, {}, InverseAffine(Translate(0, 1, 0))};
    // Knee's bind position in the model is Hip's y = 1 plus Knee's -0.5, which is y = 0.5, the
    // translation this offset undoes.
    SkinWeights lower{"Knee", {}, {}, InverseAffine(Translate(0, 0.5f, 0))};
    for (uint32_t v = 0; v < m.positions.size(); ++v) {
        float y = m.positions[v].y;
        // Only the 12 vertices at y = 1 pass this test, so Hip ends up listing all 24 vertices and
        // Knee the 12 at the bottom.
        if (y > 0.5f) {
            upper.vertices.push_back(v);
            upper.weights.push_back(1);
        } else { // the lower end bends with both bones
            upper.vertices.push_back(v);
            upper.weights.push_back(0.5f);
            lower.vertices.push_back(v);
            lower.weights.push_back(0.5f);
        }
    }
    m.skins = {upper, lower};
    root.meshes.push_back(m);
    hip.children.push_back(knee);
    root.children.push_back(hip);
    x.frames.push_back(root);
    x.ticksPerSecond = 4800;
    // Two rotation keys and one position key with no scale keys, so the file should hold exactly
    // two AnimationKey objects for Knee.
    Animation a{"Knee", {{0, Quat{}}, {4800, AxisAngle({1, 0, 0}, 90)}}, {}, {{0, {0, -0.5f, 0}}}};
    x.animationSets.push_back({"Run", {a}});
    return x;
}

} // namespace

TEST(XWriter, WritesASmallModelInTheStandardLayout) {
    // Layout rules shown here: one space of indent per nesting level, 16 matrix numbers ending
    // ";;", list items ending ";," with ";;" after the last, each face as its count then its
    // indices, and a material as diffuse RGBA, power, specular RGB and emissive RGB, with emissive
    // left at zero.
    const std::string expected = "xof 0303txt 0032\n"
                                 "\n"
                                 "Frame Body {\n"
                                 " FrameTransformMatrix {\n"
                                 "  1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,"
                                 "0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,"
                                 "0.000000,1.000000;;\n"
                                 " }\n"
                                 " Mesh Tri {\n"
                                 "  3;\n"
                                 "  0.000000;0.000000;0.000000;,\n"
                                 "  0.000000;1.000000;0.000000;,\n"
                                 "  1.000000;0.000000;0.000000;;\n"
                                 "  1;\n"
                                 "  3;0,1,2;;\n"
                                 "  MeshNormals {\n"
                                 "   3;\n"
                                 "   0.000000;0.000000;-1.000000;,\n"
                                 "   0.000000;0.000000;-1.000000;,\n"
                                 "   0.000000;0.000000;-1.000000;;\n"
                                 "   1;\n"
                                 "   3;0,1,2;;\n"
                                 "  }\n"
                                 "  MeshTextureCoords {\n"
                                 "   3;\n"
                                 "   0.000000;1.000000;,\n"
                                 "   0.000000;0.000000;,\n"
                                 "   1.000000;1.000000;;\n"
                                 "  }\n"
                                 "  MeshMaterialList {\n"
                                 "   1;\n"
                                 "   1;\n"
                                 "   0;\n"
                                 "   Material {\n"
                                 "    1.000000;0.500000;0.250000;1.000000;;\n"
                                 "    8.000000;\n"
                                 "    0.100000;0.100000;0.100000;;\n"
                                 "    0.000000;0.000000;0.000000;;\n"
                                 "    TextureFilename {\n"
                                 "     \"Data/X_File/t.bmp\";\n"
                                 "    }\n"
                                 "   }\n"
                                 "  }\n"
                                 " }\n"
                                 "}\n";
    // SingleMesh puts the mesh in one frame of the given name with an identity transform, which is
    // the first block of the expected text.
    EXPECT_EQ(WriteX(SingleMesh("Body", Triangle())), expected);
}

TEST(XWriter, WritesSkinnedAnimatedHierarchies) {
    std::string s = WriteX(Legs());
    EXPECT_EQ(s.rfind("xof 0303txt 0032\n", 0), 0u);
    EXPECT_EQ(Count(s, "{"), Count(s, "}"));
    // Frames nest: Root holds Hip, which holds Knee.
    size_t root = s.find("Frame Root {"), hip = s.find(" Frame Hip {"),
           knee = s.find("  Frame Knee {");
    ASSERT_NE(root, std::string::npos);
    ASSERT_NE(hip, std::string::npos);
    ASSERT_NE(knee, std::string::npos);
    // The searches include leading spaces, so finding " Frame Hip {" and "  Frame Knee {" in this
    // order also proves their nesting depth.
    EXPECT_LT(root, hip);
    EXPECT_LT(hip, knee);
    // The 12 of the box's 24 vertices at its lower end take both bones; a face there touches
    // both bones.
    EXPECT_NE(s.find("XSkinMeshHeader {\n   2;\n   2;\n   2;\n  }"), std::string::npos) << s;
    // The count after the bone name is the number of vertices that bone lists: 24 for Hip and 12
    // for Knee.
    EXPECT_NE(s.find("SkinWeights {\n   \"Hip\";\n   24;"), std::string::npos);
    EXPECT_NE(s.find("SkinWeights {\n   \"Knee\";\n   12;"), std::string::npos);
    // The offset is the inverse of the bone's bind pose: Hip sits one unit up.
    EXPECT_NE(s.find("0.000000,-1.000000,0.000000,1.000000;;\n  }"), std::string::npos);
    // The tick rate is written as a top-level object with no indent.
    EXPECT_NE(s.find("AnimTicksPerSecond {\n 4800;\n}"), std::string::npos);
    // An animation names its frame by a {Knee} reference rather than by nesting.
    EXPECT_NE(s.find("AnimationSet Run {\n Animation {\n  {Knee}\n"), std::string::npos);
    // Rotation keys (type 0) carry w, x, y, z; the second is a quarter turn about x.
    EXPECT_NE(s.find("AnimationKey {\n   0;\n   2;\n   0;4;1.000000,0.000000,0.000000,0.000000;;,\n"
                     "   4800;4;0.707107,0.707107,0.000000,0.000000;;;\n"),
              std::string::npos)
        << s;
    // Position keys are type 2; like the rotation keys above, each key is written as its time, its
    // number of values, then the values.
    EXPECT_NE(s.find("AnimationKey {\n   2;\n   1;\n   0;3;0.000000,-0.500000,0.000000;;;\n"),
              std::string::npos);
    // Two writes of the same model are compared whole, so any unordered or uninitialised output
    // would show up here.
    EXPECT_EQ(s, WriteX(Legs())) << "the same model must give the same bytes";
}

TEST(XWriter, GivesAMeshWithoutMaterialsOneWhiteMaterialAndWritesColours) {
    Mesh m = Triangle();
    // With no materials, the writer supplies one white material and still writes a material list
    // covering every face.
    m.materials.clear();
    // ARGB values: 0xFF0000FF is written as r, g, b, a = 0, 0, 1, 1, and 0x80FFFFFF gives alpha
    // 128/255 = 0.501961, each entry led by its vertex index.
    m.colors = {0xFF0000FFu, 0x80FFFFFFu, 0xFF000000u};
    std::string s = WriteX(SingleMesh("A", m));
    EXPECT_NE(s.find("MeshMaterialList {\n   1;\n   1;\n   0;\n   Material {\n"
                     "    1.000000;1.000000;1.000000;1.000000;;"),
              std::string::npos);
    EXPECT_NE(s.find("MeshVertexColors {\n   3;\n   0;0.000000;0.000000;1.000000;1.000000;;,\n"
                     "   1;1.000000;1.000000;1.000000;0.501961;;,"),
              std::string::npos)
        << s;
}

TEST(XWriter, FormatsNumbersTheSameWayEveryTime) {
    // Numbers use fixed six decimals rounded to nearest, so 0.0000015 becomes 0.000002; negative
    // zero and negatives that round to zero, such as -1e-9, lose their sign.
    const std::pair<float, const char *> cases[] = {
        {0.0f, "0.000000"},  {-0.0f, "0.000000"},      {-1e-9f, "0.000000"},
        {0.5f, "0.500000"},  {-1.25f, "-1.250000"},    {700.0f, "700.000000"},
        {1e-7f, "0.000000"}, {0.0000015f, "0.000002"},
    };
    for (const auto &[v, text] : cases)
        EXPECT_EQ(FormatFloat(v), text) << v;
}

TEST(XWriter, RefusesModelsTheFormatCannotHold) {
    struct Bad {
        const char *why;
        std::function<void(XFile &)> spoil;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case breaks one rule of an otherwise valid model, for example a vertex index of 3 in a
    // three-vertex mesh or a material index of 1 with only one material.
    const Bad cases[] = {
        {"face names a missing vertex", [](XFile &x) { x.frames[0].meshes[0].faces[0][2] = 3; }},
        {"face names a missing material",
         [](XFile &x) { x.frames[0].meshes[0].faceMaterial[0] = 1; }},
        {"normals missing", [](XFile &x) { x.frames[0].meshes[0].normals.pop_back(); }},
        {"frame name with a space", [](XFile &x) { x.frames[0].name = "Left arm"; }},
        {"frame name starting with a digit", [](XFile &x) { x.frames[0].name = "2nd"; }},
        {"empty frame name", [](XFile &x) { x.frames[0].name = ""; }},
        {"two frames of one name", [](XFile &x) { x.frames.push_back(x.frames[0]); }},
        {"skin of a missing frame",
         [](XFile &x) { x.frames[0].meshes[0].skins[0].bone = "Elbow"; }},
        {"skin vertex missing", [](XFile &x) { x.frames[0].meshes[0].skins[0].vertices[0] = 999; }},
        {"animation of a missing frame",
         [](XFile &x) { x.animationSets[0].animations[0].frame = "Toe"; }},
        {"keys out of order",
         [](XFile &x) { x.animationSets[0].animations[0].rotation[1].time = 5; }},
        {"a number that is not finite",
         [nan](XFile &x) { x.frames[0].meshes[0].positions[0].x = nan; }},
        {"texture name with a quote",
         [](XFile &x) { x.frames[0].meshes[0].materials[0].texture = "a\"b"; }},
    };
    for (const Bad &c : cases) {
        XFile x = SingleMesh("Body", Triangle());
        // A skin on the mesh's own frame, Body, with vertex 0 fully weighted and an identity
        // offset, gives the skin cases something to spoil.
        x.frames[0].meshes[0].skins.push_back({"Body", {0}, {1}, Identity()});
        // Two rotation keys at ticks 10 and 20; setting the second to 5 puts it before the first.
        x.animationSets.push_back({"Idle", {{"Body", {{10, Quat{}}, {20, Quat{}}}, {}, {}}}});
        // The unspoilt model must write cleanly, so each throw below is caused by that case's
        // change alone.
        ASSERT_NO_THROW(WriteX(x)) << c.why;
        c.spoil(x);
        EXPECT_THROW(WriteX(x), std::invalid_argument) << c.why;
    }
}

TEST(XWriter, ReadsBackWhatItWrote) {
    // Parsed by a reader that only knows the grammar, the file gives back the model's numbers.
    XFile x = Legs();
    const Mesh &m = x.frames[0].meshes[0];
    std::vector<xtext::Object> top = xtext::Parser(WriteX(x)).Parse();
    // The top level holds exactly the root frame, the tick rate and the one animation set.
    ASSERT_EQ(top.size(), 3u);
    ASSERT_EQ(top[0].type, "Frame");
    EXPECT_EQ(top[0].name, "Root");

    const xtext::Object *mesh = top[0].Child("Mesh");
    ASSERT_NE(mesh, nullptr);
    const auto &v = mesh->numbers;
    size_t n = m.positions.size(), nf = m.faces.size();
    // The mesh's own numbers are the vertex count, three per position, the face count, then four
    // per face (count 3 and three indices); for the 24-vertex, 12-face box that is 1 + 72 + 1 + 48
    // = 122.
    ASSERT_EQ(v.size(), 1 + 3 * n + 1 + 4 * nf);
    ASSERT_EQ(v[0], double(n));
    for (size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(v[1 + 3 * i], m.positions[i].x, 1e-6);
        EXPECT_NEAR(v[2 + 3 * i], m.positions[i].y, 1e-6);
        EXPECT_NEAR(v[3 + 3 * i], m.positions[i].z, 1e-6);
    }
    ASSERT_EQ(v[1 + 3 * n], double(nf));
    for (size_t i = 0; i < nf; ++i) {
        EXPECT_EQ(v[2 + 3 * n + 4 * i], 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(v[3 + 3 * n + 4 * i + k], m.faces[i][k]);
    }
    const xtext::Object *normals = mesh->Child("MeshNormals");
    ASSERT_NE(normals, nullptr);
    // Normals are one per vertex with the same faces, so they have the same number count as the
    // mesh.
    EXPECT_EQ(normals->numbers.size(), 1 + 3 * n + 1 + 4 * nf);
    const xtext::Object *uv = mesh->Child("MeshTextureCoords");
    ASSERT_NE(uv, nullptr);
    ASSERT_EQ(uv->numbers.size(), 1 + 2 * n);
    for (size_t i = 0; i < n; ++i)
        EXPECT_NEAR(uv->numbers[1 + 2 * i + 1], m.uvs[i].y, 1e-6);
    const xtext::Object *list = mesh->Child("MeshMaterialList");
    ASSERT_NE(list, nullptr);
    // The material count, the face count, then one material index per face.
    EXPECT_EQ(list->numbers.size(), 2 + nf);
    ASSERT_EQ(list->Count("Material"), 1u);
    // Eleven numbers: four for diffuse, one for power, three each for specular and emissive; a
    // texture name would be a child, not a number.
    EXPECT_EQ(list->Child("Material")->numbers.size(), 11u);

    ASSERT_EQ(mesh->Count("SkinWeights"), 2u);
    const xtext::Object *lower = mesh->Child("SkinWeights", 1);
    ASSERT_EQ(lower->strings.size(), 1u);
    EXPECT_EQ(lower->strings[0], "Knee");
    // The vertex count, then the vertex indices and weights, then the 16 offset numbers; for Knee
    // that is 1 + 24 + 16 = 41, and the last is the matrix's bottom-right 1.
    EXPECT_EQ(lower->numbers.size(), 1 + 2 * m.skins[1].vertices.size() + 16);
    EXPECT_NEAR(lower->numbers.back(), 1.0, 1e-6);

    // Child returns the first Frame under Root, which is Hip.
    const xtext::Object *hip = top[0].Child("Frame");
    ASSERT_NE(hip, nullptr);
    EXPECT_EQ(hip->name, "Hip");
    ASSERT_NE(hip->Child("Frame"), nullptr);
    EXPECT_EQ(hip->Child("Frame")->name, "Knee");
    // Matrices are written row by row, so element 13 is row 3, column 1: Hip's translation of 1 in
    // y.
    EXPECT_EQ(hip->Child("FrameTransformMatrix")->numbers[13], 1.0); // translation y

    EXPECT_EQ(top[1].type, "AnimTicksPerSecond");
    EXPECT_EQ(top[1].numbers, std::vector<double>{4800});
    ASSERT_EQ(top[2].type, "AnimationSet");
    const xtext::Object *anim = top[2].Child("Animation");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->refs, std::vector<std::string>{"Knee"});
    ASSERT_EQ(anim->Count("AnimationKey"), 2u);
    const auto &keys = anim->Child("AnimationKey")->numbers;
    // The key type and key count, then six numbers per rotation key: the time, the value count 4,
    // and w, x, y, z.
    ASSERT_EQ(keys.size(), 2u + 2 * 6);
    // The first key fills indices 2 to 7, so the second key's time is at 8, its count at 9 and its
    // w at 10, which is cos 45° for the quarter turn.
    EXPECT_EQ(keys[8], 4800); // the second key's time
    EXPECT_NEAR(keys[10], 0.707107, 1e-6);
}
