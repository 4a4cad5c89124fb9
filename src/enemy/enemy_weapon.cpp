/*
 * Sets up and advances the bosses' weapon objects, each held in an _Enemy slot whose Type selects
 * its behaviour. The init functions fill a slot's position, frame matrix and counters. Enemy_Sub
 * is then called once per frame for each slot and runs, in order, the object's motion, its wall,
 * ground and prop collisions, its harm to the hero, the hero's chance to shoot it down, and its
 * jet trail, and finally passes one sound code to MShout. Burst turns any object into a blast
 * puff, which plays out and then returns the slot to kFree. Action, AcLock, Fly, fFall, wRot and
 * HW_Rot serve each type as its own timers, phases and speeds.
 */
#include "enemy/enemy_weapon.h"

#include "core/globals.h"
#include "audio/sound.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "player/attack.h"
#include "player/jet.h"
#include "stage/camera.h"
#include "stage/map.h"

#include <cstdlib>

namespace {

// Degrees times kDeg give radians, which the D3DX rotation calls take.
constexpr float kDeg = gm::DegToRad;

// Position and jet trail are left as they are, so callers that want the puff at a bullet's flight
// point copy that point into vPos themselves; Action and AcLock restart at zero so the puff plays
// from its first frame.
void Burst(_Enemy *En) {
    En->Type = etype::kBlast;
    En->Status = -1;
    En->Action = 0;
    En->AcLock = 0;
}

// The translation row of a row-vector D3DX matrix, that is, where the frame sits.
D3DXVECTOR3 Translation(const D3DXMATRIX &m) {
    return D3DXVECTOR3(m._41, m._42, m._43);
}

// new = rotation about `axis` (in the frame's own space) by `deg`, then `step`, then the old
// frame: the object turns and moves along its own axes.
void TurnAndStep(D3DXMATRIX *m, const D3DXVECTOR3 &axis, float deg, const D3DXVECTOR3 &step) {
    D3DXMATRIX mRot, mStep;
    // A zero angle or an all-zero axis gives identity, because a rotation about a zero-length axis
    // has no direction.
    if (deg != 0.0f && (axis.x != 0.0f || axis.y != 0.0f || axis.z != 0.0f))
        D3DXMatrixRotationAxis(&mRot, &axis, deg * kDeg);
    else
        D3DXMatrixIdentity(&mRot);
    D3DXMatrixTranslation(&mStep, step.x, step.y, step.z);
    *m = mRot * mStep * *m;
}

// Relies on the missile types forming one consecutive range of etype values.
bool IsMissile(short type) {
    return type >= etype::kMissileLaunch && type <= etype::kMissileCruise;
}

// Fly 1 while the object lies within 25 degrees of the camera's view.
short InView(const D3DXVECTOR3 &vPos) {
    D3DXMATRIX mCam;
    GetCamMat(&mCam);
    return VecSubArg(mCam, vPos) < 25.0f ? 1 : 0;
}

} // namespace

