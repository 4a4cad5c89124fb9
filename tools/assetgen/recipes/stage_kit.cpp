/*
 * Builds stage prop meshes in world units and writes them out. Panel, BlockFront, Tube, Mound and
 * Rock each append vertices through Vert and faces through Tri to the one mesh m_, so shapes added
 * to a Prop accumulate into a single object. Tri orients each triangle by a hint normal rather
 * than trusting the order of its corners. Scaled then moves a copy of the mesh into the prop's own
 * space, and WriteProp serialises that copy as one named frame.
 */
#include "stage_kit.h"
#include "assetgen/mesh/xwriter.h"

#include <algorithm>
#include <cmath>

namespace assetgen::stagekit {

using mesh::Cross;
using mesh::Dot;
using mesh::Length;
using mesh::Normalize;

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Rounds up, with a small tolerance so exact multiples gain no extra cell: 100/50 gives 2, 101/50
// gives 3, and a zero length still gives 1.
int Cells(float len, float cell) {
    return std::max(1, int(std::ceil(len / cell - 0.001f)));
}

// Deterministic per (i, seed); keeps the low 16 bits, so the result lies in 0..1.
float Hash(int i, int seed) {
    uint32_t h = uint32_t(i) * 2654435761u ^ uint32_t(seed) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xFFFF) / 65535.0f;
}
} // namespace

// Example: x0 0 and x1 128 in a 256 atlas give u0 = 0.5/256 and u1 = 127.5/256.
Rect Pixels(int x0, int y0, int x1, int y1, int atlas) {
    float s = float(atlas);
    return {(float(x0) + 0.5f) / s, (float(y0) + 0.5f) / s, (float(x1) - 0.5f) / s,
            (float(y1) - 0.5f) / s};
}

// Material 0, which Tri assigns to every face.
Prop::Prop() {
    mesh::Material white;
    white.diffuse = {1, 1, 1, 1};
    m_.AddMaterial(white);
}

// Normalises n here, so callers may pass directions of any length; the returned index is the new
// vertex's position in all three arrays.
uint32_t Prop::Vert(Vec3 p, Vec3 n, float u, float v) {
    m_.positions.push_back(p);
    m_.normals.push_back(Normalize(n));
    m_.uvs.push_back({u, v});
    return uint32_t(m_.positions.size() - 1);
}

// Wound so that the face is seen from the side n points to.
void Prop::Tri(uint32_t a, uint32_t b, uint32_t c, Vec3 n) {
    // Near-zero area triangles are dropped, though their vertices stay in the mesh; otherwise the
    // corners are swapped when the face normal opposes n.
    Vec3 fn = Cross(m_.positions[b] - m_.positions[a], m_.positions[c] - m_.positions[a]);
    if (Length(fn) < 1e-9f) return;
    if (Dot(fn, n) < 0) std::swap(b, c);
    m_.faces.push_back({a, b, c});
    m_.faceMaterial.push_back(0);
}

void Prop::Panel(Vec3 o, Vec3 eu, Vec3 ev, Vec3 n, Rect r, float cell) {
    // Each cell gets four fresh vertices carrying the whole of r, so the picture repeats per cell:
    // an eu of 120 units with cell 50 gives 3 cells across.
    int nu = Cells(Length(eu), cell), nv = Cells(Length(ev), cell);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            Vec3 p0 = o + eu * (float(i) / float(nu)) + ev * (float(j) / float(nv));
            Vec3 du = eu * (1.0f / float(nu)), dv = ev * (1.0f / float(nv));
            uint32_t a = Vert(p0, n, r.u0, r.v0), b = Vert(p0 + du, n, r.u1, r.v0);
            uint32_t c = Vert(p0 + du + dv, n, r.u1, r.v1), d = Vert(p0 + dv, n, r.u0, r.v1);
            Tri(a, b, c, n);
            Tri(a, c, d, n);
        }
}

void Prop::Block(Vec3 lo, Vec3 hi, Rect side, Rect top, float cell) {
    BlockFront(lo, hi, side, top, side, cell);
}

