#include "boss/boss2.h"
#include "boss/boss2_states.h"

#include "core/globals.h"
#include "audio/sound.h"
#include "effects/attack_effect.h"
#include "enemy/globe.h"
#include "math/collision.h"
#include "math/steering.h"
#include "player/jet.h"
#include "stage/map.h"

#include <cstdlib>

namespace {

using namespace boss2;

void HurtHero(const _BOSS2 *b, const Frame &f, int16_t *Dam) {
    switch (b->bType) {
    case kCharge:
        if (f.d < 2.0f) *Dam += 20; // the frame takes its move back as well
        break;
    case kSparks:
        if (f.d < 8.0f) *Dam += 20;
        break;
    case kJump:
        if (b->AcLock != 2 && f.d < 3.0f) *Dam += 22;
        if (b->AcLock == 2 && Boss_InRing(f.hero, b->vPos, b->wRot, f.d)) *Dam += 17;
        break;
    default:
        break;
    }
}

void HitByHero(_BOSS2 *b, Frame &f, int16_t Attacked) {
    short reach = Attacked, weaponHits = 0;
    if (!Boss_Hit(b->vPos, f.hero, &reach, &b->HP, 3.0f, 50, 30, &weaponHits)) return;
    // A blow of the swing may knock it aside, never kunai or the laser, never on a stroll.
    if (std::rand() % 5 == 0 && b->bType != kStroll && weaponHits == 0) {
        b->bType = kKnocked;
        b->Fly = 1;
        b->vBoost = D3DXVECTOR3(5.0f, 0.0f, 0.0f);
    }
    if (Boss_Defeat(&b->HP, &b->bType, &b->bFlg, kDeath)) {
        b->AcLock = b->Action = 0;
        En[0].Type = En[1].Type = etype::kFree;
    }
    f.cry = 1;
}

// The spinning charge's ribbon: carried while it spins, ended when it roams, shakes,
// strolls or dies; the other states leave it as it is.
void Ribbon(_BOSS2 *b) {
    switch (b->bType) {
    case kCharge:
        if (b->EffectNo == -1) At_Set(b->mPos, &b->EffectNo, 2.0f);
        At_Update(b->mPos, b->EffectNo);
        break;
    case kRoam:
    case kKnocked:
    case kStroll:
    case kDeath:
        if (b->EffectNo != -1) At_End(&b->EffectNo);
        break;
    default:
        break;
    }
}

} // namespace

void Boss2_Load(_BOSS2 *pBoss) {
    *pBoss = _BOSS2{};
    // A random spot 20 above the arena, x rolled first.
    float x = float(3 + std::rand() % 671);
    float z = float(5 + std::rand() % 749);
    Boss_LoadCommon(pBoss, D3DXVECTOR3(x, 20.0f, z), 100);
    pBoss->JetNo = -1;
    LoadBossMesh(2);
    CreateGlobe(5.5f, 12, 24);
    CreateGlobeTex(2);
    Boss_ResetBattle();
}

void Boss2_Release() {
    ReleaseBossMesh(2);
    ReleaseGlobe();
}

void Boss2_Move(D3DXVECTOR3 *vBoost, float *fRot, short Action) {
    float forward = 0.0f, turn = 0.0f, side = 0.0f, up = 0.0f;
    switch (Action) {
    case 0:
    case 1:
    case 2:
        forward = 1.0f;
        break;
    case 3:
        turn = 1.0f;
        break;
    case 4:
        turn = -1.0f;
        break;
    case 5:
    case 6:
        forward = 1.0f;
        turn = 1.0f;
        break;
    case 7:
    case 8:
        forward = 1.0f;
        turn = -1.0f;
        break;
    case 10:
        side = 1.0f;
        break;
    case 11:
        side = -1.0f;
        break;
    case 12:
        up = 1.0f;
        break;
    default:
        break;
    }
    // An impulse still dying away is not renewed.
    if (vBoost->x == 0.0f) vBoost->x = side * 1.5f;
    if (vBoost->y == 0.0f) vBoost->y = up * 2.0f;
    if (vBoost->z == 0.0f) vBoost->z = forward * 1.5f;
    *fRot = turn * 5.0f;
}

void Boss2_Main(_BOSS2 *pBoss, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *) {
    _BOSS2 *b = pBoss;
    if (b->bFlg >= 5) return;
    Frame f; // R starts all zeros
    f.hero = vPos;
    f.d = GetLen(vPos, b->vPos);

    switch (b->bType) {
    case kRoam:
        StateRoam(b, f, Dam);
        break;
    case kCharge:
        StateCharge(b, f);
        break;
    case kKnocked:
        StateKnocked(b, f);
        break;
    case kStroll:
        StateStroll(b, f);
        break;
    case kSparks:
        StateSparks(b, f);
        break;
    case kJump:
        StateJump(b, f);
        break;
    case kLasers:
        StateLasers(b, f);
        break;
    case kSuper:
        StateSuper(b, f, Dam);
        break;
    case kDeath:
        StateDeath(b); // no rotation: the boss is gone while its bombs go off
        break;
    default:
        break;
    }

    MapCheckXYZ(&b->vPos, 1.0f);
    D3DXVECTOR3 n, hit;
    if (St2_Ray_Enemy(b->vPos, b->fRot, &b->G_Height, &n, &hit) != -2 && b->vPos.y < b->G_Height)
        b->vPos.y = b->G_Height;
    D3DXMATRIX T;
    D3DXMatrixTranslation(&T, b->vPos.x, b->vPos.y, b->vPos.z);
    b->mPos = f.R * T;

    f.d = GetLen(vPos, b->vPos);
    if (f.d < 2.0f) *Dam += 1;
    HurtHero(b, f, Dam);
    if (b->bType == kCharge && f.d < 2.0f) {
        // The charge bounces off the hero: this frame's move is taken back.
        b->vPos.x -= f.added.x;
        b->vPos.z -= f.added.z;
    }

    if (b->HP > 0 && b->bType != kKnocked) HitByHero(b, f, Attacked);

    Ribbon(b);
    Boss_Trail(b->mPos, &b->JetNo, b->bType == kRoam || b->bType == kJump || b->bType == kSuper);
    if (f.sound != -1) B1Sound(f.sound);
    if (f.cry != -1) MShout(f.cry);
}
