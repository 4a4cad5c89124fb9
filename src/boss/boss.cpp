/*
 * Runs the shared side of a boss battle. MakeBossBattle steps *bFlg from 0 to 3: it waits until
 * GetHoleFlg reports 0 and no boss slot is mid knock-out, then turns the first E1Num enemy slots
 * into mice that run to the boss and burst, and starts the fight once every slot is free and the
 * sound check passes. The parts' key-frame motion lives in bMType and the five _OBJS records:
 * SetBossMotionType picks a motion, BossMotion steps it and rebuilds each part's matrix from the
 * boss's, and RenderBossMesh reads those matrices back, so BossMotion must run before drawing. The
 * rest are helpers the boss updates share: hits, defeat, gravity, trail and the shock ring.
 */
#include "boss/boss.h"

#include "core/globals.h"
#include "core/device.h"
#include "audio/sound.h"
#include "effects/attack_effect.h"
#include "effects/circle.h"
#include "effects/spark.h"
#include "enemy/clash.h"
#include "enemy/enemy_weapon.h"
#include "enemy/globe.h"
#include "enemy/hole.h"
#include "enemy/moves.h"
#include "gfx/texture.h"
#include "math/collision.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "player/attack.h"
#include "player/jet.h"
#include "stage/camera.h"

#include <algorithm>
#include <cstdlib>

_BOSS Boss1;
_BOSS2 Boss2;

int16_t bLEVEL = 0;
int16_t SuperAttack = 0;
int16_t bMType = 0;
_OBJS mBoss_Hair;
_OBJS mBoss_ArmR[2];
_OBJS mBoss_ArmL[2];
EXFILE xBossBody, xBossAfuro, xBossEye, xBossArm_R[2], xBossArm_L[2];

