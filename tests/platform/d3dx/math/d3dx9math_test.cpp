/*
 * Checks the D3DX math functions against hand-worked values and against each other: colour
 * packing, vector and matrix operators, transforms, inverse and determinant, rotations, view and
 * projection matrices, project/unproject, quaternions, decomposition and planes. The
 * anonymous-namespace helpers compare results with a tolerance, and ExpectSameRotation treats q
 * and -q as equal. kAngles is shared, so the same yaw/pitch/roll triples drive both the matrix
 * rotation test and the quaternion composition test. Many cases cross-check two routes to one
 * result, such as yaw/pitch/roll against three single-axis matrices, or quaternion products
 * against matrix products.
 */
#include "platform/d3dx/d3dx9math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares all sixteen elements; on failure it names the element in the 1-based _ij form, e.g. i =
// 3, j = 0 is reported as _41.
void ExpectMatNear(const D3DXMATRIX &a, const D3DXMATRIX &b, float tol = 1e-5f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << "element _" << i + 1 << j + 1;
}

void ExpectVecNear(const D3DXVECTOR3 &a, const D3DXVECTOR3 &b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Quaternions q and -q are the same rotation.
void ExpectSameRotation(const D3DXQUATERNION &a, const D3DXQUATERNION &b, float tol = 1e-5f) {
    // The sign comes from the 4D dot product: comparing (0,0,0,1) with (0,0,0,-1) gives a dot of
    // -1, so b is negated and the two match.
    const float s = D3DXQuaternionDot(&a, &b) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, s * b.x, tol);
    EXPECT_NEAR(a.y, s * b.y, tol);
    EXPECT_NEAR(a.z, s * b.z, tol);
    EXPECT_NEAR(a.w, s * b.w, tol);
}

// Both helpers return a copy of what the D3DX call writes to its out pointer, so results can be
// used inline in expressions.
D3DXMATRIX Identity() {
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}

// TransformCoord divides by the resulting w, so Coord suits projection matrices; see (3,4,5,2)
// becoming (1.5,2,2.5) in the transform test.
D3DXVECTOR3 Coord(const D3DXVECTOR3 &v, const D3DXMATRIX &m) {
    D3DXVECTOR3 r;
    return *D3DXVec3TransformCoord(&r, &v, &m);
}

struct Ypr {
    float yaw, pitch, roll;
};
// The triples include zero, single-axis angles, a pitch of 1.5 close to a quarter turn, and roll
// and yaw beyond ±π/2.
const Ypr kAngles[] = {
    {0, 0, 0}, {0.5f, 0, 0}, {0, -0.8f, 0}, {0, 0, 2.0f}, {1.1f, 0.4f, -0.3f}, {-2.9f, 1.5f, 3.0f},
};

} // namespace

