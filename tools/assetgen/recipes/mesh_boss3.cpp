// The third boss: a warship captained by a pompadoured mouse. Every part is modelled in the
// hull's own space (origin at the bottom centre of the hull, +y up, +z toward the bow), since
// the game scales the whole ship and turns the parts about their joints:
//   hull   footprint about +-66 across and -100..+147 along, deck top at kDeck;
//   head   the captain on the bridge, centred on the vertical axis through the origin, with
//          a gatling barrel at each shoulder;
//   cap    the lid of the forward gun bay, hinged along x through (y 116.4, z 146.8), so it
//          flips forward over the bow when it opens;
//   drill  the ram under the bow, turning about the line parallel to z through (0, 8.5),
//          its tip at z 95.
// The probe mesh the stage's collision uses is a low, round drum in the same space whose top
// is the deck, so the hero stands on the deck wherever the ship is turned.
#include "assetgen/core/registry.h"
#include "assetgen/mesh/xwriter.h"
#include "boss_parts.h"

#include <cmath>
#include <vector>

namespace {

using namespace assetgen;
using namespace assetgen::mesh;
using namespace assetgen::boss;

constexpr float kDeck = 52.0f;    // top of the deck planks
constexpr float kHingeY = 116.4f; // the cap's hinge line
constexpr float kHingeZ = 146.8f;
constexpr float kDrillY = 8.5f; // the drill's spin axis
constexpr float kDrillTip = 95.0f;

// Bands of the captain's picture: the pompadour on top, fur in the middle, the coat below.
constexpr Band kHair{0.05f, 0.24f};
constexpr Band kFur{0.36f, 0.58f};
constexpr Band kCoat{0.76f, 0.96f};
// The picture's plain white corner, so steel and paint show their own colours.
constexpr Vec2 kPlain{0.018f, 0.018f};

// The hull's plan (x across, z along), bow pointing to +z.
std::vector<Vec2> Plan(float bow) {
    return {{-58, -100}, {58, -100}, {66, -70}, {66, 20},  {52, 60},
            {0, bow},    {-52, 60},  {-66, 20}, {-66, -70}};
}

// A slab of the plan between two heights.
Mat4 Slab(float y0, float y1, float sx = 1) {
    return Scale(sx, 1, 1) * RotateX(90) * Translate(0, 0.5f * (y0 + y1), 0);
}

Mesh Hull() {
    Mesh m;
    m.name = "ShipHull";
    uint32_t steel = m.AddMaterial(Tint(0xC4CAD4, 24, 0.4f));
    uint32_t red = m.AddMaterial(Tint(0xB83A30, 10, 0.2f));
    uint32_t white = m.AddMaterial(Tint(0xF4F4F0));
    uint32_t wood = m.AddMaterial(Tint(0xC89860));
    uint32_t dark = m.AddMaterial(Tint(0x2A2E36, 30, 0.5f));
    uint32_t glass = m.AddMaterial(Tint(0x9ED8FF, 40, 0.8f));

    // Red below the waterline, a white stripe, grey topsides that flare out over the drill.
    m.Add(Pinned(Extrude(Plan(70), 18), kPlain), Slab(0, 18, 0.9f), red);
    m.Add(Pinned(Extrude(Plan(104), 3), kPlain), Slab(18, 21, 1.0f), white);
    m.Add(Pinned(Extrude(Plan(112), 29), kPlain), Slab(21, 50, 1.02f), steel);
    m.Add(Pinned(Extrude(Plan(108), 2), kPlain), Slab(50, kDeck, 0.96f), wood);
    // Portholes along both sides.
    for (float s : {-1.0f, 1.0f})
        for (int i = 0; i < 6; ++i) {
            float z = -80 + 22.0f * float(i);
            m.Add(Pinned(Cylinder(4.0f, 3.0f, 12), kPlain),
                  RotateZ(90) * Translate(s * 67.0f, 36, z), glass);
        }
    // The forward gun tower; its open top is the bay the cap closes.
    m.Add(Pinned(Box({40, 56, 85}), kPlain), Translate(0, kDeck + 28, kHingeZ - 42.5f), steel);
    for (float x : {-11.0f, 0.0f, 11.0f}) // missile tubes, seen when the cap is up
        m.Add(Pinned(Cylinder(5.0f, 6.0f, 12), kPlain), Translate(x, kDeck + 59, 132), dark);
    // Bridge deck under the captain, a funnel and a stern turret with twin barrels.
    m.Add(Pinned(Cylinder(34, 22, 24), kPlain), Translate(0, kDeck + 11, 0), steel);
    m.Add(Pinned(Cylinder(13, 44, 20), kPlain), Translate(-0, kDeck + 22, -52), white);
    m.Add(Pinned(Cylinder(13.5f, 8, 20), kPlain), Translate(0, kDeck + 42, -52), dark);
    m.Add(Pinned(Box({40, 16, 28}), kPlain), Translate(0, kDeck + 8, -76), steel);
    for (float s : {-1.0f, 1.0f})
        m.Add(Pinned(Cylinder(3, 1, 10), kPlain),
              Along({s * 8, kDeck + 10, -86}, {s * 8, kDeck + 16, -108}), dark);
    return m;
}

// The captain's head, looking ahead from the bridge.
Mesh Head() {
    Mesh m;
    m.name = "ShipHead";
    uint32_t fur = m.AddMaterial(Tint(0xFFFFFF));
    uint32_t pink = m.AddMaterial(Tint(0xF4A0B4, 20, 0.3f));
    uint32_t ink = m.AddMaterial(Tint(0x202024, 40, 0.6f));
    uint32_t white = m.AddMaterial(Tint(0xFFFFFF, 30, 0.4f));
    uint32_t gun = m.AddMaterial(Tint(0x50565E, 40, 0.7f));
    const float y = kDeck + 22; // raised on the bridge to see over the gun tower

    m.Add(InBand(Cylinder(24, 12, 24), kCoat), Translate(0, y + 6, 0), fur); // the coat collar
    m.Add(InBand(Sphere(26, 28, 14), kFur), Scale(1, 0.92f, 1) * Translate(0, y + 34, 0), fur);
    m.Add(InBand(Sphere(1, 20, 10), kFur), Scale(13, 10, 18) * Translate(0, y + 26, 22), fur);
    m.Add(Pinned(Sphere(5, 14, 7), kPlain), Translate(0, y + 28, 39), pink);
    // A cocky sneer on one side of the snout.
    m.Add(Pinned(Torus(7, 1.2f, 16, 6), kPlain),
          Scale(1, 0.4f, 1) * RotateZ(-12) * RotateX(-20) * Translate(3, y + 19, 28), ink);
    for (float s : {-1.0f, 1.0f}) {
        // Half-lidded eyes under the quiff.
        m.Add(Pinned(Sphere(6, 16, 8), kPlain),
              Scale(1, 1.1f, 0.7f) * Translate(s * 10, y + 38, 21), white);
        m.Add(Pinned(Sphere(3, 12, 6), kPlain), Translate(s * 10, y + 37, 25), ink);
        m.Add(InBand(Sphere(7, 16, 8), kFur),
              Scale(1.05f, 0.5f, 0.8f) * Translate(s * 10, y + 43, 20), fur);
        // Round ears.
        m.Add(InBand(Sphere(1, 20, 10), kFur), Scale(13, 13, 4) * Translate(s * 25, y + 52, -6),
              fur);
        m.Add(Pinned(Sphere(1, 20, 10), kPlain),
              Scale(10, 10, 2) * Translate(s * 25.5f, y + 52, -3.5f), pink);
        // The gatling barrels at the shoulders: their muzzles are where the bullets leave.
        m.Add(Pinned(Cylinder(6, 1, 14), kPlain), Along({s * 30, y + 12, -6}, {s * 30, y + 12, 22}),
              gun);
        for (float a : {0.0f, 120.0f, 240.0f}) {
            float r = 0.017453292f * a;
            Vec3 o{s * 30 + 3 * std::cos(r), y + 12 + 3 * std::sin(r), 0};
            m.Add(Pinned(Cylinder(1.6f, 1, 8), kPlain), Along({o.x, o.y, 20}, {o.x, o.y, 40}), gun);
        }
    }
    // The pompadour: a glossy black roll that sweeps up and juts out over the brow.
    m.Add(InBand(Sphere(1, 28, 14), kHair), Scale(22, 14, 26) * Translate(0, y + 56, 2), fur);
    m.Add(InBand(Sphere(1, 24, 12), kHair),
          Scale(17, 12, 16) * RotateX(-15) * Translate(0, y + 62, 28), fur);
    return m;
}

// The gun-bay lid, styled as a captain's cap: navy crown, gold band, black peak.
Mesh Cap() {
    Mesh m;
    m.name = "ShipCap";
    uint32_t navy = m.AddMaterial(Tint(0x2A3A78, 20, 0.3f));
    uint32_t gold = m.AddMaterial(Tint(0xF0C040, 50, 0.8f));
    uint32_t peak = m.AddMaterial(Tint(0x18181C, 60, 0.9f));
    m.Add(Pinned(Box({60, 9, 84}), kPlain), Translate(0, kHingeY, kHingeZ - 42), navy);
    m.Add(Pinned(Box({61, 3, 84.5f}), kPlain), Translate(0, kHingeY - 1, kHingeZ - 42), gold);
    m.Add(Pinned(Sphere(7, 16, 8), kPlain), Scale(1, 0.4f, 1) * Translate(0, kHingeY + 4.6f, 118),
          gold); // the badge
    m.Add(Pinned(Cylinder(4.5f, 62, 16), kPlain), RotateZ(90) * Translate(0, kHingeY, kHingeZ),
          gold); // the hinge
    m.Add(Pinned(Box({58, 2, 14}), kPlain), RotateX(12) * Translate(0, kHingeY - 2, kHingeZ + 6),
          peak);
    return m;
}

Mesh Drill() {
    Mesh m;
    m.name = "ShipDrill";
    uint32_t brass = m.AddMaterial(Tint(0xE8B850, 60, 0.9f));
    uint32_t steel = m.AddMaterial(Tint(0x8C949E, 40, 0.7f));
    m.Add(Pinned(Cylinder(12, 1, 20), kPlain), Along({0, kDrillY, 40}, {0, kDrillY, 52}), steel);
    m.Add(Pinned(Cone(11, 1, 20), kPlain), Along({0, kDrillY, 52}, {0, kDrillY, kDrillTip}), brass);
    // The spiral flutes: rings that shrink and step round toward the tip.
    for (int i = 0; i < 7; ++i) {
        float t = float(i) / 7.0f;
        float z = 55 + 36 * t, r = 11 * (1 - (z - 52) / (kDrillTip - 52));
        m.Add(Pinned(Torus(r, 1.3f, 16, 6), kPlain),
              RotateX(90 - 14) * RotateZ(float(i) * 51) * Translate(0, kDrillY, z), steel);
    }
    return m;
}

// The collision probe: round, so it stays the same shape however the ship turns.
Mesh Probe() {
    Mesh m;
    m.name = "ShipProbe";
    uint32_t mat = m.AddMaterial(Tint(0xFFFFFF));
    m.Add(Lathe({{0, 0}, {80, 0}, {80, kDeck}, {0, kDeck}}, 12), Identity(), mat);
    return m;
}

Bytes Write(const char *frame, const Mesh &m) {
    return WriteXBytes(SingleMesh(frame, m));
}

#define SHIP "Data/X_File/マウス/ボス３/"
Register hull(SHIP "軍艦.x", [] { return Write("Hull", Hull()); });
Register head(SHIP "ヘッド.x", [] { return Write("Head", Head()); });
Register cap(SHIP "キャップ.x", [] { return Write("Cap", Cap()); });
Register drill(SHIP "ドリル.x", [] { return Write("Drill", Drill()); });
Register probe(SHIP "ボス３(判定用).x", [] { return Write("Probe", Probe()); });
#undef SHIP

} // namespace
