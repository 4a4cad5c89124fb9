/*
 * Checks the matrix and vector builders against hand-worked values under the row-vector,
 * left-handed convention. A point multiplies on the left, so in a product such as s * r * t the
 * leftmost factor acts first. Small helpers compare matrices and vectors within a tolerance,
 * transform points and build scale-rotate-translate world matrices. The rotation tests fix the
 * axis directions and the yaw-pitch-roll order. The MatInv tests cover singular, affine-only,
 * round-trip and in-place inversion, and the vector tests cover subtraction, dot, cross and
 * normalising, including outputs that alias inputs.
 */
#include "math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/gmath.h"

namespace {

void ExpectMatNear(const D3DXMATRIX &a, const D3DXMATRIX &b, float tol = 1e-5f) {
    // Checks all 16 elements within tol and reports the failing one in one-based _ij form;
    // zero-based row 1, column 2 prints as _23.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << "element _" << i + 1 << j + 1;
}

void ExpectVecNear(const D3DXVECTOR3 &a, const D3DXVECTOR3 &b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

D3DXVECTOR3 TransformPoint(const D3DXVECTOR3 &v, const D3DXMATRIX &m) {
    D3DXVECTOR3 r;
    // D3DXVec3TransformCoord treats v as a point with w = 1, so translation applies, and divides
    // by the resulting w, which is 1 for the affine matrices built here.
    D3DXVec3TransformCoord(&r, &v, &m);
    return r;
}

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    MatIdent(m);
    return m;
}

D3DXMATRIX World(float sx, float sy, float sz, float yaw, float pitch, float roll, float tx,
                 float ty, float tz) {
    D3DXMATRIX s, r, t;
    MatScale(s, sx, sy, sz);
    MatRotYawPitchRoll(r, yaw, pitch, roll);
    MatTrans(t, tx, ty, tz);
    // Scale acts first, then rotation, then translation, because with row vectors the leftmost
    // factor is applied first.
    return s * r * t;
}

} // namespace

