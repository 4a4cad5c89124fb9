/*
 * Implements the helpers declared in hero_shapes.h. Limb lathes a capsule profile and turns it so
 * its axis runs from joint a to joint b. AddInCell appends a part to a mesh and then hands only
 * the new vertices to IntoCell, which squeezes their 0..1 texture coordinates into one atlas cell.
 * PaintCell paints that cell's texture, and TexturedWhite gives the material that shows it
 * unchanged.
 */
#include "assetgen/recipes/hero_shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen::hero {

using namespace mesh;

Mesh Limb(Vec3 a, Vec3 b, float ra, float rb, int slices) {
    Vec3 d = b - a;
    float len = Length(d);
    // Profile along the local y axis from a (y = 0) to b (y = len), with quarter-circle caps.
    std::vector<Vec2> profile;
    const int cap = 4;
    for (int i = 0; i <= cap; ++i) {
        // The first cap runs from (0, -ra) at i = 0 to (ra, 0) at i = 4, a quarter circle below
        // joint a.
        float t = float(i) / cap * 1.5707963f;
        profile.push_back({ra * std::sin(t), -ra * std::cos(t)});
    }
    for (int i = 0; i <= cap; ++i) {
        float t = float(i) / cap * 1.5707963f;
        // The second cap runs from (rb, len) up to (0, len + rb). The last x is forced to exactly
        // 0 because the float cosine of the quarter turn is not exactly zero, and the top pole
        // must close.
        profile.push_back({i == cap ? 0.0f : rb * std::cos(t), len + rb * std::sin(t)});
    }
    Mesh m = Lathe(profile, slices);
    // Rows of the orientation: the images of x, y and z; y goes along the limb.
    Vec3 y = Normalize(d);
    // The reference must not be nearly parallel to y, or the cross product collapses. When y
    // points nearly along z, x is used instead.
    Vec3 ref = std::fabs(y.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    Vec3 x = Normalize(Cross(y, ref));
    Vec3 z = Cross(x, y);
    Mat4 r;
    r.m[0][0] = x.x, r.m[0][1] = x.y, r.m[0][2] = x.z;
    r.m[1][0] = y.x, r.m[1][1] = y.y, r.m[1][2] = y.z;
    r.m[2][0] = z.x, r.m[2][1] = z.y, r.m[2][2] = z.z;
    if (Determinant3(r) < 0) r.m[0][0] = -x.x, r.m[0][1] = -x.y, r.m[0][2] = -x.z;
    Mesh out;
    // Places the lathe, built around the origin, at joint a with its axis turned along a -> b.
    out.Add(m, r * Translate(a.x, a.y, a.z), 0);
    return out;
}

void IntoCell(Mesh &m, uint32_t first, Cell c, int atlas, float margin) {
    float s = float(atlas);
    for (size_t i = first; i < m.uvs.size(); ++i) {
        Vec2 &uv = m.uvs[i];
        // Values outside 0..1 are clamped first. For example, with cell x = 64, w = 64, atlas 256
        // and margin 3, u = 0 maps to 67/256 and u = 1 maps to 125/256.
        uv.x = (c.x + margin + std::clamp(uv.x, 0.0f, 1.0f) * (c.w - 2 * margin)) / s;
        uv.y = (c.y + margin + std::clamp(uv.y, 0.0f, 1.0f) * (c.h - 2 * margin)) / s;
    }
}

void AddInCell(Mesh &m, const Mesh &part, const Mat4 &xf, Cell c, int atlas) {
    // The vertex count is recorded before Add, so only the part's own vertices are remapped.
    uint32_t first = uint32_t(m.positions.size());
    m.Add(part, xf, 0);
    IntoCell(m, first, c, atlas);
}

void PaintCell(paint::Image &img, Cell c, paint::Rgba colour, float noise, float grain,
               uint32_t seed) {
    // The cell's float size and position are truncated to whole pixels.
    paint::Image cell(int(c.w), int(c.h));
    paint::Fill(cell, paint::Noisy(paint::Solid(colour), noise, grain, seed));
    paint::Vignette(cell, 0.12f);
    paint::Blit(img, cell, int(c.x), int(c.y));
}

Material TexturedWhite(float shine) {
    Material m;
    m.diffuse = {1, 1, 1, 1};
    // With a shine of 0 or less, the power and specular keep the Material defaults.
    if (shine > 0) {
        m.power = 20;
        m.specular = {shine, shine, shine, 1};
    }
    return m;
}

} // namespace assetgen::hero