namespace {

// Every angle in these records is kept in degrees and converted with this factor only when a
// matrix is built.
constexpr float kDeg = gm::DegToRad;

// Returned by value so it chains into products; with D3DX row vectors the rightmost factor applies
// last, so a trailing Trans moves the point after scaling and rotation.
D3DXMATRIX Trans(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

} // namespace

// ---- start of the battle -------------------------------------------------------------------

void Boss_StanBy(_Enemy *En, D3DXVECTOR3 vPos, short *) {
    short side = 0;
    float ang = 0.0f;
    // The mouse turns by the signed angle only when it is more than 10 degrees off, so one nearly
    // facing the boss keeps its heading.
    Chase2(En->mPos, vPos, &side, &ang);
    if (ang > 10.0f) UpDateRot(&En->fRot, ang * float(side));

    // Close enough horizontally, whatever the height: the mouse bursts but still moves.
    if (GetLenXZ(vPos.x, vPos.z, En->vPos.x, En->vPos.z) < 7.0f) {
        // The burst itself is left to the enemy update; MakeBossBattle only waits for the slot to
        // come back as kFree.
        En->Type = etype::kBlast;
        En->Status = -1;
        En->Action = En->AcLock = 0;
    }

    // The same fall as Boss_Gravity with g 0.045: from rest it drops 0.1, then 0.145, then 0.19,
    // until it lands at G_Height.
    En->vPos.y -= 0.1f + En->fFall;
    if (En->vPos.y < En->G_Height) {
        En->vPos.y = En->G_Height;
        En->fFall = 0.0f;
    }
    En->fFall += 0.045f;

    D3DXMATRIX mRot;
    MatRotY(&mRot, En->fRot * kDeg);
    // Each frame moves 4.7 forward along the heading; MapCheckX/Z then keep it 1 inside the map
    // edge.
    D3DXVECTOR3 step(0.0f, 0.0f, 4.7f);
    D3DXVec3TransformCoord(&step, &step, &mRot);
    En->vPos += step;

    En->wRot += 5.0f;
    if (En->wRot > 360.0f) En->wRot -= 360.0f;
    // wRot turns 5 degrees a frame, so s pulses between 0.9 and 1.1 over 72 frames.
    float s = 1.0f + 0.1f * gm::sinf(En->wRot * kDeg);

    MapCheckX(&En->vPos.x, 1.0f);
    MapCheckZ(&En->vPos.z, 1.0f);

    D3DXMATRIX mScale;
    D3DXMatrixScaling(&mScale, s, s, s);
    // Scale, then heading, then position, rebuilt from scratch each frame.
    En->mPos = mScale * mRot * Trans(En->vPos.x, En->vPos.y, En->vPos.z);
}

void MakeBossBattle(D3DXVECTOR3 vBPos, float *fBRot, D3DXMATRIX *mBPos, D3DXVECTOR3 vJPos,
                    int16_t *bType, int16_t *bFlg, int16_t ESMax, int16_t) {
    // Only states 0 to 2 are handled here; from 3 on the boss's own update runs the fight.
    switch (*bFlg) {
    case 0:
        // The boss stays in state 0 and tries again next frame.
        if (GetHoleFlg() != 0) return;
        // A mouse of the boss's slots still dying must count its knock-out first.
        for (int i = 0; i < ESMax && i < 100; ++i)
            if (En[i].Type == etype::kKnockOut || En[i].Type == etype::kPuff) return;
        *bFlg = 1;
        LoadSound2(0);
        ChangeSounds(NowPlaying, 0);
        break;
    case 1:
        // E1Num becomes the boss's slot range for the battle, capped at 50: with ESMax 80 it is
        // 50, so Boss_SlotsFree and Boss_BombPair work in 0..49 and boss1's Shove scans 50..99.
        E1Num = std::min<int16_t>(50, ESMax);
        for (int i = 0; i < E1Num; ++i) {
            _Enemy &e = En[i];
            // Each mouse is detached from its effect and its tower before it becomes a runner, so
            // nothing it held survives the switch.
            if (e.EffectNo != -1) At_End(&e.EffectNo);
            if (InTower(&e)) LeaveTower(&e);
            // A slot with Status -2 counts as free at once and never runs.
            if (e.Status == -2) {
                e.Type = etype::kFree;
            } else {
                e.Type = etype::kStandBy;
                e.Status = 1;
                e.Fly = e.Action = e.AcLock = 0;
            }
        }
        *bFlg = 2;
        ChangeSounds(NowPlaying, 1);
        break;
    case 2: {
        short free = 0;
        // The free count is rebuilt from zero every frame, so a slot that is not yet free holds
        // the fight back.
        for (int i = 0; i < E1Num; ++i) {
            if (En[i].Type == etype::kStandBy) Boss_StanBy(&En[i], vBPos, nullptr);
            if (En[i].Type == etype::kFree) ++free;
        }
        // The fight begins once every slot has burst and the alarm has ended.
        if (free == E1Num && CheckSounds() == 1) {
            short side = 0;
            float ang = 0.0f;
            // The boss turns toward the hero once; the new mPos carries no scale, only heading and
            // position.
            Chase2(*mBPos, vJPos, &side, &ang);
            UpDateRot(fBRot, ang * float(side));
            D3DXMATRIX mRot;
            MatRotY(&mRot, *fBRot * kDeg);
            *mBPos = mRot * Trans(vBPos.x, vBPos.y, vBPos.z);
            *bType = 0;
            *bFlg = 3;
        }
        break;
    }
    default:
        break;
    }
}

// ---- meshes --------------------------------------------------------------------------------

void LoadBossMesh(short Stage) {
    // A stage other than 1 to 3 returns before CreateBossTex, so it loads neither meshes nor
    // textures. Stage 2 loads only the body.
    switch (Stage) {
    case 1:
        LoadMeshE(&xBossBody, "Data\\X_File\\マウス\\ボス\\ボブ(ボディ).x");
        LoadMeshE(&xBossAfuro, "Data\\X_File\\マウス\\ボス\\ボブ(アフロ).x");
        LoadMeshE(&xBossArm_R[0], "Data\\X_File\\マウス\\ボス\\ボブ(右腕).x");
        LoadMeshE(&xBossArm_R[1], "Data\\X_File\\マウス\\ボス\\ボブ(右腕２).x");
        LoadMeshE(&xBossArm_L[0], "Data\\X_File\\マウス\\ボス\\ボブ(左腕).x");
        LoadMeshE(&xBossArm_L[1], "Data\\X_File\\マウス\\ボス\\ボブ(左腕２).x");
        LoadMeshE(&xBossEye, "Data\\X_File\\マウス\\ボス\\ボブ(目).x");
        break;
    case 2:
        LoadMeshE(&xBossBody, "Data\\X_File\\マウス\\ボス２\\ジョニー.x");
        break;
    case 3:
        // The ship's parts: the head rides in the eye record, the cap in the afro's, the
        // drill in the right upper arm's.
        LoadMeshE(&xBossBody, "Data\\X_File\\マウス\\ボス３\\軍艦.x");
        LoadMeshE(&xBossEye, "Data\\X_File\\マウス\\ボス３\\ヘッド.x");
        LoadMeshE(&xBossAfuro, "Data\\X_File\\マウス\\ボス３\\キャップ.x");
        LoadMeshE(&xBossArm_R[0], "Data\\X_File\\マウス\\ボス３\\ドリル.x");
        break;
    default:
        return;
    }
    CreateBossTex(Stage);
}

void ReleaseBossMesh(short) {
    // Releasing an empty record does nothing, so every mesh of every stage is released.
    for (EXFILE *x : {&xBossBody, &xBossAfuro, &xBossEye, &xBossArm_R[0], &xBossArm_R[1],
                      &xBossArm_L[0], &xBossArm_L[1]})
        ReleaseMeshE(x);
    ReleaseBossTex();
}

void RenderBossMesh(short Stage) {
    IDirect3DDevice9 *dev = GetDevice();
    // Counter-clockwise culling holds while the parts are drawn and is set back to none at the
    // end.
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    D3DXMATRIX m;
    auto draw = [dev](EXFILE *x, const D3DXMATRIX &w, short tex) {
        dev->SetTransform(D3DTS_WORLD, &w);
        DrawMeshE(x, tex);
    };
    switch (Stage) {
    case 1:
        // The eye uses texture 10, every other part texture 8.
        draw(&xBossEye, Boss1.mPos, 10);
        draw(&xBossBody, Boss1.mPos, 8);
        // Each GetBossMotionMatrix call overwrites m and draw reads it before the next call, so
        // one temporary serves every part.
        draw(&xBossAfuro, *GetBossMotionMatrix(&m, 0), 8);
        draw(&xBossArm_R[0], *GetBossMotionMatrix(&m, 1), 8);
        draw(&xBossArm_R[1], *GetBossMotionMatrix(&m, 2), 8);
        draw(&xBossArm_L[0], *GetBossMotionMatrix(&m, 3), 8);
        draw(&xBossArm_L[1], *GetBossMotionMatrix(&m, 4), 8);
        break;
    case 2:
        draw(&xBossBody, Boss2.mPos, 8);
        break;
    case 3: {
        // The hull turns with the heading like the head, cap and drill it carries, so they
        // stay on it; it is built from the heading rather than mPos, so it still stands while
        // the dying ship's parts are gone.
        D3DXMATRIX w = Boss1.mPos;
        if (Boss1.bFlg < 5) {
            D3DXMATRIX s, r;
            D3DXMatrixScaling(&s, Boss1.fScale, Boss1.fScale, Boss1.fScale);
            MatRotY(&r, Boss1.fRot * kDeg);
            w = s * r * Trans(Boss1.vPos.x, Boss1.vPos.y, Boss1.vPos.z);
        }
        draw(&xBossBody, w, 8);
        draw(&xBossEye, Boss1.mPos, 8);
        draw(&xBossAfuro, *GetBossMotionMatrix(&m, 0), 8);
        draw(&xBossArm_R[0], *GetBossMotionMatrix(&m, 1), 8);
        break;
    }
    default:
        break;
    }
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

// ---- key-frame motion of the parts ---------------------------------------------------------

namespace {

// Part indices 0..4 match the header's numbering; any other index gives null, which
// GetBossMotionMatrix turns into identity.
_OBJS *Part(short sPart) {
    switch (sPart) {
    case 0:
        return &mBoss_Hair;
    case 1:
        return &mBoss_ArmR[0];
    case 2:
        return &mBoss_ArmR[1];
    case 3:
        return &mBoss_ArmL[0];
    case 4:
        return &mBoss_ArmL[1];
    default:
        return nullptr;
    }
}

// One step of the motion; returns the completion flag.
short MotionStep(short type) {
    // done starts at 1 and is passed to every Move_Part call of the step. Cases 11 and 15 clear it
    // every frame, so those motions end only when SetBossMotionType switches them to 12 or 16.
    short done = 1;
    _OBJS *R0 = &mBoss_ArmR[0], *R1 = &mBoss_ArmR[1];
    _OBJS *L0 = &mBoss_ArmL[0], *L1 = &mBoss_ArmL[1];
    switch (type) {
    case 1:
        Move_Part(&mBoss_Hair, 0, 5.0f, 110.0f, &done);
        break;
    case 2:
        Move_Part(&mBoss_Hair, 0, -5.0f, 0.0f, &done);
        break;
    case 3:
        Move_Part(R0, 2, -5.0f, -90.0f, &done);
        Move_Part(R1, 0, -5.0f, -45.0f, &done);
        Move_Part(L0, 2, 5.0f, 90.0f, &done);
        Move_Part(L1, 0, -5.0f, -45.0f, &done);
        break;
    case 4:
        Move_Part(R0, 2, 5.0f, 0.0f, &done);
        Move_Part(R1, 0, 5.0f, 0.0f, &done);
        Move_Part(L0, 2, -5.0f, 0.0f, &done);
        Move_Part(L1, 0, 5.0f, 0.0f, &done);
        break;
    case 5:
        Move_Part(R0, 0, -5.0f, -40.0f, &done);
        Move_Part(R1, 0, 5.0f, 40.0f, &done);
        Move_Part(L0, 0, -5.0f, -40.0f, &done);
        Move_Part(L1, 0, 5.0f, 40.0f, &done);
        break;
    case 6:
        Move_Part(R0, 0, 17.0f, 60.0f, &done);
        Move_Part(R1, 1, -14.0f, -15.0f, &done);
        break;
    case 7:
        Move_Part(L0, 0, 10.0f, 75.0f, &done);
        Move_Part(L1, 0, -7.0f, -45.0f, &done);
        Move_Part(R0, 0, -5.0f, -40.0f, &done);
        Move_Part(R1, 0, 5.0f, 40.0f, &done);
        break;
    case 8:
        Move_Part(R0, 2, -10.0f, -90.0f, &done);
        break;
    case 9:
        Move_Part(R0, 2, 10.0f, 20.0f, &done);
        Move_Part(R0, 0, 10.0f, 75.0f, &done);
        Move_Part(R1, 0, -7.0f, -45.0f, &done);
        break;
    case 10:
        Move_Part(R0, 0, -8.0f, 0.0f, &done);
        Move_Part(R1, 1, 5.0f, 0.0f, &done);
        Move_Part(R0, 2, -5.0f, 0.0f, &done);
        Move_Part(R1, 0, 7.0f, 0.0f, &done);
        Move_Part(R1, 1, 5.0f, 0.0f, &done);
        Move_Part(L0, 0, -8.0f, 0.0f, &done);
        Move_Part(L1, 0, 7.0f, 0.0f, &done);
        break;
    case 11: {
        // Windmill: the arms whirl until motion 12 winds them down.
        float s = 180.0f - R0->Rot[0];
        if (s > 0.0f) s = -s;
        s = std::clamp(s, -70.0f, -20.0f);
        UpDateRot(&R0->Rot[0], s);
        UpDateRot(&L0->Rot[0], s);
        done = 0;
        break;
    }
    case 12:
        // Each arm drops 20 a frame and clamps at 0. From 50 it goes 30, 10, then 0, and the step
        // reports done only on a pass where no arm is still above 0.
        for (_OBJS *o : {R0, L0}) {
            if (o->Rot[0] == 0.0f) continue;
            o->Rot[0] -= 20.0f;
            if (o->Rot[0] < 0.0f)
                o->Rot[0] = 0.0f;
            else
                done = 0;
        }
        break;
    case 15:
        UpDateRot(&R0->Rot[2], 20.0f);
        done = 0;
        break;
    case 16:
        // The forearm spins 10 a frame; passing 360 snaps it to 0 and ends the motion.
        R0->Rot[2] += 10.0f;
        if (R0->Rot[2] > 360.0f)
            R0->Rot[2] = 0.0f;
        else
            done = 0;
        break;
    case 17:
        Move_Part(&mBoss_Hair, 0, -20.0f, -120.0f, &done);
        break;
    case 18:
        Move_Part(&mBoss_Hair, 0, 10.0f, 0.0f, &done);
        break;
    default:
        break;
    }
    return done;
}

} // namespace

// Clears any playing motion and puts every part at the boss's matrix with zero joint angles.
void InitBossMotion(D3DXMATRIX mPos) {
    bMType = 0;
    for (short i = 0; i < 5; ++i) {
        _OBJS *o = Part(i);
        o->mObj = mPos;
        o->Rot[0] = o->Rot[1] = o->Rot[2] = 0.0f;
    }
}

void SetBossMotionType(short Type) {
    // Type 0 is also ignored while a motion plays, so a motion cannot be cancelled here; it ends
    // only when its step reports done.
    if (bMType == 0 || (bMType == 11 && Type == 12) || (bMType == 15 && Type == 16)) bMType = Type;
}

void BossMotion(D3DXMATRIX mPos) {
    // A finished motion 8 goes straight on to 9; any other returns to 0. The step runs before the
    // matrices are built, so its new angles show this frame.
    if (bMType != 0 && MotionStep(bMType) == 1) bMType = bMType == 8 ? 9 : 0;
    // Only NowPlaying 1 and 3 rebuild part matrices; for any other value they keep their last
    // values. The forearms are built from their upper arm's matrix, so they follow it.
    switch (NowPlaying) {
    case 1:
        SetBossMotionMatrix(&mBoss_Hair, -4.8f, 0.0f, 3.1f, mPos);
        SetBossMotionMatrix(&mBoss_ArmR[0], -2.7f, 3.4f, 0.0f, mPos);
        SetBossMotionMatrix(&mBoss_ArmR[1], -1.2f, 3.4f, -0.5f, mBoss_ArmR[0].mObj);
        SetBossMotionMatrix(&mBoss_ArmL[0], -2.7f, -3.4f, 0.0f, mPos);
        SetBossMotionMatrix(&mBoss_ArmL[1], -1.2f, -3.4f, -0.5f, mBoss_ArmL[0].mObj);
        break;
    case 3:
        SetBossMotionMatrix(&mBoss_Hair, -116.4f, 0.0f, -146.8f, mPos);
        SetBossMotionMatrix(&mBoss_ArmR[0], -8.5f, 0.0f, -95.0f, mPos);
        break;
    default:
        break;
    }
}

// Copies the part's last built matrix into out and returns out, so the call can be used inline in
// a draw.
D3DXMATRIX *GetBossMotionMatrix(D3DXMATRIX *out, short sPart) {
    if (_OBJS *o = Part(sPart))
        *out = o->mObj;
    else
        D3DXMatrixIdentity(out);
    return out;
}

void SetBossMotionMatrix(_OBJS *o, float yf, float xf, float zf, D3DXMATRIX muPos) {
    // Each joint angle turns the part about its joint; the angles are taken as 360 minus
    // the joint angle, so a positive angle turns against the plain rotation.
    D3DXMATRIX rx, ry, rz;
    // p' = R(p + t) - t turns about -t: the X turn pivots at (0, -yf, -zf), the Y turn at (xf, 0,
    // -zf), the Z turn at (xf, -yf, -zf). With row vectors the Z turn applies first, then Y, then
    // X, then muPos.
    MatRotX(&rx, (360.0f - o->Rot[0]) * kDeg);
    MatRotY(&ry, (360.0f - o->Rot[1]) * kDeg);
    MatRotZ(&rz, (360.0f - o->Rot[2]) * kDeg);
    D3DXMATRIX m1 = Trans(0.0f, yf, zf) * rx * Trans(0.0f, -yf, -zf);
    D3DXMATRIX m2 = Trans(-xf, 0.0f, zf) * ry * Trans(xf, 0.0f, -zf) * m1;
    D3DXMATRIX m3 = Trans(-xf, yf, zf) * rz * Trans(xf, -yf, -zf) * m2;
    o->mObj = m3 * muPos;
}

// ---- the hero against a boss ---------------------------------------------------------------

short Boss_Hit(D3DXVECTOR3 vBoss, D3DXVECTOR3 vHero, short *Attacked, short *HP, float fReach,
               short sLevel1, short sLevel2, short *weaponHits) {
    // Struck does the test; this function only applies its result.
    attack::Target target{4.0f, fReach};
    target.boss = true;
    const attack::Strike s = attack::Struck(vHero, *Attacked, vBoss, target);
    if (weaponHits) *weaponHits = s.thrown;
    *Attacked = s.reach;
    if (!s.hit) return 0;
    *HP = short(*HP - s.damage);
    Clash_Init(s.point, s.reach);
    // Anger only rises: with thresholds 200 and 100, HP 150 gives 1 and HP 90 gives 2; at 2 it is
    // no longer checked.
    if (bLEVEL < 2) {
        if (*HP < sLevel2)
            bLEVEL = 2;
        else if (*HP < sLevel1)
            bLEVEL = 1;
    }
    return 1;
}

short Boss_Defeat(short *HP, short *bType, short *bFlg, short deathType) {
    // HP 1 already counts as beaten and is cleared to 0.
    if (*HP > 1) return 0;
    *HP = 0;
    *bType = deathType;
    *bFlg = 4;
    Cam.sEffect = 3;
    return 1;
}

void Boss_Trail(D3DXMATRIX mPos, short *EffectNo, bool carry) {
    if (!carry) {
        if (*EffectNo != -1) Jet_End(EffectNo);
    } else if (*EffectNo == -1) {
        // The trail's style 0..2 is drawn at random only when a trail starts, and kept while it is
        // updated.
        Jet_Set(mPos, EffectNo, short(std::rand() % 3));
    } else {
        Jet_Update(mPos, *EffectNo);
    }
}

void Boss_Gravity(D3DXVECTOR3 *vPos, float *fFall, float G_Height, float g) {
    vPos->y -= 0.1f + *fFall;
    if (vPos->y < G_Height) {
        vPos->y = G_Height;
        *fFall = 0.0f;
    }
    *fFall += g;
}

void Boss_ResetBattle() {
    SuperAttack = 0;
    bLEVEL = 0;
    // Sparks left running by an earlier battle would block this one's.
    SparkEnd();
}

// The whole base is value-reset first, so every field not set here (heading, wall, state,
// counters) starts at zero.
void Boss_LoadCommon(_BOSSBASE *b, D3DXVECTOR3 vStart, int16_t hp) {
    *b = _BOSSBASE{};
    b->vPos = vStart;
    D3DXMatrixTranslation(&b->mPos, vStart.x, vStart.y, vStart.z);
    b->fFall = 1.0f;
    b->HP = hp;
    b->EffectNo = -1;
    b->G_Height = 0.15f;
    b->Status = 1;
}

// ---- shock rings and bombs -----------------------------------------------------------------

void Boss_GrowRing(int16_t Action, float *wRot) {
    // With Action 10 and wRot 0, g is 1 and wRot grows by 2. When the tangent passes Action * 0.1,
    // g goes negative and is replaced by 0.1, so the ring still creeps 0.2 a call.
    float g = float(Action) * 0.1f - gm::tanf(2.0f * *wRot * kDeg);
    if (g < 0.0f) g = 0.1f;
    *wRot += 2.0f * g;
}

bool Boss_InRing(D3DXVECTOR3 vHero, D3DXVECTOR3 vBoss, float wRot, float d) {
    float dy = vHero.y - vBoss.y;
    // With wRot 10 the band is 20..40 of distance.
    return dy > -2.0f && dy < 2.0f && 4.0f * wRot - 20.0f < d && d < 4.0f * wRot;
}

void Boss_BombPair(int16_t first, D3DXVECTOR3 vAt) {
    // Only the two slots first and first + 1 are tried, and each must lie in 0..E1Num - 1.
    for (int i = first; i <= first + 1; ++i)
        if (i >= 0 && i < E1Num) MBom_Init(&En[i], vAt);
}

bool Boss_SlotsFree(int16_t from) {
    // A from at or past E1Num leaves nothing to check and gives true.
    for (int i = from; i < E1Num; ++i)
        if (En[i].Type != etype::kFree) return false;
    return true;
}

// ---- drawing shared by the bosses' effects -------------------------------------------------

void Boss_WindColumn(D3DXVECTOR3 vPos, float sx, float sy, float radius) {
    IDirect3DDevice9 *dev = GetDevice();
    // The column is drawn with clockwise culling, set back to none afterwards.
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    dev->SetTexture(0, GetGlobeTex(0));
    dev->SetFVF(TLVERTEX_FVF);
    D3DXMATRIX mScale, mWorld;
    D3DXMatrixScaling(&mScale, sx, sy, sx);
    // The foot sits at height 3 whatever vPos.y is.
    mWorld = mScale * Trans(vPos.x, 3.0f, vPos.z + 2.0f);
    dev->SetTransform(D3DTS_WORLD, &mWorld);
    SurcleWind(radius, radius, 0xFFFFFFFF);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

int Boss_RingAlpha(float wRot) {
    // wRot 20 gives alpha 135; from 42.5 on it is 0.
    int a = int(255.0f - 6.0f * wRot);
    return a < 0 ? 0 : a > 255 ? 255 : a;
}

void Boss_RingBands(const D3DXMATRIX &mWorld, DWORD color) {
    GetDevice()->SetTransform(D3DTS_WORLD, &mWorld);
    SetTexTE(1);
    SurcleWind(3.5f, 4.5f, color);
    SurcleWind(3.5f, 4.5f, color);
}

void Boss_GroundFlash(const D3DXMATRIX &mPos, float wRot) {
    // White, fading with Boss_RingAlpha.
    Boss_GroundFlash(mPos, wRot, D3DCOLOR_ARGB(Boss_RingAlpha(wRot), 255, 255, 255));
}

void Boss_GroundFlash(const D3DXMATRIX &mPos, float wRot, DWORD color) {
    IDirect3DDevice9 *dev = GetDevice();
    SetEfTex(2);
    dev->SetFVF(TLVERTEX_FVF);
    // The offset is applied first, so it lies in the boss's own frame and turns with it.
    D3DXMATRIX mWorld = Trans(0.0f, 1.5f, 2.0f) * mPos;
    dev->SetTransform(D3DTS_WORLD, &mWorld);
    const float h = 4.0f * wRot;
    // A flat quad at y -0.1 in x-z, mapped with the whole texture and drawn as a two-triangle fan.
    _TLVERTEX v[4] = {
        {D3DXVECTOR3(-h, -0.1f, -h), color, D3DXVECTOR2(0.0f, 0.0f)},
        {D3DXVECTOR3(h, -0.1f, -h), color, D3DXVECTOR2(1.0f, 0.0f)},
        {D3DXVECTOR3(h, -0.1f, h), color, D3DXVECTOR2(1.0f, 1.0f)},
        {D3DXVECTOR3(-h, -0.1f, h), color, D3DXVECTOR2(0.0f, 1.0f)},
    };
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
}
