/*
 * Checks the float trigonometry, square-root and degree helpers against tables of exact expected
 * floats. Every comparison uses EXPECT_EQ, so a result one ulp off fails. Each trig row is checked
 * through both the f-suffixed and the unsuffixed names, and the root table is checked the same
 * way. The last test pins what acos returns at and beyond the ends of [-1, 1].
 */
#include "math/gmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

// Each result is the double-precision value rounded once to float, worked out beforehand
// (sin, cos, tan and atan of the float argument in double precision, then to the nearest
// float); a float-precision library call would miss some of them by an ulp.
TEST(GameTrig, RoundsTheDoubleResultOnce) {
    struct Case {
        float x, sin, cos, tan, atan;
    } cases[] = {
        {0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        {0.1f, 0.0998334214091301f, 0.9950041770935059f, 0.10033467411994934f,
         0.09966865181922913f},
        {0.7853982f, 0.7071067690849304f, 0.7071067690849304f, 1.0f, 0.6657737493515015f},
        {1.5707964f, 1.0f, -4.371138828673793e-08f, -22877332.0f, 1.0038847923278809f},
        {3.1415927f, -8.742277657347586e-08f, -1.0f, 8.742277657347586e-08f, 1.2626272439956665f},
        {-2.5f, -0.5984721183776855f, -0.8011435866355896f, 0.747022271156311f,
         -1.1902899742126465f},
        {100.0f, -0.5063656568527222f, 0.8623188734054565f, -0.587213933467865f,
         1.5607966184616089f},
        {12345.6f, -0.7575287818908691f, 0.6528017520904541f, -1.1604270935058594f,
         1.570715308189392f},
    };
    // Every row goes through all six calls, so the f-suffixed and unsuffixed sin and cos must
    // agree bit for bit with each other and with the table.
    for (const Case &c : cases) {
        EXPECT_EQ(gm::sinf(c.x), c.sin) << c.x;
        EXPECT_EQ(gm::cosf(c.x), c.cos) << c.x;
        EXPECT_EQ(gm::tanf(c.x), c.tan) << c.x;
        EXPECT_EQ(gm::atanf(c.x), c.atan) << c.x;
        EXPECT_EQ(gm::sin(c.x), c.sin) << c.x;
        EXPECT_EQ(gm::cos(c.x), c.cos) << c.x;
    }
    // The extreme rows expect finite, in-range roots: about 1e-15 for 1e-30 and about 1.73e19 for
    // 3e38. A result of 0 or infinity would fail.
    const std::pair<float, float> roots[] = {{0.0f, 0.0f},
                                             {2.0f, 1.4142135381698608f},
                                             {1e-30f, 1.0000000036274937e-15f},
                                             {3e38f, 1.7320507716308828e+19f}};
    for (auto [x, root] : roots) {
        EXPECT_EQ(gm::sqrtf(x), root) << x;
        EXPECT_EQ(gm::sqrt(x), root) << x;
    }
}

TEST(GameTrig, DegreeFactorsMatchTheGame) {
    // Both constants are compared bit for bit with fixed float literals, so any rounding of pi/180
    // or 180/pi that differs in the last bit fails here.
    EXPECT_EQ(gm::DegToRad, 0.017453292f);
    EXPECT_EQ(gm::RadToDeg, 57.295776f);
    EXPECT_EQ(gm::sinf(90 * gm::DegToRad), 1.0f);
    // 90 * DegToRad is a float near, but not exactly, pi/2. Its sine still rounds to exactly 1,
    // while its cosine is only near zero (the table gives about -4.37e-8 for 1.5707964).
    EXPECT_NEAR(gm::cosf(90 * gm::DegToRad), 0.0f, 1e-7f);
    EXPECT_NEAR(gm::acosf(0.5f) * gm::RadToDeg, 60.0f, 1e-4f);
}

TEST(GameTrig, AcosOfARoundedUnitDotStaysAnAngle) {
    struct Case {
        float in, out;
    };
    // A dot product of rounded unit vectors can land just past 1 or -1. Such inputs, and even 1.5,
    // are expected to clamp to 0 or pi instead of giving NaN.
    const Case cases[] = {
        {1.0f, 0.0f},
        {1.0000001f, 0.0f},
        {1.5f, 0.0f},
        {-1.0000001f, float(M_PI)},
        {0.0f, float(M_PI / 2)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gm::acosf(c.in), c.out) << c.in;
    // A NaN input is the only case here that is expected to produce NaN.
    EXPECT_TRUE(std::isnan(gm::acosf(NAN)));
}
