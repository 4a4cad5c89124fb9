/*
 * Runs boss 1 one frame at a time until its battle state reaches 5. Boss1_Main hands the frame to
 * the state function for bType, which fills a Frame with the facing matrix, movement and sound
 * requests. It then keeps the boss on the map and ground, rebuilds mPos and the parts' motion,
 * hurts the hero for the state, applies the hero's blow, shoves one close mouse and sets the
 * trail. Sounds and cries asked for during the frame are played last.
 */
#include "boss/boss1.h"
#include "boss/boss1_states.h"

#include "core/globals.h"
#include "audio/sound.h"
#include "effects/spark.h"
#include "enemy/enemy_weapon.h"
#include "enemy/globe.h"
#include "math/collision.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "stage/camera.h"
#include "stage/map.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace boss1;

constexpr float kDeg = gm::DegToRad;

// ---- damage both ways ----------------------------------------------------------------------

void HurtHero(const _BOSS *b, const Frame &f, int16_t *Dam) {
    // Damage adds to *Dam on top of the 1 per frame Boss1_Main adds within 8: a roam landing
    // within 8 while falling faster than 5 gives 32.
    const float d = f.d;
    switch (b->bType) {
    case 0:
        if (b->fFall > 5.0f && d < 8.0f) *Dam += 31; // landing on the hero
        break;
    case 1:
        if (b->AcLock != 2 && d < 8.0f) *Dam += 22;
        if (b->AcLock == 2 && InRing(b, f)) *Dam += 17;
        break;
    case 2:
        if (d < 8.0f) *Dam += 12;
        break;
    case 3:
        if (d < 9.0f) *Dam += 25;
        break;
    case 4:
        if (d < 9.0f) *Dam += 27;
        break;
    case 9:
        if (b->AcLock == 0 && InRing(b, f)) *Dam += 17;
        if (b->AcLock > 0 && d < 8.0f) *Dam += 12;
        break;
    case 13:
        if (d < 8.0f) *Dam += 12;
        break;
    default:
        break;
    }
}

void HitByHero(_BOSS *b, Frame &f, int16_t Attacked) {
    // A copy, since Boss_Hit rewrites it with the blow's reach. Starting at 250 HP, anger rises
    // below 200 and below 100.
    short reach = Attacked;
    if (!Boss_Hit(b->vPos, f.hero, &reach, &b->HP, 10.0f, 200, 100)) return;
    if (b->bType == 3 && b->AcLock > 0 && reach >= 2) {
        EndRoll(b, f); // a strong blow stops the roll
    } else if (b->bType == 4) {
        // Reach 1 gives k 1.0, which only reverses the ball's sideways motion; reach 2 gives 1.2,
        // sending it back faster.
        float k = 0.8f + 0.2f * float(reach);
        b->vSub.x *= -k;
        b->vSub.z *= -k;
        b->vSub.y *= k;
        f.sound = 0;
    } else if (b->bType == 7) {
        b->bType = b->AcLock = b->Action = 0;
        b->wRot = 0.0f;
    }
    // Death state 15 starts with Action 0.
    if (Boss_Defeat(&b->HP, &b->bType, &b->bFlg, 15)) b->Action = 0;
    if (f.sound != 0) f.cry = 1;
}

// The first mouse past the boss's slots standing within 7 is shoved into a hop. Only a live
// mouse in an ordinary state: a knocked-out or bursting one would come back to life and be
// counted twice, and a member of a group attack (gathering, in its tower or file) would leave
// its group behind without a word.
void Shove(const _BOSS *b) {
    // Only slots past the boss's range are scanned; one mouse at most is moved each frame.
    for (int i = E1Num; i < 100; ++i) {
        _Enemy &e = En[i];
        if (e.Status < 0 || e.Type >= etype::kKnockedFlying || e.Type == etype::kGather ||
            e.Type == etype::kHold)
            continue;
        if (GetLen(e.vPos, b->vPos) < 7.0f) {
            e.Type = etype::kHop;
            e.Action = e.AcLock = 0;
            e.HW_Rot = 100.0f;
            return;
        }
    }
}

} // namespace

void Boss1_HitWall(D3DXVECTOR3 *vPos, float fRot, short *Wall, float *HW_Rot, short *Fly,
                   short *Move_Lock) {
    // The wall code is set by the edge and by which half the heading lies in; a Z hit is checked
    // after X, so at a corner the Z code wins.
    if (*Wall == 0) {
        if (MapCheckX(&vPos->x, 5.0f)) {
            *Wall = fRot < 180.0f ? 2 : 1;
            *HW_Rot = fRot;
            *Fly = 0;
        }
        if (MapCheckZ(&vPos->z, 5.0f)) {
            *Wall = fRot < 180.0f ? 4 : 3;
            *HW_Rot = 360.0f - fRot;
            *Fly = 0;
        }
    } else if (*Wall >= 1 && *Wall <= 4) {
        // With HW_Rot 100, contact ends and the move lock is cleared once the heading is below 10
        // or above 190.
        float diff = *HW_Rot - fRot;
        if (diff < 0.0f) diff = -diff;
        if (diff > 90.0f) {
            *Wall = 0;
            *Move_Lock = 0;
        }
    }
}