TEST(D3DXColorPacking, PacksAndUnpacksChannels) {
    EXPECT_EQ(D3DCOLOR_ARGB(0x12, 0x34, 0x56, 0x78), 0x12345678u);
    EXPECT_EQ(D3DCOLOR_RGBA(0x34, 0x56, 0x78, 0x12), 0x12345678u);
    EXPECT_EQ(D3DCOLOR_XRGB(0x34, 0x56, 0x78), 0xFF345678u);
    // Each argument is masked to its low byte: 0x1FF gives FF, 0x100 gives 00 and 0x2AB gives AB.
    EXPECT_EQ(D3DCOLOR_ARGB(0x1FF, 0x100, 0, 0x2AB), 0xFF0000ABu);
    // The macro truncates: 0.5 × 255 = 127.5 becomes 0x7F. The D3DXCOLOR conversion below rounds
    // it to 0x80 instead.
    EXPECT_EQ(D3DCOLOR_COLORVALUE(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF7F00u);

    const D3DXCOLOR c(0x80FF4000u);
    EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 64 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_EQ(D3DCOLOR(c), 0x80FF4000u);

    struct Case {
        D3DXCOLOR in;
        D3DCOLOR out;
    };
    // Constructor order is r, g, b, a. In the first case 0.5×255 = 127.5 → 0x80, 0.25×255 = 63.75
    // → 0x40 and 0.75×255 = 191.25 → 0xBF, with alpha 0xFF. In the second case 1.5 clamps to FF
    // and negatives clamp to 00. In the third, 0.001 gives 0 and 0.999 gives FF.
    const Case cases[] = {
        {{0.5f, 0.25f, 0.75f, 1.0f}, 0xFF8040BFu}, // rounds to nearest byte
        {{1.5f, -0.2f, 2.0f, -1.0f}, 0x00FF00FFu}, // saturates instead of wrapping
        {{0.001f, 0.999f, 0.0f, 0.5f}, 0x8000FF00u},
    };
    for (const Case &k : cases)
        EXPECT_EQ(D3DCOLOR(k.in), k.out) << std::hex << k.out;
}

TEST(D3DXColorMath, ModulateAndLerp) {
    const D3DXCOLOR a(1.0f, 0.5f, 0.25f, 1.0f), b(0.5f, 0.5f, 1.0f, 0.0f);
    D3DXCOLOR r;
    EXPECT_EQ(*D3DXColorModulate(&r, &a, &b), D3DXCOLOR(0.5f, 0.25f, 0.25f, 0.0f));
    // Lerp is a + (b - a)·s per channel: blue 0.25 → 1 at s = 0.5 gives 0.625, and alpha 1 → 0
    // gives 0.5.
    EXPECT_EQ(*D3DXColorLerp(&r, &a, &b, 0.5f), D3DXCOLOR(0.75f, 0.5f, 0.625f, 0.5f));
    EXPECT_EQ(*D3DXColorLerp(&r, &a, &b, 0.0f), a);
    EXPECT_EQ(*D3DXColorLerp(&r, &a, &b, 1.0f), b);
}

TEST(D3DXVectorOperators, ArithmeticAndScalarOnEitherSide) {
    D3DXVECTOR3 v(1, 2, 3);
    EXPECT_EQ(v + D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(2, 3, 4));
    EXPECT_EQ(v - D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(0, 1, 2));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(-v, D3DXVECTOR3(-1, -2, -3));
    EXPECT_EQ(v / 2.0f, D3DXVECTOR3(0.5f, 1, 1.5f));
    // The compound steps take (1,2,3) to (2,3,4), then to (6,9,12), then back to zero, which
    // checks each compound operator in turn.
    v += D3DXVECTOR3(1, 1, 1);
    v *= 3.0f;
    v -= D3DXVECTOR3(6, 9, 12);
    EXPECT_EQ(v, D3DXVECTOR3(0, 0, 0));
    const D3DXVECTOR3 w(7, 8, 9);
    // The implicit conversion to const float* exposes x, y, z in order, so index 2 is z.
    const float *f = w;
    EXPECT_EQ(f[2], 9.0f);
    EXPECT_EQ(D3DXVECTOR2(1, 2) * 2.0f + D3DXVECTOR2(1, 0), D3DXVECTOR2(3, 4));
    EXPECT_EQ(0.5f * D3DXVECTOR4(2, 4, 6, 8), D3DXVECTOR4(1, 2, 3, 4));
    EXPECT_EQ(D3DXVECTOR3(), D3DXVECTOR3(0, 0, 0));
}

TEST(D3DXVectors, HandWorkedFunctions) {
    const D3DXVECTOR3 a(3, 0, 4), b(1, 2, 3);
    D3DXVECTOR3 r;
    EXPECT_EQ(D3DXVec3Length(&a), 5.0f);
    EXPECT_EQ(D3DXVec3LengthSq(&a), 25.0f);
    EXPECT_EQ(D3DXVec3Dot(&a, &b), 15.0f);
    // (3,0,4)×(1,2,3) = (0·3 - 4·2, 4·1 - 3·3, 3·2 - 0·1) = (-8,-5,6).
    EXPECT_EQ(*D3DXVec3Cross(&r, &a, &b), D3DXVECTOR3(-8, -5, 6));
    EXPECT_EQ(*D3DXVec3Add(&r, &a, &b), D3DXVECTOR3(4, 2, 7));
    EXPECT_EQ(*D3DXVec3Subtract(&r, &a, &b), D3DXVECTOR3(2, -2, 1));
    EXPECT_EQ(*D3DXVec3Scale(&r, &a, -2), D3DXVECTOR3(-6, 0, -8));
    EXPECT_EQ(*D3DXVec3Minimize(&r, &a, &b), D3DXVECTOR3(1, 0, 3));
    EXPECT_EQ(*D3DXVec3Maximize(&r, &a, &b), D3DXVECTOR3(3, 2, 4));
    EXPECT_EQ(*D3DXVec3Lerp(&r, &a, &b, 0.5f), D3DXVECTOR3(2, 1, 3.5f));
    EXPECT_EQ(*D3DXVec3Normalize(&r, &a), D3DXVECTOR3(0.6f, 0, 0.8f));
    const D3DXVECTOR3 zero;
    // Normalising a zero-length vector must return zero rather than NaN.
    EXPECT_EQ(*D3DXVec3Normalize(&r, &zero), zero);

    const D3DXVECTOR2 p(3, 4), q(-4, 3);
    D3DXVECTOR2 r2;
    EXPECT_EQ(D3DXVec2Length(&p), 5.0f);
    EXPECT_EQ(D3DXVec2Dot(&p, &q), 0.0f);
    // CCW is p.x·q.y - p.y·q.x = 3·3 - 4·(-4) = 25.
    EXPECT_EQ(D3DXVec2CCW(&p, &q), 25.0f);
    EXPECT_EQ(*D3DXVec2Normalize(&r2, &p), D3DXVECTOR2(0.6f, 0.8f));
}

TEST(D3DXVectors, TransformsKeepTheirOwnTreatmentOfW) {
    // Translation (1, 2, 3) and a fourth column that makes w = 1 + x.
    const D3DXMATRIX m(2, 0, 0, 1, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1);
    const D3DXVECTOR3 v(1, 1, 1);
    D3DXVECTOR4 v4;
    // Row vector (1,1,1,1) times m: x = 2+1 = 3, y = 2+2 = 4, z = 2+3 = 5, and w = 1·1 + 1 = 2
    // from the fourth column.
    D3DXVec3Transform(&v4, &v, &m);
    EXPECT_EQ(v4, D3DXVECTOR4(3, 4, 5, 2));
    D3DXVECTOR3 r;
    EXPECT_EQ(*D3DXVec3TransformCoord(&r, &v, &m), D3DXVECTOR3(1.5f, 2, 2.5f));
    // TransformNormal skips the translation row and w, so only the scale of 2 applies.
    EXPECT_EQ(*D3DXVec3TransformNormal(&r, &v, &m), D3DXVECTOR3(2, 2, 2));
    const D3DXVECTOR4 dir(1, 1, 1, 0);
    // With w = 0 the translation row drops out, but the fourth column still gives w = x·1 = 1.
    EXPECT_EQ(*D3DXVec4Transform(&v4, &dir, &m), D3DXVECTOR4(2, 2, 2, 1));
    // Output aliasing the input.
    r = v;
    // The output aliases the input, so the function must read all of v before writing r.
    D3DXVec3TransformCoord(&r, &r, &m);
    EXPECT_EQ(r, D3DXVECTOR3(1.5f, 2, 2.5f));
}

TEST(D3DXMatrix, ProductAccessorAndEquality) {
    D3DXMATRIX t, s;
    D3DXMatrixTranslation(&t, 1, 2, 3);
    D3DXMatrixScaling(&s, 2, 2, 2);
    // Row vectors: the left factor applies first, so translating before scaling doubles it.
    EXPECT_EQ(t * s, D3DXMATRIX(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 4, 6, 1));
    // Scaling first leaves the later translation row untouched, at (1,2,3).
    EXPECT_EQ(s * t, D3DXMATRIX(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1));
    D3DXMATRIX m = t;
    m *= s;
    EXPECT_EQ(m, t * s);
    // m becomes s·(t·s), so its scale is 4 and its translation is (1,2,3)·2 = (2,4,6). That gives
    // m(3,0) = 2 and m(0,0) = 4 below.
    D3DXMatrixMultiply(&m, &s, &m); // output aliasing the second factor
    EXPECT_EQ(m, s * t * s);
    EXPECT_EQ(m(3, 0), 2.0f);
    // operator() takes zero-based (row, column), so (3,0) is the same storage as _41.
    m(3, 0) = 9;
    EXPECT_EQ(m._41, 9.0f);
    EXPECT_EQ(m(0, 0), 4.0f);
    const D3DXMATRIX id = Identity();
    EXPECT_TRUE(D3DXMatrixIsIdentity(&id));
    EXPECT_FALSE(D3DXMatrixIsIdentity(&t));
    D3DXMATRIXA16 a16 = t;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&a16) % 16, 0u);
    EXPECT_EQ(a16 * s, t * s);
    D3DXMATRIX tr;
    // Transposing moves the translation from the fourth row into the fourth column.
    EXPECT_EQ(*D3DXMatrixTranspose(&tr, &t),
              D3DXMATRIX(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1));
}

