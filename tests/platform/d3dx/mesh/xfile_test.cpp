// The .x reader over good and damaged files.
#include "platform/d3dx/mesh/x_fixtures.h"
#include "platform/d3dx/xfile.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using qm::x::File;
using qm::x::ParseX;

// Each expectation follows from the Cube fixture. Face 1 is the second quad, vertices 4 to 7. Face
// 3's normal indices are all 3 because every corner of a face uses that face's normal. The
// material list alternates 0, 1 over the six faces.
TEST(XReader, ReadsTheCubeWithItsMaterialsNormalsAndCoordinates) {
    File f;
    std::string err;
    ASSERT_TRUE(ParseX(xfix::Cube(), "cube.x", &f, &err)) << err;
    ASSERT_EQ(f.frames.size(), 1u);
    EXPECT_EQ(f.frames[0].name, "Box");
    ASSERT_EQ(f.frames[0].meshes.size(), 1u);
    const qm::x::Mesh &m = f.frames[0].meshes[0];
    EXPECT_EQ(m.name, "BoxMesh");
    EXPECT_EQ(m.positions.size(), 24u);
    ASSERT_EQ(m.faces.size(), 6u);
    EXPECT_EQ(m.faces[1], (std::vector<uint32_t>{4, 5, 6, 7}));
    EXPECT_EQ(m.normals.size(), 6u);
    EXPECT_EQ(m.normalFaces[3], (std::vector<uint32_t>{3, 3, 3, 3}));
    EXPECT_EQ(m.uvs.size(), 24u);
    EXPECT_EQ(m.faceMaterials, (std::vector<uint32_t>{0, 1, 0, 1, 0, 1}));
    ASSERT_EQ(m.materials.size(), 2u);
    EXPECT_FLOAT_EQ(m.materials[0].diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(m.materials[0].power, 8.0f);
    EXPECT_FLOAT_EQ(m.materials[0].specular.g, 0.5f);
    EXPECT_EQ(m.materials[0].texture, "");
    // Blue's diffuse alpha is 0.5 and its emissive colour is 0.1, 0.2, 0.3, so b is the third
    // value.
    EXPECT_FLOAT_EQ(m.materials[1].diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(m.materials[1].emissive.b, 0.3f);
    EXPECT_EQ(m.materials[1].texture, "tex.png");
}

// The strip's frames nest Root, Bone0, Bone1. Bone1's transform has _42 = 1 because the fourth row
// of its matrix is 0,1,0,1, a one-unit move up y.
TEST(XReader, ReadsTheSkinnedStripWithFramesWeightsAndKeys) {
    File f;
    std::string err;
    ASSERT_TRUE(ParseX(xfix::Strip(), "strip.x", &f, &err)) << err;
    ASSERT_EQ(f.frames.size(), 1u);
    const qm::x::Frame &root = f.frames[0];
    ASSERT_EQ(root.children.size(), 1u);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].name, "Bone1");
    EXPECT_FLOAT_EQ(root.children[0].children[0].transform._42, 1.0f);
    const qm::x::Mesh &m = root.meshes[0];
    EXPECT_TRUE(m.hasSkinHeader);
    ASSERT_EQ(m.skins.size(), 2u);
    EXPECT_EQ(m.skins[1].bone, "Bone1");
    EXPECT_EQ(m.skins[1].vertices, (std::vector<uint32_t>{2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(m.skins[1].weights[0], 0.5f);
    // Bone1's offset matrix moves by -1 in y, bringing its vertices from the bone's height back to
    // the bone's origin.
    EXPECT_FLOAT_EQ(m.skins[1].offset._42, -1.0f);
    EXPECT_EQ(f.ticksPerSecond, 100u);
    ASSERT_EQ(f.animationSets.size(), 1u);
    const qm::x::Animation &a = f.animationSets[0].animations[0];
    EXPECT_EQ(a.frame, "Bone1");
    ASSERT_EQ(a.rotation.size(), 2u);
    // Stored w, x, y, z in the file.
    EXPECT_FLOAT_EQ(a.rotation[1].value.w, 0.707107f);
    // Tick 100 holds 90 degrees about z: a quaternion with w = cos 45° and z = sin 45°, both
    // 0.707107.
    EXPECT_FLOAT_EQ(a.rotation[1].value.z, 0.707107f);
    EXPECT_EQ(a.rotation[1].time, 100u);
    // Both position keys hold 0,1,0, Bone1's one-unit lift, so the bend only rotates.
    ASSERT_EQ(a.position.size(), 2u);
    EXPECT_FLOAT_EQ(a.position[0].value.y, 1.0f);
}

TEST(XReader, AcceptsVariantsThatExportersWrite) {
    struct Case {
        const char *name;
        std::string text;
        size_t faces;
    };
    const Case cases[] = {
        // A mesh outside any frame gets a frame of its own.
        {"top-level mesh", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n",
         1},
        // Commas and semicolons interchanged, numbers in exponent form.
        {"loose separators",
         "xof 0303txt 0032\nMesh m { 3, 0,0,0, 1e0,0,0, 0,1.0E+0,0; 1; 3,0,1,2;; }\n", 1},
        // A material declared once at the top and referenced by name.
        {"material reference",
         "xof 0303txt 0032\nMaterial Gold { 1;0.8;0;1;; 5; 1;1;1;; 0;0;0;; }\n"
         "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
         " MeshMaterialList { 1; 1; 0;; {Gold} } }\n",
         1},
        // Fewer material indices than faces: the last holds for the rest.
        {"short material list",
         "xof 0303txt 0032\nMesh { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;; 2; 3;0,1,2;, 3;1,3,2;;\n"
         " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n",
         2},
        // Unknown objects are skipped whole, CRLF line ends and a 64-bit float header.
        {"unknown object",
         "xof 0303txt 0064\r\nHeader { 1; 0; 1; }\r\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; "
         "3;0,1,2;;\r\n Whatever { 1; 2; \"x\"; } }\r\n",
         1},
    };
    // Every variant must yield exactly one frame holding one mesh; for the top-level meshes this
    // means the reader wraps them in a frame.
    for (const Case &c : cases) {
        File f;
        std::string err;
        ASSERT_TRUE(ParseX(c.text, c.name, &f, &err)) << c.name << ": " << err;
        ASSERT_EQ(f.frames.size(), 1u) << c.name;
        ASSERT_EQ(f.frames[0].meshes.size(), 1u) << c.name;
        EXPECT_EQ(f.frames[0].meshes[0].faces.size(), c.faces) << c.name;
    }
    // The same File is parsed into twice and the second check reads frames[0], so a passing run
    // shows ParseX replaces what an earlier call left rather than appending. A null error string
    // is accepted as well.
    File f;
    ASSERT_TRUE(ParseX(cases[2].text, "ref", &f, nullptr));
    EXPECT_FLOAT_EQ(f.frames[0].meshes[0].materials[0].diffuse.g, 0.8f);
    ASSERT_TRUE(ParseX(cases[3].text, "short", &f, nullptr));
    // The short list has one index, 0, for two faces; the last index repeats, giving 0, 0.
    EXPECT_EQ(f.frames[0].meshes[0].faceMaterials, (std::vector<uint32_t>{0, 0}));
}

TEST(XReader, DamagedFilesFailWithTheFileAndLine) {
    struct Case {
        const char *what;
        std::string text;
        int line;
    };
    std::string deep = "xof 0303txt 0032\n";
    for (int i = 0; i < 100; ++i)
        deep += "Frame a {\n";
    const Case cases[] = {
        {"no header", "hello world, this is no mesh", 1},
        {"binary", "xof 0303bin 0032\x01\x02\x03", 1},
        {"truncated", "xof 0303txt 0032\nMesh {\n 3;\n 0;0;0;,\n", 5},
        {"face past the vertices",
         "xof 0303txt 0032\nMesh {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,7;;\n}\n", 2},
        {"count beyond the data", "xof 0303txt 0032\nMesh {\n 4000000000; 0;0;0;;\n}\n", 2},
        {"string not closed",
         "xof 0303txt 0032\nMesh {\n 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n TextureFilename { "
         "\"abc; }\n}\n",
         4},
        {"bad number",
         "xof 0303txt 0032\nMesh {\n 3; 0;0;0;, 1.2.3;0;0;, 0;1;0;; 1; 3;0,1,2;;\n}\n", 3},
        {"missing material",
         "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n MeshMaterialList { 1; "
         "1; 4;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n",
         3},
        {"wrong key size",
         "xof 0303txt 0032\nAnimationSet s {\n Animation {\n  AnimationKey { 0; 1; 0;3;1,0,0;;; "
         "}\n }\n}\n",
         4},
        {"nested too deep", deep, 67},
    };
    for (const Case &c : cases) {
        File f;
        std::string err;
        EXPECT_FALSE(ParseX(c.text, "bad.x", &f, &err)) << c.what;
        // rfind with position 0 can only match at the start, so this checks that err begins with
        // the file name and the expected line.
        EXPECT_EQ(err.rfind("bad.x:" + std::to_string(c.line) + ":", 0), 0u)
            << c.what << ": " << err;
        // A failed parse must leave nothing behind, even when frames were read before the damage.
        EXPECT_TRUE(f.frames.empty()) << c.what;
    }
}

// Truncations and byte changes of good files either parse or fail cleanly; under the
// sanitizer build this also shows that nothing is read out of bounds.
TEST(XReader, DamagedCopiesOfTheFixturesNeverCrash) {
    // A fixed seed makes every run apply the same damage, so a failure can be replayed.
    std::mt19937 rng(1234);
    const std::string sources[] = {xfix::Cube(), xfix::Strip()};
    const char noise[] = "{};,\"<>#/-.0123456789eE xyzMeshFrame\n";
    int failed = 0, runs = 0;
    for (const std::string &src : sources) {
        // Tries every seventh prefix, starting with the empty text at cut 0.
        for (size_t cut = 0; cut < src.size(); cut += 7) {
            File f;
            failed += !ParseX(src.substr(0, cut), "cut.x", &f, nullptr);
            ++runs;
        }
        for (int i = 0; i < 1500; ++i) {
            std::string s = src;
            // Each copy gets one to four edits: a replacement, an erase of up to eight characters,
            // or an insertion. The noise is drawn from punctuation, digits and keywords found in
            // the fixtures.
            int edits = 1 + int(rng() % 4);
            for (int e = 0; e < edits; ++e) {
                size_t at = rng() % s.size();
                switch (rng() % 3) {
                case 0:
                    s[at] = noise[rng() % (sizeof noise - 1)];
                    break;
                case 1:
                    // std::string::erase stops at the end, so a count that runs past it only
                    // shortens the string.
                    s.erase(at, 1 + rng() % 8);
                    break;
                default:
                    s.insert(at, 1, noise[rng() % (sizeof noise - 1)]);
                }
                // Keeps s non-empty so the next rng() % s.size() never divides by zero.
                if (s.empty()) s = "x";
            }
            File f;
            std::string err;
            if (!ParseX(s, "fuzz.x", &f, &err)) {
                ++failed;
                // Failures from damaged input must still begin with the file name.
                EXPECT_EQ(err.rfind("fuzz.x:", 0), 0u) << err;
            }
            ++runs;
        }
    }
    // Most damage is noticed: the reader does not quietly accept anything.
    EXPECT_GT(failed, runs / 4);
}

} // namespace
