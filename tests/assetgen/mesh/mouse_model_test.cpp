// The generated mouse models as the game will read them: every part carries materials and
// texture coordinates but no vertex colours (a vertex colour would replace the material and
// hide the metal tiers), the bodies fit the mouse's box, the tail starts inside the body and
// passes its base, and the turret and guitar sit on the hinges the game turns them about.
#include "xtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct V {
    float x, y, z;
};

struct Model {
    std::string text;
    std::vector<V> pos;
};

Model Load(const std::string &rel) {
    Model m;
    std::ifstream f(
        std::filesystem::u8path(std::string(QM_DATA_DIR) + "/Data/X_File/マウス/" + rel));
    m.text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    if (m.text.empty()) return m;
    auto top = xtext::Parser(m.text).Parse();
    const xtext::Object *mesh = top.empty() ? nullptr : top[0].Child("Mesh");
    if (!mesh) return m;
    const auto &v = mesh->numbers;
    for (size_t i = 0; i < size_t(v[0]); ++i)
        m.pos.push_back({float(v[1 + 3 * i]), float(v[2 + 3 * i]), float(v[3 + 3 * i])});
    return m;
}

TEST(MouseModels, every_part_has_materials_and_no_vertex_colours) {
    const char *parts[] = {"マウスボディ.x",
                           "マウスボディ２.x",
                           "マウスボディ３.x",
                           "キャノンタイプ/砲台.x",
                           "キャノンタイプ/砲台Ｌ２.x",
                           "キャノンタイプ/砲台Ｌ３.x",
                           "キャノンタイプ/砲塔.x",
                           "キャノンタイプ/ロングバレル.x",
                           "パルスタイプ/アンテナ.x",
                           "パルスタイプ/ギター.x",
                           "豆球タイプ/豆球.x",
                           "ミサイルタイプ/ミサイルパーツ.x",
                           "髭改.x",
                           "尻尾.x",
                           "ノーマル目.x",
                           "寝目.x",
                           "ぐるぐる目.x",
                           "瞑り目.x",
                           "ばってん目.x",
                           "にやり.x"};
    for (const char *p : parts) {
        Model m = Load(p);
        ASSERT_FALSE(m.pos.empty()) << p << " was not generated";
        EXPECT_EQ(m.text.find("MeshVertexColors"), std::string::npos) << p;
        EXPECT_NE(m.text.find("MeshMaterialList"), std::string::npos) << p;
        EXPECT_NE(m.text.find("MeshTextureCoords"), std::string::npos) << p;
    }
}

TEST(MouseModels, bodies_fit_the_mouse_box_standing_on_their_feet) {
    for (const char *p : {"マウスボディ.x", "マウスボディ２.x", "マウスボディ３.x"}) {
        Model m = Load(p);
        ASSERT_FALSE(m.pos.empty()) << p;
        float lowY = 1e9f;
        for (const V &v : m.pos) {
            EXPECT_LE(std::fabs(v.x), 0.3f + 1e-4f) << p;
            EXPECT_LE(std::fabs(v.y), 0.4f + 1e-4f) << p;
            EXPECT_LE(std::fabs(v.z), 0.6f + 1e-4f) << p;
            lowY = std::min(lowY, v.y);
        }
        EXPECT_NEAR(lowY, -0.15f, 0.01f) << p << ": the feet are 0.15 below the origin";
    }
}

TEST(MouseModels, the_tail_runs_from_inside_the_rump_past_its_base) {
    Model m = Load("尻尾.x");
    ASSERT_FALSE(m.pos.empty());
    float front = -1e9f, back = 1e9f, nearBase = 1e9f;
    for (const V &v : m.pos) {
        front = std::max(front, v.z);
        back = std::min(back, v.z);
        nearBase = std::min(nearBase, std::hypot(v.y - 0.15f, v.z + 1.1f));
    }
    // The root starts inside the stage-1 rump (which ends at z -0.48), and shifted 0.55
    // forward on stage 3 it still ends inside that body's trunk (which reaches z 0.18).
    EXPECT_GT(front, -0.45f);
    EXPECT_LT(front + 0.55f, 0.15f);
    EXPECT_LT(back, -1.1f);
    EXPECT_LT(nearBase, 0.05f) << "the tube passes the base (0, 0.15, -1.1)";
}

TEST(MouseModels, the_turret_and_the_guitar_sit_on_their_hinges) {
    struct Part {
        const char *file;
        V hinge;
    } parts[] = {{"キャノンタイプ/砲塔.x", {0, 0.6538f, -0.46f}},
                 {"パルスタイプ/ギター.x", {0, 0.6538f, 0.46f}}};
    for (const Part &p : parts) {
        Model m = Load(p.file);
        ASSERT_FALSE(m.pos.empty()) << p.file;
        V lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const V &v : m.pos) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        EXPECT_TRUE(lo.x <= p.hinge.x && p.hinge.x <= hi.x && lo.y <= p.hinge.y &&
                    p.hinge.y <= hi.y && lo.z <= p.hinge.z && p.hinge.z <= hi.z)
            << p.file << ": the hinge lies within the part";
    }
}

} // namespace