TEST(MatrixBuilders, MapAxesTheLeftHandedWay) {
    struct Case {
        const char *name;
        void (*rot)(D3DXMATRIX *, float);
        float degrees;
        D3DXVECTOR3 in, out;
    };
    const Case cases[] = {
        {"yaw 90 turns forward to the right", MatRotY, 90, {0, 0, 1}, {1, 0, 0}},
        {"yaw -90 turns forward to the left", MatRotY, -90, {0, 0, 1}, {-1, 0, 0}},
        {"yaw 180 turns forward around", MatRotY, 180, {0, 0, 1}, {0, 0, -1}},
        {"pitch 90 turns up to forward", MatRotX, 90, {0, 1, 0}, {0, 0, 1}},
        {"pitch 90 turns forward to down", MatRotX, 90, {0, 0, 1}, {0, -1, 0}},
        {"roll 90 turns right to up", MatRotZ, 90, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        D3DXMATRIX m;
        // The table holds degrees, so this converts them to radians before the builder is called.
        c.rot(&m, c.degrees * gm::DegToRad);
        ExpectVecNear(TransformPoint(c.in, m), c.out);
    }
}

TEST(MatrixBuilders, YawOfAnAngleFacesSinCos) {
    for (float deg : {0.0f, 30.0f, 135.0f, -60.0f, 359.0f}) {
        D3DXMATRIX m;
        MatRotY(m, deg * gm::DegToRad);
        const float r = deg * gm::DegToRad;
        // A positive yaw r turns forward (0, 0, 1) to (sin r, 0, cos r). At 359 degrees, sin is
        // about -0.017, so forward ends just left of straight ahead.
        ExpectVecNear(TransformPoint({0, 0, 1}, m), {gm::sin(r), 0, gm::cos(r)});
    }
}

TEST(MatrixBuilders, WorldMatrixScalesThenRotatesThenTranslates) {
    // (1, 0, 2) scaled by 2 is (2, 0, 4); a yaw of 90 degrees takes it to (4, 0, -2).
    const D3DXMATRIX w = World(2, 2, 2, 90 * gm::DegToRad, 0, 0, 10, 20, 30);
    // Adding the translation (10, 20, 30) to (4, 0, -2) gives (14, 20, 28).
    ExpectVecNear(TransformPoint({1, 0, 2}, w), {14, 20, 28});

    D3DXMATRIX t;
    MatTrans(t, 1, 2, 3);
    // Translation sits in the fourth row (_41, _42, _43), as the row-vector layout needs; scale
    // sits on the diagonal.
    EXPECT_EQ(t, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1));
    D3DXMATRIX s;
    MatScale(s, 2, 3, 4);
    EXPECT_EQ(s, D3DXMATRIX(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
}

// The three single rotations at 30 degrees, written out by hand (row vectors, left-handed):
// cos 30 = 0.8660254, sin 30 = 0.5. The forward axis turns toward +x under a positive yaw.
TEST(MatrixBuilders, SingleRotationsAreTheHandWrittenMatrices) {
    const float a = 30 * gm::DegToRad, c = 0.8660254f, s = 0.5f;
    D3DXMATRIX m;
    MatRotX(m, a);
    // The second row is (0, c, s, 0), so +y turns toward +z for a positive angle; the third row,
    // (0, -s, c, 0), turns +z toward -y.
    ExpectMatNear(m, D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1));
    MatRotY(m, a);
    ExpectMatNear(m, D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1));
    MatRotZ(m, a);
    ExpectMatNear(m, D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
}

TEST(MatrixBuilders, YawPitchRollWithOneAngleIsThatSingleRotation) {
    for (float a : {0.3f, -1.2f, 2.5f}) {
        D3DXMATRIX ypr, single;
        MatRotYawPitchRoll(ypr, a, 0, 0);
        MatRotY(single, a);
        // EXPECT_EQ, not a tolerance: with the other two angles zero, the combined builder must
        // produce exactly the same floats as the single-axis builder.
        EXPECT_EQ(ypr, single);
        MatRotYawPitchRoll(ypr, 0, a, 0);
        MatRotX(single, a);
        EXPECT_EQ(ypr, single);
        MatRotYawPitchRoll(ypr, 0, 0, a);
        MatRotZ(single, a);
        EXPECT_EQ(ypr, single);
    }
}

TEST(MatrixBuilders, YawPitchRollAppliesRollThenPitchThenYaw) {
    D3DXMATRIX ypr, y, p, r;
    MatRotYawPitchRoll(ypr, 0.4f, -0.7f, 1.1f);
    MatRotY(y, 0.4f);
    MatRotX(p, -0.7f);
    MatRotZ(r, 1.1f);
    // r * p * y read left to right: roll acts first, then pitch, then yaw.
    ExpectMatNear(ypr, r * p * y);
    // A pitched-down camera that then yaws right still looks down, toward +x.
    MatRotYawPitchRoll(ypr, 90 * gm::DegToRad, 90 * gm::DegToRad, 0);
    ExpectVecNear(TransformPoint({0, 0, 1}, ypr), {0, -1, 0});
    // Pitch 90 takes up (0, 1, 0) to forward (0, 0, 1), and yaw 90 then takes forward to +x.
    // Forward itself is pitched to (0, -1, 0), which yaw leaves unchanged.
    ExpectVecNear(TransformPoint({0, 1, 0}, ypr), {1, 0, 0});
}

TEST(MatInv, SingularBlockGivesIdentity) {
    struct Case {
        const char *name;
        D3DXMATRIX m;
    };
    // Each case has a zero determinant in its upper-left 3x3 block, whatever its translation row
    // or fourth column holds. The expected result is the identity, not infinities or NaN.
    const Case cases[] = {
        {"zero x scale", D3DXMATRIX(0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 5, 6, 7, 1)},
        {"zero z scale", D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)},
        {"all zero", D3DXMATRIX(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)},
        {"two equal rows", D3DXMATRIX(1, 2, 3, 0, 1, 2, 3, 0, 0, 0, 1, 0, 4, 4, 4, 1)},
        {"flattened onto a plane", D3DXMATRIX(1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 2, 0, 0, 0, 0, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // out starts as a copy of the input, which is not the identity, so the check passes only
        // if MatInv writes the identity itself.
        D3DXMATRIX out(c.m);
        MatInv(out, c.m);
        EXPECT_EQ(out, Identity());
    }
}

TEST(MatInv, ReadsOnlyTheAffinePart) {
    // Scale (2, 4, 8) then move (1, 2, 3), with junk in the fourth column.
    const D3DXMATRIX in(2, 0, 0, 5, 0, 4, 0, 6, 0, 0, 8, 7, 1, 2, 3, 9);
    D3DXMATRIX out;
    MatInv(out, in);
    // The inverse scale is (0.5, 0.25, 0.125). The translation (1, 2, 3) times it, negated, is
    // (-0.5, -0.5, -0.375). The fourth column comes out as (0, 0, 0, 1) even though the input
    // holds 5, 6, 7 and 9 there.
    EXPECT_EQ(out,
              D3DXMATRIX(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -0.5f, -0.5f, -0.375f, 1));
}

TEST(MatInv, InvertsHandWorkedShear) {
    // Rows (1,2,0), (0,1,0), (0,0,1), translation (3,4,5); determinant 1.
    const D3DXMATRIX in(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1);
    D3DXMATRIX out;
    MatInv(out, in);
    // The inverse 3x3 has rows (1, -2, 0), (0, 1, 0) and (0, 0, 1). (3, 4, 5) times it is (3,
    // 3*(-2) + 4, 5) = (3, -2, 5), and negating that gives (-3, 2, -5).
    EXPECT_EQ(out, D3DXMATRIX(1, -2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, 2, -5, 1));
}

TEST(MatInv, UndoesWorldMatrices) {
    const D3DXMATRIX worlds[] = {
        World(1, 1, 1, 0, 0, 0, 0, 0, 0),
        World(1, 1, 1, 1.3f, 0, 0, -50, 3, 700),
        World(0.5f, 2, 3, 0.2f, -0.9f, 2.8f, 12, -4, 0.25f),
        World(30, 30, 30, -2, 0.1f, 0, 1000, -1000, 250),
    };
    for (const D3DXMATRIX &w : worlds) {
        D3DXMATRIX inv;
        MatInv(inv, w);
        // Both orders must give the identity. The 1e-4 tolerance leaves room for rounding around
        // translations as large as 1000.
        ExpectMatNear(w * inv, Identity(), 1e-4f);
        ExpectMatNear(inv * w, Identity(), 1e-4f);
    }
}

TEST(MatInv, OfTranslatedRotationIsInverseRotationThenInverseTranslation) {
    D3DXMATRIX t, r, ti, ri;
    MatTrans(t, 4, -7, 12);
    MatRotYawPitchRoll(r, 0.6f, 0.3f, -0.2f);
    MatInv(ti, t);
    MatInv(ri, r);
    D3DXMATRIX inv;
    MatInv(inv, t * r);
    // The inverse of t * r is r^-1 * t^-1: the order of the factors flips.
    ExpectMatNear(inv, ri * ti);
}

TEST(MatInv, InPlaceMatchesSeparateOutput) {
    const D3DXMATRIX w = World(1.5f, 0.5f, 2, 0.7f, -0.4f, 0.9f, 8, -2, 33);
    D3DXMATRIX separate;
    MatInv(separate, w);
    D3DXMATRIX m = w;
    // Output and input are the same matrix here, and the result must match the separate-output
    // inverse bit for bit. The inverse therefore has to come out as if every input element were
    // read before any output element is written.
    MatInv(m, m);
    EXPECT_EQ(m, separate);
    D3DXMATRIX p = w;
    // The overload that takes the output as a pointer is held to the same rule.
    MatInv(&p, p);
    EXPECT_EQ(p, separate);
}

TEST(Vec3Helpers, HandWorkedValues) {
    D3DXVECTOR3 v;
    Vec3Sub(v, {5, 7, 9}, {1, 2, 3});
    EXPECT_EQ(v, D3DXVECTOR3(4, 5, 6));
    // 1*4 + 2*(-5) + 3*6 = 4 - 10 + 18 = 12.
    EXPECT_EQ(Vec3Dot({1, 2, 3}, {4, -5, 6}), 12.0f);

    struct CrossCase {
        D3DXVECTOR3 a, b, out;
    };
    // Unit axes follow x × y = z cyclically, and swapping the operands flips the sign. (1, 2, 3) ×
    // (4, 5, 6) = (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3). Parallel vectors give zero.
    const CrossCase crosses[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}}, {{2, 4, 6}, {1, 2, 3}, {0, 0, 0}},
    };
    for (const CrossCase &c : crosses) {
        Vec3Cross(v, c.a, c.b);
        EXPECT_EQ(v, c.out);
    }
}