TEST(D3DXMatrixInverse, ProductWithOriginalIsIdentity) {
    D3DXMATRIX proj, view, world;
    D3DXMatrixPerspectiveFovLH(&proj, 0.8f, 4.0f / 3.0f, 1.0f, 5000.0f);
    const D3DXVECTOR3 eye(10, 20, -30), at(1, 2, 3), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixRotationYawPitchRoll(&world, 0.3f, 0.2f, 0.1f);
    // Setting _41 adds an x translation, so the world case is not a pure rotation.
    world._41 = 5;
    const D3DXMATRIX cases[] = {
        world,
        view,
        proj,
        view * proj,
        D3DXMATRIX(2, 1, 0, 3, 1, 3, 1, 0, 0, 1, 4, 1, 3, 0, 1, 5),
        D3DXMATRIX(0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1),
    };
    for (const D3DXMATRIX &m : cases) {
        D3DXMATRIX inv;
        ASSERT_NE(D3DXMatrixInverse(&inv, nullptr, &m), nullptr);
        // The view matrix carries translations of tens of units, so float rounding of the
        // products reaches a few units in the fourth decimal.
        ExpectMatNear(inv * m, Identity(), 5e-4f);
        ExpectMatNear(m * inv, Identity(), 5e-4f);
    }
}

