// Small helpers the boss models share: material tints, bands of a skin picture, and limbs
// placed between two points.
#pragma once
#include "assetgen/mesh/mesh.h"

#include <cmath>
#include <cstdint>

namespace assetgen::boss {

using namespace assetgen::mesh;

// A v range of a boss picture; a part mapped into it samples only that band.
struct Band {
    float v0, v1;
};

inline Mesh InBand(Mesh part, Band b) {
    for (Vec2 &uv : part.uvs)
        uv.y = b.v0 + (b.v1 - b.v0) * uv.y;
    return part;
}

// Every vertex samples one spot of the picture: machinery that should show its material
// colour plainly, not fur.
inline Mesh Pinned(Mesh part, Vec2 spot) {
    for (Vec2 &uv : part.uvs)
        uv = spot;
    return part;
}

inline Material Tint(uint32_t rgb, float power = 0, float spec = 0) {
    Material m;
    m.diffuse = {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f,
                 float(rgb & 255) / 255.0f, 1};
    m.power = power;
    m.specular = {spec, spec, spec, 1};
    return m;
}

// Places a part made along y (centred, of unit height scaled by the segment's length) on
// the segment from a to b.
inline Mat4 Along(Vec3 a, Vec3 b, float radiusScale = 1) {
    Vec3 d = b - a;
    float len = Length(d);
    Vec3 y = Normalize(d);
    Vec3 ref = std::fabs(y.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 x = Normalize(Cross(ref, y));
    Vec3 z = Cross(x, y);
    Mat4 m;
    m.m[0][0] = x.x * radiusScale, m.m[0][1] = x.y * radiusScale, m.m[0][2] = x.z * radiusScale;
    m.m[1][0] = y.x * len, m.m[1][1] = y.y * len, m.m[1][2] = y.z * len;
    m.m[2][0] = z.x * radiusScale, m.m[2][1] = z.y * radiusScale, m.m[2][2] = z.z * radiusScale;
    Vec3 mid = (a + b) * 0.5f;
    m.m[3][0] = mid.x, m.m[3][1] = mid.y, m.m[3][2] = mid.z;
    return m;
}

} // namespace assetgen::boss
