#include "boss/stage_boss.h"

#include "core/globals.h"
#include "stage/map.h"

namespace {

// Mouse slots each stage's boss takes over for its battle.
constexpr int16_t kBossSlots[4] = {0, 25, 15, 25};
// The gauge's full mark: the boss's hit points at load.
constexpr int16_t kGaugeMax[4] = {0, 250, 100, 300};

bool OnStage() {
    return NowPlaying >= 1 && NowPlaying <= 3;
}

// The common part of the stage's boss record and its battle state.
_BOSSBASE *Record() {
    return NowPlaying == 2 ? static_cast<_BOSSBASE *>(&Boss2) : &Boss1;
}

} // namespace

D3DXVECTOR3 StageBossPos() {
    return Record()->vPos;
}

int16_t *StageBossFlg() {
    return NowPlaying == 2 ? &Boss2.bFlg : &Boss1.bFlg;
}

bool StageBossGauge(int16_t *hp, int16_t *max) {
    if (!OnStage()) return false;
    *hp = Record()->HP;
    *max = kGaugeMax[NowPlaying];
    return true;
}

void StageBoss_Step(D3DXVECTOR3 vHero, int16_t Attacked, int16_t *Dam, int32_t *KO_Count) {
    if (!OnStage()) return;
    _BOSSBASE *b = Record();
    int16_t *bFlg = StageBossFlg();
    if (*bFlg >= 3) {
        switch (NowPlaying) {
        case 1:
            Boss1_Main(&Boss1, vHero, Attacked, Dam, KO_Count);
            break;
        case 2:
            Boss2_Main(&Boss2, vHero, Attacked, Dam, KO_Count);
            break;
        default:
            Boss3_Main(&Boss1, vHero, Attacked, Dam, KO_Count);
            break;
        }
        return;
    }
    if (NowPlaying == 3) {
        // The ship's collision object waits outside the room until the battle.
        D3DXMATRIX mOut;
        D3DXMatrixTranslation(&mOut, 1000.0f, 0.0f, 1000.0f);
        SetBossOBJMatrix(mOut);
    }
    MakeBossBattle(b->vPos, &b->fRot, &b->mPos, vHero, &b->bType, bFlg, kBossSlots[NowPlaying],
                   int16_t(*KO_Count));
}

void StageBoss_Render() {
    switch (NowPlaying) {
    case 1:
        Boss1_Render();
        break;
    case 2:
        Boss2_Render();
        break;
    case 3:
        Boss3_Render();
        break;
    default:
        break;
    }
}

void StageBoss_Effect() {
    switch (NowPlaying) {
    case 1:
        Boss1_Effect();
        break;
    case 2:
        Boss2_Effect();
        break;
    case 3:
        Boss3_Effect();
        break;
    default:
        break;
    }
}