TEST(D3DXMatrixInverse, ReportsDeterminantAndRefusesSingular) {
    const D3DXMATRIX diag(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5);
    D3DXMATRIX inv;
    float det = 0;
    ASSERT_EQ(D3DXMatrixInverse(&inv, &det, &diag), &inv);
    // For a diagonal matrix the determinant is 2·3·4·5 = 120, and the inverse holds the
    // reciprocals.
    EXPECT_EQ(det, 120.0f);
    EXPECT_EQ(D3DXMatrixDeterminant(&diag), 120.0f);
    ExpectMatNear(inv, D3DXMATRIX(0.5f, 0, 0, 0, 0, 1 / 3.0f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.2f));
    // Cofactor signs: swapping two rows of the identity flips the determinant.
    const D3DXMATRIX swapped(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(D3DXMatrixDeterminant(&swapped), -1.0f);

    // The second row is twice the first, so the determinant is 0. The call must return nullptr,
    // overwrite det (preset to 99) with 0 and leave the output matrix as it was.
    const D3DXMATRIX singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    D3DXMATRIX untouched = diag;
    det = 99;
    EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &singular), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(untouched, diag);
}

TEST(D3DXMatrixRotation, YawPitchRollIsRollThenPitchThenYaw) {
    for (const Ypr &a : kAngles) {
        D3DXMATRIX ypr, y, p, r;
        D3DXMatrixRotationYawPitchRoll(&ypr, a.yaw, a.pitch, a.roll);
        D3DXMatrixRotationY(&y, a.yaw);
        D3DXMatrixRotationX(&p, a.pitch);
        D3DXMatrixRotationZ(&r, a.roll);
        // With row vectors the leftmost factor applies first, so r·p·y rolls, then pitches, then
        // yaws.
        ExpectMatNear(ypr, r * p * y);
    }
}

