// A stage load leaves nothing of the last stage's fights: shells, rings, sparks and groups
// still in the air when a stage ends are gone when the next one starts.
#include "support/drawing.h"

#include "moves_fixture.h"

#include "effects/smoke.h"
#include "enemy/clash.h"
#include "frontend/scene.h"

namespace {

using StageLoad = spectest::SpecialTest;

TEST_F(StageLoad, NothingOfTheLastStageIsStillFlying) {
    drawtest::Drawing drawing(true);
    ASSERT_TRUE(drawing.ok());
    qm::SetAssetRoot(QM_DATA_DIR);
    for (int16_t type = 0; type <= 1; ++type)
        ASSERT_TRUE(Canon_Init(D3DXVECTOR3(100, 0, 100), 0, 300, 0, type));
    InitRing(D3DXVECTOR3(100, 0, 100), 0, 1);
    Clash_Init(D3DXVECTOR3(100, 0, 100), 3);
    int16_t hold = MakeHold(D3DXVECTOR3(100, 0, 100));
    spectest::Place(5, 12, D3DXVECTOR3(100, 0, 100)).Action = hold;
    JoinHold(hold, 5);

    NextGame = 1;
    LoadGames();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Canon[i].Flg, 0);
        EXPECT_EQ(LCanon[i].Flg, 0);
        EXPECT_EQ(ring[i].Flg, 0);
        EXPECT_EQ(cl[i].Flg, 0);
        EXPECT_EQ(ExAtHold[i].sUsed, 0);
    }
    EXPECT_EQ(ExAtLock, 0);
    EXPECT_EQ(Specials.Shell[0] + Specials.Ring[1], 0);
    ReleaseGames();
}

// Leaving through the pause screen while the hero's death smoke rises: the next stage's
// landings raise dust again, and no burst of the old smoke is left to be drawn as dust.
TEST_F(StageLoad, ADeathSmokeCutShortLeavesTheDustWorking) {
    drawtest::Drawing drawing(true);
    ASSERT_TRUE(drawing.ok());
    qm::SetAssetRoot(QM_DATA_DIR);
    const D3DXVECTOR3 at(100, 0, 100);
    for (int i = 0; i < 50 && BSFlg < 5; ++i)
        BigSmoke_Init(at, 1.55f);
    ASSERT_EQ(BSFlg, 5);

    NextGame = 1;
    LoadGames();
    EXPECT_EQ(BSFlg, 0);
    EXPECT_EQ(BSCount, 0);
    for (const SMOKE &s : Smoke)
        EXPECT_EQ(s.Num, 0);
    Smoke_Init(at); // a landing
    int bursts = 0;
    for (const SMOKE &s : Smoke)
        bursts += s.Num != 0;
    EXPECT_EQ(bursts, 1);
    ReleaseGames();
}

} // namespace
