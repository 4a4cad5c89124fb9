// Boss 3, the warship: its start at load, and one frame of it: the state, the matrix it
// hands to the stage's collision, the harm both ways, the drill's ribbon and the sounds.
#include "boss/boss3_states.h"

#include "core/globals.h"
#include "audio/sound.h"
#include "effects/attack_effect.h"
#include "enemy/globe.h"
#include "math/collision.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "stage/map.h"

namespace {

using namespace boss3;

D3DXMATRIX Trans(const D3DXVECTOR3 &v) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, v.x, v.y, v.z);
    return m;
}

// The harm of the state the ship is in after its frame.
void HurtHero(const _BOSS *b, const Frame &f, int16_t *Dam) {
    switch (b->bType) {
    case kDrill:
        if (GetLen(f.hero, ShipPoint(b, 8.5f, 0.0f, 95.0f)) < 5.0f) *Dam += 25; // the drill tip
        break;
    case kRing:
        if (InRing(b, f)) *Dam += 27;
        break;
    case kCreeping:
        if (b->AcLock >= 1 && GetLen(f.hero, b->vSub) < 5.0f) *Dam += 25;
        break;
    default:
        break;
    }
}

void HitByHero(_BOSS *b, Frame &f, int16_t Attacked) {
    short reach = Attacked;
    if (!Boss_Hit(b->vPos, f.hero, &reach, &b->HP, 12.0f, 200, 100)) return;
    f.cry = 1;
    if (Boss_Defeat(&b->HP, &b->bType, &b->bFlg, kDeath)) {
        b->AcLock = b->Action = 0;
        b->wRot = 0.0f;
    }
}

// The drill trails a ribbon from beyond its tip while it thrusts.
void DrillRibbon(_BOSS *b) {
    if (b->bType != kDrill) {
        if (b->EffectNo != -1) At_End(&b->EffectNo);
        return;
    }
    D3DXMATRIX mDrill;
    D3DXMATRIX m = Trans(D3DXVECTOR3(0.0f, 0.0f, 120.0f)) * *GetBossMotionMatrix(&mDrill, 1);
    if (b->EffectNo == -1) At_Set(m, &b->EffectNo, 10.0f);
    if (b->EffectNo != -1) At_Update(m, b->EffectNo);
}

} // namespace

void Boss3_Load(_BOSS *pBoss) {
    *pBoss = _BOSS{};
    Boss_LoadCommon(pBoss, D3DXVECTOR3(337.0f, 150.0f, 377.0f), 300);
    pBoss->fScale = 1.0f;
    pBoss->vSub = pBoss->vPos;
    LoadBossMesh(3);
    CreateGlobe(7.5f, 12, 24);
    CreateGlobeTex(3);
    InitBossMotion(pBoss->mPos);
    Boss_ResetBattle();
}

void Boss3_Release() {
    ReleaseBossMesh(3);
    ReleaseGlobe();
}

void Boss3_Main(_BOSS *pBoss, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *) {
    _BOSS *b = pBoss;
    if (b->bFlg >= 5) return;
    Frame f; // R starts all zeros
    f.hero = vPos;
    f.d = GetLen(vPos, b->vPos);

    switch (b->bType) {
    case kTurn:
        StateTurn(b, f, Dam);
        break;
    case kDrill:
        StateDrill(b, f);
        break;
    case kGatling:
        StateGatling(b, f);
        break;
    case kMissiles:
        StateMissiles(b, f);
        break;
    case kLasers:
        StateLasers(b, f);
        break;
    case kRing:
        StateRing(b, f);
        break;
    case kFireball:
        StateFireball(b, f, Dam);
        break;
    case kThunder:
        StateThunder(b, f);
        break;
    case kCreeping:
        StateCreeping(b, f);
        break;
    case kMarkers:
        StateMarkers(b, f);
        break;
    case kShrink:
        StateShrink(b, f);
        break;
    case kDeath:
        StateDeath(b, f);
        break;
    default:
        break;
    }

    // The ship keeps its whole hull inside the arena: the margin is its scaled half-width.
    MapCheckXYZ(&b->vPos, 100.0f * b->fScale);
    D3DXMATRIX S;
    D3DXMatrixScaling(&S, b->fScale, b->fScale, b->fScale);
    b->mPos = S * f.R * Trans(b->vPos);
    BossMotion(b->mPos);
    // The dying ship has no rotation, so its matrix is all zeros: handed on, it would put a
    // full-size probe at the arena's corner with no height. The hull still stands while it
    // burns, so its collision keeps the last matrix it had.
    if (b->bType != kDeath) SetBossOBJMatrix(b->mPos);

    f.d = GetLen(vPos, b->vPos);
    HurtHero(b, f, Dam);
    if (b->HP > 0) HitByHero(b, f, Attacked);
    DrillRibbon(b);
    if (f.sound != -1) B1Sound(f.sound);
    if (f.cry != -1) MShout(f.cry);
}
