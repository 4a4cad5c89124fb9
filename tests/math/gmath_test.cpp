#include "math/gmath.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GameTrig, RoundsTheDoubleResultOnce) {
    for (float x : {0.0f, 0.1f, 0.7853982f, 1.5707964f, 3.1415927f, -2.5f, 100.0f, 12345.6f}) {
        EXPECT_EQ(gm::sinf(x), float(std::sin(double(x))));
        EXPECT_EQ(gm::cosf(x), float(std::cos(double(x))));
        EXPECT_EQ(gm::tanf(x), float(std::tan(double(x))));
        EXPECT_EQ(gm::atanf(x), float(std::atan(double(x))));
        EXPECT_EQ(gm::sin(x), gm::sinf(x));
        EXPECT_EQ(gm::cos(x), gm::cosf(x));
    }
    for (float x : {0.0f, 2.0f, 1e-30f, 3e38f}) {
        EXPECT_EQ(gm::sqrtf(x), float(std::sqrt(double(x))));
        EXPECT_EQ(gm::sqrt(x), gm::sqrtf(x));
    }
}

TEST(GameTrig, DegreeFactorsMatchTheGame) {
    EXPECT_EQ(gm::DegToRad, 0.017453292f);
    EXPECT_EQ(gm::RadToDeg, 57.295776f);
    EXPECT_EQ(gm::sinf(90 * gm::DegToRad), 1.0f);
    EXPECT_NEAR(gm::cosf(90 * gm::DegToRad), 0.0f, 1e-7f);
    EXPECT_NEAR(gm::acosf(0.5f) * gm::RadToDeg, 60.0f, 1e-4f);
}

TEST(GameTrig, AcosOfARoundedUnitDotStaysAnAngle) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {
        {1.0f, 0.0f},
        {1.0000001f, 0.0f},
        {1.5f, 0.0f},
        {-1.0000001f, float(M_PI)},
        {0.0f, float(M_PI / 2)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gm::acosf(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(gm::acosf(NAN)));
}