// Type is MsType + 10. A launch missile starts 2 units to one side of BPos, 3.9 up and at one of
// three depths, facing 90 degrees off BRot toward that side. A rising missile starts 4.5 up at a
// random heading. Any other type starts at BPos with fRot 0.
void Missile_init(_Enemy *En, D3DXVECTOR3 BPos, float BRot, short MsType) {
    En->Type = short(MsType + 10);
    En->wRot = 0.0f;
    En->fRot = 0.0f;
    D3DXVECTOR3 o(0.0f, 0.0f, 0.0f);
    if (En->Type == etype::kMissileLaunch) {
        if (std::rand() % 2 == 0) {
            o.x = -2.0f;
            En->fRot = BRot + 90.0f;
        } else {
            o.x = 2.0f;
            En->fRot = BRot - 90.0f;
        }
        o.y = 3.9f;
        const float z[3] = {-2.0f, 0.0f, 1.5f};
        o.z = z[std::rand() % 3];
    } else if (En->Type == etype::kMissileRising) {
        En->fRot = float(std::rand() % 360);
        o = D3DXVECTOR3(0.0f, 4.5f, 1.0f);
    }
    // The offset is in world axes, not turned by the boss's heading.
    En->vPos = BPos + o;
    D3DXMATRIX mRot, mTrans;
    MatRotY(&mRot, En->fRot * kDeg);
    D3DXMatrixTranslation(&mTrans, En->vPos.x, En->vPos.y, En->vPos.z);
    En->mPos = mRot * mTrans;
    En->HP = 1;
    En->Wall = 0;
    En->Fly = 1;
    // fFall is the drift budget that Missile spends at 0.1 a frame: 0 to 49.5 gives up to 495
    // frames of climbing, and sinking starts once it drops below -20, 200 frames later.
    En->fFall = float(std::rand() % 10) * 5.5f;
    En->G_Height = 0.2f;
    // Action counts the frames before the missile switches to homing: 150 to 159 for a rising
    // missile, 25 to 39 for the others.
    if (En->Type == etype::kMissileRising)
        En->Action = short(150 + std::rand() % 10);
    else
        En->Action = short(25 + std::rand() % 15);
    // AcLock is -1, 0 or 1 and multiplies Missile's sideways drift, so the missile slides left,
    // slides right or keeps straight.
    En->AcLock = short(std::rand() % 3 - 1);
    En->EffectNo = -1;
    En->Mesh = 0;
    En->Status = short(1 + std::rand() % 4);
}

// The offset is 1 to 5.5 units on x and on z, each with a random sign, and 2 to 6 units up; sound
// 3 plays.
void MBom_Init(_Enemy *En, D3DXVECTOR3 BPos) {
    float dx = float(std::rand() % 10 + 2) * 0.5f;
    float dy = float(std::rand() % 5 + 2);
    float dz = float(std::rand() % 10 + 2) * 0.5f;
    if (std::rand() % 2 == 0) dx = -dx;
    if (std::rand() % 2 == 0) dz = -dz;
    // A busy slot may still carry a jet trail; it would stay in the pool for good.
    if (En->EffectNo != -1) Jet_End(&En->EffectNo);
    En->vPos = BPos + D3DXVECTOR3(dx, dy, dz);
    D3DXMatrixTranslation(&En->mPos, En->vPos.x, En->vPos.y, En->vPos.z);
    En->wRot = En->fRot = 0.0f;
    En->HP = En->Wall = En->Fly = 0;
    En->fFall = 0.0f;
    En->G_Height = 0.2f;
    En->EffectNo = -1;
    En->Mesh = 0;
    Burst(En);
    MShout(3);
}

// The bolt starts half a unit above vPos, turned by the spread row chosen by sType, and homes in
// on vTPos, which is stored in vPos; AcLock 1 is its homing phase in Enemy_Sub.
void HLazer_Init(_Enemy *En, D3DXVECTOR3 vPos, float fRot, D3DXVECTOR3 vTPos, short sType,
                 short sColor) {
    En->Action = sType;
    En->AcLock = 1;
    En->vPos = vTPos; // the bolt keeps its target here
    D3DXMATRIX S;
    D3DXMatrixTranslation(&S, vPos.x, vPos.y + 0.5f, vPos.z);
    // Each row is a yaw added to fRot and a pitch, both in degrees: sType 2 gives fRot + 90 yaw
    // and 45 pitch. Any sType outside 0 to 11 uses row 12.
    static const float kSpread[13][2] = {
        {90.0f, 0.0f},    {-90.0f, 0.0f},   {90.0f, 45.0f}, {90.0f, -45.0f}, {-90.0f, 45.0f},
        {-90.0f, -45.0f}, {0.0f, 90.0f},    {0.0f, -90.0f}, {90.0f, 22.5f},  {90.0f, -22.5f},
        {-90.0f, 22.5f},  {-90.0f, -22.5f}, {0.0f, 0.0f}};
    int k = (sType >= 0 && sType < 12) ? sType : 12;
    D3DXMATRIX R;
    MatRotYawPitchRoll(&R, (fRot + kSpread[k][0]) * kDeg, kSpread[k][1] * kDeg, 0.0f);
    En->mPos = R * S;
    En->HP = 1;
    En->Wall = 0;
    En->Fly = 1;
    En->EffectNo = -1;
    // The two ±90 pitch rows (sType 6 and 7) get sColor + 10; Enemy_Sub also hands Mesh to Jet_Set
    // as the trail kind.
    En->Mesh = (sType == 6 || sType == 7) ? short(sColor + 10) : sColor;
    En->Type = etype::kBolt;
}

