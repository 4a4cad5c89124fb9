// Helpers shared by the hero's and the weapons' models: limbs between two joints and the
// packing of a part's whole texture into one cell of a texture atlas.
#pragma once
#include "assetgen/mesh/mesh.h"
#include "assetgen/paint/paint.h"

namespace assetgen::hero {

// A rounded limb from joint a to joint b, radius ra at a and rb at b: a lathe whose axis runs
// along a -> b, closed by half-domes at both ends so a bent joint shows no hole.
mesh::Mesh Limb(mesh::Vec3 a, mesh::Vec3 b, float ra, float rb, int slices = 12);

// A texture cell in pixels of a square atlas of `size` pixels.
struct Cell {
    float x, y, w, h;
};

// Squeezes the texture coordinates of vertices [first, end) of m from 0..1 into the cell,
// keeping a margin of `margin` pixels so filtering never reaches the neighbouring cell.
void IntoCell(mesh::Mesh &m, uint32_t first, Cell c, int atlas, float margin = 3);

// Adds part to m with transform xf in material 0 and its texture inside cell c.
void AddInCell(mesh::Mesh &m, const mesh::Mesh &part, const mesh::Mat4 &xf, Cell c, int atlas);

// Paints a cell with a colour, brightness noise of the given grain and a darker rim, the
// surface every plain part of the hero and his weapons is cut from.
void PaintCell(paint::Image &img, Cell c, paint::Rgba colour, float noise, float grain,
               uint32_t seed);

// One white, slightly shiny material: the colour of these models comes from their texture.
mesh::Material TexturedWhite(float shine = 0);

} // namespace assetgen::hero
