// The first boss's parts as generated: each sits at its rest place in the boss's own space,
// where the game turns it about its joint, and carries no vertex colours.
#include "model_bounds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using model::Box;

Box Bounds(const std::string &name) {
    return model::Bounds("Data/X_File/マウス/ボス/" + name);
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
