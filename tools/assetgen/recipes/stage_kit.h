// Building blocks of the stage props. Props are laid out in world units around their
// placement point and scaled into the prop's own space at the end, since the game places each
// prop with a stage scale. Every surface maps a rectangle of the stage's single picture (one
// atlas per stage, coordinates inside 0..1), and large surfaces are cut into cells of about
// 50 units because the fog is computed per vertex: a wall of two triangles would be fogged
// only at its far corners.
#pragma once
#include "assetgen/core/registry.h"
#include "assetgen/mesh/mesh.h"

#include <string>

namespace assetgen::stagekit {

using mesh::Vec3;

// A rectangle of the atlas in pixels, pulled in by half a texel so that filtering never
// bleeds the neighbour in.
struct Rect {
    float u0, v0, u1, v1;
};
Rect Pixels(int x0, int y0, int x1, int y1, int atlas);

class Prop {
  public:
    Prop();
    // A single-sided rectangle from corner o along eu (picture right) and ev (picture down),
    // visible from the side n points to, cut into cells of at most `cell` units that each
    // show the whole rectangle r.
    void Panel(Vec3 o, Vec3 eu, Vec3 ev, Vec3 n, Rect r, float cell = 50.0f);
    // A closed box with a bottom, so that a probe starting inside it still finds a face.
    void Block(Vec3 lo, Vec3 hi, Rect side, Rect top, float cell = 50.0f);
    // As Block with its own picture on the -z face (the face the hero first sees).
    void BlockFront(Vec3 lo, Vec3 hi, Rect side, Rect top, Rect front, float cell = 50.0f);
    // An open pipe along z: outer and inner walls and the two end rings.
    void Tube(Vec3 centre, float outer, float inner, float length, int slices, Rect r);
    // A low mound turned about y: heights listed from the rim (radius `radius`) to the top.
    void Mound(Vec3 centre, float radius, const float *heights, int rings, int slices, Rect r);
    // A rough lump of rock: a flattened sphere with a wavy radius.
    void Rock(Vec3 centre, Vec3 size, int seed, Rect r);

    // The prop in its own space: positions divided by the stage scale (normals follow).
    mesh::Mesh Scaled(Vec3 placement, Vec3 scale) const;

  private:
    void Tri(uint32_t a, uint32_t b, uint32_t c, Vec3 n);
    uint32_t Vert(Vec3 p, Vec3 n, float u, float v);
    mesh::Mesh m_;
};

Bytes WriteProp(const std::string &frame, const Prop &p, Vec3 placement, Vec3 scale);

constexpr Vec3 kScale13{160.0f, 80.0f, 120.0f}; // stages 1 and 3
constexpr Vec3 kScale2{140.0f, 100.0f, 140.0f};

} // namespace assetgen::stagekit
