// Vector and matrix arithmetic of the builder, and the Mesh record's own operations.
#include "assetgen/mesh/mesh.h"

#include <cmath>
#include <stdexcept>

namespace assetgen::mesh {

// Multiplying degrees by this gives radians (pi / 180).
static constexpr float kDegToRad = 0.017453292519943295f;

Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
Vec3 Normalize(Vec3 a) {
    float l = Length(a);
    // The zero vector is returned unchanged instead of being divided by zero.
    return l > 0 ? a * (1.0f / l) : a;
}

Mat4 Identity() {
    return Mat4{};
}

Mat4 Translate(float x, float y, float z) {
    Mat4 r;
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Mat4 Scale(float x, float y, float z) {
    Mat4 r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

// With row vectors, +y maps to (0, c, s), so RotateX(90) turns +y onto +z.
Mat4 RotateX(float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat4 r;
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

// RotateY(90) sends +x to -z and +z to +x.
Mat4 RotateY(float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat4 r;
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

// RotateZ(90) sends +x to +y.
Mat4 RotateZ(float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat4 r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

// The product is a times b, so p * (a * b) equals (p * a) * b and a is applied to the point first.
Mat4 operator*(const Mat4 &a, const Mat4 &b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

// The point is taken with w = 1, so the fourth row adds the translation; the fourth column is
// never read.
Vec3 TransformPoint(const Mat4 &m, Vec3 p) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

Vec3 TransformVector(const Mat4 &m, Vec3 v) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// This uses only the upper-left 3 x 3 part; a negative result means the transform mirrors, which
// Add relies on.
float Determinant3(const Mat4 &m) {
    const auto &a = m.m;
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// A near-singular matrix, such as Scale(0, 1, 1), throws. The 3 x 3 part becomes the adjugate
// divided by the determinant.
Mat4 InverseAffine(const Mat4 &m) {
    float det = Determinant3(m);
    if (std::fabs(det) < 1e-12f) throw std::invalid_argument("matrix cannot be inverted");
    const auto &a = m.m;
    Mat4 r;
    float inv = 1.0f / det;
    r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    // The translation row goes through the inverted 3 x 3 part, negated.
    Vec3 t{a[3][0], a[3][1], a[3][2]};
    // Since q = p * L + t, solving gives p = q * L^-1 - t * L^-1. For Translate(2, 0, 0) that
    // gives a translation of (-2, 0, 0).
    Vec3 it = TransformVector(r, t);
    r.m[3][0] = -it.x;
    r.m[3][1] = -it.y;
    r.m[3][2] = -it.z;
    return r;
}

Vec3 TransformNormal(const Mat4 &m, Vec3 n) {
    // The inverse transpose, applied to a row vector, is n * (M^-1)^T: the rows of M^-1
    // dotted with n.
    Mat4 lin = m;
    // Translation has no effect on a normal. A singular xf still makes InverseAffine throw.
    lin.m[3][0] = lin.m[3][1] = lin.m[3][2] = 0;
    Mat4 inv = InverseAffine(lin);
    // With Scale(2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before normalising, so it
    // leans away from the stretched axis.
    Vec3 r{Dot(n, {inv.m[0][0], inv.m[0][1], inv.m[0][2]}),
           Dot(n, {inv.m[1][0], inv.m[1][1], inv.m[1][2]}),
           Dot(n, {inv.m[2][0], inv.m[2][1], inv.m[2][2]})};
    return Normalize(r);
}

// The quaternion uses half the angle: 180 degrees about y gives roughly (0, 0, 1, 0).
Quat AxisAngle(Vec3 axis, float deg) {
    Vec3 a = Normalize(axis);
    float h = deg * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {std::cos(h), a.x * s, a.y * s, a.z * s};
}

// The index is the size before the push, and faces refer to the material by that index.
uint32_t Mesh::AddMaterial(const Material &m) {
    materials.push_back(m);
    return uint32_t(materials.size() - 1);
}

void Mesh::Add(const Mesh &part, const Mat4 &xf, uint32_t material) {
    if (part.normals.size() != part.positions.size() || part.uvs.size() != part.positions.size())
        throw std::invalid_argument(
            "mesh part without a normal and a texture coordinate per vertex");
    // The part's indices are shifted past the existing vertices: with 24 vertices already present,
    // a part face {0, 1, 2} becomes {24, 25, 26}.
    uint32_t base = uint32_t(positions.size());
    // For example, Scale(-1, 1, 1) has a determinant of -1, and swapping two corners restores the
    // clockwise winding.
    bool mirror = Determinant3(xf) < 0;
    // Colours must stay one per vertex: a part without them gets opaque white.
    bool withColors = !colors.empty() || !part.colors.empty();
    // When the first coloured part arrives after uncoloured ones, the earlier vertices are
    // back-filled with white so colours stay parallel to positions. From then on, every later part
    // adds colours.
    if (withColors && colors.empty()) colors.assign(positions.size(), 0xFFFFFFFFu);
    for (size_t i = 0; i < part.positions.size(); ++i) {
        positions.push_back(TransformPoint(xf, part.positions[i]));
        // Each vertex re-inverts xf, so a singular xf throws from inside this loop.
        normals.push_back(TransformNormal(xf, part.normals[i]));
        uvs.push_back(part.uvs[i]);
        if (withColors) colors.push_back(part.colors.empty() ? 0xFFFFFFFFu : part.colors[i]);
    }
    for (const Face &f : part.faces) {
        Face g{f[0] + base, f[1] + base, f[2] + base};
        if (mirror) std::swap(g[1], g[2]);
        faces.push_back(g);
        faceMaterial.push_back(material);
    }
}

// Missing colours are filled with white first. The range is clipped to the vertex count: first 10,
// count 5 on a 12-vertex mesh paints only vertices 10 and 11.
void Mesh::PaintVertices(uint32_t firstVertex, uint32_t count, uint32_t argb) {
    if (colors.size() < positions.size()) colors.resize(positions.size(), 0xFFFFFFFFu);
    for (uint32_t i = firstVertex; i < firstVertex + count && i < colors.size(); ++i)
        colors[i] = argb;
}

void Mesh::ComputeNormals() {
    // Normals are accumulated from zero. A vertex used by no face stays zero, because Normalize
    // leaves zero alone.
    normals.assign(positions.size(), Vec3{});
    for (const Face &f : faces) {
        // The cross product's length is twice the area, so big faces weigh more.
        Vec3 n = Cross(positions[f[1]] - positions[f[0]], positions[f[2]] - positions[f[0]]);
        for (uint32_t v : f)
            normals[v] = normals[v] + n;
    }
    for (Vec3 &n : normals)
        n = Normalize(n);
}

SkinWeights BoneWeights(const Mesh &m, const std::string &bone, const Mat4 &bindPose,
                        const std::function<float(Vec3)> &weight) {
    // The offset is the inverse of the bind pose, so a singular bind pose throws. Vertices with a
    // weight of zero or less are skipped, and vertices and weights stay parallel.
    SkinWeights s{bone, {}, {}, InverseAffine(bindPose)};
    for (uint32_t v = 0; v < m.positions.size(); ++v) {
        float w = weight(m.positions[v]);
        if (w <= 0) continue;
        s.vertices.push_back(v);
        s.weights.push_back(w);
    }
    return s;
}

void NormalizeWeights(Mesh &m) {
    // at() throws std::out_of_range when a skin names a vertex beyond the positions.
    std::vector<float> total(m.positions.size(), 0);
    for (const SkinWeights &s : m.skins)
        for (size_t i = 0; i < s.vertices.size(); ++i)
            total.at(s.vertices[i]) += s.weights[i];
    // Every vertex is checked before any division, so none divides by zero. A mesh with vertices
    // but no skins throws here.
    for (size_t v = 0; v < total.size(); ++v)
        if (total[v] <= 0)
            throw std::invalid_argument("mesh \"" + m.name + "\": vertex " + std::to_string(v) +
                                        " belongs to no bone");
    // A vertex with weights 0.2 and 0.6 ends with 0.25 and 0.75.
    for (SkinWeights &s : m.skins)
        for (size_t i = 0; i < s.vertices.size(); ++i)
            s.weights[i] /= total[s.vertices[i]];
}

} // namespace assetgen::mesh
