// The bosses of stages 2 and 3 start from their load, and the one dispatch hands each stage
// its own boss: the record, the slots it takes over, the gauge and the draws.
#include "boss_fixture.h"

#include "boss/stage_boss.h"
#include "enemy/globe.h"
#include "enemy/hole.h"
#include "gfx/exfile.h"
#include "stage/map.h"

namespace {

class StageBoss : public BossTest {
  protected:
    void TearDown() override {
        Boss2_Release();
        Boss3_Release();
        BossTest::TearDown();
        NowPlaying = 1;
    }
};

TEST_F(StageBoss, boss_2_starts_at_a_random_spot_above_the_arena_with_no_trails) {
    Boss1_Release();
    std::srand(21);
    int rx = std::rand() % 671, rz = std::rand() % 749; // the two rolls, x first
    std::srand(21);
    Boss2 = _BOSS2{};
    Boss2.EffectNo = Boss2.JetNo = 0; // handles left from nothing must not survive
    bLEVEL = 2;
    SuperAttack = 1;
    Boss2_Load(&Boss2);

    EXPECT_EQ(Boss2.vPos.x, float(3 + rx));
    EXPECT_EQ(Boss2.vPos.y, 20.0f);
    EXPECT_EQ(Boss2.vPos.z, float(5 + rz));
    EXPECT_EQ(Boss2.mPos._41, Boss2.vPos.x);
    EXPECT_EQ(Boss2.mPos._42, 20.0f);
    EXPECT_EQ(Boss2.mPos._43, Boss2.vPos.z);
    EXPECT_EQ(Boss2.HP, 100);
    EXPECT_EQ(Boss2.EffectNo, -1);
    EXPECT_EQ(Boss2.JetNo, -1);
    EXPECT_EQ(Boss2.fFall, 1.0f);
    EXPECT_FLOAT_EQ(Boss2.G_Height, 0.15f);
    EXPECT_EQ(Boss2.Status, 1);
    EXPECT_EQ(Boss2.bFlg, 0);
    EXPECT_EQ(Boss2.bType, 0);
    EXPECT_EQ(Boss2.vBoost, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(bLEVEL, 0);
    EXPECT_EQ(SuperAttack, 0);
    // The hovering mouse's mesh and skin, and the bubble globe.
    EXPECT_NE(xBossBody.lpMesh, nullptr);
    EXPECT_NE(BossTex, nullptr);
    EXPECT_EQ(VertNum, 600u);
    EXPECT_NE(lpGlobe, nullptr);
    EXPECT_NE(lpExp, nullptr);
}

TEST_F(StageBoss, boss_3_starts_high_over_the_arena_at_full_scale_with_its_four_parts) {
    Boss1_Release();
    NowPlaying = 3;
    Boss3_Load(&Boss1);
    EXPECT_EQ(Boss1.vPos, D3DXVECTOR3(337.0f, 150.0f, 377.0f));
    EXPECT_EQ(Boss1.vSub, Boss1.vPos);
    EXPECT_EQ(Boss1.mPos._41, 337.0f);
    EXPECT_EQ(Boss1.HP, 300);
    EXPECT_EQ(Boss1.EffectNo, -1);
    EXPECT_EQ(Boss1.fScale, 1.0f);
    EXPECT_EQ(Boss1.fASize, 0.0f);
    EXPECT_EQ(Boss1.bFlg, 0);
    for (EXFILE *x : {&xBossBody, &xBossEye, &xBossAfuro, &xBossArm_R[0]})
        EXPECT_NE(x->lpMesh, nullptr);
    EXPECT_EQ(xBossArm_L[0].lpMesh, nullptr);
    EXPECT_NE(lpGlobe, nullptr);
    // The parts start on the ship's matrix.
    D3DXMATRIX m;
    EXPECT_EQ(GetBossMotionMatrix(&m, 0)->_43, 377.0f);
}

// Stage, the record it reads, the slots its boss takes, the gauge's full mark.
struct StageCase {
    int16_t stage;
    bool second; // Boss2 rather than Boss1
    int16_t slots;
    int16_t gaugeMax;
};

TEST_F(StageBoss, each_stage_dispatches_to_its_own_record_slots_and_gauge) {
    const StageCase cases[] = {{1, false, 25, 250}, {2, true, 15, 100}, {3, false, 25, 300}};
    for (const StageCase &c : cases) {
        SCOPED_TRACE(c.stage);
        NowPlaying = c.stage;
        Boss1_Release();
        Boss1_Load(&Boss1);
        Boss2_Load(&Boss2);
        Boss1.HP = 77;
        Boss2.HP = 33;
        Boss1.vPos = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
        Boss2.vPos = D3DXVECTOR3(4.0f, 5.0f, 6.0f);
        for (_Enemy &e : En)
            Enemy_Init(&e);
        HoleFlg = 0;
        E1Num = 0;
        mBossObj._41 = 0.0f;

        EXPECT_EQ(StageBossPos(), c.second ? Boss2.vPos : Boss1.vPos);
        EXPECT_EQ(StageBossFlg(), c.second ? &Boss2.bFlg : &Boss1.bFlg);
        int16_t hp = 0, max = 0;
        ASSERT_TRUE(StageBossGauge(&hp, &max));
        EXPECT_EQ(hp, c.second ? 33 : 77);
        EXPECT_EQ(max, c.gaugeMax);

        // Two steps of the battle's start: the alarm, then the take-over of its slots.
        int16_t dam = 0;
        StageBoss_Step(Jiki.vPos, 0, &dam, &Jiki.KO_Count);
        StageBoss_Step(Jiki.vPos, 0, &dam, &Jiki.KO_Count);
        EXPECT_EQ(*StageBossFlg(), 2);
        EXPECT_EQ(c.second ? Boss1.bFlg : Boss2.bFlg, 0) << "the other record is untouched";
        EXPECT_EQ(E1Num, c.slots);
        if (c.stage == 3) {
            EXPECT_EQ(mBossObj._41, 1000.0f) << "the ship's box waits outside";
        }
    }
    NowPlaying = 0;
    int16_t hp = 0, max = 0;
    EXPECT_FALSE(StageBossGauge(&hp, &max));
}

} // namespace