TEST(D3DXMatrixRotation, AxisAndQuaternionAgreeWithTheSingleAxes) {
    // The axes have lengths 1, 2 and 0.5, so matching the single-axis matrices also shows that
    // RotationAxis and QuaternionRotationAxis work from the axis direction alone.
    const D3DXVECTOR3 axes[] = {{1, 0, 0}, {0, 2, 0}, {0, 0, 0.5f}};
    using RotationFn = D3DXMATRIX *(*)(D3DXMATRIX *, float);
    const RotationFn single[] = {D3DXMatrixRotationX, D3DXMatrixRotationY, D3DXMatrixRotationZ};
    for (int i = 0; i < 3; ++i) {
        for (float angle : {0.4f, -1.7f, 3.0f}) {
            D3DXMATRIX expected, fromAxis, fromQuat;
            single[i](&expected, angle);
            D3DXMatrixRotationAxis(&fromAxis, &axes[i], angle);
            ExpectMatNear(fromAxis, expected);
            D3DXQUATERNION q;
            D3DXQuaternionRotationAxis(&q, &axes[i], angle);
            D3DXMatrixRotationQuaternion(&fromQuat, &q);
            ExpectMatNear(fromQuat, expected);
        }
    }
    // A quarter turn about the diagonal cycles the axes: x -> y -> z -> x.
    const D3DXVECTOR3 diagonal(1, 1, 1);
    D3DXMATRIX m;
    // 2π/3 about (1,1,1) takes (1,0,0) to (0,1,0) and (0,1,0) to (0,0,1).
    D3DXMatrixRotationAxis(&m, &diagonal, 2 * D3DX_PI / 3);
    ExpectVecNear(Coord({1, 0, 0}, m), {0, 1, 0});
    ExpectVecNear(Coord({0, 1, 0}, m), {0, 0, 1});
}

TEST(D3DXMatrixView, LookAtHandWorked) {
    struct Case {
        const char *name;
        D3DXVECTOR3 eye, at, up;
        D3DXMATRIX expected;
    };
    const Case cases[] = {
        {"behind the origin looking forward",
         {0, 0, -10},
         {0, 0, 0},
         {0, 1, 0},
         D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1)},
        {"on +x looking back at the origin",
         {10, 0, 0},
         {0, 0, 0},
         {0, 1, 0},
         D3DXMATRIX(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 10, 1)},
        {"above looking down, +z up on screen",
         {0, 5, 0},
         {0, 0, 0},
         {0, 0, 1},
         D3DXMATRIX(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 5, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        D3DXMATRIX view;
        D3DXMatrixLookAtLH(&view, &c.eye, &c.at, &c.up);
        ExpectMatNear(view, c.expected);
        ExpectVecNear(Coord(c.eye, view), {0, 0, 0});
    }
}

TEST(D3DXMatrixProjection, PerspectiveFovHandWorked) {
    D3DXMATRIX p;
    D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 2, 4.0f / 3.0f, 1.0f, 101.0f);
    // With fov π/2 the y scale is cot(π/4) = 1 and the x scale is 1/aspect = 0.75. The depth terms
    // are zf/(zf - zn) = 101/100 = 1.01 and -zn·zf/(zf - zn) = -1.01.
    ExpectMatNear(p, D3DXMATRIX(0.75f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0));
    struct Case {
        D3DXVECTOR3 in, out;
    };
    // For (4,3,4): x = 3, y = 3, z = 4·1.01 - 1.01 = 3.03 and w = 4, which after the divide gives
    // (0.75,0.75,0.7575).
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 0}},   // near plane at depth 0
        {{0, 0, 101}, {0, 0, 1}}, // far plane at depth 1
        {{4, 3, 4}, {0.75f, 0.75f, 0.7575f}},
        {{-101, 101, 101}, {-0.75f, 1, 1}},
    };
    for (const Case &c : cases)
        ExpectVecNear(Coord(c.in, p), c.out);
}

