// A small software renderer for looking at generated models: it draws a mesh the way the game
// lights it (one directional light plus ambient, the material's diffuse colour times its
// texture) from a camera, into a picture for the contact sheet. It is a check for the eye, not
// a copy of the game's renderer: no fog, no blending, every face drawn from both sides.
#pragma once
#include "assetgen/mesh/mesh.h"
#include "assetgen/paint/paint.h"

#include <vector>

namespace assetgen::mesh {

struct PreviewCamera {
    Vec3 eye{0, 0, -5};
    Vec3 at{0, 0, 0};
    float fovDeg = 60; // vertical field of view
};

struct PreviewLight {
    Vec3 direction{1, -1, 1}; // the way the light travels
    float diffuse = 0.8f;
    float ambient = 0.4f;
};

// Draws `mesh` transformed by `world` over `canvas`. textures[i] is the picture of material i
// (null or missing: untextured).
void RenderPreview(paint::Image &canvas, const Mesh &mesh, const Mat4 &world,
                   const std::vector<const paint::Image *> &textures, const PreviewCamera &cam,
                   const PreviewLight &light = {});

} // namespace assetgen::mesh
