// The mesh builder's primitives and transforms: the counts the game's buffers will hold, closed
// surfaces, faces wound outwards (clockwise from outside), unit normals that agree with the
// faces, and texture coordinates inside the picture.
#include "assetgen/mesh/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

using namespace assetgen::mesh;

namespace {

// Volume enclosed by the faces; positive only when every face's cross(b - a, c - a) points out.
double SignedVolume(const Mesh &m) {
    double v = 0;
    for (const Face &f : m.faces)
        v += Dot(m.positions[f[0]], Cross(m.positions[f[1]], m.positions[f[2]]));
    return v / 6.0;
}

// Vertices are split at seams and creases, so edges are matched by position. A closed,
// consistently wound surface uses each edge once in each direction.
std::string OpenEdgeReport(const Mesh &m) {
    auto key = [&](uint32_t i) {
        const Vec3 &p = m.positions[i];
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4),
                               std::lround(p.z * 1e4));
    };
    using K = decltype(key(0));
    std::map<std::pair<K, K>, int> count;
    for (const Face &f : m.faces)
        for (int e = 0; e < 3; ++e)
            ++count[{key(f[e]), key(f[(e + 1) % 3])}];
    int bad = 0;
    for (const auto &[edge, n] : count) {
        auto back = count.find({edge.second, edge.first});
        if (n != 1 || back == count.end() || back->second != 1) ++bad;
    }
    return bad ? std::to_string(bad) + " edges not shared once each way" : "";
}

void ExpectWellFormed(const Mesh &m, const std::string &what) {
    ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
    ASSERT_EQ(m.uvs.size(), m.positions.size()) << what;
    ASSERT_EQ(m.faceMaterial.size(), m.faces.size()) << what;
    for (const Vec3 &n : m.normals)
        EXPECT_NEAR(Length(n), 1.0f, 1e-4f) << what;
    for (const Vec2 &t : m.uvs) {
        EXPECT_GE(t.x, 0.0f) << what;
        EXPECT_LE(t.x, 1.0f) << what;
        EXPECT_GE(t.y, 0.0f) << what;
        EXPECT_LE(t.y, 1.0f) << what;
    }
    for (const Face &f : m.faces) {
        Vec3 fn = Normalize(
            Cross(m.positions[f[1]] - m.positions[f[0]], m.positions[f[2]] - m.positions[f[0]]));
        for (uint32_t v : f)
            EXPECT_GT(Dot(fn, m.normals[v]), 0.0f) << what << " vertex " << v;
    }
}

struct ShapeCase {
    const char *name;
    std::function<Mesh()> make;
    size_t vertices, faces;
    double volume, tolerance; // the exact solid's volume; tessellation loses a little
};

} // namespace

TEST(MeshShapes, PrimitivesAreClosedOutwardAndCountedAsExpected) {
    const double pi = 3.14159265358979;
    const ShapeCase cases[] = {
        {"box",
         [] {
             return Box({2, 3, 4});
         },
         24, 12, 24.0, 1e-4},
        {"sphere", [] { return Sphere(1, 16, 8); }, 9 * 17, 2 * 16 * 7, 4 * pi / 3, 0.10},
        {"cylinder", [] { return Cylinder(1, 2, 16); }, 2 * 17 + 2 * 18, 64, 2 * pi, 0.03},
        {"cone", [] { return Cone(1, 2, 16); }, 17 + 16 + 18, 32, 2 * pi / 3, 0.03},
        {"torus", [] { return Torus(2, 0.5f, 24, 12); }, 25 * 13, 2 * 24 * 12,
         2 * pi * pi * 2 * 0.25, 0.07},
        // A capped cylinder turned from a profile with creases at both rims.
        {"lathe",
         [] {
             return Lathe({{0, 0}, {1, 0}, {1, 0}, {1, 2}, {1, 2}, {0, 2}}, 16);
         },
         6 * 17, 16 + 32 + 16, 2 * pi, 0.03},
        // An L: concave, so the caps need real triangulation.
        {"extrusion",
         [] {
             return Extrude({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1);
         },
         4 * 6 + 2 * 6, 2 * 6 + 2 * 4, 3.0, 1e-4},
    };
    for (const ShapeCase &c : cases) {
        Mesh m = c.make();
        EXPECT_EQ(m.positions.size(), c.vertices) << c.name;
        EXPECT_EQ(m.faces.size(), c.faces) << c.name;
        EXPECT_EQ(OpenEdgeReport(m), "") << c.name;
        double v = SignedVolume(m);
        EXPECT_GT(v, 0) << c.name << " is inside-out";
        EXPECT_NEAR(v, c.volume, c.volume * c.tolerance) << c.name;
        ExpectWellFormed(m, c.name);
    }
}

TEST(MeshShapes, ExtrusionTakesEitherWindingAndRefusesBadOutlines) {
    Mesh cw = Extrude({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 2);
    EXPECT_NEAR(SignedVolume(cw), 6.0, 1e-4);
    EXPECT_EQ(OpenEdgeReport(cw), "");

    const std::vector<std::vector<Vec2>> bad = {
        {{0, 0}, {1, 1}},                         // too few points
        {{0, 0}, {1, 1}, {2, 2}},                 // no area
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, 3}}, // crosses itself
    };
    for (const auto &outline : bad)
        EXPECT_THROW(Extrude(outline, 1), std::invalid_argument);
    EXPECT_THROW(Sphere(1, 2, 8), std::invalid_argument);
    EXPECT_THROW(Lathe({{1, 0}}, 8), std::invalid_argument);
}

