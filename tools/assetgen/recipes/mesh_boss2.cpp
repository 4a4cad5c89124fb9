// The second boss: a cocky mouse that hovers on a metal jet ring, arms crossed, wearing
// shades and a smirk. One mesh, centred on its hover point (the game places it there and
// turns it whole), about half the first boss's height. The skin's polished metal band
// dresses the ring and the jet; the rest samples the fur.
#include "assetgen/core/registry.h"
#include "assetgen/mesh/xwriter.h"
#include "boss_parts.h"

namespace {

using namespace assetgen;
using namespace assetgen::mesh;
using namespace assetgen::boss;

constexpr Band kMetal{0.39f, 0.53f};
constexpr Band kFur{0.62f, 0.95f};
constexpr Vec2 kPlain{0.5f, 0.8f};

Mesh Hover() {
    Mesh m;
    m.name = "HoverMouse";
    uint32_t fur = m.AddMaterial(Tint(0xFFFFFF));
    uint32_t metal = m.AddMaterial(Tint(0xFFFFFF, 60, 0.9f));
    uint32_t pink = m.AddMaterial(Tint(0xF4A0B4, 20, 0.3f));
    uint32_t shades = m.AddMaterial(Tint(0x101018, 80, 1.0f));
    uint32_t flame = m.AddMaterial(Tint(0xFFB040));

    // Round body and head, the head tipped back a little: it looks down its nose at the hero.
    m.Add(InBand(Sphere(1, 24, 12), kFur), Scale(1.0f, 1.05f, 0.95f) * Translate(0, -0.25f, 0),
          fur);
    m.Add(InBand(Sphere(0.85f, 24, 12), kFur), RotateX(-10) * Translate(0, 0.95f, 0.15f), fur);
    m.Add(InBand(Sphere(1, 16, 8), kFur), Scale(0.45f, 0.38f, 0.6f) * Translate(0, 0.85f, 0.85f),
          fur);
    m.Add(Pinned(Sphere(0.17f, 12, 6), kPlain), Translate(0, 0.93f, 1.45f), pink);
    // Wrap-around shades and a lopsided smirk.
    m.Add(Pinned(Sphere(1, 24, 8), kPlain), Scale(0.8f, 0.2f, 0.45f) * Translate(0, 1.18f, 0.62f),
          shades);
    m.Add(Pinned(Torus(0.24f, 0.04f, 16, 6), kPlain),
          Scale(1, 0.45f, 1) * RotateZ(15) * RotateX(-25) * Translate(0.12f, 0.62f, 0.95f), shades);
    for (float s : {-1.0f, 1.0f}) {
        // Ears swept back.
        m.Add(InBand(Sphere(1, 16, 8), kFur),
              Scale(0.5f, 0.5f, 0.14f) * RotateY(s * 20) * Translate(s * 0.72f, 1.62f, -0.05f),
              fur);
        m.Add(Pinned(Sphere(1, 16, 8), kPlain),
              Scale(0.38f, 0.38f, 0.08f) * RotateY(s * 20) * Translate(s * 0.74f, 1.62f, 0.04f),
              pink);
        // Arms folded across the chest, each hand tucked under the other elbow.
        Vec3 shoulder{s * 0.85f, 0.15f, 0.1f}, elbow{s * 0.75f, -0.25f, 0.75f},
            hand{-s * 0.45f, -0.05f, 0.9f};
        for (auto [a, b] : {std::pair{shoulder, elbow}, std::pair{elbow, hand}}) {
            m.Add(InBand(Cylinder(0.17f, 1, 12), kFur), Along(a, b), fur);
            m.Add(InBand(Sphere(0.17f, 12, 6), kFur), Translate(b.x, b.y, b.z), fur);
        }
        m.Add(Pinned(Sphere(0.2f, 12, 6), kPlain), Translate(hand.x, hand.y, hand.z), pink);
        // Feet dangling over the ring.
        m.Add(InBand(Sphere(1, 12, 6), kFur),
              Scale(0.25f, 0.18f, 0.38f) * Translate(s * 0.4f, -1.3f, 0.35f), fur);
    }
    // The jet ring at the waist and the nozzle below, with its flame.
    m.Add(InBand(Torus(1.2f, 0.2f, 32, 10), kMetal), RotateX(6) * Translate(0, -0.55f, 0), metal);
    m.Add(InBand(Cylinder(0.45f, 0.3f, 20), kMetal), Translate(0, -1.3f, -0.1f), metal);
    m.Add(Pinned(Cone(0.35f, 0.5f, 16), kPlain), RotateX(180) * Translate(0, -1.7f, -0.1f), flame);
    // A thin tail curling out behind.
    Vec3 prev{0, -0.7f, -0.9f};
    for (int i = 1; i <= 6; ++i) {
        float t = float(i) / 6.0f;
        Vec3 p{0.3f * t, -0.7f + 0.9f * t * t, -0.9f - 0.6f * t};
        m.Add(Pinned(Cylinder(0.07f, 1, 8), kPlain), Along(prev, p), pink);
        prev = p;
    }
    return m;
}

Register hover("Data/X_File/マウス/ボス２/ジョニー.x",
               [] { return WriteXBytes(SingleMesh("Hover", Hover())); });

} // namespace
