// The first boss: a big mouse standing on its hind legs, with an afro, two jointed arms and
// round eyes. Every part is modelled in the boss's own space at its rest place (origin at
// the base centre, +z forward), since the game turns each part about its joint:
//   afro      hinge parallel to x through (0, 4.8, -3.1), at the back of the head;
//   upper arm shoulder (+-3.4, 2.7, 0), hanging down to the elbow;
//   forearm   elbow (+-3.4, 1.2, 0.5), reaching forward to the hand, the right one at
//             (3.1, 0.5, 2.5) where the boss holds its fireball.
// The skin (a 256 x 256 picture) is fur across its middle, a light belly at the bottom and
// tight dark curls across the top half, so each part samples the band it needs; the eyes
// use the mice's eye sheet, projected from the front so the pupil looks ahead.
#include "assetgen/core/registry.h"
#include "assetgen/mesh/xwriter.h"
#include "boss_parts.h"

#include <cmath>

namespace {

using namespace assetgen;
using namespace assetgen::mesh;
using namespace assetgen::boss;

// Skin bands (v ranges of the boss picture).
constexpr Band kCurls{0.04f, 0.42f};
constexpr Band kFur{0.52f, 0.62f};
constexpr Band kBelly{0.74f, 0.96f};

// A rounded limb from a to b: a tube with a ball at each end.
void Limb(Mesh &m, Vec3 a, Vec3 b, float r, uint32_t mat) {
    m.Add(InBand(Cylinder(r, 1.0f, 16), kFur), Along(a, b), mat);
    m.Add(InBand(Sphere(r, 16, 8), kFur), Translate(a.x, a.y, a.z), mat);
    m.Add(InBand(Sphere(r, 16, 8), kFur), Translate(b.x, b.y, b.z), mat);
}

Mesh Body() {
    Mesh m;
    m.name = "BobBody";
    uint32_t fur = m.AddMaterial(Tint(0xFFFFFF));
    uint32_t belly = m.AddMaterial(Tint(0xFFF4EC));
    uint32_t pink = m.AddMaterial(Tint(0xF4A0B4, 20, 0.3f));
    uint32_t ink = m.AddMaterial(Tint(0x2A2024, 30, 0.5f));

    // A pear of a body, wide at the hips.
    m.Add(InBand(Lathe({{0, 0},
                        {1.9f, 0.05f},
                        {2.9f, 0.6f},
                        {3.25f, 1.8f},
                        {3.2f, 3.0f},
                        {2.8f, 4.3f},
                        {2.0f, 5.3f},
                        {0, 5.8f}},
                       32),
                 kFur),
          Scale(1.0f, 1.0f, 1.15f), fur);
    // The belly patch bulges a little in front.
    m.Add(InBand(Sphere(1.0f, 24, 12), kBelly), Scale(2.3f, 2.3f, 1.2f) * Translate(0, 2.3f, 2.55f),
          belly);
    // Head, snout and nose, looking ahead.
    m.Add(InBand(Sphere(2.35f, 28, 14), kFur), Scale(1, 0.95f, 1.05f) * Translate(0, 5.0f, 2.2f),
          fur);
    m.Add(InBand(Sphere(1.0f, 20, 10), kFur), Scale(1.35f, 1.1f, 2.2f) * Translate(0, 4.4f, 4.4f),
          fur);
    m.Add(InBand(Sphere(0.55f, 16, 8), kBelly), Translate(0, 4.55f, 6.4f), pink);
    // A grin under the snout.
    m.Add(Torus(0.7f, 0.09f, 20, 6), Scale(1, 0.5f, 1) * RotateX(-12) * Translate(0, 3.55f, 5.0f),
          ink);
    // Ears: round, pink inside, standing up on either side of the afro.
    for (float s : {-1.0f, 1.0f}) {
        Mat4 ear = Scale(1.3f, 1.3f, 0.35f) * RotateY(s * 25) * Translate(s * 2.15f, 6.45f, 2.4f);
        m.Add(InBand(Sphere(1.0f, 20, 10), kFur), ear, fur);
        m.Add(InBand(Sphere(1.0f, 20, 10), kBelly),
              Scale(0.9f, 0.9f, 0.25f) * RotateY(s * 25) * Translate(s * 2.2f, 6.4f, 2.62f), pink);
        // Feet, flat and pink-soled.
        m.Add(InBand(Sphere(1.0f, 16, 8), kFur),
              Scale(1.0f, 0.45f, 1.6f) * Translate(s * 1.6f, 0.45f, 1.6f), fur);
        m.Add(InBand(Sphere(0.9f, 16, 8), kBelly),
              Scale(0.9f, 0.2f, 1.45f) * Translate(s * 1.6f, 0.2f, 1.75f), pink);
    }
    // The tail curls up behind.
    Vec3 prev{0, 0.8f, -3.4f};
    for (int i = 1; i <= 10; ++i) {
        float t = float(i) / 10.0f;
        Vec3 p{0.4f * std::sin(t * 3.0f), 0.8f + 2.6f * t * t, -3.4f - 1.3f * std::sin(t * 2.2f)};
        m.Add(InBand(Cylinder(0.22f - 0.1f * t, 1.0f, 10), kBelly), Along(prev, p), pink);
        m.Add(InBand(Sphere(0.22f - 0.1f * t, 10, 5), kBelly), Translate(p.x, p.y, p.z), pink);
        prev = p;
    }
    return m;
}

Mesh Afro() {
    Mesh m;
    m.name = "BobAfro";
    uint32_t hair = m.AddMaterial(Tint(0xFFFFFF, 8, 0.15f));
    // A big round mop over the head, hinged at its back edge; puffs around it break the
    // outline so it reads as hair from any side.
    m.Add(InBand(Sphere(1.0f, 32, 16), kCurls), Scale(3.1f, 2.3f, 3.0f) * Translate(0, 7.0f, 0.6f),
          hair);
    const int kPuffs = 14;
    for (int i = 0; i < kPuffs; ++i) {
        float a = 6.2831853f * float(i) / float(kPuffs);
        float y = 6.9f + 0.5f * std::sin(a * 3.0f);
        m.Add(InBand(Sphere(1.05f, 14, 8), kCurls),
              Translate(2.75f * std::sin(a), y, 0.6f + 2.65f * std::cos(a)), hair);
    }
    for (int i = 0; i < 5; ++i) {
        float a = 6.2831853f * float(i) / 5.0f;
        m.Add(InBand(Sphere(1.1f, 14, 8), kCurls),
              Translate(1.3f * std::sin(a), 8.7f, 0.6f + 1.3f * std::cos(a)), hair);
    }
    // The back of the mop comes down to the hinge.
    m.Add(InBand(Sphere(1.0f, 20, 10), kCurls), Scale(2.4f, 1.2f, 1.0f) * Translate(0, 5.3f, -2.4f),
          hair);
    return m;
}

Mesh UpperArm(float s) {
    Mesh m;
    m.name = s > 0 ? "BobArmR" : "BobArmL";
    uint32_t fur = m.AddMaterial(Tint(0xFFFFFF));
    Limb(m, {s * 3.45f, 2.7f, 0}, {s * 3.5f, 1.2f, 0.45f}, 0.78f, fur);
    return m;
}

Mesh Forearm(float s) {
    Mesh m;
    m.name = s > 0 ? "BobForearmR" : "BobForearmL";
    uint32_t fur = m.AddMaterial(Tint(0xFFFFFF));
    uint32_t pink = m.AddMaterial(Tint(0xF4A0B4, 20, 0.3f));
    Vec3 hand{s * 3.1f, 0.5f, 2.5f};
    Limb(m, {s * 3.45f, 1.2f, 0.5f}, {s * 3.2f, 0.62f, 2.0f}, 0.62f, fur);
    // A round pink paw with three stubby fingers.
    m.Add(InBand(Sphere(0.72f, 16, 8), kBelly), Translate(hand.x, hand.y, hand.z), pink);
    for (int k = -1; k <= 1; ++k)
        m.Add(InBand(Sphere(0.28f, 10, 6), kBelly),
              Translate(hand.x + s * 0.1f + 0.3f * float(k), hand.y - 0.15f, hand.z + 0.62f), pink);
    return m;
}

// Two eyeballs set into the face, textured with a front projection of the eye sheet.
Mesh Eyes() {
    Mesh m;
    m.name = "BobEye";
    uint32_t eye = m.AddMaterial(Tint(0xFFFFFF, 40, 0.6f));
    const float r = 0.85f;
    for (float s : {-1.0f, 1.0f}) {
        Mesh ball = Sphere(r, 20, 10);
        for (size_t i = 0; i < ball.positions.size(); ++i) {
            Vec3 p = ball.positions[i];
            ball.uvs[i] = {0.5f + 0.5f * p.x / r, 0.5f - 0.5f * p.y / r};
        }
        m.Add(ball, Scale(1, 1.15f, 0.8f) * RotateY(s * 18) * Translate(s * 1.05f, 5.55f, 4.05f),
              eye);
    }
    return m;
}

Bytes Write(const char *frame, const Mesh &m) {
    return WriteXBytes(SingleMesh(frame, m));
}

#define BOB "Data/X_File/マウス/ボス/"
Register body(BOB "ボブ(ボディ).x", [] { return Write("Body", Body()); });
Register afro(BOB "ボブ(アフロ).x", [] { return Write("Afro", Afro()); });
Register armR(BOB "ボブ(右腕).x", [] { return Write("ArmR", UpperArm(1)); });
Register foreR(BOB "ボブ(右腕２).x", [] { return Write("ForearmR", Forearm(1)); });
Register armL(BOB "ボブ(左腕).x", [] { return Write("ArmL", UpperArm(-1)); });
Register foreL(BOB "ボブ(左腕２).x", [] { return Write("ForearmL", Forearm(-1)); });
Register eye(BOB "ボブ(目).x", [] { return Write("Eye", Eyes()); });
#undef BOB

} // namespace