TEST(MeshShapes, FrontFacesShowTheWholePictureUpright) {
    // A box's front face and a quad (toward a viewer at -z) must show the picture the right
    // way round: u grows to +x and v grows downwards.
    for (const Mesh &m : {Box({2, 2, 2}), Quad(2, 2)}) {
        int frontVertices = 0;
        for (size_t i = 0; i < m.positions.size(); ++i) {
            if (m.normals[i].z > -0.5f) continue;
            ++frontVertices;
            EXPECT_FLOAT_EQ(m.uvs[i].x, (m.positions[i].x + 1) / 2);
            EXPECT_FLOAT_EQ(m.uvs[i].y, (1 - m.positions[i].y) / 2);
        }
        EXPECT_EQ(frontVertices, 4);
        if (m.faces.size() != 2) continue; // the quad alone: both its triangles face -z
        for (const Face &f : m.faces) {
            Vec3 n =
                Cross(m.positions[f[1]] - m.positions[f[0]], m.positions[f[2]] - m.positions[f[0]]);
            EXPECT_LT(n.z, 0);
        }
    }
}

TEST(MeshTransforms, AddKeepsSurfacesOutwardUnderAnyTransform) {
    const std::pair<const char *, Mat4> cases[] = {
        {"moved and turned", RotateY(30) * RotateX(-50) * Translate(3, -2, 1)},
        {"stretched", Scale(3, 0.5f, 1)},
        {"mirrored", Scale(-1, 1, 1)},
        {"mirrored twice", Scale(-1, -2, 1)},
    };
    for (const auto &[name, xf] : cases) {
        Mesh m;
        m.Add(Sphere(1, 12, 6), xf, 0);
        EXPECT_EQ(OpenEdgeReport(m), "") << name;
        EXPECT_GT(SignedVolume(m), 0) << name;
        double expected = SignedVolume(Sphere(1, 12, 6)) * std::fabs(Determinant3(xf));
        EXPECT_NEAR(SignedVolume(m), expected, expected * 1e-3) << name;
        ExpectWellFormed(m, name);
    }
}

