// The mouse models, for the recipes and for the tests that check their shapes.
#pragma once
#include "assetgen/mesh/mesh.h"

namespace assetgen::mouse {

// A rectangle of the picture a part's texture coordinates are squeezed into.
struct UvRegion {
    float u0, v0, u1, v1;
};
// Regions of the grey skin: plain fur, the light belly band (the gadgets' base colour, near
// white), the pink corner (ears, nose, feet, tail).
constexpr UvRegion kFur{0.05f, 0.05f, 0.55f, 0.55f};
constexpr UvRegion kBelly{0.05f, 0.75f, 0.6f, 0.95f};
constexpr UvRegion kPink{0.9f, 0.02f, 0.98f, 0.08f};
// A white texel of the eye sheet, well outside its pupil and rim.
constexpr UvRegion kEyeWhite{0.1f, 0.45f, 0.14f, 0.55f};

mesh::Material Paint(uint32_t rgb, float emissive = 0, float power = 0);
// Adds `part` transformed by xf with its texture coordinates squeezed into region r.
void AddIn(mesh::Mesh &m, mesh::Mesh part, const mesh::Mat4 &xf, uint32_t material, UvRegion r);

// Removes materials no face uses (an empty subset is a wasted draw), keeping the order of
// first use.
void DropUnusedMaterials(mesh::Mesh &m);

mesh::Mesh Body(int stage); // 1, 2, 3
mesh::Mesh CannonBase(int level);
mesh::Mesh Turret();
mesh::Mesh Antenna();
mesh::Mesh LongBarrel();
mesh::Mesh Bulb();
mesh::Mesh Guitar();
mesh::Mesh MissileParts();
mesh::Mesh Whiskers();
mesh::Mesh Tail();
// The six expressions: normal, half-closed, spiral, shut, crossed out, grin.
mesh::Mesh Eyes(int expression);

} // namespace assetgen::mouse
