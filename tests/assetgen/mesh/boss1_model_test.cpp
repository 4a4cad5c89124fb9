// The first boss's parts as generated: each sits at its rest place in the boss's own space,
// where the game turns it about its joint, and carries no vertex colours.
#include "xtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Box {
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    bool colours = false;
    bool Holds(float x, float y, float z, float slack = 0.0f) const {
        const float p[3] = {x, y, z};
        for (int k = 0; k < 3; ++k)
            if (p[k] < lo[k] - slack || p[k] > hi[k] + slack) return false;
        return true;
    }
};

Box Bounds(const std::string &name) {
    Box b;
    std::ifstream f(
        std::filesystem::u8path(std::string(QM_DATA_DIR) + "/Data/X_File/マウス/ボス/" + name));
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto top = xtext::Parser(text).Parse();
    const xtext::Object *mesh = top.empty() ? nullptr : top[0].Child("Mesh");
    if (!mesh) {
        ADD_FAILURE() << name << " has no mesh";
        return b;
    }
    const auto &v = mesh->numbers;
    size_t n = size_t(v[0]);
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) {
            b.lo[k] = std::min(b.lo[k], float(v[1 + 3 * i + k]));
            b.hi[k] = std::max(b.hi[k], float(v[1 + 3 * i + k]));
        }
    b.colours = mesh->Child("MeshVertexColors") != nullptr;
    return b;
}

} // namespace

TEST(Boss1Model, PartsRestAtTheirJoints) {
    Box body = Bounds("ボブ(ボディ).x");
    EXPECT_GE(body.lo[0], -3.5f);
    EXPECT_LE(body.hi[0], 3.5f);
    EXPECT_NEAR(body.lo[1], 0.0f, 0.05f) << "standing on its base";
    EXPECT_LE(body.hi[1], 8.0f);
    EXPECT_GE(body.lo[2], -5.0f);
    EXPECT_LE(body.hi[2], 7.0f);

    // The afro reaches back and down to its hinge at (0, 4.8, -3.1).
    Box afro = Bounds("ボブ(アフロ).x");
    EXPECT_TRUE(afro.Holds(0.0f, 4.8f, -3.1f, 0.6f));
    EXPECT_GT(afro.hi[1], 8.0f) << "piled high on the head";

    // Upper arms hang from the shoulders to the elbows; the right forearm holds the hand
    // where the fireball sits.
    for (float s : {1.0f, -1.0f}) {
        Box upper = Bounds(s > 0 ? "ボブ(右腕).x" : "ボブ(左腕).x");
        Box fore = Bounds(s > 0 ? "ボブ(右腕２).x" : "ボブ(左腕２).x");
        EXPECT_TRUE(upper.Holds(s * 3.4f, 2.7f, 0.0f)) << "shoulder " << s;
        EXPECT_TRUE(upper.Holds(s * 3.4f, 1.2f, 0.5f)) << "elbow " << s;
        EXPECT_GT(upper.hi[1] - upper.lo[1], upper.hi[2] - upper.lo[2]) << "hanging down";
        EXPECT_TRUE(fore.Holds(s * 3.4f, 1.2f, 0.5f)) << "elbow " << s;
        EXPECT_TRUE(fore.Holds(s * 3.1f, 0.5f, 2.5f)) << "hand " << s;
        EXPECT_FALSE(upper.colours || fore.colours);
    }
    EXPECT_FALSE(body.colours || afro.colours);
}
