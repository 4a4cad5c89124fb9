// Stage clamps, ray probes, push-out boxes and the steering helpers.
#include "core/globals.h"
#include "support/drawing.h"
#include "math/collision.h"
#include "math/steering.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// X is clamped to [size, 675 - size]: -3 with size 1 becomes 1 with code 3, and 675 becomes 674
// with code 4. Z uses [size, 755 - size] with codes 5 and 6. A value exactly on a bound returns
// code 0.
TEST(MapCheck, ClampsToTheStageAndNamesTheEdge) {
    struct Case {
        bool z;
        float in, size, out;
        short code;
    };
    const Case cases[] = {
        {false, -3, 1, 1, 3},   {false, 675, 1, 674, 4}, {false, 300, 1, 300, 0},
        {false, 1, 1, 1, 0},    {true, -0.5f, 2, 2, 5},  {true, 755, 0.5f, 754.5f, 6},
        {true, 754, 1, 754, 0}, {true, 10, 0, 10, 0},
    };
    for (const Case &c : cases) {
        float v = c.in;
        // The value is clamped in place through the reference, and the return value only says
        // which edge was hit.
        short code = c.z ? MapCheckZ(v, c.size) : MapCheckX(v, c.size);
        EXPECT_EQ(code, c.code) << c.in;
        EXPECT_FLOAT_EQ(v, c.out) << c.in;
    }
}

// In these cases the y ceiling depends on NowPlaying: 300 for stage 2, 450 for stage 3, and no cap
// up to 450 for stage 1. Lower values are left alone, and x and z are still clamped to 1 and 754.
TEST(MapCheck, XyzHoldsYUnderTheStageCeiling) {
    struct Case {
        int16_t stage;
        float y, want;
    };
    const Case cases[] = {
        {2, 320, 300}, {2, -50, -50}, {1, 320, 320}, {3, 460, 450}, {1, 450, 450}};
    // NowPlaying is global, so it is saved here and restored after the loop.
    int16_t saved = NowPlaying;
    for (const Case &c : cases) {
        NowPlaying = c.stage;
        D3DXVECTOR3 p(-5, c.y, 800);
        MapCheckXYZ(p, 1);
        EXPECT_FLOAT_EQ(p.y, c.want) << c.stage << " " << c.y;
        EXPECT_FLOAT_EQ(p.x, 1);
        EXPECT_FLOAT_EQ(p.z, 754);
    }
    NowPlaying = saved;
}

// One quad as two triangles from four corners (p0 p1 p2, p0 p2 p3).
ID3DXMesh *Quad(IDirect3DDevice9 *dev, D3DXVECTOR3 a, D3DXVECTOR3 b, D3DXVECTOR3 c, D3DXVECTOR3 d) {
    ID3DXMesh *m = nullptr;
    // The mesh has two faces and four vertices with no 32-bit flag, so its index buffer holds
    // 16-bit values, as the cast below assumes.
    D3DXCreateMeshFVF(2, 4, D3DXMESH_MANAGED, D3DFVF_XYZ, dev, &m);
    D3DXVECTOR3 *v = nullptr;
    m->LockVertexBuffer(0, reinterpret_cast<void **>(&v));
    v[0] = a;
    v[1] = b;
    v[2] = c;
    v[3] = d;
    m->UnlockVertexBuffer();
    uint16_t *ix = nullptr;
    m->LockIndexBuffer(0, reinterpret_cast<void **>(&ix));
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    std::copy(idx, idx + 6, ix);
    m->UnlockIndexBuffer();
    return m;
}

class Probes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(draw.ok());
        // A floor at y = 0 (its normal up) and a wall across z = 0 facing -z.
        floor = Quad(draw.dev(), {-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10});
        wall = Quad(draw.dev(), {-10, -10, 0}, {-10, 10, 0}, {10, 10, 0}, {10, -10, 0});
    }
    void TearDown() override {
        floor->Release();
        wall->Release();
    }
    static D3DXMATRIX Move(float x, float y, float z, float scale = 1) {
        D3DXMATRIX s, t;
        D3DXMatrixScaling(&s, scale, scale, scale);
        D3DXMatrixTranslation(&t, x, y, z);
        // Scaling is applied before the translation, so the scale does not move the offset.
        return s * t;
    }
    // Each test builds a new device, because Drawing is a member and not shared by the suite.
    drawtest::Drawing draw{true};
    ID3DXMesh *floor = nullptr, *wall = nullptr;
};

