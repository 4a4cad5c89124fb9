// The mesh builder: models for the Data folder are assembled in code from primitives (boxes,
// spheres, cylinders, cones, tori, lathes, extrusions), each placed by a transform and given a
// material, then written as text .x by xwriter.h.
//
// Conventions are the game's: a left-handed world with +y up, row vectors (a point is
// transformed as p * M, translation in the fourth row), and front faces wound clockwise when
// seen from outside. With those, cross(b - a, c - a) of every triangle points out of the solid,
// which is what the builder guarantees and what the tests check.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen::mesh {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
float Length(Vec3 a);
Vec3 Normalize(Vec3 a); // the zero vector stays zero

// A 4 x 4 matrix in row-vector form: m[3][0..2] is the translation.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

Mat4 Identity();
Mat4 Translate(float x, float y, float z);
Mat4 Scale(float x, float y, float z);
// Rotations by an angle in degrees, turning the way the game's rotation functions do.
Mat4 RotateX(float deg);
Mat4 RotateY(float deg);
Mat4 RotateZ(float deg);
Mat4 operator*(const Mat4 &a, const Mat4 &b); // a acts first
Vec3 TransformPoint(const Mat4 &m, Vec3 p);
Vec3 TransformVector(const Mat4 &m, Vec3 v); // no translation
// Normals go through the inverse transpose of the 3 x 3 part, then are made unit length.
Vec3 TransformNormal(const Mat4 &m, Vec3 n);
float Determinant3(const Mat4 &m);
// Inverse of an affine matrix (the fourth column is (0, 0, 0, 1)); used for bone offsets.
Mat4 InverseAffine(const Mat4 &m);

// A unit quaternion (w, x, y, z) for rotation keys.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
};
Quat AxisAngle(Vec3 axis, float deg);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Material {
    Color diffuse{1, 1, 1, 1};
    float power = 0;
    Color specular{0, 0, 0, 1};
    Color emissive{0, 0, 0, 1};
    std::string texture; // written as TextureFilename when not empty
};

// Bone influence of one mesh: the vertices a bone moves, their weights, and the offset matrix
// that takes the mesh from its bind pose into the bone's space.
struct SkinWeights {
    std::string bone;
    std::vector<uint32_t> vertices;
    std::vector<float> weights;
    Mat4 offset;
};

using Face = std::array<uint32_t, 3>;

// One mesh: vertex attributes stored side by side (normals, texture coordinates and colours
// have one entry per position), faces with a material index each.
struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> colors; // 0xAARRGGBB per vertex; empty when the mesh has none
    std::vector<Face> faces;
    std::vector<uint32_t> faceMaterial;
    std::vector<Material> materials;
    std::vector<SkinWeights> skins;

    // Adds a material and returns its index, which is also its subset number.
    uint32_t AddMaterial(const Material &m);
    // Appends a part, transformed by xf, with every face in material `material`. A mirroring
    // transform reverses the part's winding so that its faces still point outwards.
    void Add(const Mesh &part, const Mat4 &xf, uint32_t material);
    // Gives every vertex the same colour (creating the colour array when it is missing).
    void PaintVertices(uint32_t firstVertex, uint32_t count, uint32_t argb);
    // Recomputes smooth vertex normals from the faces (area-weighted).
    void ComputeNormals();
};

// ---- skinning --------------------------------------------------------------------------------
// The influence of one bone: weight(p) for each vertex at its bind-pose position p (vertices
// of weight 0 are left out). `bindPose` is the bone frame's combined matrix in the bind pose;
// the offset matrix is its inverse, taking the mesh into the bone's space.
SkinWeights BoneWeights(const Mesh &m, const std::string &bone, const Mat4 &bindPose,
                        const std::function<float(Vec3)> &weight);
// Scales each vertex's weights over all the mesh's bones so they sum to 1. A vertex that no
// bone moves would stay behind when the limb moves: that throws std::invalid_argument.
void NormalizeWeights(Mesh &m);

// ---- primitives ------------------------------------------------------------------------------
// Every primitive is centred on the origin unless stated, has unit normals and texture
// coordinates in 0..1, and is a closed surface (edges are shared across its seams by position).

// A single-sided rectangle in the x-y plane facing -z (toward the default viewer), showing the
// whole picture upright: u grows to +x, v grows downwards. The only open primitive.
Mesh Quad(float width, float height);
// A box of the given full size, each face with its own four vertices and the whole picture.
Mesh Box(Vec3 size);
// A latitude-longitude sphere: `slices` around y, `stacks` from pole to pole.
Mesh Sphere(float radius, int slices, int stacks);
// An upright cylinder from y = -height/2 to +height/2, with flat caps.
Mesh Cylinder(float radius, float height, int slices);
// An upright cone with its base at y = -height/2 and its tip at +height/2.
Mesh Cone(float radius, float height, int slices);
// A ring around y: `major` is the radius to the tube's centre, `minor` the tube's radius.
Mesh Torus(float major, float minor, int majorSegments, int minorSegments);
// Turns a profile (x = radius >= 0, y = height), listed from bottom to top, about the y axis.
// Points with radius 0 close the surface there. Normals follow the profile's slope, so a
// smooth profile gives a smooth body.
Mesh Lathe(const std::vector<Vec2> &profile, int slices);
// Extrudes a simple polygon outline in the x-y plane (either winding) along z, from
// z = -depth/2 to +depth/2, with flat caps. The caps use the picture's x-y mapping of the
// outline's bounding box; the sides run around it.
Mesh Extrude(const std::vector<Vec2> &outline, float depth);

} // namespace assetgen::mesh
