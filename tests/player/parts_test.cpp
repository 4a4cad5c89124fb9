// The body's joints, the kunai, the laser and the trails on their own.
#include "hero_fixture.h"

#include "player/motion.h"

#include <cstring>
#include <vector>

using namespace herotest;

namespace {

TEST(BodyMotion, MovePartSteps) {
    struct Row {
        const char *what;
        float from, speed, target;
        std::vector<float> angles; // after each frame
        std::vector<int16_t> flags;
    };
    const Row rows[] = {
        {"overshoot clamps and counts as arrived", 0, 4, 10, {4, 8, 10}, {0, 0, 1}},
        {"landing exactly reports arrival a frame later", 0, 4, 8, {4, 8, 8}, {0, 0, 1}},
        {"speed 0 never arrives", 0, 0, 5, {0, 0}, {0, 0}},
        {"a speed pointing away snaps onto the target", 0, 4, -10, {-10, -10}, {1, 1}},
    };
    for (const Row &r : rows) {
        _OBJS part{};
        part.Rot[1] = r.from;
        for (size_t i = 0; i < r.angles.size(); ++i) {
            int16_t next = 1;
            Move_Part(&part, 1, r.speed, r.target, &next);
            EXPECT_EQ(part.Rot[1], r.angles[i]) << r.what << " frame " << i + 1;
            EXPECT_EQ(next, r.flags[i]) << r.what << " frame " << i + 1;
        }
    }
}

D3DXVECTOR3 Apply(const D3DXMATRIX &m, D3DXVECTOR3 p) {
    D3DXVec3TransformCoord(&p, &p, &m);
    return p;
}

void ExpectMatNear(const D3DXMATRIX &a, const D3DXMATRIX &b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), 1e-5f) << r << "," << c;
}

void ExpectNear(D3DXVECTOR3 a, D3DXVECTOR3 b, const char *what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(BodyMotion, PartsFollowTheirJoints) {
    D3DXMATRIX mPos;
    D3DXMatrixTranslation(&mPos, 10.0f, 1.55f, -3.0f);
    Init_Motion();
    SetMotions(mPos, 0.0f);
    for (const _OBJS *arr : {mBody, mR_arm, mL_arm})
        for (int i = 0; i < 3; ++i)
            ExpectMatNear(arr[i].mObj, mPos);
    // Pitching the right upper arm by 90 swings the forearm and hand forward about the
    // shoulder at (0.5, 0.5, 0): the wrist at (0.55, -0.3, 0) comes up to shoulder height.
    mR_arm[0].Rot[0] = 90.0f;
    SetMotions(mPos, 0.0f);
    const D3DXVECTOR3 off(10.0f, 1.55f, -3.0f);
    ExpectNear(Apply(mR_arm[2].mObj, D3DXVECTOR3(0.55f, -0.3f, 0.0f)),
               off + D3DXVECTOR3(0.55f, 0.5f, 0.8f), "wrist");
    ExpectNear(Apply(mR_arm[0].mObj, D3DXVECTOR3(0.5f, 0.5f, 0.0f)),
               off + D3DXVECTOR3(0.5f, 0.5f, 0.0f), "shoulder stays");
    ExpectNear(Apply(mL_arm[2].mObj, D3DXVECTOR3(-0.55f, -0.3f, 0.0f)),
               off + D3DXVECTOR3(-0.55f, -0.3f, 0.0f), "left wrist untouched");
    // A yaw of the upper body turns the head about the spine.
    Init_Motion();
    mBody[1].Rot[1] = 90.0f;
    SetMotions(mPos, 0.0f);
    ExpectNear(Apply(mBody[0].mObj, D3DXVECTOR3(0.0f, 1.0f, 1.0f)),
               off + D3DXVECTOR3(-1.0f, 1.0f, 0.0f), "head turned left");
}

TEST(BodyMotion, RestPoses) {
    _OBJS b[3], r[3], l[3];
    Kaku_Init(2, b, r, l);
    EXPECT_EQ(r[0].Rot[0], 70.0f);
    EXPECT_EQ(l[1].Rot[2], -47.0f);
    Kaku_Init(4, b, r, l);
    EXPECT_EQ(l[0].Rot[1], 348.0f);
    b[1].Rot[0] = 5.0f;
    Kaku_Init(9, b, r, l);
    EXPECT_EQ(b[1].Rot[0], 0.0f);
    EXPECT_EQ(l[0].Rot[1], 348.0f) << "an unknown weapon leaves the arms alone";
}

TEST_F(HeroTest, KunaiFanFlightAndHits) {
    ASSERT_EQ(InitKunai(D3DXVECTOR3(300.0f, 1.55f, 300.0f), 0.0f), 1);
    const float yaws[5] = {-50, -25, 0, 25, 50};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Kunai[k].sUsed, 1);
        EXPECT_EQ(Kunai[k].fRot, yaws[k]);
    }
    EXPECT_NEAR(Kunai[2].vPos.z, 301.0f, 1e-4f);
    EXPECT_EQ(InitKunai(D3DXVECTOR3(300, 1.55f, 300), 0.0f), -1);
    // From the floor they sink 0.098 a frame and are gone on the 16th.
    for (int f = 1; f <= 15; ++f)
        MoveKunai();
    EXPECT_EQ(kUsed, 0);
    EXPECT_NEAR(Kunai[2].vPos.z, 316.0f, 1e-3f);
    // Two targets on one knife: the first takes it.
    const D3DXVECTOR3 at = Kunai[2].vPos;
    EXPECT_EQ(HitKunai(at, 1.0f), 1);
    EXPECT_EQ(HitKunai(at, 1.0f), 0);
    MoveKunai();
    for (const NEEDLE &k : Kunai)
        EXPECT_EQ(k.sUsed, 0);
    // The count is of the slots found free before the flight step.
    EXPECT_EQ(kUsed, 1);
    MoveKunai();
    EXPECT_EQ(kUsed, 5);
}

