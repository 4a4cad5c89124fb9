// The battery pickup: an upright dry cell in a gold and black wrapper with a lightning bolt,
// and its picture, whose bottom-right corner is the battery's marker on the overhead view.
// The game draws it at twice its size with its origin 0.3 above the floor, so the cell's
// foot lies 0.15 below the origin.
#include "assetgen/core/registry.h"
#include "assetgen/mesh/xwriter.h"
#include "assetgen/paint/paint.h"
#include "assetgen/paint/style.h"

#include <cmath>

namespace {

using namespace assetgen;
using namespace assetgen::mesh;
namespace pt = assetgen::paint;

constexpr float kAtlas = 256.0f;

// Side wrapper: the top three quarters of the picture; metal ends: bottom-left corner.
void MapUv(Mesh &m, size_t first, bool metalOnly) {
    for (size_t i = first; i < m.positions.size(); ++i) {
        Vec2 &uv = m.uvs[i];
        bool cap = std::fabs(m.normals[i].y) > 0.5f || metalOnly;
        if (cap)
            uv = {(4 + uv.x * 88) / kAtlas, (196 + uv.y * 56) / kAtlas};
        else
            uv = {(2 + uv.x * 252) / kAtlas, (2 + uv.y * 186) / kAtlas};
    }
}

Bytes BatteryMesh() {
    Mesh m;
    Material white;
    m.AddMaterial(white);
    Mesh body = Cylinder(0.2f, 0.6f, 20);
    m.Add(body, Translate(0, 0.15f, 0), 0);
    MapUv(m, 0, false);
    size_t first = m.positions.size();
    m.Add(Cylinder(0.07f, 0.06f, 12), Translate(0, 0.48f, 0), 0);
    MapUv(m, first, true);
    m.name = "BatteryMesh";
    return WriteXBytes(SingleMesh("Battery", m));
}

Bytes BatteryPicture() {
    // Left transparent where nothing is painted, so the key comes out exact.
    pt::Image img(256, 256);
    // Wrapper: black below, gold above, a bolt on the front and on the back.
    pt::FillShape(img, pt::Rect(0, 0, 256, 190),
                  pt::Linear({0, 0}, {0, 190},
                             {{0, pt::Rgb(0xFFD84A)},
                              {0.55f, pt::Rgb(0xF0A818)},
                              {0.56f, pt::Rgb(0x2A2A2E)},
                              {1, pt::Rgb(0x141418)}}));
    for (float cx : {64.0f, 192.0f}) {
        pt::Shape bolt = pt::Polygon({{cx + 6, 30},
                                      {cx - 16, 100},
                                      {cx - 1, 100},
                                      {cx - 8, 160},
                                      {cx + 18, 80},
                                      {cx + 3, 80},
                                      {cx + 12, 30}});
        pt::FillOutlined(img, bolt, pt::Rgb(0xFFFFFF), pt::Rgb(0x2A1A10), 3);
    }
    // Shine down the wrapper.
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 190; ++y) {
            float s = std::cos((float(x) / 256.0f - 0.3f) * 6.2831853f);
            if (s > 0.9f) img.At(x, y) = pt::Shade(img.At(x, y), 1.15f);
        }
    // Metal ends.
    pt::FillShape(img, pt::Rect(0, 192, 96, 256),
                  pt::Radial({48, 224}, 44, {{0, pt::Rgb(0xF4F4F8)}, {1, pt::Rgb(0x8A8E96)}}));
    // The overhead marker: a little battery on the key colour.
    pt::FillOutlined(img, pt::RoundRect(229, 230, 251, 252, 3), pt::Rgb(0xFFC83A),
                     pt::Rgb(0xFFFFFF), 1.5f);
    pt::FillShape(img, pt::Rect(236, 226, 244, 231), pt::Rgb(0xFFFFFF));
    pt::FillShape(
        img,
        pt::Polygon(
            {{241, 233}, {235, 242}, {240, 242}, {238, 250}, {245, 239}, {240, 239}, {243, 233}}),
        pt::Rgb(0x2A1A10));
    return pt::KeyedBmp(img, pt::kKeyMagenta);
}

Register mesh("Data/X_File/電池/電池.x", BatteryMesh);
Register picture("Data/X_File/電池/電池.bmp", BatteryPicture);

} // namespace