void MakeAfuro(D3DXVECTOR3 *vFow, float *wRot, short *AcLock, short *Action, float *fASize) {
    float saved = *wRot;
    // The rise traces a sine hump over wRot 0..180 at 5 a frame; a step past 180 ends the action
    // and puts wRot back, so it stays at most 180.
    vFow->y = 0.7f * gm::sinf(*wRot * kDeg);
    *wRot += 5.0f;
    if (*wRot > 180.0f) {
        *AcLock = 1;
        *Action = 0;
        *wRot = saved;
    }
    *fASize = std::min(1.0f, *wRot * 0.01f);
}

void Boss1_Load(_BOSS *pBoss) {
    *pBoss = _BOSS{};
    // The boss starts high at (200, 150, 250) with 250 HP and falls to the ground; InitBossMotion
    // follows so the parts start at this mPos.
    Boss_LoadCommon(pBoss, D3DXVECTOR3(200.0f, 150.0f, 250.0f), 250);
    pBoss->vSub = pBoss->vPos;
    LoadBossMesh(1);
    CreateGlobe(7.5f, 12, 24);
    CreateGlobeTex(1);
    InitBossMotion(pBoss->mPos);
    Boss_ResetBattle();
}

void Boss1_Release() {
    ReleaseBossMesh(1);
    ReleaseGlobe();
}

void Boss1_Main(_BOSS *pBoss, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *) {
    _BOSS *b = pBoss;
    if (b->bFlg >= 5) return;
    Frame f; // R starts all zeros
    f.fow = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    f.turn = 0.0f;
    f.hero = vPos;
    f.d = GetLen(vPos, b->vPos);
    const short startType = b->bType;

    switch (b->bType) {
    case 0:
        StateRoam(b, f, Dam);
        break;
    case 1:
        StateLeap(b, f);
        break;
    case 2:
        StateSpin(b, f);
        break;
    case 3:
        StateRoll(b, f);
        break;
    case 4:
        StateBall(b, f);
        break;
    case 5:
    case 6:
        StateBlowUp(b, f);
        break;
    case 7:
        StateDrops(b, f);
        break;
    case 8:
        StateTeleport(b, f);
        break;
    case 9:
        StateSuper(b, f, Dam);
        break;
    case 10:
    case 12:
        StateVolley(b, f);
        break;
    case 13:
        StateWindmill(b, f);
        break;
    case 14:
        StateSquashed(b, f);
        break;
    case 15:
        StateDeathBombs(b); // no rotation: the boss is hidden while its bombs go off
        break;
    default:
        break;
    }

    MapCheckX(&b->vPos.x, 5.0f);
    MapCheckZ(&b->vPos.z, 5.0f);
    D3DXVECTOR3 n, hit;
    // Ground height comes from the ray; unless it returns -2 the boss is lifted to it.
    if (St1_Ray_Enemy(b->vPos, b->fRot, &b->G_Height, &n, &hit) != -2 && b->vPos.y < b->G_Height)
        b->vPos.y = b->G_Height;

    const short t = b->bType;
    float s = 1.0f + 0.1f * gm::sinf(b->fScale * kDeg);
    // The pulse is turned off in these states and while the boss is beaten.
    if (t == 4 || t == 8 || t == 9 || t == 14 || b->bFlg == 4) s = 1.0f;
    b->mPos = Scale(s, s, s) * f.R * Trans(b->vPos.x, b->vPos.y, b->vPos.z);
    BossMotion(b->mPos);
    b->fScale += 5.0f;
    if (b->fScale > 360.0f) b->fScale -= 360.0f;

    // Outside these states the afro drop shrinks by 0.01 a frame down to 0.
    if (!(t == 3 || t == 4 || t == 6 || t == 8 || t == 9) && b->fASize > 0.0f)
        b->fASize = std::max(0.0f, b->fASize - 0.01f);

    // Distance is measured again because the state moved the boss.
    f.d = GetLen(vPos, b->vPos);
    if (f.d < 8.0f) *Dam += 1;
    if (b->bType == 7 && GetLen(vPos, b->vSub) < 10.0f * b->fASize) {
        // An afro drop touching the hero bursts where it is.
        *Dam += 17;
        b->bType = 6;
        b->wRot = b->fASize = 0.0f;
        f.cry = 3;
    } else {
        HurtHero(b, f, Dam);
    }

    // No blow lands while the boss teleports, dies or has no HP left.
    if (b->HP > 0 && b->bType != 8 && b->bType != 15) HitByHero(b, f, Attacked);

    // The sparks belong to the super attack: however it ends (its own end, a kill), they go.
    if (startType == 9 && b->bType != 9) SparkEnd();

    Shove(b);
    // The trail is carried only in states 1, 3, 4 and 9.
    Boss_Trail(b->mPos, &b->EffectNo,
               b->bType == 1 || b->bType == 3 || b->bType == 4 || b->bType == 9);
    if (f.sound != -1) B1Sound(f.sound);
    if (f.cry != -1) MShout(f.cry);
}