TEST_F(HeroTest, KunaiAtTheStageEdgeLeavesTheOthersFlying) {
    InitKunai(D3DXVECTOR3(670.0f, 30.0f, 300.0f), 90.0f);
    int frames = 0;
    while (Kunai[2].sUsed && frames < 20) {
        MoveKunai();
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    // The outer knives, slower across, flew on in that same frame.
    for (int k : {0, 4}) {
        EXPECT_EQ(Kunai[k].sUsed, 1) << k;
        EXPECT_NEAR(Kunai[k].vPos.x, 670.0f + 5 * 0.6427876f, 1e-3f) << k;
        EXPECT_NEAR(Kunai[k].vPos.y, 30.0f - 4 * 0.098f, 1e-4f) << k;
    }
}

TEST_F(HeroTest, LaserGrowsAndFades) {
    struct Row {
        float charge;
        int fadeStarts; // first frame of fading
        int frames;     // frames until the beam is gone
        int32_t lenAtEnd;
    };
    const Row rows[] = {{0.5f, 1, 64, 65}, {3.0f, 50, 113, 900}};
    for (const Row &r : rows) {
        ClearLaser();
        InitLaser(D3DXVECTOR3(0, 1.55f, 0), 0.0f, r.charge);
        InitLaser(D3DXVECTOR3(50, 1.55f, 0), 0.0f, r.charge); // ignored while active
        EXPECT_EQ(las.vPos.x, 0.45f);
        int frames = 0, fade = 0;
        while (las.sAlpha != 0 && frames < 500) {
            UpDateLaser();
            ++frames;
            if (!fade && las.sAlpha < 255) fade = frames;
        }
        EXPECT_EQ(fade, r.fadeStarts) << r.charge;
        EXPECT_EQ(frames, r.frames) << r.charge;
        EXPECT_EQ(las.lLen, r.lenAtEnd) << r.charge;
    }
}

// The hit box is the beam's own rectangle: 1.5 + size to either side, from the mouth to
// 0.13 x length ahead, within 10 of the mouth's height, at any yaw.
TEST_F(HeroTest, LaserHitBox) {
    struct Row {
        float yaw;
        D3DXVECTOR3 local; // target in the beam's frame: x right, z ahead
        int16_t hit;
    };
    const Row rows[] = {
        {0, {0, 0, 10}, 1},   {0, {2.4f, 0, 10}, 1}, {0, {2.6f, 0, 10}, 0}, {0, {0, 0, -1}, 0},
        {0, {0, 0, 12}, 0},   {0, {0, 10.5f, 5}, 0}, {90, {0, 0, 10}, 1},   {90, {0, 0, -10}, 0},
        {90, {1, 0, -10}, 0}, {90, {2.6f, 0, 5}, 0}, {200, {1, 0, 5}, 1},   {270, {0, 0, -5}, 0},
    };
    for (const Row &r : rows) {
        ClearLaser();
        InitLaser(D3DXVECTOR3(0, 1.55f, 0), r.yaw, 3.0f);
        las.lLen = 90; // 11.7 units
        D3DXMATRIX m;
        D3DXMatrixRotationY(&m, r.yaw * 0.017453292f);
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &r.local, &m);
        p += las.vPos;
        EXPECT_EQ(HitLaser(p, 1.0f), r.hit) << r.yaw << ": " << r.local.x << "," << r.local.z;
    }
}

TEST_F(HeroTest, JetTrails) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 1, 2, 3);
    int16_t handles[26];
    for (int16_t &h : handles) {
        h = -1;
        Jet_Set(m, &h, 1);
    }
    EXPECT_EQ(handles[0], 0);
    EXPECT_EQ(handles[24], 24);
    EXPECT_EQ(handles[25], -1) << "a full pool leaves the handle alone";
    D3DXMATRIX n;
    D3DXMatrixTranslation(&n, 4, 5, 6);
    Jet_Update(n, 3);
    EXPECT_EQ(mJet[3].mHist[0], n);
    EXPECT_EQ(mJet[3].mHist[1], m);
    EXPECT_EQ(mJet[3].mHist[24], m);
    // Handles out of range belong to nothing: no slot of the pool changes. Used unchecked,
    // each would write beside the pool, which the sanitizer run stops at.
    std::vector<unsigned char> before(sizeof mJet);
    std::memcpy(before.data(), mJet, sizeof mJet);
    for (int16_t bad : {int16_t(-1), int16_t(25), int16_t(26), int16_t(300)}) {
        Jet_Update(n, bad);
        int16_t h = bad;
        Jet_End(&h);
        EXPECT_EQ(h, -1);
        EXPECT_EQ(std::memcmp(before.data(), mJet, sizeof mJet), 0) << "handle " << bad;
    }
    EXPECT_EQ(mJet[24].mHist[0], m);
    EXPECT_EQ(mJet[24].sUsed, 1);
    int16_t h = 3;
    Jet_End(&h);
    EXPECT_EQ(mJet[3].sUsed, 0);
    EXPECT_EQ(h, -1);
}

} // namespace