// The muzzle is (0, 150.6, 139.8) times fSize, turned by fRot about Y: fSize 0.01 puts it 1.506 up
// and 1.398 ahead of vPos. vPos then holds the unit direction from the muzzle to the target raised
// by 0.775, which Enemy_Sub scales by the growing fFall.
void Gat_Init(_Enemy *En, D3DXVECTOR3 vPos, float fRot, D3DXVECTOR3 vTPos, float fSize,
              short sType) {
    D3DXMATRIX mTurn;
    MatRotY(&mTurn, fRot * kDeg);
    D3DXVECTOR3 m(0.0f, 150.6f * fSize, 139.8f * fSize);
    D3DXVec3TransformCoord(&m, &m, &mTurn);
    D3DXVECTOR3 p = vPos + m;
    vTPos.y += 0.775f;
    D3DXVECTOR3 dir = vTPos - p;
    D3DXVec3Normalize(&En->vPos, &dir);
    D3DXMATRIX T;
    D3DXMatrixTranslation(&T, p.x, p.y, p.z);
    // sType 1 also turns the start frame about Y by Chase2's side times angle and keeps that angle
    // in fRot.
    if (sType == 1) {
        short side = 0;
        float ang = 0.0f;
        Chase2(T, vTPos, &side, &ang);
        En->fRot = float(side) * ang;
        D3DXMATRIX mRot;
        MatRotY(&mRot, En->fRot * kDeg);
        T = mRot * T;
    }
    En->mPos = T;
    En->fFall = 0.0f;
    En->G_Height = 0.2f;
    En->HP = 1;
    En->Status = 1;
    En->AcLock = En->Action = En->Wall = 0;
    En->Fly = 1;
    En->EffectNo = -1;
    En->Type = etype::kBullet;
}

// The bolt appears at height 450 over x 0 to 674 and z 0 to 754, and falls while AcLock is 0.
void Thunder_Init(_Enemy *En) {
    float x = float(std::rand() % 675);
    float z = float(std::rand() % 755);
    En->vPos = D3DXVECTOR3(x, 450.0f, z);
    En->wRot = En->fRot = 0.0f;
    D3DXMatrixTranslation(&En->mPos, x, 450.0f, z);
    En->HP = 1;
    En->Wall = En->Fly = 0;
    En->fFall = 0.0f;
    En->G_Height = 0.2f;
    En->AcLock = En->Action = 0;
    En->EffectNo = -1;
    En->Mesh = 0;
    En->Status = -1;
    En->Type = etype::kThunder;
}

void Missile(D3DXMATRIX *EmPos, D3DXVECTOR3 TargetPos, float Len, short eType, float *eFoll,
             short eLock, short *eAction) {
    D3DXVECTOR3 axis(0.0f, 0.0f, 0.0f);
    // Chase gives the turn angle and axis toward TargetPos.
    float a = Chase(*EmPos, TargetPos, &axis);
    if (eType == etype::kMissileRising) {
        if (*eAction > 0) --*eAction;
        // A rising missile's speed follows its countdown. After the decrement, Action 149 gives
        // (3.1 + 4.45) / 2 = 3.775 a frame, and Action 0 gives (3.1 - 3) / 2 = 0.05. Its turn is
        // not capped.
        float s = (3.1f - float(60 - *eAction) * 0.05f) * 0.5f;
        TurnAndStep(EmPos, axis, a, D3DXVECTOR3(0.0f, 0.0f, s));
        return;
    }
    // While the drift budget lasts the missile also climbs and slides sideways.
    float l = 0.0f;
    *eFoll -= 0.1f;
    if (*eFoll > 0.0f) l = 0.1f;
    // The turn cap is 7 degrees for launch, 12 for homing and 2 for any other type, which here
    // means cruise.
    float cap = eType == etype::kMissileLaunch   ? 7.0f
                : eType == etype::kMissileHoming ? 12.0f
                                                 : 2.0f;
    if (a > cap) a = cap;
    // Close to the hero, or long spent, it stops turning and sinks.
    if (Len < 10.0f || *eFoll < -20.0f) {
        a = 0.0f;
        l -= 0.05f;
    }
    // Steps are taken in the frame's own axes. While drifting, l 0.1 gives (0.1 × eLock, 0.1,
    // 1.4). Drifting and sinking together gives l 0.05. Sinking alone gives (-0.05 × eLock, -0.05,
    // 1.55).
    TurnAndStep(EmPos, axis, a, D3DXVECTOR3(l * float(eLock), l, 1.5f - l));
}

