// Sparks and fire sharing one store, and the key-frame motion of the boss's parts.
#include "boss_fixture.h"

namespace {

class SparksAndMotion : public BossTest {};

// Spa.Flg holds one effect at a time: 1 while sparks run, 2 while fire burns and 0 when empty. The
// test expects each Init to take only an empty store, so the second request in each pair is
// refused.
TEST_F(SparksAndMotion, one_effect_at_a_time) {
    SparkInit();
    EXPECT_EQ(Spa.Flg, 1);
    FireInit();
    EXPECT_EQ(Spa.Flg, 1) << "fire waits for the sparks to end";
    SparkEnd();
    FireInit();
    EXPECT_EQ(Spa.Flg, 2);
    SparkInit();
    EXPECT_EQ(Spa.Flg, 2);
    int frames = 0;
    // The 500-frame cap stops a fire that never burns out from looping forever; the loop then ends
    // with Flg still 2 and the check below fails.
    while (Spa.Flg == 2 && frames++ < 500)
        Fire();
    EXPECT_EQ(Spa.Flg, 0) << "the fire burns out by itself";
}

TEST_F(SparksAndMotion, stray_sparks_restart_near_the_centre) {
    SparkInit();
    for (int f = 0; f < 300; ++f) {
        Sparking();
        // Only the first trail matrix of each of the 40 sparks is checked, in x and y, on every
        // one of 300 frames; the 1e-4 margin allows for float rounding at the 10-unit edge.
        for (int i = 0; i < 40; ++i) {
            const D3DXMATRIX &m = Spa.mTrail[i][0];
            ASSERT_LE(std::fabs(m._41), 10.0f + 1e-4f);
            ASSERT_LE(std::fabs(m._42), 10.0f + 1e-4f);
        }
    }
}

TEST_F(SparksAndMotion, motions_are_not_interrupted_except_the_endless_ones) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    InitBossMotion(m);
    SetBossMotionType(3);
    SetBossMotionType(4);
    EXPECT_EQ(bMType, 3) << "a request during a motion is lost";
    int frames = 0;
    // Because of the short-circuit, frames counts only the BossMotion calls made while a motion
    // was running; the 100 bound stops a motion that never returns to 0.
    while (bMType != 0 && frames++ < 100)
        BossMotion(m);
    // Arms out: 90 degrees at 5 a frame lands exactly on the 18th step, which is seen as
    // arrived on the 19th.
    EXPECT_EQ(frames, 19);
    EXPECT_EQ(mBoss_ArmR[0].Rot[2], -90.0f);
    EXPECT_EQ(mBoss_ArmL[0].Rot[2], 90.0f);

    // Motion 11 never ends by itself; type 4 cannot break into it, but type 12 can, and 12 then
    // runs out to 0 with the arm back at rest.
    SetBossMotionType(11);
    for (int i = 0; i < 30; ++i)
        BossMotion(m);
    EXPECT_EQ(bMType, 11) << "the windmill never ends by itself";
    SetBossMotionType(4);
    EXPECT_EQ(bMType, 11);
    SetBossMotionType(12);
    EXPECT_EQ(bMType, 12);
    frames = 0;
    while (bMType != 0 && frames++ < 100)
        BossMotion(m);
    EXPECT_EQ(mBoss_ArmR[0].Rot[0], 0.0f);

    // Nine frames are enough for type 8 to hand over to type 9 with no further request.
    SetBossMotionType(8);
    for (int i = 0; i < 9; ++i)
        BossMotion(m);
    EXPECT_EQ(bMType, 9) << "the wind-up runs straight into the blow";
}

TEST_F(SparksAndMotion, parts_turn_about_their_joints) {
    D3DXMATRIX m;
    // With the model moved by (10, 0, 20) and no rotation, a resting part maps a modelled point to
    // that point plus the offset: the hand (3.1, 0.5, 2.5) goes to (13.1, 0.5, 22.5).
    D3DXMatrixTranslation(&m, 10.0f, 0.0f, 20.0f);
    InitBossMotion(m);
    BossMotion(m);
    D3DXMATRIX part;
    D3DXVECTOR3 hand(3.1f, 0.5f, 2.5f), p;
    D3DXVec3TransformCoord(&p, &hand, GetBossMotionMatrix(&part, 2));
    EXPECT_NEAR(p.x, 13.1f, 1e-4f) << "at rest the parts sit where they were modelled";
    EXPECT_NEAR(p.z, 22.5f, 1e-4f);

    // The upper arm swings the forearm about the shoulder at (3.4, 2.7, 0); the elbow
    // (3.4, 1.2, 0.5) keeps its distance from it.
    mBoss_ArmR[0].Rot[0] = 60.0f;
    BossMotion(m);
    D3DXVECTOR3 elbow(3.4f, 1.2f, 0.5f), shoulder(13.4f, 2.7f, 20.0f), e;
    D3DXVec3TransformCoord(&e, &elbow, GetBossMotionMatrix(&part, 2));
    // d0 runs from the shoulder to the elbow's resting world position, and d1 to where it is after
    // the turn. Equal lengths show that the turn was about the shoulder.
    D3DXVECTOR3 d0 = D3DXVECTOR3(13.4f, 1.2f, 20.5f) - shoulder, d1 = e - shoulder;
    EXPECT_NEAR(D3DXVec3Length(&d0), D3DXVec3Length(&d1), 1e-4f);
    EXPECT_GT(std::fabs(e.z - 20.5f), 0.5f) << "and it did move";
    // Part 7 gives back the identity, with a zero translation.
    GetBossMotionMatrix(&part, 7);
    EXPECT_EQ(part._11, 1.0f) << "no such part: the identity";
    EXPECT_EQ(part._41, 0.0f);
}

} // namespace