TEST_F(Probes, DownwardProbeFindsSurfacesUpToFiveUnitsAbove) {
    struct Case {
        D3DXVECTOR3 probe;
        D3DXMATRIX place;
        int hit;
        float dist;
        D3DXVECTOR3 point;
    };
    // The reported distances are 5 more than the probe's height above the floor, so the ray starts
    // 5 units above the probe point. A floor at y = 6 lies above that start and is missed.
    const Case cases[] = {
        {{1, 0, 2}, Move(0, 0, 0), 1, 5, {1, 0, 2}},    {{1, 3, 2}, Move(0, 0, 0), 1, 8, {1, 0, 2}},
        {{1, 0, 2}, Move(0, 4, 0), 1, 1, {1, 4, 2}},    // a step the creature stands inside
        {{1, 0, 2}, Move(0, 6, 0), 0, 0, {}},           // above the probe's start
        {{1, 3, 2}, Move(0, 0, 0, 2), 1, 8, {1, 0, 2}}, // a scaled prop: world distances
        {{30, 0, 0}, Move(0, 0, 0), 0, 0, {}},          // beside the floor
    };
    for (const Case &c : cases) {
        float dis = -1;
        // The 9s and 7s are sentinels that show whether a miss writes to the normal or the hit
        // point.
        D3DXVECTOR3 n(9, 9, 9), n2(7, 7, 7);
        int r = RayIntersect(floor, c.probe, 123.0f, c.place, &dis, &n, &n2);
        EXPECT_EQ(r, c.hit) << c.probe.x << "," << c.probe.y;
        if (!c.hit) {
            EXPECT_EQ(n, D3DXVECTOR3(9, 9, 9)); // a miss leaves the outputs alone
            EXPECT_EQ(n2, D3DXVECTOR3(7, 7, 7));
            continue;
        }
        EXPECT_NEAR(dis, c.dist, 1e-5f);
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);
        // The hit point comes back in world coordinates, which is why the raised floor reports y =
        // 4.
        EXPECT_NEAR(n2.x, c.point.x, 1e-5f);
        EXPECT_NEAR(n2.y, c.point.y, 1e-5f);
        EXPECT_NEAR(n2.z, c.point.z, 1e-5f);
    }
}

TEST_F(Probes, HorizontalProbeOnlySeesWallsCloserThanOneUnit) {
    struct Case {
        float z, rot;
        int hit;
    };
    // In these cases rotation 0 looks along +z and 180 along -z, and the probe hits only when the
    // wall is strictly closer than 1. At exactly 1.0 it misses, and at 90 it runs parallel to the
    // wall.
    const Case cases[] = {{-0.5f, 0, 1},  {-0.99f, 0, 1},  {-1.0f, 0, 0}, {-3, 0, 0},
                          {0.5f, 180, 1}, {-0.5f, 180, 0}, {-0.5f, 90, 0}};
    for (const Case &c : cases) {
        float dis = -1;
        D3DXVECTOR3 n(9, 9, 9), n2(7, 7, 7);
        int r = RayIntersect2(wall, D3DXVECTOR3(2, 1, c.z), c.rot, Move(0, 0, 0), &dis, &n, &n2);
        EXPECT_EQ(r, c.hit) << c.z << " " << c.rot;
        if (r) {
            // The distance equals the probe's z offset from the wall at z = 0.
            EXPECT_NEAR(dis, std::fabs(c.z), 1e-5f);
            EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6f);
            EXPECT_NEAR(n2.z, 0.0f, 1e-5f);
            EXPECT_NEAR(n2.x, 2.0f, 1e-4f);
        } else {
            EXPECT_EQ(n, D3DXVECTOR3(9, 9, 9));
        }
    }
}

