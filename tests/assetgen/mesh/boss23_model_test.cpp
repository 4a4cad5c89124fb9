// The second and third bosses as generated: the hovering mouse centred on its hover point,
// and the warship's parts resting where the game turns them, with the collision probe
// matching the deck the hero stands on.
#include "model_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using model::Box;

Box Ship(const std::string &name) {
    return model::Bounds("Data/X_File/マウス/ボス３/" + name);
}

} // namespace

TEST(Boss3Model, HullAndProbeShareTheDeck) {
    Box hull = Ship("軍艦.x");
    Box probe = Ship("ボス３(判定用).x");
    EXPECT_NEAR(hull.lo[1], 0.0f, 0.01f) << "the hull sits on its bottom centre";
    EXPECT_NEAR(hull.Mid(0), 0.0f, 0.5f);
    EXPECT_LE(hull.hi[0], 100.0f);
    EXPECT_GE(hull.lo[2], -110.0f);
    EXPECT_LE(hull.hi[2], 150.0f);

    // The probe stands on the same ground and its top is the deck: a ray dropped just inside
    // the hull's waist meets the deck planks at the probe's top.
    EXPECT_NEAR(probe.lo[1], 0.0f, 0.01f);
    float deck = -1;
    for (const auto &p : hull.points)
        if (std::fabs(p[0]) < 60 && std::fabs(p[2]) < 60 && p[1] < 56) deck = std::max(deck, p[1]);
    EXPECT_NEAR(probe.hi[1], deck, 0.01f);

    // Round about y, so the ship's heading does not change what the hero stands on.
    float rMin = 1e9f, rMax = 0;
    for (const auto &p : probe.points) {
        float r = std::hypot(p[0], p[2]);
        if (r < 1) continue; // the centres of the caps
        rMin = std::min(rMin, r), rMax = std::max(rMax, r);
    }
    EXPECT_NEAR(rMin, rMax, 0.01f);
    EXPECT_LT(probe.points.size(), 200u) << "a probe stays cheap to test rays against";
    EXPECT_FALSE(hull.colours || probe.colours);
}

TEST(Boss3Model, PartsRestAtTheirJoints) {
    // The head turns about the vertical axis through the origin: it straddles it.
    Box head = Ship("ヘッド.x");
    EXPECT_NEAR(head.Mid(0), 0.0f, 0.5f);
    EXPECT_TRUE(head.Holds(0, 100, 0));
    EXPECT_GT(head.lo[1], 50.0f) << "on the bridge, above the deck";

    // The cap swings about its hinge line, which runs along its front edge.
    Box cap = Ship("キャップ.x");
    for (float x : {-25.0f, 0.0f, 25.0f})
        EXPECT_TRUE(cap.Holds(x, 116.4f, 146.8f)) << x;
    EXPECT_LT(cap.lo[2], 100.0f) << "the lid reaches back over the gun bay";
    EXPECT_NEAR(cap.Mid(0), 0.0f, 0.5f);

    // The drill is round about its spin axis and ends at its tip, the point that hurts.
    Box drill = Ship("ドリル.x");
    EXPECT_NEAR(drill.Mid(0), 0.0f, 0.05f);
    EXPECT_NEAR(drill.Mid(1), 8.5f, 0.05f);
    EXPECT_NEAR(drill.hi[2], 95.0f, 0.05f);
    EXPECT_FALSE(head.colours || cap.colours || drill.colours);
}

TEST(Boss2Model, HoversAboutItsCentreAtHalfTheFirstBossSize) {
    Box hover = model::Bounds("Data/X_File/マウス/ボス２/ジョニー.x");
    Box bob = model::Bounds("Data/X_File/マウス/ボス/ボブ(ボディ).x");
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(hover.Mid(k), 0.0f, 0.15f * hover.Size(k)) << "axis " << k;
    float ratio = hover.Size(1) / bob.Size(1);
    EXPECT_GT(ratio, 0.4f);
    EXPECT_LT(ratio, 0.65f);
    EXPECT_FALSE(hover.colours);
}
