// The mouse models: one body per stage, the attachments that tell the kinds apart, whiskers,
// tail and the missile mouse's fittings. The game assembles a mouse from these at draw time
// and binds one picture for all of them: the grey skin (fur, a light belly band and a pink
// corner), or a metal ramp for the tiered mice, whose coordinates come from the normals. So
// every part maps its texture coordinates into one region of the skin, and its material
// colour does the rest: near-white on fur parts, so the metal ramps read true; painted
// colours on the gadgets, which sample the light belly band.
//
// Every part faces +z with its origin 0.15 above the feet (the mouse stands at its ground
// height plus 0.15), and the bodies stay inside the mouse's box (x +-0.3, y +-0.4, z +-0.6).
// The attachments ride on the back around the hinges the game turns them about: the turret at
// (0, 0.6538, -0.46), the guitar at (0, 0.6538, 0.46). The tail's base is at (0, 0.15, -1.1)
// in the stage-1 body's frame; the game shifts it 0.4 and 0.55 forward for the shorter bodies
// of stages 2 and 3, so its root reaches forward into the body and is hidden there.
#include "assetgen/core/registry.h"
#include "assetgen/mesh/xwriter.h"
#include "assetgen/recipes/mesh_mouse.h"

#include <cmath>

namespace assetgen::mouse {

using namespace assetgen::mesh;

Material Paint(uint32_t rgb, float emissive, float power) {
    Material m;
    m.diffuse = {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f,
                 float(rgb & 255) / 255.0f, 1};
    m.emissive = {m.diffuse.r * emissive, m.diffuse.g * emissive, m.diffuse.b * emissive, 1};
    m.power = power;
    if (power > 0) m.specular = {0.4f, 0.4f, 0.4f, 1};
    return m;
}

void AddIn(Mesh &m, Mesh part, const Mat4 &xf, uint32_t material, UvRegion r) {
    for (Vec2 &uv : part.uvs)
        uv = {r.u0 + (r.u1 - r.u0) * uv.x, r.v0 + (r.v1 - r.v0) * uv.y};
    m.Add(part, xf, material);
}

void DropUnusedMaterials(Mesh &m) {
    std::vector<int> remap(m.materials.size(), -1);
    std::vector<Material> kept;
    for (uint32_t &f : m.faceMaterial) {
        if (remap[f] < 0) {
            remap[f] = int(kept.size());
            kept.push_back(m.materials[f]);
        }
        f = uint32_t(remap[f]);
    }
    m.materials = kept;
}

namespace {

float Rad(float deg) {
    return deg * 3.14159265f / 180.0f;
}

// A tube along a path of points, `sides` around, radius tapering from r0 to r1.
Mesh Tube(const std::vector<Vec3> &path, float r0, float r1, int sides) {
    Mesh t;
    int n = int(path.size());
    for (int i = 0; i < n; ++i) {
        Vec3 dir = Normalize(path[std::min(i + 1, n - 1)] - path[std::max(i - 1, 0)]);
        Vec3 side = Normalize(Cross({0, 1, 0}, dir));
        if (Length(side) < 0.5f) side = {1, 0, 0};
        Vec3 up = Cross(dir, side);
        float r = r0 + (r1 - r0) * float(i) / float(n - 1);
        for (int k = 0; k <= sides; ++k) {
            float a = 2 * 3.14159265f * float(k) / float(sides);
            Vec3 nrm = side * std::cos(a) + up * std::sin(a);
            t.positions.push_back(path[i] + nrm * r);
            t.normals.push_back(nrm);
            t.uvs.push_back({float(k) / float(sides), float(i) / float(n - 1)});
        }
    }
    int row = sides + 1;
    for (int i = 0; i + 1 < n; ++i)
        for (int k = 0; k < sides; ++k) {
            uint32_t a = i * row + k, b = a + 1, c = a + row + 1, d = a + row;
            // Outward-facing, clockwise seen from outside.
            t.faces.push_back({a, b, c});
            t.faces.push_back({a, c, d});
        }
    // Round the ends off with small caps so the tube is closed.
    for (int end = 0; end < 2; ++end) {
        int i = end == 0 ? 0 : n - 1;
        Vec3 dir = Normalize(path[end == 0 ? 0 : n - 1] - path[end == 0 ? 1 : n - 2]);
        uint32_t centre = uint32_t(t.positions.size());
        t.positions.push_back(path[i]);
        t.normals.push_back(dir);
        t.uvs.push_back({0.5f, end == 0 ? 0.0f : 1.0f});
        for (int k = 0; k < sides; ++k) {
            uint32_t a = i * row + k, b = a + 1;
            if (end == 0)
                t.faces.push_back({centre, b, a});
            else
                t.faces.push_back({centre, a, b});
        }
    }
    return t;
}

// The head, snout and ears shared by the three bodies: `fur` for fur, `pink` for bare skin.
void AddHead(Mesh &m, uint32_t fur, uint32_t pink, float headZ, float headR, float earScale) {
    AddIn(m, Sphere(1.0f, 10, 6),
          Scale(headR, headR * 0.9f, headR * 1.05f) * Translate(0, 0.14f, headZ), fur, kFur);
    // A pointed snout with the pink nose at its tip, at the whiskers' height.
    AddIn(m, Sphere(1.0f, 8, 5), Scale(0.1f, 0.085f, 0.13f) * Translate(0, 0.17f, headZ + 0.17f),
          fur, kFur);
    AddIn(m, Sphere(0.045f, 6, 4), Translate(0, 0.2f, headZ + 0.29f), pink, kPink);
    // Ears up to the top of the mouse's box (0.4), whatever their size.
    const float r = 0.1f * earScale, y = 0.4f - r;
    for (int s = -1; s <= 1; s += 2) {
        float x = float(s) * 0.13f * earScale;
        Mat4 ear =
            Scale(r, r, 0.025f) * RotateZ(float(s) * -20.0f) * Translate(x, y, headZ - 0.05f);
        AddIn(m, Sphere(1.0f, 8, 4), ear, fur, kFur);
        Mat4 inner = Scale(r * 0.68f, r * 0.68f, 0.012f) * RotateZ(float(s) * -20.0f) *
                     Translate(x, y, headZ - 0.03f);
        AddIn(m, Sphere(1.0f, 6, 4), inner, pink, kPink);
    }
}

void AddFeet(Mesh &m, uint32_t pink, float front, float back) {
    for (int s = -1; s <= 1; s += 2)
        for (float z : {front, back})
            AddIn(m, Sphere(1.0f, 6, 4),
                  Scale(0.06f, 0.035f, 0.08f) * Translate(float(s) * 0.15f, -0.115f, z), pink,
                  kPink);
}

} // namespace

Mesh Body(int stage) {
    Mesh m;
    uint32_t fur = m.AddMaterial(Paint(0xF4F4F4));
    uint32_t belly = m.AddMaterial(Paint(0xFFFFFF));
    uint32_t pink = m.AddMaterial(Paint(0xFFFFFF));
    if (stage == 1) {
        // The yard mouse: a plump pear of a body, the classic grey mouse.
        AddIn(m, Sphere(1.0f, 12, 7), Scale(0.27f, 0.24f, 0.36f) * Translate(0, 0.09f, -0.12f), fur,
              kFur);
        AddIn(m, Sphere(1.0f, 10, 5), Scale(0.2f, 0.15f, 0.28f) * Translate(0, 0.02f, -0.06f),
              belly, kBelly);
        AddHead(m, fur, pink, 0.24f, 0.2f, 1.0f);
        AddFeet(m, pink, 0.12f, -0.32f);
    } else if (stage == 2) {
        // The kitchen mouse: rounder, with a cook's red kerchief at the neck.
        uint32_t cloth = m.AddMaterial(Paint(0xE04030));
        AddIn(m, Sphere(1.0f, 12, 7), Scale(0.29f, 0.25f, 0.32f) * Translate(0, 0.1f, -0.1f), fur,
              kFur);
        AddIn(m, Sphere(1.0f, 10, 5), Scale(0.21f, 0.16f, 0.24f) * Translate(0, 0.02f, -0.04f),
              belly, kBelly);
        AddHead(m, fur, pink, 0.24f, 0.21f, 1.05f);
        AddIn(m, Torus(0.16f, 0.035f, 14, 8), RotateX(70.0f) * Translate(0, 0.1f, 0.12f), cloth,
              kBelly);
        AddIn(m, Cone(0.08f, 0.12f, 8), RotateX(180.0f) * Translate(0, 0.0f, 0.21f), cloth, kBelly);
        AddFeet(m, pink, 0.12f, -0.28f);
    } else {
        // The field mouse: compact and round-eared, in a khaki scout's vest.
        uint32_t vest = m.AddMaterial(Paint(0x8A9A5A));
        AddIn(m, Sphere(1.0f, 12, 7), Scale(0.28f, 0.25f, 0.3f) * Translate(0, 0.1f, -0.12f), fur,
              kFur);
        AddIn(m, Sphere(1.0f, 10, 5), Scale(0.285f, 0.2f, 0.27f) * Translate(0, 0.12f, -0.14f),
              vest, kBelly);
        AddHead(m, fur, pink, 0.24f, 0.2f, 1.15f);
        AddFeet(m, pink, 0.1f, -0.3f);
    }
    return m;
}

Mesh CannonBase(int level) {
    Mesh m;
    uint32_t steel = m.AddMaterial(Paint(0x7C8694, 0, 20));
    uint32_t dark = m.AddMaterial(Paint(0x3A4048, 0, 10));
    uint32_t trim =
        m.AddMaterial(Paint(level == 1 ? 0xE0A030 : (level == 2 ? 0x40A0E0 : 0xE04050)));
    // A saddle on the back, under the turret's hinge.
    AddIn(m, Cylinder(0.17f, 0.08f, 12), Translate(0, 0.37f, -0.32f), dark, kBelly);
    AddIn(m, Cylinder(0.13f + 0.02f * float(level), 0.1f, 12), Translate(0, 0.45f, -0.38f), steel,
          kBelly);
    AddIn(m, Torus(0.14f + 0.02f * float(level), 0.018f, 14, 4), Translate(0, 0.5f, -0.38f), trim,
          kBelly);
    AddIn(m, Box({0.06f, 0.1f, 0.06f}), Translate(0, 0.57f, -0.46f), dark, kBelly);
    if (level >= 2) {
        // Side armour plates.
        for (int s = -1; s <= 1; s += 2)
            AddIn(m, Box({0.03f, 0.12f, 0.26f}),
                  RotateZ(float(s) * 15.0f) * Translate(float(s) * 0.2f, 0.4f, -0.35f), steel,
                  kBelly);
    }
    if (level >= 3) {
        // And a stripe of rivets round the drum.
        for (int k = 0; k < 8; ++k) {
            float a = Rad(45.0f * float(k));
            AddIn(m, Sphere(0.018f, 8, 5),
                  Translate(std::sin(a) * 0.2f, 0.45f, -0.38f + std::cos(a) * 0.2f), trim, kBelly);
        }
    }
    return m;
}

Mesh Turret() {
    Mesh m;
    uint32_t steel = m.AddMaterial(Paint(0x8C96A4, 0, 20));
    uint32_t dark = m.AddMaterial(Paint(0x30343C, 0, 10));
    const Vec3 h{0, 0.6538f, -0.46f};
    AddIn(m, Sphere(1.0f, 10, 6), Scale(0.12f, 0.08f, 0.13f) * Translate(h.x, h.y, h.z), steel,
          kBelly);
    AddIn(m, Cylinder(0.045f, 0.36f, 8), RotateX(90.0f) * Translate(0, h.y, h.z + 0.26f), steel,
          kBelly);
    AddIn(m, Cylinder(0.058f, 0.06f, 8), RotateX(90.0f) * Translate(0, h.y, h.z + 0.43f), dark,
          kBelly);
    return m;
}

Mesh Antenna() {
    Mesh m;
    uint32_t rod = m.AddMaterial(Paint(0xB8C0C8, 0, 30));
    uint32_t glow = m.AddMaterial(Paint(0x60E0FF, 0.6f));
    AddIn(m, Cylinder(0.016f, 0.5f, 8), Translate(0, 0.8f, -0.38f), rod, kBelly);
    for (int k = 0; k < 3; ++k)
        AddIn(m, Torus(0.07f - 0.015f * float(k), 0.012f, 16, 6),
              Translate(0, 0.72f + 0.12f * float(k), -0.38f), rod, kBelly);
    AddIn(m, Sphere(0.05f, 8, 5), Translate(0, 1.07f, -0.38f), glow, kBelly);
    return m;
}

Mesh LongBarrel() {
    Mesh m;
    uint32_t steel = m.AddMaterial(Paint(0x5A6470, 0, 25));
    uint32_t dark = m.AddMaterial(Paint(0x2A2E34, 0, 10));
    uint32_t strap = m.AddMaterial(Paint(0x9A6A3A));
    // A long gun strapped along the back, muzzle over the head.
    AddIn(m, Cylinder(0.05f, 0.95f, 8), RotateX(90.0f) * Translate(0, 0.44f, 0.0f), steel, kBelly);
    AddIn(m, Cylinder(0.07f, 0.08f, 8), RotateX(90.0f) * Translate(0, 0.44f, 0.48f), dark, kBelly);
    AddIn(m, Box({0.14f, 0.1f, 0.3f}), Translate(0, 0.38f, -0.32f), dark, kBelly);
    AddIn(m, Torus(0.24f, 0.02f, 14, 6),
          RotateZ(90.0f) * Scale(1, 1, 0.9f) * Translate(0, 0.14f, -0.2f), strap, kBelly);
    return m;
}

Mesh Bulb() {
    Mesh m;
    uint32_t glass = m.AddMaterial(Paint(0xFFF2A0, 0.55f, 40));
    uint32_t socket = m.AddMaterial(Paint(0xB0A890, 0, 20));
    uint32_t filament = m.AddMaterial(Paint(0xFF8020, 0.9f));
    // A little bulb screwed into the crown of the head.
    AddIn(m, Cylinder(0.05f, 0.08f, 8), Translate(0, 0.37f, 0.2f), socket, kBelly);
    AddIn(m, Torus(0.052f, 0.01f, 10, 4), Translate(0, 0.36f, 0.2f), socket, kBelly);
    AddIn(m, Sphere(0.1f, 11, 7), Translate(0, 0.5f, 0.2f), glass, kBelly);
    AddIn(m, Torus(0.025f, 0.008f, 10, 4), RotateX(90.0f) * Translate(0, 0.5f, 0.2f), filament,
          kBelly);
    return m;
}

Mesh Guitar() {
    Mesh m;
    uint32_t wood = m.AddMaterial(Paint(0xE05A28, 0, 30));
    uint32_t neck = m.AddMaterial(Paint(0x5A3418));
    uint32_t light = m.AddMaterial(Paint(0xF8F0D8));
    // A small guitar held up over the head, its face forward: the body's waist is on the
    // hinge it rocks about, the neck points up.
    const Vec3 h{0, 0.6538f, 0.46f};
    AddIn(m, Cylinder(0.1f, 0.05f, 10), RotateX(90.0f) * Translate(h.x, h.y - 0.06f, h.z), wood,
          kBelly);
    AddIn(m, Cylinder(0.075f, 0.05f, 10), RotateX(90.0f) * Translate(h.x, h.y + 0.07f, h.z), wood,
          kBelly);
    AddIn(m, Cylinder(0.025f, 0.06f, 8), RotateX(90.0f) * Translate(h.x, h.y - 0.02f, h.z + 0.01f),
          light, kBelly);
    AddIn(m, Box({0.02f, 0.3f, 0.035f}), Translate(h.x, h.y + 0.25f, h.z), neck, kBelly);
    AddIn(m, Box({0.025f, 0.07f, 0.05f}), Translate(h.x, h.y + 0.43f, h.z), neck, kBelly);
    return m;
}

Mesh MissileParts() {
    Mesh m;
    uint32_t red = m.AddMaterial(Paint(0xFFFFFF));
    uint32_t nozzle = m.AddMaterial(Paint(0x606468, 0, 20));
    uint32_t flame = m.AddMaterial(Paint(0xFFA030, 0.9f));
    // Fins round the rump and a rocket nozzle where the tail would be.
    for (int k = 0; k < 4; ++k)
        AddIn(m, Box({0.02f, 0.22f, 0.2f}),
              Translate(0, 0.16f, 0) * RotateZ(45.0f + 90.0f * float(k)) *
                  Translate(0, 0.1f, -0.42f),
              red, kFur);
    AddIn(m, Cone(0.12f, 0.16f, 9), RotateX(90.0f) * Translate(0, 0.1f, -0.52f), nozzle, kBelly);
    AddIn(m, Cone(0.08f, 0.16f, 8), RotateX(-90.0f) * Translate(0, 0.1f, -0.66f), flame, kBelly);
    AddIn(m, Cone(0.06f, 0.1f, 8), RotateX(90.0f) * Translate(0, 0.44f, 0.0f), nozzle, kBelly);
    return m;
}

Mesh Whiskers() {
    Mesh m;
    uint32_t hair = m.AddMaterial(Paint(0x303030));
    // Three on each side of the snout, fanned, centred on the spin axis at y = 0.2.
    for (int s = -1; s <= 1; s += 2)
        for (int k = -1; k <= 1; ++k) {
            Mat4 xf = Translate(float(s) * 0.17f, 0, 0) * RotateZ(float(s) * float(k) * 14.0f) *
                      RotateY(float(s) * 10.0f) * Translate(0, 0.2f, 0.45f);
            AddIn(m, Box({0.24f, 0.008f, 0.008f}), xf, hair, kBelly);
        }
    return m;
}

Mesh Tail() {
    Mesh m;
    uint32_t pink = m.AddMaterial(Paint(0xFFFFFF));
    // From inside the rump back to the base at z = -1.1, then a curl up and back.
    std::vector<Vec3> path;
    for (int i = 0; i <= 14; ++i) {
        float t = float(i) / 14.0f;
        float z = -0.42f - 0.68f * std::min(t * 1.6f, 1.0f);
        float y = 0.1f + 0.05f * std::min(t * 1.6f, 1.0f);
        if (t > 0.625f) {
            float c = (t - 0.625f) / 0.375f;
            z = -1.1f - 0.25f * std::sin(c * 1.9f);
            y = 0.15f + 0.3f * (1.0f - std::cos(c * 1.9f));
        }
        path.push_back({0, y, z});
    }
    AddIn(m, Tube(path, 0.035f, 0.014f, 8), Identity(), pink, kPink);
    return m;
}

} // namespace assetgen::mouse

