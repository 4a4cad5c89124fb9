// The title drum as generated: the title screen turns it by 90 x item degrees and shows the
// side facing the viewer (-z), so at each of those angles exactly one menu panel, the item's,
// must face the viewer with its picture upright and whole, and its picture must exist where
// the model names it (relative to the folder that holds Data).
#include "assetgen/mesh/mesh.h"
#include "xtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace assetgen::mesh;

namespace {

struct Drum {
    std::vector<Vec3> pos;
    std::vector<Vec2> uv;
    std::vector<Face> faces;
    std::vector<uint32_t> subset;
    std::vector<std::string> textures; // per material, empty when it has none
};

Drum LoadDrum() {
    Drum d;
    std::ifstream f(
        std::filesystem::u8path(std::string(QM_DATA_DIR) + "/Data/X_File/タイトル/タイトル.x"));
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (text.empty()) {
        ADD_FAILURE() << "the title model was not generated";
        return d;
    }
    auto top = xtext::Parser(text).Parse();
    const xtext::Object *mesh = top.empty() ? nullptr : top[0].Child("Mesh");
    if (!mesh) {
        ADD_FAILURE() << "the title model has no mesh";
        return d;
    }
    const auto &v = mesh->numbers;
    size_t n = size_t(v[0]);
    for (size_t i = 0; i < n; ++i)
        d.pos.push_back({float(v[1 + 3 * i]), float(v[2 + 3 * i]), float(v[3 + 3 * i])});
    size_t nf = size_t(v[1 + 3 * n]);
    for (size_t i = 0; i < nf; ++i) {
        size_t b = 2 + 3 * n + 4 * i;
        d.faces.push_back({uint32_t(v[b + 1]), uint32_t(v[b + 2]), uint32_t(v[b + 3])});
    }
    const auto &t = mesh->Child("MeshTextureCoords")->numbers;
    for (size_t i = 0; i < n; ++i)
        d.uv.push_back({float(t[1 + 2 * i]), float(t[2 + 2 * i])});
    const xtext::Object *list = mesh->Child("MeshMaterialList");
    for (size_t i = 0; i < nf; ++i)
        d.subset.push_back(uint32_t(list->numbers[2 + i]));
    for (const xtext::Object &m : list->children) {
        const xtext::Object *tex = m.Child("TextureFilename");
        d.textures.push_back(tex && !tex->strings.empty() ? tex->strings[0] : "");
    }
    return d;
}

} // namespace

TEST(TitleModel, EachItemFacesTheViewerUprightAtItsAngle) {
    Drum d = LoadDrum();
    ASSERT_GE(d.textures.size(), 4u);
    for (uint32_t item = 0; item < 4; ++item) {
        std::string tex = d.textures[item];
        ASSERT_FALSE(tex.empty()) << "panel " << item << " names no picture";
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::u8path(std::string(QM_DATA_DIR) + "/" + tex)))
            << tex;

        Mat4 turn = RotateY(90.0f * float(item));
        int facing = 0;
        float uMin = 1, uMax = 0, vMin = 1, vMax = 0;
        for (size_t f = 0; f < d.faces.size(); ++f) {
            if (d.subset[f] >= 4) continue;
            Vec3 a = TransformPoint(turn, d.pos[d.faces[f][0]]),
                 b = TransformPoint(turn, d.pos[d.faces[f][1]]),
                 c = TransformPoint(turn, d.pos[d.faces[f][2]]);
            Vec3 n = Normalize(Cross(b - a, c - a));
            if (n.z > -0.99f) continue;
            EXPECT_EQ(d.subset[f], item) << "another panel faces the viewer at item " << item;
            if (d.subset[f] != item) continue;
            ++facing;
            // Texture gradients across the face: u must grow to the right and v downwards.
            Vec2 ta = d.uv[d.faces[f][0]], tb = d.uv[d.faces[f][1]], tc = d.uv[d.faces[f][2]];
            float x1 = b.x - a.x, y1 = b.y - a.y, x2 = c.x - a.x, y2 = c.y - a.y;
            float det = x1 * y2 - x2 * y1;
            float dudx = ((tb.x - ta.x) * y2 - (tc.x - ta.x) * y1) / det;
            float dvdy = ((tc.y - ta.y) * x1 - (tb.y - ta.y) * x2) / det;
            EXPECT_GT(dudx, 0) << "panel " << item << " is mirrored";
            EXPECT_LT(dvdy, 0) << "panel " << item << " is upside down";
            for (const Vec2 &t : {ta, tb, tc}) {
                uMin = std::min(uMin, t.x), uMax = std::max(uMax, t.x);
                vMin = std::min(vMin, t.y), vMax = std::max(vMax, t.y);
            }
        }
        EXPECT_GT(facing, 0) << "panel " << item << " never faces the viewer";
        EXPECT_NEAR(uMin, 0, 1e-4);
        EXPECT_NEAR(uMax, 1, 1e-4);
        EXPECT_NEAR(vMin, 0, 1e-4);
        EXPECT_NEAR(vMax, 1, 1e-4);
    }
}
