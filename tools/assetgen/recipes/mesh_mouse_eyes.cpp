// The six eye meshes that show a mouse's mood: normal, half-closed, spiral, shut, crossed out
// and the grin. They sit on the front of the head the three bodies share (centre z 0.24,
// radius about 0.2) and are drawn with the eye sheet bound: the open eyes map the sheet's
// pupil onto their fronts, every other part samples a white texel and takes its colour from
// its material.
#include "assetgen/core/registry.h"
#include "assetgen/mesh/xwriter.h"
#include "assetgen/recipes/mesh_mouse.h"

#include <cmath>

namespace assetgen::mouse {

using namespace assetgen::mesh;

namespace {

constexpr float kEyeR = 0.072f;
constexpr float kEyeX = 0.085f, kEyeY = 0.21f, kEyeZ = 0.41f;

// An eyeball facing +z at (x, kEyeY, kEyeZ): a flattened sphere whose front shows the pupil.
void AddEyeball(Mesh &m, float x, uint32_t material, float lookX) {
    Mesh ball = Sphere(1.0f, 11, 7);
    for (size_t i = 0; i < ball.positions.size(); ++i) {
        Vec3 p = ball.positions[i];
        // Seen from the front the sheet's square spans the eye; the pupil leans inward a touch
        // so the mouse looks a little cross-eyed and friendly.
        ball.uvs[i] = {0.5f + 0.5f * p.x - lookX, 0.5f - 0.5f * p.y};
    }
    m.Add(ball, Scale(kEyeR, kEyeR * 1.2f, kEyeR * 0.55f) * Translate(x, kEyeY, kEyeZ), material);
}

std::vector<Vec3> Arc(float cx, float cy, float z, float r, float from, float to, int n) {
    std::vector<Vec3> p;
    for (int i = 0; i <= n; ++i) {
        float a = (from + (to - from) * float(i) / float(n)) * 3.14159265f / 180.0f;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a), z});
    }
    return p;
}

// A dark stroke along a path on the face.
Mesh Stroke(const std::vector<Vec3> &path, float width) {
    Mesh t;
    // Short boxes between the points are enough at this size and keep every part closed.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        Vec3 a = path[i], b = path[i + 1];
        Vec3 d = b - a;
        float len = Length(d) + width;
        float ang = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
        Vec3 c = (a + b) * 0.5f;
        t.Add(Box({len, width, width}), RotateZ(ang) * Translate(c.x, c.y, c.z), 0);
    }
    return t;
}

void AddStroke(Mesh &m, const std::vector<Vec3> &path, float width, uint32_t material) {
    AddIn(m, Stroke(path, width), Identity(), material, kEyeWhite);
}

} // namespace

Mesh Eyes(int expression) {
    Mesh m;
    uint32_t eye = m.AddMaterial(Paint(0xFFFFFF));
    uint32_t ink = m.AddMaterial(Paint(0x201818));
    uint32_t lid = m.AddMaterial(Paint(0xA8AEB6));
    uint32_t white = m.AddMaterial(Paint(0xFAFAFA));
    // Strokes stand just proud of the face of the largest head (stage 2's).
    const float front = kEyeZ + kEyeR * 0.5f + 0.01f;
    for (int s = -1; s <= 1; s += 2) {
        float x = float(s) * kEyeX;
        switch (expression) {
        case 1: // half-closed: a heavy lid over the top half
            AddEyeball(m, x, eye, float(s) * 0.08f);
            AddIn(m, Sphere(1.0f, 10, 5),
                  Scale(kEyeR * 1.15f, kEyeR * 0.6f, kEyeR * 0.7f) *
                      Translate(x, kEyeY + kEyeR * 0.75f, kEyeZ + 0.004f),
                  lid, kEyeWhite);
            break;
        case 2: { // spiral: a dizzy swirl on a white eye
            AddIn(m, Sphere(1.0f, 10, 6),
                  Scale(kEyeR, kEyeR * 1.2f, kEyeR * 0.5f) * Translate(x, kEyeY, kEyeZ), white,
                  kEyeWhite);
            std::vector<Vec3> sp;
            for (int i = 0; i <= 24; ++i) {
                float t = float(i) / 24.0f;
                float a = float(s) * t * 3.14159265f * 4.0f;
                float r = kEyeR * 0.9f * t;
                sp.push_back({x + r * std::cos(a), kEyeY + 1.15f * r * std::sin(a), front});
            }
            AddStroke(m, sp, 0.011f, ink);
            break;
        }
        case 3: // shut: a soft downward arc
            AddStroke(m, Arc(x, kEyeY + 0.04f, front - 0.005f, kEyeR, 200, 340, 8), 0.02f, ink);
            break;
        case 4: // crossed out
            AddStroke(m,
                      {{x - kEyeR * 0.8f, kEyeY - kEyeR * 0.8f, front - 0.01f},
                       {x + kEyeR * 0.8f, kEyeY + kEyeR * 0.8f, front - 0.01f}},
                      0.016f, ink);
            AddStroke(m,
                      {{x - kEyeR * 0.8f, kEyeY + kEyeR * 0.8f, front - 0.005f},
                       {x + kEyeR * 0.8f, kEyeY - kEyeR * 0.8f, front - 0.005f}},
                      0.016f, ink);
            break;
        case 5: // grin: smug upturned eyes
            AddStroke(m, Arc(x, kEyeY - 0.04f, front - 0.005f, kEyeR, 20, 160, 8), 0.02f, ink);
            break;
        default: // normal
            AddEyeball(m, x, eye, float(s) * 0.08f);
            break;
        }
    }
    if (expression == 5) // and a wide smirk under the snout
        AddStroke(m, Arc(0, 0.19f, 0.5f, 0.09f, 200, 340, 10), 0.014f, ink);
    DropUnusedMaterials(m);
    return m;
}

} // namespace assetgen::mouse

namespace {

using namespace assetgen;

Bytes Eye(int expression) {
    return mesh::WriteXBytes(mesh::SingleMesh("Eyes", mouse::Eyes(expression)));
}

Register normal("Data/X_File/マウス/ノーマル目.x", [] { return Eye(0); });
Register sleepy("Data/X_File/マウス/寝目.x", [] { return Eye(1); });
Register dizzy("Data/X_File/マウス/ぐるぐる目.x", [] { return Eye(2); });
Register shut("Data/X_File/マウス/瞑り目.x", [] { return Eye(3); });
Register crossed("Data/X_File/マウス/ばってん目.x", [] { return Eye(4); });
Register grin("Data/X_File/マウス/にやり.x", [] { return Eye(5); });

} // namespace
