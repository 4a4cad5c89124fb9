// The builder's primitives. Each one computes its vertex normals from the exact surface; the
// triangles are then wound from those normals (see Tri), so no primitive can come out
// inside-out by a slip in its index order.
#include "assetgen/mesh/mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen::mesh {

static constexpr float kPi = 3.14159265358979323846f;

static uint32_t Vert(Mesh &m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(Normalize(n));
    m.uvs.push_back(uv);
    return uint32_t(m.positions.size() - 1);
}

// Adds a triangle wound clockwise as seen from the side its vertex normals face. Triangles
// with no area (at a pole or a point of the profile on the axis) are left out.
static void Tri(Mesh &m, uint32_t a, uint32_t b, uint32_t c) {
    Vec3 fn = Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (Length(fn) < 1e-9f) return;
    Vec3 vn = m.normals[a] + m.normals[b] + m.normals[c];
    if (Dot(fn, vn) < 0) std::swap(b, c);
    m.faces.push_back({a, b, c});
    m.faceMaterial.push_back(0);
}

static void Quad(Mesh &m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(m, a, b, c);
    Tri(m, a, c, d);
}

static void CheckSegments(int n, int least, const char *what) {
    if (n < least) throw std::invalid_argument(std::string(what) + ": too few segments");
}

Mesh Box(Vec3 size) {
    Mesh m;
    Vec3 h = size * 0.5f;
    // For each face: its normal, and the directions of the picture's right and down.
    struct Side {
        Vec3 n, right, down;
    };
    const Side sides[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},  // front, toward the default viewer
        {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},  // back
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // right
        {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   // top
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   // bottom
    };
    for (const Side &s : sides) {
        auto corner = [&](float u, float v) {
            Vec3 p = s.n + s.right * (2 * u - 1) + s.down * (2 * v - 1);
            return Vert(m, {p.x * h.x, p.y * h.y, p.z * h.z}, s.n, {u, v});
        };
        uint32_t a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
        Quad(m, a, b, c, d);
    }
    return m;
}

Mesh Quad(float width, float height) {
    Mesh m;
    float w = width * 0.5f, h = height * 0.5f;
    Vec3 n{0, 0, -1};
    uint32_t a = Vert(m, {-w, h, 0}, n, {0, 0}), b = Vert(m, {w, h, 0}, n, {1, 0});
    uint32_t c = Vert(m, {w, -h, 0}, n, {1, 1}), d = Vert(m, {-w, -h, 0}, n, {0, 1});
    Quad(m, a, b, c, d);
    return m;
}

Mesh Sphere(float radius, int slices, int stacks) {
    CheckSegments(slices, 3, "sphere");
    CheckSegments(stacks, 2, "sphere");
    Mesh m;
    for (int j = 0; j <= stacks; ++j) {
        float t = kPi * float(j) / float(stacks);
        // The poles are exact, so the triangles that meet there are recognised as empty.
        float st = j == 0 || j == stacks ? 0.0f : std::sin(t);
        float ct = j == 0 ? 1.0f : (j == stacks ? -1.0f : std::cos(t));
        for (int i = 0; i <= slices; ++i) {
            float p = 2 * kPi * float(i) / float(slices);
            Vec3 n{st * std::sin(p), ct, st * std::cos(p)};
            Vert(m, n * radius, n, {float(i) / float(slices), float(j) / float(stacks)});
        }
    }
    int row = slices + 1;
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            uint32_t a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            Quad(m, a, b, c, d);
        }
    return m;
}