TEST(MeshTransforms, RotationsFollowTheGameConvention) {
    // Turning +90 about y takes +z (forward) to +x; about x takes +y to +z; about z takes +x to +y.
    const std::tuple<Mat4, Vec3, Vec3> cases[] = {
        {RotateY(90), {0, 0, 1}, {1, 0, 0}},
        {RotateX(90), {0, 1, 0}, {0, 0, 1}},
        {RotateZ(90), {1, 0, 0}, {0, 1, 0}},
        {Translate(1, 2, 3) * Scale(2, 2, 2), {1, 1, 1}, {4, 6, 8}},
    };
    for (const auto &[m, in, out] : cases) {
        Vec3 r = TransformPoint(m, in);
        EXPECT_NEAR(r.x, out.x, 1e-5f);
        EXPECT_NEAR(r.y, out.y, 1e-5f);
        EXPECT_NEAR(r.z, out.z, 1e-5f);
    }
    Mat4 m = RotateX(20) * Scale(2, 3, 0.5f) * Translate(4, 5, 6);
    Mat4 id = m * InverseAffine(m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
}

TEST(MeshMaterials, PartsKeepTheirSubsetsAndColours) {
    Mesh m;
    Material red, blue;
    red.diffuse = {1, 0, 0, 1};
    blue.diffuse = {0, 0, 1, 1};
    uint32_t r = m.AddMaterial(red), b = m.AddMaterial(blue);
    m.Add(Box({1, 1, 1}), Identity(), r);
    m.Add(Cone(0.5f, 1, 8), Translate(0, 1, 0), b);
    m.PaintVertices(0, 24, 0xFF808080u);
    m.Add(Box({1, 1, 1}), Translate(2, 0, 0), b);

    ASSERT_EQ(m.faceMaterial.size(), 12u + 16u + 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(m.faceMaterial[i], r);
    for (size_t i = 12; i < m.faces.size(); ++i)
        EXPECT_EQ(m.faceMaterial[i], b);
    // Colours stay one per vertex when a part without colours is added after painting.
    ASSERT_EQ(m.colors.size(), m.positions.size());
    EXPECT_EQ(m.colors[0], 0xFF808080u);
    EXPECT_EQ(m.colors.back(), 0xFFFFFFFFu);
}

TEST(MeshNormals, ComputedNormalsMatchTheExactOnesOnASphere) {
    Mesh s = Sphere(2, 24, 12);
    Mesh c = s;
    c.ComputeNormals();
    for (size_t i = 0; i < s.positions.size(); ++i) {
        // Poles and seams see only part of their neighbourhood; the rest must agree closely.
        if (std::fabs(s.normals[i].y) > 0.95f || s.uvs[i].x == 0 || s.uvs[i].x == 1) continue;
        EXPECT_GT(Dot(s.normals[i], c.normals[i]), 0.99f) << i;
    }
}

TEST(MeshSkinning, WeightsShareEachVertexBetweenItsBones) {
    // A shin bent at the knee: the upper half follows the thigh, the lower the shin, and a
    // band around the knee is shared, as the hero's legs are built.
    Mesh leg;
    leg.name = "Leg";
    leg.Add(Lathe({{0, -1}, {0.2f, -1}, {0.2f, -0.1f}, {0.2f, 0.1f}, {0.2f, 1}, {0, 1}}, 8),
            Identity(), 0);
    Mat4 thighPose = Translate(0, 1, 0), shinPose = Translate(0, 0, 0);
    leg.skins.push_back(BoneWeights(leg, "Thigh", thighPose,
                                    [](Vec3 p) { return std::clamp(p.y * 5 + 0.5f, 0.0f, 1.0f); }));
    leg.skins.push_back(BoneWeights(
        leg, "Shin", shinPose, [](Vec3 p) { return std::clamp(0.5f - p.y * 5, 0.0f, 1.0f) * 3; }));
    NormalizeWeights(leg);

    std::vector<float> total(leg.positions.size(), 0);
    std::vector<int> bones(leg.positions.size(), 0);
    for (const SkinWeights &s : leg.skins)
        for (size_t i = 0; i < s.vertices.size(); ++i) {
            total[s.vertices[i]] += s.weights[i];
            ++bones[s.vertices[i]];
        }
    for (size_t v = 0; v < total.size(); ++v) {
        EXPECT_NEAR(total[v], 1.0f, 1e-5f) << v;
        float y = leg.positions[v].y;
        EXPECT_EQ(bones[v], std::fabs(y) < 0.1f ? 2 : 1) << "vertex at height " << y;
    }
    // The offset undoes the bind pose: offset x pose is the identity.
    Mat4 id = leg.skins[0].offset * thighPose;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(id.m[i][j], i == j ? 1.0f : 0.0f, 1e-6f);

    // A vertex left without a bone is refused rather than left behind.
    leg.skins.pop_back();
    EXPECT_THROW(NormalizeWeights(leg), std::invalid_argument);
}