void Prop::BlockFront(Vec3 lo, Vec3 hi, Rect side, Rect top, Rect front, float cell) {
    // Origins and edge vectors are chosen so each panel's normal points out of the box; the bottom
    // uses the top picture.
    float w = hi.x - lo.x, h = hi.y - lo.y, d = hi.z - lo.z;
    // Each side is drawn upright: picture right along the face, picture down toward -y.
    Panel({lo.x, hi.y, lo.z}, {w, 0, 0}, {0, -h, 0}, {0, 0, -1}, front, cell);
    Panel({hi.x, hi.y, hi.z}, {-w, 0, 0}, {0, -h, 0}, {0, 0, 1}, side, cell);
    Panel({hi.x, hi.y, lo.z}, {0, 0, d}, {0, -h, 0}, {1, 0, 0}, side, cell);
    Panel({lo.x, hi.y, hi.z}, {0, 0, -d}, {0, -h, 0}, {-1, 0, 0}, side, cell);
    Panel({lo.x, hi.y, hi.z}, {w, 0, 0}, {0, 0, -d}, {0, 1, 0}, top, cell);
    Panel({lo.x, lo.y, lo.z}, {w, 0, 0}, {0, 0, d}, {0, -1, 0}, top, cell);
}

void Prop::Tube(Vec3 c, float outer, float inner, float length, int slices, Rect r) {
    float z0 = c.z - length * 0.5f, z1 = c.z + length * 0.5f;
    // Lengthwise cuts of about 50 units, matching Panel's default cell; each slice takes its own
    // strip of r across u, while every segment spans the full v range.
    int segs = Cells(length, 50.0f);
    for (int i = 0; i < slices; ++i) {
        float a0 = 2 * kPi * float(i) / float(slices), a1 = 2 * kPi * float(i + 1) / float(slices);
        Vec3 d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
        float u0 = r.u0 + (r.u1 - r.u0) * float(i) / float(slices);
        float u1 = r.u0 + (r.u1 - r.u0) * float(i + 1) / float(slices);
        for (int s = 0; s < segs; ++s) {
            float za = z0 + length * float(s) / float(segs);
            float zb = z0 + length * float(s + 1) / float(segs);
            for (int side = 0; side < 2; ++side) {
                float rad = side == 0 ? outer : inner;
                // The inner wall flips its normals inward so it is seen from inside the pipe.
                float sign = side == 0 ? 1.0f : -1.0f;
                Vec3 n0 = d0 * sign, n1 = d1 * sign;
                uint32_t a = Vert(c + d0 * rad + Vec3{0, 0, za - c.z}, n0, u0, r.v0);
                uint32_t b = Vert(c + d1 * rad + Vec3{0, 0, za - c.z}, n1, u1, r.v0);
                uint32_t e = Vert(c + d1 * rad + Vec3{0, 0, zb - c.z}, n1, u1, r.v1);
                uint32_t f = Vert(c + d0 * rad + Vec3{0, 0, zb - c.z}, n0, u0, r.v1);
                // Outward from the axis for the outer wall, inward for the inner; only its
                // direction matters to Tri.
                Vec3 mid = (d0 + d1) * sign;
                Tri(a, b, e, mid);
                Tri(a, e, f, mid);
            }
        }
        // A flat ring between the outer and inner radius closes each end.
        for (int end = 0; end < 2; ++end) {
            float z = end == 0 ? z0 : z1;
            Vec3 n{0, 0, end == 0 ? -1.0f : 1.0f};
            uint32_t a = Vert(c + d0 * outer + Vec3{0, 0, z - c.z}, n, u0, r.v0);
            uint32_t b = Vert(c + d1 * outer + Vec3{0, 0, z - c.z}, n, u1, r.v0);
            uint32_t e = Vert(c + d1 * inner + Vec3{0, 0, z - c.z}, n, u1, r.v1);
            uint32_t f = Vert(c + d0 * inner + Vec3{0, 0, z - c.z}, n, u0, r.v1);
            Tri(a, b, e, n);
            Tri(a, e, f, n);
        }
    }
}

