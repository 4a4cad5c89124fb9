/*
 * Runs one frame of a mouse's special move, chosen by Enemy_Special from En->Type. Each move keeps
 * its progress in the mouse's Action, AcLock, wRot and HW_Rot. A move that moves the mouse does so
 * through MoveBy, which turns the local step by the heading fRot, and orient is built as a local
 * tilt, spin or scale followed by that heading. Most moves end by handing the mouse back to chase
 * with its counters cleared. The two group states work through the shared slots and holds of
 * group.h.
 */
#include "enemy/moves.h"

#include "effects/smoke.h"
#include "enemy/canon.h"
#include "enemy/group.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"

#include <algorithm>
#include <cstdlib>

SPECIALTALLY Specials;

void ClearSpecials() {
    Specials = SPECIALTALLY{};
}

namespace {

constexpr float kDeg = gm::DegToRad;

// Pointer difference into En, so e must point into that array; the result is the index the group
// bookkeeping uses.
int16_t SlotOf(const _Enemy *e) {
    return int16_t(e - En);
}

void Yaw(D3DXMATRIX *orient, float fRot) {
    MatRotY(orient, fRot * kDeg);
}

// orient = first, followed by the rotation by fRot.
void ThenYaw(D3DXMATRIX *orient, const D3DXMATRIX &first, float fRot) {
    D3DXMATRIX y;
    MatRotY(&y, fRot * kDeg);
    D3DXMatrixMultiply(orient, &first, &y);
}

// Turns the local step by the heading and adds it to the position.
void MoveBy(_Enemy *e, const D3DXVECTOR3 &step) {
    D3DXMATRIX y;
    MatRotY(&y, e->fRot * kDeg);
    D3DXVECTOR3 w;
    D3DXVec3TransformNormal(&w, &step, &y);
    e->vPos += w;
}

// Clears every counter so the next move a mouse starts begins from step 0.
void BackToChase(_Enemy *e) {
    e->Type = etype::kChase;
    e->Action = 0;
    e->AcLock = 0;
    e->wRot = 0.0f;
}

// Even Action swings wRot up by 5 until it passes 65, and odd Action swings it down until it
// passes -60. Each turn-around adds one to Action, so the wag ends once Action reaches 5. From 0
// the first swing takes 14 frames, ending at 70.
void Wag(_Enemy *e, D3DXMATRIX *orient) {
    Yaw(orient, e->fRot);
    if (e->Action % 2 == 0) {
        e->wRot += 5.0f;
        if (e->wRot > 65.0f) ++e->Action;
    } else {
        e->wRot -= 5.0f;
        if (e->wRot < -60.0f) ++e->Action;
    }
    if (e->Action > 4) BackToChase(e);
}

// The tally counts a tackle only on its very first frame. The wind-up lasts until Action passes
// 22; then AcLock 1 is the leap, which ends when Enemy_Action returns true. The Z spin is 5·HW_Rot
// degrees, so the leap starts from 500.
void Tackle(_Enemy *e, D3DXVECTOR3 *step, D3DXMATRIX *orient) {
    if (e->Action == 0 && e->AcLock == 0) ++Specials.Tackle;
    ++e->Action;
    if (e->AcLock == 0) {
        // The wind-up: an uneven wiggle from side to side.
        if (e->Action % 5 == 0)
            step->x = 0.2f;
        else if (e->Action % 7 == 0)
            step->x = -0.2f;
        if (e->Action > 22) {
            e->Action = 0;
            e->AcLock = 1;
            e->HW_Rot = 100.0f;
        }
    } else if (e->AcLock == 1) {
        // The leap starts low and slow and speeds up as the counter grows.
        float a = float(e->Action);
        if (Enemy_Action(step, &e->HW_Rot, 1, gm::atanf(a) * 0.1f, a * 0.3f))
            e->Type = etype::kChase;
    }
    MoveBy(e, *step);
    D3DXMATRIX spin;
    MatRotZ(&spin, 5.0f * e->HW_Rot * kDeg);
    ThenYaw(orient, spin, e->fRot);
}

// Action 0 aims by jittering wRot by -8 to 11 within 270..340, and each frame has a 1 in 40 chance
// to fire. Action 1 fires once: a shot leads to the recoil in 2, a failed one straight to the end
// in 3. The recoil steps back 0.5 only on its first frame, then waits 11 frames.
void Fire(_Enemy *e, D3DXVECTOR3 *step, D3DXMATRIX *orient) {
    Yaw(orient, e->fRot);
    switch (e->Action) {
    case 0:
        e->wRot += float(std::rand() % 20 - 8);
        e->wRot = std::clamp(e->wRot, 270.0f, 340.0f);
        if (std::rand() % 40 == 0) e->Action = 1;
        break;
    case 1: {
        int16_t barrel = (e->Mesh % 10 == 3) ? 1 : 0;
        e->Action = Canon_Init(e->vPos, e->fRot, e->wRot, e->G_Height, barrel) ? 2 : 3;
        break;
    }
    case 2:
        if (e->AcLock == 0) {
            step->z = -0.5f;
            MoveBy(e, *step);
        }
        if (++e->AcLock > 10) e->Action = 3;
        break;
    default:
        BackToChase(e);
        // A ribbon handle is left for its owner to end; only the muzzle-smoke mark goes.
        if (e->EffectNo < 0 || e->EffectNo > 4) e->EffectNo = -1;
        break;
    }
}

void Hop(_Enemy *e, float d, D3DXVECTOR3 *step, D3DXMATRIX *orient) {
    // Type is read before Enemy_Jump, which may change it, so the landing check and the pitch
    // still follow the state this frame began in.
    int16_t state = e->Type;
    Enemy_Fall(&e->vPos, &e->fFall, e->G_Height);
    Enemy_Jump(&step->y, &e->HW_Rot, &e->Type, &e->Action);
    if (state == 6) {
        // AcLock is 0 to 2 when a tower breaks up, giving forward speeds of 0, 0.5 or 1.
        step->z = 0.5f * float(e->AcLock);
        // One landing in three squashes the mouse for 80 frames; the smoke shows only within 40
        // units of the hero.
        if (e->Type != etype::kHop && std::rand() % 3 == 0) {
            e->Type = etype::kSquashed;
            e->wRot = 10.0f;
            e->Action = 0;
            e->AcLock = 80;
            if (d < 40.0f) Smoke_Init(e->vPos);
        }
    }
    MoveBy(e, *step);
    float pitch;
    if (state == 6)
        pitch = step->y < 0.0f ? 20.0f : 340.0f;
    else
        pitch = -100.0f * step->y;
    D3DXMATRIX rx;
    MatRotX(&rx, pitch * kDeg);
    ThenYaw(orient, rx, e->fRot);
}

// Squashed, the height scale is 0.5 + sin 10°, about 0.67, for AcLock+1 frames. Unsquashing, wRot
// climbs 1.5 per frame and passes 30 after 14 frames, where 0.5 + sin 30° is back at full height
// 1.
void Squash(_Enemy *e, D3DXMATRIX *orient) {
    Enemy_Fall(&e->vPos, &e->fFall, e->G_Height);
    D3DXMATRIX s;
    MatScale(&s, 1.0f, 0.5f + gm::sinf(e->wRot * kDeg), 1.0f);
    ThenYaw(orient, s, e->fRot);
    if (e->Type == etype::kSquashed) {
        if (++e->Action > e->AcLock) {
            e->Type = etype::kUnsquash;
            e->Action = 0;
            e->AcLock = 0;
        }
    } else {
        e->wRot += 1.5f;
        if (e->wRot > 30.0f) {
            e->Type = etype::kChase;
            e->wRot = 0.0f;
        }
    }
}

// AcLock 0 rolls right, with wRot falling; any other value rolls left, with wRot rising. Each wrap
// of wRot counts one turn. From 0 the first wrap comes on frame 1, so Action reaches 4 on frame 55
// and the mouse returns to chase.
void Roll(_Enemy *e, D3DXVECTOR3 *step, D3DXMATRIX *orient) {
    Enemy_Fall(&e->vPos, &e->fFall, e->G_Height);
    if (e->AcLock == 0) {
        step->x = 0.2f;
        e->wRot -= 20.0f;
        if (e->wRot < 0.0f) {
            e->wRot += 360.0f;
            ++e->Action;
        }
    } else {
        step->x = -0.2f;
        e->wRot += 20.0f;
        if (e->wRot > 360.0f) {
            e->wRot -= 360.0f;
            ++e->Action;
        }
    }
    // The pivot sinks with the roll angle, so the body rolls over its side, not its centre.
    float r = e->wRot * kDeg;
    D3DXMATRIX t, z, ti, m1, m2;
    MatTrans(&t, 0.0f, -0.09f * r, 0.0f);
    MatRotZ(&z, r);
    MatTrans(&ti, 0.0f, 0.09f * r, 0.0f);
    D3DXMatrixMultiply(&m1, &t, &z);
    D3DXMatrixMultiply(&m2, &m1, &ti);
    if (e->Action > 3) {
        e->Type = etype::kChase;
        e->AcLock = 0;
        e->Action = 0;
        e->wRot = 0.0f;
    }
    MoveBy(e, *step);
    ThenYaw(orient, m2, e->fRot);
}

// Breathing and facing shared by the two group states.
void Breathe(_Enemy *e, D3DXMATRIX *orient) {
    // One breath lasts 72 frames, and the body swells and shrinks by a tenth.
    e->wRot += 5.0f;
    if (e->wRot >= 360.0f) e->wRot -= 360.0f;
    float s = 1.0f + 0.1f * gm::sinf(e->wRot * kDeg);
    D3DXMATRIX sc;
    MatScale(&sc, s, s, s);
    ThenYaw(orient, sc, e->fRot);
}

void Leave(_Enemy *e) {
    ExAtEnd(&e->Type, &e->Action, &e->AcLock, SlotOf(e));
}

// AcLock is the gathering step: 0 claims a slot, 1 and 3 wait, 2 walks to slot 0's spot and 4
// forms the hold. Past step 0, Action is the mouse's slot number.
void Gather(_Enemy *e, D3DXVECTOR3 *step, D3DXMATRIX *orient) {
    int16_t no = SlotOf(e);
    Enemy_Fall(&e->vPos, &e->fFall, e->G_Height);
    // A member whose slot has gone to another mouse is no longer part of this group.
    bool lost = e->AcLock > 0 && (e->Action < 0 || e->Action > 2 || ExAt.sOwner[e->Action] != no);
    if (lost) {
        BackToChase(e);
    } else {
        switch (e->AcLock) {
        case 0:
            ExAtInit(e->vPos, &e->Action, &e->AcLock, &e->Type, no);
            break;
        case 1:
            if (ExAtWait(&e->AcLock) == -1) Leave(e);
            // A group is still forming: its hold is not made yet.
            ExAtFlg = 0;
            ExAtHolding = kHoldNotMade;
            break;
        case 2: {
            D3DXVECTOR3 meet;
            GetExAtPos(&meet, 0);
            float len = GetLen(e->vPos, meet);
            if (len > 2.0f) {
                // Slows near the point: 5 units away gives 0.5, while 10 or more gives the full 1.
                // The turn is capped at 45 degrees a frame.
                step->z = std::min(len * 0.1f, 1.0f);
                int16_t side;
                float ang;
                Chase2(e->mPos, meet, side, ang);
                UpDateRot(e->fRot, float(side) * std::min(ang, 45.0f));
                // A meeting point behind a prop may never be reached.
                if (++ExAtMember[no].sTimer > kExAtWalkLimit) Leave(e);
            } else {
                ++e->AcLock;
            }
            break;
        }
        case 3:
            if (ExAtWait(&e->AcLock) == -1) Leave(e);
            break;
        case 4:
            // Only the member in slot 0 makes the hold; the other members wait below until
            // ExAtHolding changes.
            if (e->Action == 0) {
                ExAtHolding = MakeHold(e->vPos);
                if (ExAtHolding != kHoldNone) ++Specials.Group;
            }
            if (ExAtHolding == kHoldNotMade) {
                // The hold comes from the member in slot 0; joining before it exists would
                // join whatever group held the same number.
                if (++ExAtMember[no].sTimer > kExAtWalkLimit) Leave(e);
                break;
            }
            if (ExAtHolding == kHoldNone) {
                e->Type = etype::kRoam;
                e->AcLock = 0;
                e->Action = 0;
                e->wRot = 0.0f;
            } else {
                // In a tower each member stands on the meeting point with its ground raised by its
                // slot number (0, 1 or 2), and AcLock 0 marks it as standing. In a file, AcLock
                // becomes the place 1 to 3, and 1 leads.
                if (GetExAtType() == 0) {
                    GetExAtPos(&e->vPos, 0);
                    e->G_Height += float(e->Action);
                    e->vPos.y = e->G_Height;
                    e->AcLock = 0;
                } else {
                    e->AcLock = int16_t(e->Action + 1);
                }
                e->Type = etype::kHold;
                e->Action = ExAtHolding;
                JoinHold(ExAtHolding, no);
            }
            // A member counts as joined even when no hold was free; the third one ends the
            // gathering through ExAtAllEnd.
            ++ExAtFlg;
            break;
        default:
            Leave(e);
            break;
        }
    }
    if (ExAtFlg >= 3)
        ExAtAllEnd();
    else if (e->Type == etype::kGather && ExAtCheck() == -1)
        BackToChase(e);
    MoveBy(e, *step);
    Breathe(e, orient);
}

void Hold(_Enemy *e, D3DXVECTOR3 vTarget, float d, D3DXVECTOR3 *step, D3DXMATRIX *orient,
          int16_t *cry) {
    int16_t no = SlotOf(e);
    Enemy_Fall(&e->vPos, &e->fFall, e->G_Height);
    int16_t side;
    float ang;
    Chase2(e->mPos, vTarget, side, ang);
    if (e->AcLock == 0) {
        UpDateRot(e->fRot, float(side) * ang);
        // A tower the hero never comes near breaks up in the end: standing for good, five of
        // them would take every hold and stop all groups for the rest of the stage.
        bool bored = ++ExAtMember[no].sTimer > kTowerPatience;
        // Within 10 units the hero scatters the tower, with a cry. Boredom breaks it up silently.
        if (d < 10.0f || bored) {
            DeleteHold(e->Action, no);
            e->Type = etype::kHop;
            e->AcLock = int16_t(std::rand() % 3);
            e->Action = 0;
            e->HW_Rot = 100.0f;
            LeaveTower(e);
            if (!bored) *cry = 2;
        } else {
            D3DXVECTOR3 h;
            // Only x and z follow the hold; y stays on the raised ground.
            if (GetHoldPos(&h, e->Action, no)) {
                e->vPos.x = h.x;
                e->vPos.z = h.z;
            }
        }
    } else {
        // Turns only when off by more than 10 degrees, and at most 35 per frame.
        if (ang > 10.0f) UpDateRot(e->fRot, float(side) * std::min(ang, 35.0f));
        step->z = 0.6f;
        if (e->AcLock > 1) {
            D3DXVECTOR3 h;
            // Followers close up to their place behind the leader and then keep pace.
            if (GetHoldPos(&h, e->Action, no) && GetLen(e->vPos, h) <= 2.0f * float(e->AcLock - 1))
                step->z = 0.6f - 0.1f * float(4 - e->AcLock);
        }
        MoveBy(e, *step);
        // The leader writes its position after moving; that is where the followers steer on later
        // frames.
        if (e->AcLock == 1) SetHoldPos(e->vPos, e->Action, no);
        if (d < 5.0f) {
            DeleteHold(e->Action, no);
            e->Type = etype::kTackle;
            e->Action = 0;
            e->AcLock = 0;
            e->HW_Rot = 0.0f;
            *cry = 2;
        }
    }
    Breathe(e, orient);
}

// The tally counts only the first frame. Action advances every third frame, so the flash ends
// after 45 frames.
void Flash(_Enemy *e, D3DXMATRIX *orient) {
    Enemy_Fall(&e->vPos, &e->fFall, e->G_Height);
    Yaw(orient, e->fRot);
    if (e->Action == 0 && e->AcLock == 0) ++Specials.Flash;
    e->wRot += 0.05f;
    if (++e->AcLock > 2) {
        ++e->Action;
        e->AcLock = 0;
    }
    if (e->Action > 14) BackToChase(e);
}

} // namespace

bool InTower(const _Enemy *En) {
    return En->Type == etype::kHold && En->AcLock == 0;
}

// Ground height for a mouse leaving a tower.
void LeaveTower(_Enemy *En) {
    En->G_Height = 0.15f;
}

void Enemy_Special(_Enemy *En, D3DXVECTOR3 vTarget, float d, D3DXVECTOR3 *step, D3DXMATRIX *orient,
                   int16_t *cry) {
    switch (En->Type) {
    case etype::kWag:
        Wag(En, orient);
        break;
    case etype::kTackle:
        Tackle(En, step, orient);
        break;
    case etype::kFire:
        Fire(En, step, orient);
        break;
    case etype::kHop:
    case etype::kHopAttack:
        Hop(En, d, step, orient);
        break;
    case etype::kSquashed:
    case etype::kUnsquash:
        Squash(En, orient);
        break;
    case etype::kRoll:
        Roll(En, step, orient);
        break;
    case etype::kGather:
        Gather(En, step, orient);
        break;
    case etype::kHold:
        Hold(En, vTarget, d, step, orient, cry);
        break;
    case etype::kFlash:
        Flash(En, orient);
        break;
    // Any other Type leaves the mouse, step and orient untouched.
    default:
        break;
    }
}