TEST(D3DXMatrixProjection, OrthoMapsTheBoxToClipSpace) {
    D3DXMATRIX o;
    // Top 0 and bottom 480 make screen-style y grow downward, so (0,0) lands at clip (-1, 1).
    D3DXMatrixOrthoOffCenterLH(&o, 0, 640, 480, 0, 0, 1);
    ExpectVecNear(Coord({0, 0, 0}, o), {-1, 1, 0});
    ExpectVecNear(Coord({640, 480, 1}, o), {1, -1, 1});
    ExpectVecNear(Coord({320, 240, 0.5f}, o), {0, 0, 0.5f});
    // OrthoLH centres the 200×100 box on the origin and maps depth 10..20 to 0..1.
    D3DXMatrixOrthoLH(&o, 200, 100, 10, 20);
    ExpectVecNear(Coord({-100, 50, 10}, o), {-1, 1, 0});
    ExpectVecNear(Coord({100, -50, 20}, o), {1, -1, 1});
}

TEST(D3DXVec3Project, CentreOfViewLandsMidScreenAndRoundTrips) {
    D3DVIEWPORT9 vp{0, 0, 640, 480, 0, 1};
    D3DXMATRIX proj, view, world;
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 4, 640.0f / 480.0f, 1.0f, 1000.0f);
    const D3DXVECTOR3 eye(0, 10, -50), at(0, 10, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // The world translation lifts the origin to (0,10,0), which is on the line from the eye to at,
    // so it projects to the viewport centre (320,240).
    D3DXMatrixTranslation(&world, 0, 10, 0);

    D3DXVECTOR3 s;
    const D3DXVECTOR3 origin(0, 0, 0);
    D3DXVec3Project(&s, &origin, &vp, &proj, &view, &world);
    EXPECT_NEAR(s.x, 320, 1e-3f);
    EXPECT_NEAR(s.y, 240, 1e-3f);
    // Up in the world is up on screen: smaller y.
    const D3DXVECTOR3 above(0, 5, 0);
    D3DXVec3Project(&s, &above, &vp, &proj, &view, &world);
    EXPECT_LT(s.y, 240);

    const D3DXVECTOR3 points[] = {{0, 0, 0}, {12, -3, 40}, {-30, 25, 300}, {1, 1, -45}};
    // The second viewport has an offset, a different size and a depth range of 0.25..0.75, which
    // checks the X/Y offsets and the MinZ/MaxZ mapping in both directions.
    D3DVIEWPORT9 offset{100, 50, 320, 240, 0.25f, 0.75f};
    for (const D3DVIEWPORT9 &v : {vp, offset}) {
        for (const D3DXVECTOR3 &p : points) {
            D3DXVECTOR3 screen, back;
            D3DXVec3Project(&screen, &p, &v, &proj, &view, &world);
            EXPECT_GE(screen.z, v.MinZ);
            EXPECT_LE(screen.z, v.MaxZ);
            ASSERT_NE(D3DXVec3Unproject(&back, &screen, &v, &proj, &view, &world), nullptr);
            // The tolerance grows with distance, since depth precision drops far from the eye,
            // e.g. 2e-3·(1 + |p|) is about 0.6 for the point near 300.
            ExpectVecNear(back, p, 2e-3f * (1 + D3DXVec3Length(&p)));
        }
    }
    // Missing matrices count as the identity.
    const D3DXVECTOR3 ndc(0.5f, -0.5f, 0.25f);
    D3DXVec3Project(&s, &ndc, &vp, nullptr, nullptr, nullptr);
    // With identity matrices the NDC point maps as x = (0.5+1)/2·640 = 480, y = (1-(-0.5))/2·480 =
    // 360 and z = 0.25.
    ExpectVecNear(s, {480, 360, 0.25f});
}