namespace {

using namespace assetgen;
using namespace assetgen::mesh;
using namespace assetgen::mouse;

Bytes Write(const char *name, const Mesh &m) {
    return WriteXBytes(SingleMesh(name, m));
}

Register body1("Data/X_File/マウス/マウスボディ.x", [] { return Write("Body", Body(1)); });
Register body2("Data/X_File/マウス/マウスボディ２.x", [] { return Write("Body", Body(2)); });
Register body3("Data/X_File/マウス/マウスボディ３.x", [] { return Write("Body", Body(3)); });
Register base1("Data/X_File/マウス/キャノンタイプ/砲台.x",
               [] { return Write("Base", CannonBase(1)); });
Register base2("Data/X_File/マウス/キャノンタイプ/砲台Ｌ２.x",
               [] { return Write("Base", CannonBase(2)); });
Register base3("Data/X_File/マウス/キャノンタイプ/砲台Ｌ３.x",
               [] { return Write("Base", CannonBase(3)); });
Register turret("Data/X_File/マウス/キャノンタイプ/砲塔.x",
                [] { return Write("Turret", Turret()); });
Register antenna("Data/X_File/マウス/パルスタイプ/アンテナ.x",
                 [] { return Write("Antenna", Antenna()); });
Register barrel("Data/X_File/マウス/キャノンタイプ/ロングバレル.x",
                [] { return Write("Barrel", LongBarrel()); });
Register bulb("Data/X_File/マウス/豆球タイプ/豆球.x", [] { return Write("Bulb", Bulb()); });
Register guitar("Data/X_File/マウス/パルスタイプ/ギター.x",
                [] { return Write("Guitar", Guitar()); });
Register missile("Data/X_File/マウス/ミサイルタイプ/ミサイルパーツ.x",
                 [] { return Write("Missile", MissileParts()); });
Register whiskers("Data/X_File/マウス/髭改.x", [] { return Write("Whiskers", Whiskers()); });
Register tail("Data/X_File/マウス/尻尾.x", [] { return Write("Tail", Tail()); });

} // namespace