TEST_F(Probes, TriangleReaderGivesTheCornersOfAFace) {
    D3DXVECTOR3 p[3];
    // Face 1 uses indices 0, 2 and 3, so it returns corners a, c and d of the quad.
    EXPECT_EQ(FindVerticesOnPoly(floor, 1, p), 0);
    EXPECT_EQ(p[0], D3DXVECTOR3(-10, 0, -10));
    EXPECT_EQ(p[1], D3DXVECTOR3(10, 0, 10));
    EXPECT_EQ(p[2], D3DXVECTOR3(10, 0, -10));
}

// The expected boxes: the hero spans x ±0.5, y -1.5 to +1.25 and z ±0.4. A small body spans ±0.3,
// ±0.4 and ±0.6, and a large one spans x ±3.5, y 0 to 8 and z -5 to +7.
bool Overlaps(D3DXVECTOR3 h, D3DXVECTOR3 o, bool large) {
    float lo[3] = {h.x - 0.5f, h.y - 1.5f, h.z - 0.4f},
          hi[3] = {h.x + 0.5f, h.y + 1.25f, h.z + 0.4f};
    float olo[3], ohi[3];
    if (large) {
        float a[3] = {o.x - 3.5f, o.y, o.z - 5}, b[3] = {o.x + 3.5f, o.y + 8, o.z + 7};
        std::copy(a, a + 3, olo);
        std::copy(b, b + 3, ohi);
    } else {
        float a[3] = {o.x - 0.3f, o.y - 0.4f, o.z - 0.6f},
              b[3] = {o.x + 0.3f, o.y + 0.4f, o.z + 0.6f};
        std::copy(a, a + 3, olo);
        std::copy(b, b + 3, ohi);
    }
    for (int i = 0; i < 3; ++i)
        if (!(lo[i] < ohi[i] && olo[i] < hi[i])) return false;
    return true;
}

TEST(PushOut, OverlappingBodiesAreMovedClearOfTheHero) {
    struct Case {
        bool large;
        D3DXVECTOR3 other;
        short result;
    };
    const D3DXVECTOR3 hero(100, 10, 100);
    const Case cases[] = {
        {false, {100.2f, 10, 100.3f}, 1}, {false, {99.7f, 10.5f, 99.5f}, 1},
        {false, {100.8f, 10, 100}, 0},  // touching in x: no overlap
        {false, {100, 11.65f, 100}, 0}, // touching in y
        {false, {100, 10, 101.0f}, 0},  // touching in z
        {true, {101, 5, 102}, 1},         {true, {98, 7, 95}, 1},
        {true, {104, 5, 100}, 0},      // touching in x
        {true, {100, 11.25f, 100}, 0}, // its base at the hero's head
    };
    for (const Case &c : cases) {
        D3DXVECTOR3 o = c.other;
        short r = c.large ? Pos_Check2(hero, &o) : Pos_Check(hero, &o);
        EXPECT_EQ(r, c.result) << c.other.x << "," << c.other.z;
        if (r) {
            EXPECT_FALSE(Overlaps(hero, o, c.large)) << c.other.x << "," << c.other.z;
            // The push is horizontal only, so the height stays the same.
            EXPECT_FLOAT_EQ(o.y, c.other.y);
        } else {
            EXPECT_EQ(o, c.other);
        }
    }
}

TEST(Steering, DistancesAndAngleWraps) {
    EXPECT_FLOAT_EQ(GetLen({1, 2, 3}, {4, 6, 3}), 5.0f);
    // Both cases are 3-4-5 triangles, so each distance is 5.
    EXPECT_FLOAT_EQ(GetLenXZ(0, 0, -3, 4), 5.0f);
    struct Case {
        float rot, step, want;
    };
    // A step that leaves the range wraps once: 350 + 20 gives 10, and 10 - 20 gives 350. The value
    // 360 itself is kept, and a zero step leaves even 500 or -400 unchanged.
    const Case cases[] = {{350, 20, 10}, {10, -20, 350},  {0, 360, 360},
                          {500, 0, 500}, {-400, 0, -400}, {180, 1, 181}};
    for (const Case &c : cases) {
        float r = c.rot;
        UpDateRot(r, c.step);
        EXPECT_FLOAT_EQ(r, c.want) << c.rot << " + " << c.step;
    }
}