TEST(D3DXQuaternion, MultiplyComposesLikeMatrices) {
    for (const Ypr &a : kAngles) {
        for (const Ypr &b : kAngles) {
            D3DXQUATERNION qa, qb, qab;
            D3DXQuaternionRotationYawPitchRoll(&qa, a.yaw, a.pitch, a.roll);
            D3DXQuaternionRotationYawPitchRoll(&qb, b.yaw, b.pitch, b.roll);
            D3DXQuaternionMultiply(&qab, &qa, &qb);
            D3DXMATRIX ma, mb, mab;
            D3DXMatrixRotationYawPitchRoll(&ma, a.yaw, a.pitch, a.roll);
            D3DXMatrixRotationYawPitchRoll(&mb, b.yaw, b.pitch, b.roll);
            D3DXMatrixRotationQuaternion(&mab, &qab);
            // QuaternionMultiply(qa, qb) must match ma·mb, i.e. rotation a applied first and then
            // b. The operator* form must give the same rotation.
            ExpectMatNear(mab, ma * mb, 1e-5f);
            ExpectSameRotation(qa * qb, qab);
        }
    }
}

TEST(D3DXQuaternion, MatrixRoundTripCoversEveryBranch) {
    // Angles near 180 degrees about each axis exercise the non-positive-trace branches.
    const D3DXVECTOR3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}, {-1, 0.5f, 0.2f}};
    for (const D3DXVECTOR3 &axis : axes) {
        // Angle 0 gives the identity (positive trace), while 3.0 and -3.1 are near a half turn,
        // where the trace is non-positive and the largest diagonal element picks the branch.
        for (float angle : {0.0f, 0.9f, 3.0f, -3.1f}) {
            D3DXQUATERNION q, back;
            D3DXQuaternionRotationAxis(&q, &axis, angle);
            D3DXMATRIX m;
            D3DXMatrixRotationQuaternion(&m, &q);
            D3DXQuaternionRotationMatrix(&back, &m);
            ExpectSameRotation(back, q);
        }
    }
}

TEST(D3DXQuaternion, SlerpHalfwayIsHalfTheAngle) {
    D3DXQUATERNION id, quarter, half, r;
    D3DXQuaternionIdentity(&id);
    const D3DXVECTOR3 y(0, 1, 0);
    D3DXQuaternionRotationAxis(&quarter, &y, D3DX_PI / 2);
    D3DXQuaternionSlerp(&half, &id, &quarter, 0.5f);
    // Half of a quarter turn about y is π/4, whose quaternion is (0, sin(π/8), 0, cos(π/8)).
    const float s = std::sin(D3DX_PI / 8), c = std::cos(D3DX_PI / 8);
    ExpectSameRotation(half, D3DXQUATERNION(0, s, 0, c), 1e-6f);
    EXPECT_NEAR(D3DXQuaternionLength(&half), 1.0f, 1e-6f);
    ExpectSameRotation(*D3DXQuaternionSlerp(&r, &id, &quarter, 0), id);
    ExpectSameRotation(*D3DXQuaternionSlerp(&r, &id, &quarter, 1), quarter);
    // The same rotation written as -q still takes the short way round.
    const D3DXQUATERNION negQuarter = -quarter;
    // negQuarter has a negative dot with the identity, so slerp must flip it to give the same
    // halfway rotation.
    D3DXQuaternionSlerp(&r, &id, &negQuarter, 0.5f);
    ExpectSameRotation(r, half, 1e-6f);
    // Nearly equal rotations blend without dividing by a vanishing sine.
    D3DXQUATERNION tiny;
    D3DXQuaternionRotationAxis(&tiny, &y, 1e-4f);
    // The halfway angle is 0.5e-4, so the quaternion's y is sin(0.25e-4). Here the angle between
    // the inputs is so small that a plain slerp formula would divide by almost zero.
    D3DXQuaternionSlerp(&r, &id, &tiny, 0.5f);
    EXPECT_FALSE(std::isnan(r.x) || std::isnan(r.w));
    EXPECT_NEAR(r.y, std::sin(0.25e-4f), 1e-6f);
}