TEST(Vec3Helpers, OutputMayAliasAnInput) {
    D3DXVECTOR3 v(1, 2, 3);
    // (1, 2, 3) × (0, 0, 1) = (2*1 - 3*0, 3*0 - 1*1, 0) = (2, -1, 0). With v as both output and
    // first input, every component must come from the original v.
    Vec3Cross(v, v, {0, 0, 1});
    EXPECT_EQ(v, D3DXVECTOR3(2, -1, 0));
    Vec3Sub(v, {0, 0, 0}, v);
    EXPECT_EQ(v, D3DXVECTOR3(-2, 1, 0));
    Vec3Normal(v, v);
    // The length is sqrt(4 + 1) = sqrt 5, so the unit vector is (-2, 1, 0) / sqrt 5.
    ExpectVecNear(v, D3DXVECTOR3(-2, 1, 0) / std::sqrt(5.0f));
}

TEST(Vec3Normal, ScalesToUnitLengthAndKeepsZeroAtZero) {
    struct Case {
        D3DXVECTOR3 in, out;
    };
    // Both a component of 1e-15 and components of 1e18 must still reach length 1; the large pair
    // gives 1/sqrt 2 each. A zero vector, negative zeros included, must stay zero.
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{0, -5, 0}, {0, -1, 0}},
        {{1e-15f, 0, 0}, {1, 0, 0}},  {{1e18f, 1e18f, 0}, {0.70710678f, 0.70710678f, 0}},
        {{0, 0, 0}, {0, 0, 0}},       {{-0.0f, 0, -0.0f}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        D3DXVECTOR3 v;
        Vec3Normal(v, c.in);
        // NaN is checked separately because EXPECT_NEAR alone would report a NaN component only as
        // a failed comparison.
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
        ExpectVecNear(v, c.out);
    }
}
