// The cannon mice's shell: an iron slug with a brass driving band and a red nose cap. It flies
// nose first along its local +z, and the flat shell spins about that axis, so the band and the
// cap are what show the spin. The game draws it with the grey mouse skin bound, so the iron
// takes the skin's grain under a dark material.
#include "assetgen/core/registry.h"
#include "assetgen/mesh/xwriter.h"

namespace {

using namespace assetgen;
using namespace assetgen::mesh;

Material Colour(float r, float g, float b, float shine) {
    Material m;
    m.diffuse = {r, g, b, 1};
    m.power = 20;
    m.specular = {shine, shine, shine, 1};
    return m;
}

Mesh BuildShell() {
    Mesh m;
    m.name = "Shell";
    uint32_t iron = m.AddMaterial(Colour(0.32f, 0.33f, 0.36f, 0.5f));
    uint32_t brass = m.AddMaterial(Colour(0.86f, 0.64f, 0.24f, 0.7f));
    uint32_t cap = m.AddMaterial(Colour(0.85f, 0.18f, 0.14f, 0.4f));
    // Lathed along y from the tail (-y) to the nose (+y), then tipped over so the nose is +z.
    const Mat4 noseForward = RotateX(90.0f);
    m.Add(Lathe({{0.0f, -0.32f},
                 {0.13f, -0.32f},
                 {0.17f, -0.27f},
                 {0.17f, 0.06f},
                 {0.15f, 0.16f},
                 {0.1f, 0.22f},
                 {0.0f, 0.22f}},
                24),
          noseForward, iron);
    m.Add(Lathe({{0.0f, 0.2f}, {0.1f, 0.2f}, {0.07f, 0.29f}, {0.0f, 0.33f}}, 24), noseForward, cap);
    m.Add(Torus(0.17f, 0.035f, 24, 8), Translate(0.0f, -0.14f, 0.0f) * noseForward, brass);
    m.Add(Torus(0.165f, 0.025f, 24, 8), Translate(0.0f, -0.04f, 0.0f) * noseForward, brass);
    return m;
}

Register shell("Data/X_File/マウス/キャノンタイプ/砲弾.x",
               [] { return WriteXBytes(SingleMesh("Shell", BuildShell())); });

} // namespace