TEST(D3DXQuaternion, ConjugateInverseAndNormalize) {
    const D3DXQUATERNION q(1, 2, 3, 4);
    D3DXQUATERNION r;
    EXPECT_EQ(*D3DXQuaternionConjugate(&r, &q), D3DXQUATERNION(-1, -2, -3, 4));
    D3DXQuaternionInverse(&r, &q);
    D3DXQUATERNION prod = q * r;
    ExpectSameRotation(prod, D3DXQUATERNION(0, 0, 0, 1));
    // 1² + 2² + 3² + 4² = 30, so the dot of q with itself is its squared length.
    EXPECT_NEAR(D3DXQuaternionDot(&q, &q), 30.0f, 0);
    D3DXQuaternionNormalize(&r, &q);
    EXPECT_NEAR(D3DXQuaternionLength(&r), 1.0f, 1e-6f);
    const D3DXQUATERNION zero(0, 0, 0, 0);
    // A zero quaternion must stay zero under both Normalize and Inverse rather than becoming NaN.
    EXPECT_EQ(*D3DXQuaternionNormalize(&r, &zero), zero);
    EXPECT_EQ(*D3DXQuaternionInverse(&r, &zero), zero);
    EXPECT_TRUE(D3DXQuaternionIsIdentity(D3DXQuaternionIdentity(&r)));
}

TEST(D3DXMatrixDecompose, RecoversScaleRotationTranslation) {
    D3DXMATRIX s, rot, t;
    D3DXMatrixScaling(&s, 2, 0.5f, 3);
    D3DXMatrixRotationYawPitchRoll(&rot, 0.7f, -0.2f, 1.3f);
    D3DXMatrixTranslation(&t, 4, 5, 6);
    D3DXVECTOR3 scale, trans;
    D3DXQUATERNION q, expected;
    // The order is scale, then rotate, then translate, which is the form Decompose splits apart.
    const D3DXMATRIX srt = s * rot * t;
    ASSERT_EQ(D3DXMatrixDecompose(&scale, &q, &trans, &srt), S_OK);
    ExpectVecNear(scale, {2, 0.5f, 3});
    ExpectVecNear(trans, {4, 5, 6});
    D3DXQuaternionRotationYawPitchRoll(&expected, 0.7f, -0.2f, 1.3f);
    ExpectSameRotation(q, expected);

    // A zero y scale leaves no rotation to recover, so Decompose must report failure.
    D3DXMatrixScaling(&s, 1, 0, 1);
    EXPECT_TRUE(FAILED(D3DXMatrixDecompose(&scale, &q, &trans, &s)));

    D3DXMATRIX affine;
    const D3DXVECTOR3 centre(1, 0, 0), move(0, 0, 10);
    const D3DXVECTOR3 yAxis(0, 1, 0);
    D3DXQuaternionRotationAxis(&q, &yAxis, D3DX_PI / 2);
    D3DXMatrixAffineTransformation(&affine, 2, &centre, &q, &move);
    // (1, 0, 1) doubles to (2, 0, 2), turns a quarter about (1, 0, 0) to (3, 0, -1), moves.
    ExpectVecNear(Coord({1, 0, 1}, affine), {3, 0, 9});
}

TEST(D3DXPlane, DistancesAndIntersection) {
    D3DXPLANE p;
    const D3DXVECTOR3 a(0, 2, 0), b(0, 2, 1), c(1, 2, 0);
    D3DXPlaneFromPoints(&p, &a, &b, &c);
    // (b - a)×(c - a) = (0,0,1)×(1,0,0) = (0,1,0), and d = -(normal·a) = -2.
    ExpectVecNear({p.a, p.b, p.c}, {0, 1, 0});
    EXPECT_NEAR(p.d, -2, 1e-6f);
    const D3DXVECTOR3 above(5, 7, 5);
    // DotCoord is the signed distance for a unit normal: y 7 minus the plane's 2 gives 5.
    EXPECT_NEAR(D3DXPlaneDotCoord(&p, &above), 5, 1e-6f);
    D3DXVECTOR3 hit;
    const D3DXVECTOR3 from(1, 10, 1), to(1, 6, 1);
    // Both ends are above the plane at y 10 and 6, yet the hit at y = 2 is found, so the line is
    // treated as unbounded rather than as a segment.
    ASSERT_NE(D3DXPlaneIntersectLine(&hit, &p, &from, &to), nullptr);
    ExpectVecNear(hit, {1, 2, 1});
    const D3DXVECTOR3 flat(9, 10, 1);
    // This line stays at y = 10, parallel to the plane, so there is no intersection and nullptr
    // comes back.
    EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &p, &from, &flat), nullptr);
}