TEST(Steering, ChaseMeasuresTheTurnTowardATarget) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 5, 0, 5);
    D3DXVECTOR3 axis(1, 1, 1);
    // The angle is measured from +z, the matrix's forward axis, toward the target as seen from the
    // translation at (5, 0, 5).
    EXPECT_NEAR(Chase(m, {5, 0, 10}, &axis), 0.0f, 1e-3f);
    EXPECT_NEAR(Chase(m, {10, 0, 5}, &axis), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(axis.y, 5.0f); // (0, 0, 1) x (5, 0, 0), not normalised
    EXPECT_NEAR(Chase(m, {5, 0, 0}, nullptr), 180.0f, 1e-3f);
    // A target at the origin itself gives 90 degrees and a zero axis.
    EXPECT_NEAR(Chase(m, {5, 0, 5}, &axis), 90.0f, 1e-4f); // the origin itself
    EXPECT_EQ(axis, D3DXVECTOR3(0, 0, 0));

    struct Case {
        D3DXVECTOR3 target;
        short lr;
        float ang;
    };
    const Case cases[] = {{{5, 0, 9}, 1, 0},  {{5, 3, 1}, 1, 180}, {{5, 7, 5}, 1, 90},
                          {{9, 0, 9}, 1, 45}, {{1, 0, 9}, -1, 45}, {{1, 0, 5}, -1, 90}};
    for (const Case &c : cases) {
        short lr = 0;
        float ang = -1;
        Chase2(m, c.target, lr, ang);
        EXPECT_EQ(lr, c.lr) << c.target.x << "," << c.target.z;
        EXPECT_NEAR(ang, c.ang, 1e-3f) << c.target.x << "," << c.target.z;
    }
}

TEST(Steering, BouncesAndMomentumDecay) {
    D3DXVECTOR3 pos(100, 0.2f, 100), pow(1, -1, 0);
    // Below 0.5, Bound raises y to 0.5 and returns 1. Gravity first makes pow.y -1 - 0.0098 =
    // -1.0098, then the bounce reverses it and scales by 0.8, giving 0.80784. pow.x also drops to
    // 0.8.
    EXPECT_EQ(Bound(&pos, &pow, 0.0f, 1.0f), 1);
    EXPECT_FLOAT_EQ(pos.y, 0.5f);
    EXPECT_FLOAT_EQ(pow.x, 0.8f);
    EXPECT_NEAR(pow.y, 0.80784f, 1e-6f);
    EXPECT_FLOAT_EQ(pow.z, 0.0f);

    D3DXVECTOR3 high(100, 0.5f, 100), p2(0.5f, 0.1f, 0.2f);
    EXPECT_EQ(Bound(&high, &p2, 0.0f, 1.0f), 0);
    EXPECT_FLOAT_EQ(p2.x, 0.5f);
    // Without a bounce, only gravity's 0.0098 is taken from pow.y and x is kept.
    EXPECT_FLOAT_EQ(p2.y, 0.1f - 0.0098f);

    // A corner: both horizontal components bounce in the same call.
    D3DXVECTOR3 corner(-1, 5, 800), p3(-1, 0, 2);
    // Only a floor bounce returns 1. Here the walls reverse x and z and scale them by 0.8, and the
    // position is clamped to 1 and 754.
    EXPECT_EQ(Bound(&corner, &p3, 0.0f, 1.0f), 0);
    EXPECT_FLOAT_EQ(p3.x, 0.8f);
    EXPECT_FLOAT_EQ(p3.z, -1.6f);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.z, 754.0f);

    struct Case {
        float in, out;
    };
    // Booster scales by 0.9, so 0.5 becomes 0.45, and it zeroes small values such as 0.12 and
    // -0.14.
    const Case cases[] = {{0.12f, 0}, {-0.5f, -0.45f}, {0, 0}, {0.5f, 0.45f}, {-0.14f, 0}};
    for (const Case &c : cases) {
        float b = c.in;
        Booster(b);
        EXPECT_FLOAT_EQ(b, c.out) << c.in;
    }
}

} // namespace