void Prop::Mound(Vec3 c, float radius, const float *heights, int rings, int slices, Rect r) {
    // Ring k lies at radius (1 - k / (rings - 1)) x radius with height heights[k].
    auto point = [&](int k, int i) {
        // Needs rings of at least 2; the last ring has radius zero and forms the top point. i
        // equal to slices returns to angle 2π, matching i = 0, which closes the seam.
        float rad = radius * (1.0f - float(k) / float(rings - 1));
        float a = 2 * kPi * float(i) / float(slices);
        return c + Vec3{rad * std::sin(a), heights[k], rad * std::cos(a)};
    };
    for (int k = 0; k + 1 < rings; ++k)
        for (int i = 0; i < slices; ++i) {
            Vec3 p00 = point(k, i), p01 = point(k, i + 1), p10 = point(k + 1, i),
                 p11 = point(k + 1, i + 1);
            Vec3 n = Normalize(Cross(p01 - p00, p10 - p00));
            // Face normals point upward; the u picture repeats every 4 slices and v every 2 rings.
            if (n.y < 0) n = n * -1.0f;
            float fu0 = r.u0 + (r.u1 - r.u0) * float(i % 4) / 4.0f;
            float fu1 = r.u0 + (r.u1 - r.u0) * float(i % 4 + 1) / 4.0f;
            float fv0 = r.v0 + (r.v1 - r.v0) * float(k % 2) / 2.0f;
            float fv1 = r.v0 + (r.v1 - r.v0) * float(k % 2 + 1) / 2.0f;
            uint32_t a = Vert(p00, n, fu0, fv0), b = Vert(p01, n, fu1, fv0);
            uint32_t e = Vert(p11, n, fu1, fv1), f = Vert(p10, n, fu0, fv1);
            Tri(a, b, e, {0, 1, 0});
            Tri(a, e, f, {0, 1, 0});
        }
    // The floor under the mound closes it.
    for (int i = 0; i < slices; ++i) {
        // A fan from the centre to the rim at c.y, seen from below.
        uint32_t a = Vert(c, {0, -1, 0}, r.u0, r.v0);
        Vec3 p0 = point(0, i), p1 = point(0, i + 1);
        p0.y = p1.y = c.y;
        uint32_t b = Vert(p0, {0, -1, 0}, r.u1, r.v0), e = Vert(p1, {0, -1, 0}, r.u1, r.v1);
        Tri(a, b, e, {0, -1, 0});
    }
}

void Prop::Rock(Vec3 c, Vec3 size, int seed, Rect r) {
    const int slices = 10, stacks = 6;
    std::vector<uint32_t> idx;
    auto radius = [&](int i, int j) {
        // Poles keep radius 1 so the top and bottom rows meet in one point; i % slices gives the
        // seam column the same radius as column 0.
        if (j == 0 || j == stacks) return 1.0f;
        return 0.8f + 0.35f * Hash(i % slices + j * 31, seed);
    };
    for (int j = 0; j <= stacks; ++j)
        for (int i = 0; i <= slices; ++i) {
            float t = kPi * float(j) / float(stacks), p = 2 * kPi * float(i) / float(slices);
            float k = radius(i, j);
            Vec3 n{std::sin(t) * std::sin(p), std::cos(t), std::sin(t) * std::cos(p)};
            // The normal is the unperturbed sphere direction, not the bumpy surface's true normal.
            Vec3 pos{n.x * size.x * k, n.y * size.y * k, n.z * size.z * k};
            idx.push_back(Vert(c + pos, n, r.u0 + (r.u1 - r.u0) * float(i) / float(slices),
                               r.v0 + (r.v1 - r.v0) * float(j) / float(stacks)));
        }
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            // Rows are pushed in order, so b and e are the next vertices along their rows.
            uint32_t a = idx[size_t(j * (slices + 1) + i)], b = a + 1;
            uint32_t d = idx[size_t((j + 1) * (slices + 1) + i)], e = d + 1;
            // a + e − 2c points from the centre out through the quad, giving Tri the outward side.
            Vec3 out = m_.positions[a] + m_.positions[e] - c * 2.0f;
            Tri(a, b, e, out);
            Tri(a, e, d, out);
        }
}

mesh::Mesh Prop::Scaled(Vec3 placement, Vec3 scale) const {
    // Works on a copy; m_ is unchanged. Example with kScale13: a point 320 units right of
    // placement gets x = 2.
    mesh::Mesh m = m_;
    for (auto &p : m.positions)
        p = {(p.x - placement.x) / scale.x, (p.y - placement.y) / scale.y,
             (p.z - placement.z) / scale.z};
    for (auto &n : m.normals)
        n = Normalize({n.x * scale.x, n.y * scale.y, n.z * scale.z});
    return m;
}

Bytes WriteProp(const std::string &frame, const Prop &p, Vec3 placement, Vec3 scale) {
    mesh::Mesh m = p.Scaled(placement, scale);
    m.name = frame + "Mesh";
    return mesh::WriteXBytes(mesh::SingleMesh(frame, m));
}

} // namespace assetgen::stagekit