void Enemy_Sub(_Enemy *En, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count,
               int16_t *Status) {
    // c is this frame's sound code for MShout; a later step overwrites an earlier one, and -1
    // means no sound.
    short c = -1;
    float d = GetLen(vPos, En->vPos);

    // 1. Blast puff: 15 frames of the sheet, three game frames each.
    if (En->Type == etype::kBlast) {
        // AcLock counts to 2 before Action advances, so Action reaches 15 after 45 frames and
        // frees the slot. The trail ends here because the function returns before step 12.
        if (++En->AcLock > 2) {
            ++En->Action;
            En->AcLock = 0;
        }
        if (En->Action > 14) En->Type = etype::kFree;
        if (En->Type == etype::kFree && En->EffectNo != -1) Jet_End(&En->EffectNo);
        return;
    }

    // 2. Missiles.
    if (IsMissile(En->Type)) {
        if (En->Type == etype::kMissileLaunch || En->Type == etype::kMissileCruise) {
            Missile(&En->mPos, vPos, d, En->Type, &En->fFall, En->AcLock, &En->Action);
            // Cruise carries Action -1, which skips this countdown, so a cruise missile flies on
            // until something ends it.
            if (En->Action != -1) {
                --En->Action;
                if (En->Action == 0) En->Type = etype::kMissileHoming;
            }
        } else if (En->Type == etype::kMissileHoming) {
            Missile(&En->mPos, vPos, d, En->Type, &En->fFall, En->AcLock, &En->Action);
            // Homing counts Action up from 0 and becomes cruise after 41 frames.
            if (++En->Action > 40) {
                En->Type = etype::kMissileCruise;
                En->Action = -1;
            }
        } else {
            // Aiming 5 units above itself makes a rising missile climb; Missile counts its Action
            // down, and at 0 it becomes homing.
            D3DXVECTOR3 up = En->vPos + D3DXVECTOR3(0.0f, 5.0f, 0.0f);
            Missile(&En->mPos, up, d, En->Type, &En->fFall, En->AcLock, &En->Action);
            if (En->Action == 0) En->Type = etype::kMissileHoming;
        }
        D3DXVECTOR3 one(1.0f, 1.0f, 1.0f);
        // vPos is the frame's image of the local point (1, 1, 1), not its origin; the wall, ground
        // and distance checks use it.
        D3DXVec3TransformCoord(&En->vPos, &one, &En->mPos);
        // The whiskers wobble between 10 and 25 degrees.
        if (En->Fly != 0) {
            En->wRot += En->Fly > 0 ? 10.0f : -10.0f;
            if (En->wRot < 10.0f || En->wRot > 25.0f) En->Fly = short(-En->Fly);
        }
        Enemy_HitWall(&En->vPos, En->fRot, &En->Wall, &En->HW_Rot, &En->Fly, &En->AcLock, 1.0f);
        // G_Height is 0.2 from init and is rewritten by the prop probes in step 8.
        if (En->Wall != 0 || En->vPos.y < En->G_Height) {
            Burst(En);
            c = 3;
        }
    }

    // 3. Bubble.
    if (En->Type == etype::kBubble) {
        // AcLock is the bubble's phase. At 0 wRot grows until it passes HW_Rot. From 1 to 10 the
        // bubble drifts toward the hero at 0.3 × fFall a frame, 101 frames per phase. Above 10 it
        // dashes along fRot for 101 frames. At -1 it shrinks and frees, and at -2 it bursts to 35
        // and frees.
        if (En->AcLock == 0) {
            En->wRot += 0.01f;
            if (En->wRot > En->HW_Rot) En->AcLock = 1;
        } else if (En->AcLock >= 1 && En->AcLock <= 10) {
            D3DXVECTOR3 to = vPos - En->vPos;
            D3DXVec3Normalize(&to, &to);
            En->vPos += to * (0.3f * En->fFall);
            UpDateRot(&En->fRot, 1.0f);
            if (++En->Action > 100) {
                En->Action = 0;
                ++En->AcLock;
            }
            if (En->AcLock > 10) {
                // A bubble whose fFall is exactly 1 shrinks away; any other turns once toward the
                // hero and dashes.
                if (En->fFall == 1.0f) {
                    En->AcLock = -1;
                } else {
                    En->AcLock = 11;
                    short side = 0;
                    float ang = 0.0f;
                    Chase2(En->mPos, vPos, &side, &ang);
                    UpDateRot(&En->fRot, float(side) * ang);
                }
            }
        } else if (En->AcLock > 10) {
            D3DXMATRIX mRot;
            MatRotY(&mRot, En->fRot * kDeg);
            D3DXVECTOR3 fwd(0.0f, 0.0f, En->fFall);
            D3DXVec3TransformCoord(&fwd, &fwd, &mRot);
            En->vPos += fwd;
            if (++En->Action > 100) {
                En->Action = 0;
                En->AcLock = -1;
            }
        } else if (En->AcLock == -1) {
            En->wRot -= 0.01f;
            if (En->wRot < 0.0f) {
                En->wRot = 0.0f;
                En->AcLock = En->Action = 0;
                En->Type = etype::kFree;
            }
        } else if (En->AcLock == -2) {
            En->wRot += 0.8f;
            if (En->wRot > 35.0f) {
                En->wRot = 0.0f;
                En->AcLock = En->Action = 0;
                En->Type = etype::kFree;
            }
        }
        // Its frame follows it: the fast bubble's turn toward the hero is taken from here.
        D3DXMATRIX mRot, mTrans;
        MatRotY(&mRot, En->fRot * kDeg);
        D3DXMatrixTranslation(&mTrans, En->vPos.x, En->vPos.y, En->vPos.z);
        En->mPos = mRot * mTrans;
    }

    // 4. Laser bolt.
    if (En->Type == etype::kBolt) {
        // Homing turns are capped at 7 degrees, and a smaller turn means a faster step: 0.6 at the
        // cap, 1.3 straight on. Within 5 units of the stored target the bolt goes straight.
        if (En->AcLock == 1) {
            D3DXVECTOR3 axis(0.0f, 0.0f, 0.0f);
            float a = Chase(En->mPos, En->vPos, &axis);
            if (a > 7.0f) a = 7.0f;
            float v = 0.5f + (8.0f - a) * 0.1f;
            TurnAndStep(&En->mPos, axis, a, D3DXVECTOR3(0.0f, 0.0f, v));
            if (GetLen(Translation(En->mPos), En->vPos) < 5.0f) En->AcLock = 2;
        } else if (En->AcLock >= 2) {
            // The straight phase speeds up: the step is 1.8 at AcLock 2 and grows by 0.5 a frame
            // until AcLock passes 50.
            TurnAndStep(&En->mPos, D3DXVECTOR3(0.0f, 0.0f, 0.0f), 0.0f,
                        D3DXVECTOR3(0.0f, 0.0f, 1.3f + 0.5f * float(En->AcLock - 1)));
            if (++En->AcLock > 50) {
                En->Type = etype::kFree;
                En->Mesh = 0;
                En->AcLock = En->Action = 0;
            }
        }
        D3DXVECTOR3 p = Translation(En->mPos);
        // Enemy_HitWall gets a copy of the position and a scratch lock, so whatever it writes
        // there cannot move the frame or change AcLock, which holds the bolt's phase.
        D3DXVECTOR3 q = p;
        short scratch = 0;
        Enemy_HitWall(&q, En->fRot, &En->Wall, &En->HW_Rot, &En->Fly, &scratch, 1.0f);
        // A bolt is freed with no puff when it hits a wall, drops below G_Height or rises above
        // 450.
        if (En->Wall != 0 || p.y < En->G_Height || p.y > 450.0f) En->Type = etype::kFree;
    }

    // 5. Gatling bullet.
    if (En->Type == etype::kBullet) {
        // fFall grows by 0.147 each frame and scales the unit direction, so the steps run 0.147,
        // 0.294, 0.441 and so on.
        En->fFall += 0.147f;
        TurnAndStep(&En->mPos, D3DXVECTOR3(0.0f, 0.0f, 0.0f), 0.0f, En->vPos * En->fFall);
        D3DXVECTOR3 p = Translation(En->mPos);
        D3DXVECTOR3 q = p;
        Enemy_HitWall(&q, En->fRot, &En->Wall, &En->HW_Rot, &En->Fly, &En->AcLock, 1.0f);
        if (En->Wall != 0 || p.y < En->G_Height || p.y > 450.0f) {
            // The puff goes at the hit point, raised to the ground, because Burst keeps vPos,
            // which for a bullet holds its direction.
            if (p.y < En->G_Height) p.y = En->G_Height;
            Burst(En);
            En->vPos = p;
            c = 3;
        }
    }

    // 6. Thunderbolt: falls, then crackles on the ground for 100 frames.
    if (En->Type == etype::kThunder) {
        if (En->AcLock == 0) {
            // While falling, the speed grows by 0.098 a frame. On passing G_Height the bolt is
            // clamped there, and AcLock 1 starts its 101-frame ground phase.
            En->fFall += 0.098f;
            En->vPos.y -= En->fFall;
        }
        if (En->AcLock == 0 && En->vPos.y < En->G_Height) {
            En->AcLock = 1;
            En->vPos.y = En->G_Height;
        }
        D3DXMatrixTranslation(&En->mPos, En->vPos.x, En->vPos.y, En->vPos.z);
        if (En->AcLock != 0) {
            En->Fly = InView(En->vPos);
            if (++En->Action > 100) En->Type = etype::kFree;
        }
    }

    // 7. Fire marker: brightens, holds, fades.
    if (En->Type == etype::kFireMarker) {
        // Action is the brightness. It climbs by 1 until it passes 255 and is clamped there.
        // AcLock then counts from 1 to 50 as the hold, after which Action falls to 0 and the slot
        // is freed.
        if (En->AcLock == 0) {
            if (++En->Action > 255) {
                En->Action = 255;
                En->AcLock = 1;
            }
        } else if (En->AcLock >= 1 && En->AcLock <= 49) {
            ++En->AcLock;
        } else {
            if (--En->Action <= 0) {
                En->Type = etype::kFree;
                En->AcLock = En->Action = 0;
            }
        }
        En->Fly = InView(En->vPos);
    }

    // 8. Missiles against the props. The probes write the hit point only when they hit a
    // surface (stage 1's sand pile answers -1 either way), so the point starts far outside the
    // room: a missile over no surface is never taken for one touching it.
    if (IsMissile(En->Type)) {
        short code = 0;
        D3DXVECTOR3 n(0.0f, 0.0f, 0.0f), hit(-1.0e6f, -1.0e6f, -1.0e6f);
        if (NowPlaying == 1)
            code = St1_Ray_Enemy(En->vPos, En->fRot, &En->G_Height, &n, &hit);
        else if (NowPlaying == 2)
            code = St2_Ray_Enemy(En->vPos, En->fRot, &En->G_Height, &n, &hit);
        // Code -2 is treated as no answer; otherwise a hit point within 2 units bursts the
        // missile.
        if (code != -2 && GetLen(hit, En->vPos) < 2.0f) {
            Burst(En);
            c = 3;
        }
    }

    // 9. Bolts and bullets are measured at their flight frame.
    if (En->Type == etype::kBolt || En->Type == etype::kBullet)
        d = GetLen(vPos, Translation(En->mPos));
    else
        d = GetLen(vPos, En->vPos);

    // 10. Harm to the hero.
    switch (En->Type) {
    case etype::kMissileLaunch:
    case etype::kMissileHoming:
    case etype::kMissileRising:
    case etype::kMissileCruise:
        // Within 20 units code 5 is chosen; within 2 the missile deals 11, bursts, and code 3
        // replaces it.
        if (d < 20.0f) c = 5;
        if (d < 2.0f) {
            *Dam += 11;
            Burst(En);
            c = 3;
        }
        break;
    case etype::kBubble:
        // The bubble's reach scales with HW_Rot: HW_Rot 2 catches the hero within 10. It always
        // sets Status 3, but only a bubble whose fFall is not 1 deals 11 and bursts through AcLock
        // -2.
        if (d < 5.0f * En->HW_Rot) {
            *Status = 3;
            if (En->fFall != 1.0f) {
                *Dam += 11;
                En->AcLock = -2;
            }
        }
        break;
    case etype::kBolt:
        if (d < 20.0f) c = 5;
        if (d < 2.0f) *Dam += 11;
        break;
    case etype::kBullet:
        if (d < 20.0f) c = 5;
        if (d < 4.0f) {
            *Dam += 11;
            D3DXVECTOR3 p = Translation(En->mPos);
            if (p.y < En->G_Height) p.y = En->G_Height;
            Burst(En);
            En->vPos = p;
            c = 3;
        }
        break;
    case etype::kThunder:
        if (d < 5.0f) {
            *Status = 3;
            // A bolt still falling deals 21; once clamped to G_Height it only sets Status 3.
            if (En->vPos.y != En->G_Height) *Dam += 21;
        }
        break;
    case etype::kFireMarker:
        // Deals 15 each frame within 7 units, once the hold has begun.
        if (d < 7.0f && En->AcLock >= 1) *Dam += 15;
        break;
    default:
        break;
    }

    // 11. Shooting down a missile or a bullet counts as a knock-out.
    if (IsMissile(En->Type) || En->Type == etype::kBullet) {
        // A bullet's point is its flight frame, because its vPos holds its direction.
        D3DXVECTOR3 at = En->Type == etype::kBullet ? Translation(En->mPos) : En->vPos;
        // The swing is measured from the hero himself; kunai are spared when it lands.
        attack::Target target{1.0f, 3.0f, attack::Thrown::IfSwingMisses};
        target.fromHero = true;
        if (attack::Struck(vPos, Attacked, at, target).hit) {
            if (En->Type == etype::kBullet) {
                if (at.y < En->G_Height) at.y = En->G_Height;
                En->vPos = at;
            }
            Burst(En);
            ++*KO_Count;
        }
    }

    // 12. Jet trails.
    switch (En->Type) {
    // This also ends the trail of an object that burst or was freed earlier in this frame.
    case etype::kBlast:
    case etype::kFree:
        if (En->EffectNo != -1) Jet_End(&En->EffectNo);
        break;
    case etype::kMissileLaunch:
    case etype::kMissileHoming:
    case etype::kMissileRising:
    case etype::kMissileCruise:
    case etype::kBullet:
    case etype::kThunder:
        // A slot with no trail starts one of random kind 0 to 2; later frames move it with the
        // frame.
        if (En->EffectNo == -1)
            Jet_Set(En->mPos, &En->EffectNo, short(std::rand() % 3));
        else
            Jet_Update(En->mPos, En->EffectNo);
        [[fallthrough]];
    case etype::kBolt:
        // A bolt's trail kind is its Mesh.
        if (En->EffectNo == -1)
            Jet_Set(En->mPos, &En->EffectNo, En->Mesh);
        else
            Jet_Update(En->mPos, En->EffectNo);
        break;
    default:
        break;
    }

    // At most one sound a frame: the last code chosen above.
    if (c != -1) MShout(c);
}