// A flat disc of `slices` at height y facing up (+1) or down (-1), mapped like a label.
static void Cap(Mesh &m, float radius, float y, float facing, int slices) {
    uint32_t centre = Vert(m, {0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    uint32_t first = uint32_t(m.positions.size());
    for (int i = 0; i <= slices; ++i) {
        float p = 2 * kPi * float(i) / float(slices);
        float s = std::sin(p), c = std::cos(p);
        Vert(m, {s * radius, y, c * radius}, {0, facing, 0}, {0.5f + 0.5f * s, 0.5f - 0.5f * c});
    }
    for (int i = 0; i < slices; ++i)
        Tri(m, centre, first + i, first + i + 1);
}

Mesh Cylinder(float radius, float height, int slices) {
    CheckSegments(slices, 3, "cylinder");
    Mesh m;
    float h = height * 0.5f;
    for (int i = 0; i <= slices; ++i) {
        float p = 2 * kPi * float(i) / float(slices);
        Vec3 n{std::sin(p), 0, std::cos(p)};
        float u = float(i) / float(slices);
        Vert(m, {n.x * radius, h, n.z * radius}, n, {u, 0});
        Vert(m, {n.x * radius, -h, n.z * radius}, n, {u, 1});
    }
    for (int i = 0; i < slices; ++i)
        Quad(m, 2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);
    Cap(m, radius, h, 1, slices);
    Cap(m, radius, -h, -1, slices);
    return m;
}

Mesh Cone(float radius, float height, int slices) {
    CheckSegments(slices, 3, "cone");
    Mesh m;
    float h = height * 0.5f;
    // The side's normal leans up by the slope; the tip gets one vertex per slice so each
    // slice keeps its own normal there.
    float len = std::sqrt(radius * radius + height * height);
    float ny = radius / len, nr = height / len;
    for (int i = 0; i <= slices; ++i) {
        float p = 2 * kPi * float(i) / float(slices);
        Vert(m, {std::sin(p) * radius, -h, std::cos(p) * radius},
             {std::sin(p) * nr, ny, std::cos(p) * nr}, {float(i) / float(slices), 1});
    }
    uint32_t tips = uint32_t(m.positions.size());
    for (int i = 0; i < slices; ++i) {
        float p = 2 * kPi * (float(i) + 0.5f) / float(slices);
        Vert(m, {0, h, 0}, {std::sin(p) * nr, ny, std::cos(p) * nr},
             {(float(i) + 0.5f) / float(slices), 0});
    }
    for (int i = 0; i < slices; ++i)
        Tri(m, tips + i, i, i + 1);
    Cap(m, radius, -h, -1, slices);
    return m;
}

Mesh Torus(float major, float minor, int majorSegments, int minorSegments) {
    CheckSegments(majorSegments, 3, "torus");
    CheckSegments(minorSegments, 3, "torus");
    Mesh m;
    for (int i = 0; i <= majorSegments; ++i) {
        float p = 2 * kPi * float(i) / float(majorSegments);
        Vec3 out{std::sin(p), 0, std::cos(p)};
        for (int j = 0; j <= minorSegments; ++j) {
            float q = 2 * kPi * float(j) / float(minorSegments);
            Vec3 n = out * std::cos(q) + Vec3{0, std::sin(q), 0};
            Vert(m, out * major + n * minor, n,
                 {float(i) / float(majorSegments), float(j) / float(minorSegments)});
        }
    }
    int row = minorSegments + 1;
    for (int i = 0; i < majorSegments; ++i)
        for (int j = 0; j < minorSegments; ++j) {
            uint32_t a = i * row + j, b = a + 1, c = a + row + 1, d = a + row;
            Quad(m, a, b, c, d);
        }
    return m;
}

Mesh Lathe(const std::vector<Vec2> &profile, int slices) {
    CheckSegments(slices, 3, "lathe");
    if (profile.size() < 2) throw std::invalid_argument("lathe: a profile needs two points");
    size_t n = profile.size();
    auto same = [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; };
    // The outward normal of a profile segment going from a to b (bottom to top, radius > 0
    // on the right): the tangent turned a quarter.
    auto segNormal = [](Vec2 a, Vec2 b) {
        float dx = b.x - a.x, dy = b.y - a.y, l = std::sqrt(dx * dx + dy * dy);
        return l > 0 ? Vec2{dy / l, -dx / l} : Vec2{0, 0};
    };
    // Texture v runs along the profile's length, so pictures do not stretch on steep parts.
    std::vector<float> along(n, 0);
    for (size_t k = 1; k < n; ++k) {
        float dx = profile[k].x - profile[k - 1].x, dy = profile[k].y - profile[k - 1].y;
        along[k] = along[k - 1] + std::sqrt(dx * dx + dy * dy);
    }
    float total = along[n - 1] > 0 ? along[n - 1] : 1;
    Mesh m;
    std::vector<uint32_t> row(n); // first vertex of each point's ring
    for (size_t k = 0; k < n; ++k) {
        // A point repeated in the profile is a crease: each copy takes only its own side.
        bool creaseBelow = k > 0 && same(profile[k - 1], profile[k]);
        bool creaseAbove = k + 1 < n && same(profile[k], profile[k + 1]);
        Vec2 nb = k > 0 && !creaseBelow ? segNormal(profile[k - 1], profile[k]) : Vec2{};
        Vec2 na = k + 1 < n && !creaseAbove ? segNormal(profile[k], profile[k + 1]) : Vec2{};
        Vec2 pn{nb.x + na.x, nb.y + na.y};
        float pl = std::sqrt(pn.x * pn.x + pn.y * pn.y);
        if (pl > 0) pn = {pn.x / pl, pn.y / pl};
        row[k] = uint32_t(m.positions.size());
        for (int i = 0; i <= slices; ++i) {
            float p = 2 * kPi * float(i) / float(slices);
            float s = std::sin(p), c = std::cos(p);
            Vert(m, {s * profile[k].x, profile[k].y, c * profile[k].x}, {s * pn.x, pn.y, c * pn.x},
                 {float(i) / float(slices), 1 - along[k] / total});
        }
    }
    for (size_t k = 0; k + 1 < n; ++k) {
        if (same(profile[k], profile[k + 1])) continue;
        uint32_t lo = row[k], hi = row[k + 1];
        for (int i = 0; i < slices; ++i)
            Quad(m, lo + i, lo + i + 1, hi + i + 1, hi + i);
    }
    return m;
}

// Twice the signed area of a polygon in the x-y plane (positive when counter-clockwise with
// y up).
static float SignedArea2(const std::vector<Vec2> &p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 &u = p[i];
        const Vec2 &v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

// True when two edges that do not share a corner touch or cross.
static bool EdgesCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    auto side = [](Vec2 p, Vec2 q, Vec2 r) {
        float v = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    auto within = [](Vec2 p, Vec2 q, Vec2 r) { // r on the segment p-q, given collinear
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
               std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
    };
    int d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && within(a, b, c)) || (d2 == 0 && within(a, b, d)) ||
           (d3 == 0 && within(c, d, a)) || (d4 == 0 && within(c, d, b));
}

static bool IsSimple(const std::vector<Vec2> &p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue; // neighbours share a corner
            if (EdgesCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

// Ear clipping of a simple counter-clockwise polygon into triangles of outline indices.
static std::vector<std::array<uint32_t, 3>> Triangulate(const std::vector<Vec2> &p) {
    std::vector<uint32_t> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        idx[i] = uint32_t(i);
    std::vector<std::array<uint32_t, 3>> tris;
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    auto inside = [&](Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
        return cross(a, b, q) >= 0 && cross(b, c, q) >= 0 && cross(c, a, q) >= 0;
    };
    size_t guard = 0;
    while (idx.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                     ic = idx[(i + 1) % idx.size()];
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            if (cross(a, b, c) <= 0) continue; // reflex or flat corner: not an ear
            bool blocked = false;
            for (uint32_t j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (inside(p[j], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            tris.push_back({ia, ib, ic});
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped || ++guard > p.size() * p.size())
            throw std::invalid_argument("extrude: the outline is not a simple polygon");
    }
    tris.push_back({idx[0], idx[1], idx[2]});
    return tris;
}

Mesh Extrude(const std::vector<Vec2> &outline, float depth) {
    if (outline.size() < 3) throw std::invalid_argument("extrude: an outline needs three points");
    std::vector<Vec2> p = outline;
    float area2 = SignedArea2(p);
    if (std::fabs(area2) < 1e-9f) throw std::invalid_argument("extrude: the outline has no area");
    if (!IsSimple(p)) throw std::invalid_argument("extrude: the outline crosses itself");
    if (area2 < 0) std::reverse(p.begin(), p.end());
    size_t n = p.size();
    float h = depth * 0.5f;
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2 &q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    float w = x1 - x0 > 0 ? x1 - x0 : 1, hh = y1 - y0 > 0 ? y1 - y0 : 1;
    Mesh m;
    // Sides: one flat quad per edge; u runs around the outline.
    float perimeter = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        perimeter += std::hypot(b.x - a.x, b.y - a.y);
    }
    float run = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        float len = std::hypot(b.x - a.x, b.y - a.y);
        if (len <= 0) continue;
        // Counter-clockwise outline: the outside is on the right of each edge.
        Vec3 nrm{(b.y - a.y) / len, -(b.x - a.x) / len, 0};
        float u0 = run / perimeter, u1 = (run + len) / perimeter;
        uint32_t v0 = Vert(m, {a.x, a.y, -h}, nrm, {u0, 0});
        uint32_t v1 = Vert(m, {b.x, b.y, -h}, nrm, {u1, 0});
        uint32_t v2 = Vert(m, {b.x, b.y, h}, nrm, {u1, 1});
        uint32_t v3 = Vert(m, {a.x, a.y, h}, nrm, {u0, 1});
        Quad(m, v0, v1, v2, v3);
        run += len;
    }
    auto tris = Triangulate(p);
    for (float side : {-1.0f, 1.0f}) {
        uint32_t first = uint32_t(m.positions.size());
        for (const Vec2 &q : p)
            Vert(m, {q.x, q.y, side * h}, {0, 0, side}, {(q.x - x0) / w, (y1 - q.y) / hh});
        for (const auto &t : tris)
            Tri(m, first + t[0], first + t[1], first + t[2]);
    }
    return m;
}

} // namespace assetgen::mesh
