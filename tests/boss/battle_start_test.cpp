// The battle's start: the boss takes over its 25 slots, those mice run to it and burst, and
// the boss drops into the arena once every slot is free and the alarm has ended.
#include "boss_fixture.h"

#include "app/gameloop.h"

#include "audio/sound.h"

namespace {

class BattleStart : public BossTest {};

TEST_F(BattleStart, waits_while_a_mouse_of_the_boss_slots_is_dying) {
    for (int16_t dying : {16, 17}) {
        Mouse(24, D3DXVECTOR3(10.0f, 0.0f, 10.0f), dying, -1);
        for (int i = 0; i < 5; ++i)
            UpdateProc();
        EXPECT_EQ(Boss1.bFlg, 0) << "type " << dying;
    }
    // A dying mouse past the boss's slots does not hold the battle back.
    Enemy_Init(&En[24]);
    Mouse(25, D3DXVECTOR3(10.0f, 0.0f, 10.0f), 16, -1);
    UpdateProc();
    EXPECT_EQ(Boss1.bFlg, 1);
}

TEST_F(BattleStart, flag_steps_to_the_fight_as_the_mice_burst_at_the_boss) {
    // Live mice in the first 30 slots, all some way from the boss, except one never used.
    for (int i = 0; i < 30; ++i)
        Mouse(i, D3DXVECTOR3(20.0f + 10.0f * i, 0.0f, 40.0f));
    Enemy_Init(&En[5]);
    En[3].EffectNo = -1;

    UpdateProc();
    EXPECT_EQ(Boss1.bFlg, 1);
    UpdateProc();
    ASSERT_EQ(Boss1.bFlg, 2);
    EXPECT_EQ(E1Num, 25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(En[i].Type, i == 5 ? 19 : 25) << "slot " << i;
    for (int i = 25; i < 30; ++i)
        EXPECT_LT(En[i].Type, 18) << "slot " << i << " stays a mouse";

    int frames = 0;
    bool burst = false;
    while (Boss1.bFlg == 2 && frames < 400) {
        UpdateProc();
        ++frames;
        for (int i = 0; i < 25; ++i)
            if (En[i].Type == 18) {
                burst = true;
                EXPECT_LT(std::hypot(En[i].vPos.x - Boss1.vPos.x, En[i].vPos.z - Boss1.vPos.z),
                          7.0f + 4.7f)
                    << "a mouse bursts on reaching the boss";
            }
    }
    EXPECT_TRUE(burst);
    ASSERT_EQ(Boss1.bFlg, 3);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(En[i].Type, 19) << "slot " << i;
    EXPECT_EQ(Boss1.bType, 0);
    // It turned once to face the hero, who stands at +x, +z of it.
    EXPECT_GT(Boss1.fRot, 0.0f);
    EXPECT_LT(Boss1.fRot, 90.0f);
}

TEST_F(BattleStart, a_missing_alarm_counts_as_finished) {
    // No alarm file: the jingle slot stays empty and must not hold the fight back.
    qm::SetAssetRoot("/nonexistent");
    MakeBossBattle(Boss1.vPos, &Boss1.fRot, &Boss1.mPos, Jiki.vPos, &Boss1.bType, &Boss1.bFlg, 25,
                   0);
    EXPECT_EQ(lpSGames, nullptr);
    for (int i = 0; i < 3; ++i)
        MakeBossBattle(Boss1.vPos, &Boss1.fRot, &Boss1.mPos, Jiki.vPos, &Boss1.bType, &Boss1.bFlg,
                       25, 0);
    EXPECT_EQ(Boss1.bFlg, 3);
    EXPECT_EQ(BGMFlg, 0);
    qm::SetAssetRoot(QM_DATA_DIR);
}

TEST_F(BattleStart, the_boss_drops_in_from_150_units) {
    Boss1.bFlg = 3;
    E1Num = 25;
    for (int i = 0; i < 25; ++i)
        En[i].Type = 19;
    // Height falls by 0.1 + fFall, then fFall grows by 0.098: worked by hand from 150, 1.
    const float heights[] = {148.900f, 147.702f, 146.406f, 145.012f, 143.520f};
    for (float h : heights) {
        BossFrame();
        EXPECT_NEAR(Boss1.vPos.y, h, 1e-3f);
        EXPECT_EQ(Boss1.vPos.x, 200.0f) << "no walking while it falls fast";
        EXPECT_EQ(Boss1.vPos.z, 250.0f);
    }
    int frames = 0;
    while (Boss1.vPos.y > Boss1.G_Height && frames++ < 100)
        BossFrame();
    EXPECT_EQ(Boss1.vPos.y, Boss1.G_Height);
    // 150 - (1.1 n + 0.049 n (n - 1)) passes the ground on the 46th frame.
    EXPECT_EQ(5 + frames, 46);
}

TEST_F(BattleStart, landing_on_the_hero_costs_31) {
    Boss1.bFlg = 3;
    E1Num = 25;
    Jiki.vPos = D3DXVECTOR3(200.0f, 0.15f, 250.0f);
    Boss1.vPos.y = 10.0f;
    Boss1.fFall = 5.5f;
    // The frame's contact point and the landing blow.
    EXPECT_EQ(BossFrame(), 1 + 31);
}

} // namespace
