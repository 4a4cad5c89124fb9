// One frame of a mouse: spawning, the roaming and knocked-about states, and the common end of
// every frame (keeping apart, props, damage both ways, expression, ribbons and cries). The
// special moves live in moves.cpp.
#include "enemy/enemy.h"

#include "core/globals.h"
#include "audio/sound.h"
#include "effects/attack_effect.h"
#include "effects/ring.h"
#include "effects/smoke.h"
#include "enemy/clash.h"
#include "enemy/group.h"
#include "enemy/hole.h"
#include "enemy/moves.h"
#include "math/collision.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "player/attack.h"
#include "player/jet.h"
#include "stage/battery.h"
#include "stage/map.h"
#include "stage/sky.h"

#include <algorithm>
#include <cstdlib>

// KeepApart only checks slots from E1Num upward.
_Enemy En[100];
// Enemy_Init picks the base mesh as rand() % MeshType, so 0..4 at this value.
int16_t MeshType = 5;
// After a random squeak, Cry waits until ShoutLock passes 50 x LockTime, which is 1250, before
// allowing another.
int16_t LockTime = 25;
int16_t ShoutLock = 0;

namespace {

constexpr float kDeg = gm::DegToRad;

// Wall values 3 to 6 are the four faces on which Roam stands the mouse.
bool Climbing(const _Enemy *En) {
    return En->Wall >= 3 && En->Wall <= 6;
}

// Handles 0..4 are ribbons, and -1 means none.
bool RibbonHandle(int16_t h) {
    return h >= 0 && h <= 4;
}

// Ends the ribbon the mouse carries; any other value of the handle (the muzzle-smoke mark)
// just returns to "none".
void EndRibbon(_Enemy *En) {
    if (RibbonHandle(En->EffectNo))
        At_End(&En->EffectNo);
    else
        En->EffectNo = -1;
}

// Corrects only once, which is enough for steps under 360 degrees.
void Wrap360(float *a) {
    if (*a > 360.0f) *a -= 360.0f;
    if (*a < 0.0f) *a += 360.0f;
}

D3DXMATRIX RotY(float fRot) {
    D3DXMATRIX m;
    MatRotY(&m, fRot * kDeg);
    return m;
}

// Rotates v about the vertical by fRot degrees, turning a step in the mouse's own frame into world
// axes.
D3DXVECTOR3 Turned(D3DXVECTOR3 v, float fRot) {
    D3DXMATRIX m = RotY(fRot);
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

void StartFiring(_Enemy *En) {
    En->Type = etype::kFire;
    En->Action = 0;
    En->AcLock = 0;
    En->wRot = 300.0f;
}

// The sound ring (0) or the note (1), counted for the trace when a slot was free.
void SingRing(_Enemy *En, short type) {
    if (InitRing(En->vPos, En->fRot, type)) ++Specials.Ring[type];
}

void KnockFlying(_Enemy *En, int16_t R) {
    En->Type = etype::kKnockedFlying;
    // fFall becomes -0.15..-0.24 and HW_Rot becomes -(rand()%15 + 3R) x 0.05, so a longer reach
    // throws the mouse farther back; R 2 gives -0.3..-1.0.
    En->fFall = -float(std::rand() % 10 + 15) * 0.01f;
    En->HW_Rot = -float(std::rand() % 15 + 3 * R) * 0.05f;
    En->AcLock = 0;
    En->Action = 0;
}

// States 0, 1 and 2.
void Roam(_Enemy *En, D3DXVECTOR3 vTarget, int16_t Attacked, int32_t KO, int16_t *Dam, float d,
          D3DXMATRIX *orient, int16_t *cry) {
    D3DXVECTOR3 step(0.0f, 0.0f, 0.0f);
    float turn = 0.0f;
    // Enemy_MovePattern picks the Action, and Enemy_Move turns it into a step and a turn in the
    // mouse's own frame.
    Enemy_MovePattern(&En->Action, &En->AcLock, En->Fly, En->Wall);
    Enemy_Move(&step, &turn, &En->Fly, En->Action, &En->Wall, &En->wRot);
    // Steers toward the hero only when chasing or aggressive, at least 6 away, off any wall, and
    // on even AcLock values.
    if ((En->Type == etype::kChase || En->Type == etype::kAggressive) && d >= 6.0f &&
        En->Wall == 0 && En->AcLock % 2 == 0)
        Enemy_Chase(En->mPos, vTarget, &turn, En->Action);
    UpDateRot(&En->fRot, turn);

    if (En->Fly) {
        // A flyer spins wRot 20 degrees a frame; Fly 1 climbs 0.02 a frame and becomes Fly 2 above
        // height 2.
        En->wRot += 20.0f;
        if (En->wRot > 360.0f) En->wRot -= 360.0f;
        if (En->Fly == 1) {
            step.y += 0.02f;
            if (En->vPos.y + step.y > 2.0f) En->Fly = 2;
        }
        if (En->vPos.y + step.y > 15.0f) En->Fly = 0; // too high: the whiskers give out
        if (En->Fly) En->fFall = 0.0f;
    }
    if (!Climbing(En) && !En->Fly) {
        // The drop is 0.1 + fFall, so successive frames fall 0.1, 0.198, 0.296.
        step.y -= 0.1f + En->fFall;
        En->fFall += 0.098f;
    } else if (Climbing(En) || En->Fly == 2) {
        // A mouse still taking off (Fly 1) rises from the floor at 0.02 a frame; holding it
        // at the hover floor would ground it on its first frame, and no mouse would ever fly.
        if (En->vPos.y + step.y < En->G_Height + 0.3f) {
            step.y = 0.0f;
            En->vPos.y = En->G_Height + 0.3f;
            En->Fly = 0;
        }
    }

    *orient = RotY(En->fRot);
    D3DXMATRIX stand;
    // Faces 3 and 4 roll the mouse 270 or 90 degrees about z, and faces 5 and 6 pitch it 90 or 270
    // degrees about x, so it stands on that wall.
    switch (En->Wall) {
    case 3:
        MatRotZ(&stand, 270.0f * kDeg);
        *orient = *orient * stand;
        break;
    case 4:
        MatRotZ(&stand, 90.0f * kDeg);
        *orient = *orient * stand;
        break;
    case 5:
        MatRotX(&stand, 90.0f * kDeg);
        *orient = *orient * stand;
        break;
    case 6:
        MatRotX(&stand, 270.0f * kDeg);
        *orient = *orient * stand;
        break;
    default:
        break;
    }

    D3DXVECTOR3 w;
    // The step goes through the full orientation, so on a wall face a forward step moves along
    // that face.
    D3DXVec3TransformNormal(&w, &step, orient);
    // A falling mouse drops straight down.
    if (En->fFall > 0.2f) w.x = w.z = 0.0f;
    En->vPos += w;
    if (En->Fly) {
        D3DXMATRIX pitch;
        // Nose down 20 degrees while descending, up 20 degrees while rising.
        MatRotX(&pitch, (w.y < 0.0f ? 20.0f : 340.0f) * kDeg);
        *orient = *orient * pitch;
    }

    bool grounded = false;
    // Below its floor the mouse is snapped onto it with fall reset; a flyer that lands stops
    // flying and its AcLock grows by 20.
    if (En->vPos.y < En->G_Height) {
        grounded = true;
        En->vPos.y = En->G_Height;
        En->fFall = 0.0f;
        if (En->Fly) {
            En->Fly = 0;
            En->AcLock += 20;
        }
    }

    // When Pos_Check returns true and nothing has hurt the hero yet this frame, the hero takes 1.
    if (Pos_Check(vTarget, &En->vPos) && *Dam == 0) *Dam += 1;
    Enemy_HitWall(&En->vPos, En->fRot, &En->Wall, &En->HW_Rot, &En->Fly, &En->AcLock, 1.0f);

    if (!En->Fly) {
        // Breathing sway.
        float s = 1.0f + 0.1f * gm::sinf(En->wRot * kDeg);
        D3DXMATRIX sc;
        MatScale(&sc, s, s, s);
        *orient = sc * *orient;
    }

    // Dust shows within 40 of the hero while fFall exceeds 0.1. Above 0.2 the mouse is squashed
    // with AcLock = 100 x the whole part of fFall, so 0.5 gives 0 and 1.3 gives 100.
    if (En->fFall > 0.1f) {
        if (En->fFall > 0.2f) {
            En->Type = etype::kSquashed;
            En->wRot = 10.0f;
            En->Action = 0;
            En->AcLock = int16_t(100 * int(En->fFall));
        }
        if (d < 40.0f) Smoke_Init(En->vPos);
    }

    // A state chosen this frame (the squash of a fall) stands; mood and decisions are for
    // a mouse still roaming.
    if (En->Type > etype::kAggressive) return;

    // Within 40 a roaming mouse picks a mood every frame. KO 20 or more makes it aggressive;
    // otherwise state 2 comes with odds 1 in 25 - KO (KO 5 gives 1 in 20), and state 1 otherwise.
    if (d < 40.0f && En->Type == etype::kRoam) {
        if (KO >= 20)
            En->Type = etype::kAggressive;
        else
            En->Type = std::rand() % std::max<int32_t>(2, 25 - KO) == 1 ? 2 : 1;
    }
    // From 40 to 70 away the mouse returns to roaming every frame. Beyond 70, roaming turns to
    // chasing, and a chaser within 10 of an attacking hero turns aggressive.
    if (d >= 40.0f && d <= 70.0f) En->Type = etype::kRoam;
    if (d > 70.0f && En->Type == etype::kRoam) En->Type = etype::kChase;
    if (d < 10.0f && Attacked > 0 && En->Type == etype::kChase) En->Type = etype::kAggressive;

    // Reach factor for the tackle and firing check below: 3 x r is 3 for even meshes and 12 for
    // odd ones.
    float r = En->Mesh % 2 == 0 ? 1.0f : 4.0f;
    // Decisions are made only while standing on the floor.
    if (!grounded || En->Fly || Climbing(En)) return;

    // n is 0..10: 0 to 3 gives a special move (4 chances in 11), 4 to 6 a hop attack within 3, 7 a
    // wall-style turn, 8 to 9 a wag, and 10 joins a group.
    int n = std::rand() % 11;
    if (En->Type == etype::kAggressive) {
        if (n <= 3) {
            // Meshes 0 and 1 need the hero within 3r; the meshes in the switch below act at any
            // distance.
            if (d < 3.0f * r) {
                if (En->Mesh == 0) {
                    En->Type = etype::kTackle;
                    En->Action = 0;
                    En->AcLock = 0;
                    En->HW_Rot = 0.0f;
                    *cry = 2;
                } else if (En->Mesh == 1) {
                    StartFiring(En);
                    *cry = 2;
                }
            }
            switch (En->Mesh) {
            case 3:
                StartFiring(En);
                *cry = 2;
                break;
            case 2:
                SingRing(En, 0);
                *cry = 4;
                break;
            case 5:
                SingRing(En, 1);
                *cry = 4;
                break;
            case 4:
                En->Type = etype::kFlash;
                En->Action = 0;
                En->AcLock = 0;
                // wRot is set to 2.0..3.9 in steps of 0.1.
                En->wRot = 2.0f + float(std::rand() % 20) * 0.1f;
                *cry = 2;
                break;
            default:
                break;
            }
        } else if (n <= 6) {
            if (d < 3.0f) {
                En->Type = etype::kHopAttack;
                En->Action = 1;
                En->HW_Rot = 100.0f;
                *cry = 2;
            }
        } else if (n == 7) {
            if (En->Action == 13) {
                // Only at Action 13: Wall becomes 2 below heading 180 and 1 otherwise, with HW_Rot
                // holding the heading, the same kind of Wall value Enemy_Init starts a mouse with.
                En->Wall = En->fRot < 180.0f ? 2 : 1;
                En->HW_Rot = En->fRot;
            }
        } else if (n <= 9) {
            En->Type = etype::kWag;
            En->Action = 0;
            En->wRot = 0.0f;
        } else {
            En->Type = etype::kGather;
            En->Action = -1;
            En->AcLock = 0;
        }
    } else if (En->Action == 13) {
        // m is 0..8: 0 to 1 gives a hop, 2 to 3 a wag, 4 to 5 a roll, 6 to 7 the mesh's own attack
        // (other meshes do nothing), and 8 joins a group when there is room.
        int m = std::rand() % 9;
        if (m <= 1) {
            En->Type = etype::kHop;
            En->AcLock = int16_t(std::rand() % 3);
            En->Action = 0;
            En->HW_Rot = 100.0f;
        } else if (m <= 3) {
            En->Type = etype::kWag;
            En->Action = 0;
            En->wRot = 0.0f;
        } else if (m <= 5) {
            En->Type = etype::kRoll;
            En->AcLock = int16_t(std::rand() % 2);
            En->Action = 0;
            En->wRot = 0.0f;
        } else if (m <= 7) {
            if (En->Mesh == 3)
                StartFiring(En);
            else if (En->Mesh == 2)
                SingRing(En, 0);
            else if (En->Mesh == 5)
                SingRing(En, 1);
        } else if (ExAtLock < kExAtMaxGroup) {
            En->Type = etype::kGather;
            En->Action = -1;
            En->AcLock = 0;
        }
    } else if (ExAtLock < kExAtMaxGroup && En->AcLock == 0 && ExAtCheck() == 0) {
        // A group is forming: join it.
        En->Type = etype::kGather;
        En->Action = -1;
        En->AcLock = 0;
    }
}

// State 14: knocked flying, somersaulting until a bounce is low.
void KnockedFlying(_Enemy *En, D3DXMATRIX *orient, int16_t *cry) {
    D3DXVECTOR3 v(0.0f, En->fFall, En->HW_Rot);
    // Bound bounces v off the floor, and only a bounce leaving less than 0.15 upward ends the
    // flight. A mouse with HP left goes back to roaming; otherwise it starts the puff with cry 3.
    if (Bound(&En->vPos, &v, En->G_Height, 1.0f) && v.y < 0.15f) {
        En->wRot = 0.0f;
        if (En->HP > 0) {
            En->Type = etype::kRoam;
        } else {
            En->Type = etype::kPuff;
            En->Status = -1;
            En->Action = 0;
            *cry = 3;
        }
    }
    En->fFall = v.y;
    En->HW_Rot = v.z;
    En->vPos += Turned(v, En->fRot);
    if (En->vPos.y < En->G_Height) En->vPos.y = En->G_Height;
    // Somersault speed follows the backward speed: HW_Rot -0.5 turns the mouse 5 degrees a frame.
    En->wRot += 10.0f * En->HW_Rot;
    Wrap360(&En->wRot);
    D3DXMATRIX rx;
    MatRotX(&rx, En->wRot * kDeg);
    *orient = rx * RotY(En->fRot);
}

// State 15: knocked back with one low hop, then a pause before chasing again.
void KnockedBack(_Enemy *En, D3DXMATRIX *orient) {
    D3DXVECTOR3 step(0.0f, 0.0f, 0.0f);
    // Hops backwards 0.1 a frame until AcLock reads 1, then counts Action up to 20 before chasing
    // again.
    if (En->AcLock != 1) {
        Enemy_Jump(&step.y, &En->HW_Rot, &En->AcLock, &En->Action);
        step.z -= 0.1f;
    } else {
        ++En->Action;
        if (En->Action >= 20) {
            En->Type = etype::kChase;
            En->AcLock = 0;
            En->Action = 0;
            En->HW_Rot = 0.0f;
        }
    }
    En->vPos += Turned(step, En->fRot);
    Enemy_Fall(&En->vPos, &En->fFall, En->G_Height);
    D3DXMATRIX rx;
    // Tilts with the hop: rising 0.1 tips it back 10 degrees.
    MatRotX(&rx, -100.0f * step.y * kDeg);
    *orient = rx * RotY(En->fRot);
}

// State 16: the knock-out spin, an arc backwards that ends in the puff.
void KnockOutSpin(_Enemy *En, D3DXMATRIX *orient, int16_t *cry) {
    D3DXVECTOR3 step(0.0f, 0.0f, 0.0f);
    // Action holds the spin style (0..2) chosen at the knock-out; the arc height is re-rolled to
    // 0.2..0.5 every frame.
    int16_t spin = En->Action;
    float height = float(std::rand() % 4 + 2) * 0.1f;
    if (Enemy_Action(&step, &En->HW_Rot, -1, height, 10.0f)) {
        En->Type = etype::kPuff;
        En->Status = -1;
        En->Action = 0;
        *cry = 3;
    }
    // Style 2 flies higher and shorter.
    if (spin == 2) {
        step.y *= 1.5f;
        step.z *= 0.5f;
    }
    En->vPos += Turned(step, En->fRot);
    D3DXMATRIX r = RotY(En->fRot), s;
    switch (spin) {
    case 0: {
        // Style 0 is a fixed half turn about a horizontal axis built from the mouse's own x and z.
        D3DXVECTOR3 axis = Turned(D3DXVECTOR3(En->vPos.z, 0.0f, En->vPos.x), En->fRot);
        D3DXMatrixRotationAxis(&s, &axis, 180.0f * kDeg);
        break;
    }
    case 1:
        // Styles 1 and 2 tumble 40 degrees a frame about x or z while HW_Rot drops by 5.
        MatRotX(&s, En->wRot * kDeg);
        En->HW_Rot -= 5.0f;
        En->wRot += 40.0f;
        Wrap360(&En->wRot);
        break;
    default:
        MatRotZ(&s, En->wRot * kDeg);
        En->HW_Rot -= 5.0f;
        En->wRot += 40.0f;
        Wrap360(&En->wRot);
        break;
    }
    *orient = s * r;
}

// Keeping apart from the live mice outside the boss's slots; mice pile up on each other.
void KeepApart(_Enemy *En) {
    // Knocked-flying and knocked-out mice pass through the others.
    if (En->Type == etype::kKnockedFlying || En->Type == etype::kKnockOut) return;
    float f = En->G_Height;
    for (int j = std::max<int>(E1Num, 0); j < 100; ++j) {
        const _Enemy &o = ::En[j];
        if (&o == En || !Enemy_IsLive(o)) continue;
        // En_Hits pushes this mouse off each live one and may raise f, the height to stand on;
        // ::En is the pool, since the parameter shadows it.
        En_Hits(&En->vPos, o.vPos, &f);
    }
    // Only a mouse that is neither flying nor climbing is lifted onto that height.
    if (En->vPos.y < f && !En->Fly && !Climbing(En)) {
        En->vPos.y = f;
        En->fFall = 0.0f;
    }
}

void HurtHero(_Enemy *En, float d, D3DXVECTOR3 vTarget, int16_t *Dam) {
    // Contact damage adds up. Any state from kWag on within 2 deals 1 if nothing else hurt yet,
    // and a roaming mesh-5 mouse within 3 deals 15. A tackle within 2 deals 10, a hop attack
    // within 1 deals 10 when Chase returns under 10, and a flyer within 2 deals 5.
    if (En->Type >= etype::kWag && d < 2.0f && *Dam == 0) *Dam += 1;
    if (En->Type <= etype::kAggressive && En->Mesh == 5 && d < 3.0f) *Dam += 15;
    if (En->Type == etype::kTackle && d < 2.0f) *Dam += 10;
    if (En->Type == etype::kHopAttack && d < 1.0f && Chase(En->mPos, vTarget, nullptr) < 10.0f)
        *Dam += 10;
    if (En->Fly && d < 2.0f) {
        *Dam += 5;
        // A flyer that hits loses flight 1 time in 3.
        if (std::rand() % 3 == 0) En->Fly = 0;
    }
}

void TakeHits(_Enemy *En, D3DXVECTOR3 vTarget, int16_t Attacked, float d, int32_t *KO_Count,
              int16_t *cry) {
    // Kunai are looked for only near the hero. A thrown knife or the beam hits with reach 1
    // while the hero does not swing.
    attack::Target target{1.0f, 2.0f};
    target.kunai = d < 50.0f;
    target.thrownReach = 1;
    const attack::Strike s = attack::Struck(vTarget, Attacked, En->vPos, target);
    // A frame with neither a swing nor a thrown hit, or any state after kFlash, takes no hits.
    if ((Attacked == 0 && s.thrown == 0) || En->Type > etype::kFlash) return;

    const int16_t R = s.reach;
    // Dodge: a mouse before kWag and not on a wall rolls aside 1 time in 5 when within 6R of the
    // strike; reach 2 means within 12.
    if (s.dist < 6.0f * R && std::rand() % 5 == 0 && En->Type < etype::kWag && !Climbing(En)) {
        En->Type = etype::kRoll; // rolls aside unhurt
        En->AcLock = int16_t(std::rand() % 2);
        En->Action = 0;
        En->wRot = 0.0f;
        return;
    }
    if (!s.hit) return;

    En->HP = int16_t(En->HP - s.damage);
    // A gathering mouse gives up its own place in the forming group, and only that.
    if (En->Type == etype::kGather) ExAtRelease(int16_t(En - ::En));
    // Knocked out of a tower, the mouse falls to the floor, not to its place in the tower.
    const bool tower = InTower(En);
    // A knock-out is counted and gives cry 0; half the time the mouse gets the spin with a random
    // style, and half the time it is knocked flying.
    if (En->HP <= 0) {
        ++*KO_Count;
        *cry = 0;
        if (std::rand() % 2 == 0) {
            En->Type = etype::kKnockOut;
            En->Action = int16_t(std::rand() % 3);
            En->AcLock = 0;
            En->HW_Rot = 80.0f;
            En->wRot = 0.0f;
        } else {
            KnockFlying(En, R);
        }
    } else {
        // Still alive: knocked flying 1 time in 4, or whenever it is more than 1 above its floor,
        // else knocked back; a climber drops off the wall.
        if (std::rand() % 4 == 0 || En->vPos.y > En->G_Height + 1.0f) {
            KnockFlying(En, R);
        } else {
            En->Type = etype::kKnockedBack;
            En->AcLock = 10;
            En->Action = 2;
            En->HW_Rot = 100.0f;
        }
        if (Climbing(En)) En->Wall = 0;
        *cry = 1;
    }
    if (tower) LeaveTower(En);
    // The spark's half-width is the reach R.
    Clash_Init(En->vPos, R);
}

void SetExpression(_Enemy *En, float d, int16_t Dam) {
    // A puffing mouse's Status of -1 is left alone.
    if (En->Status == -1) return;
    if (d > GetSightLen()) {
        En->Status = 0;
        return;
    }
    int16_t s;
    switch (En->Type) {
    case etype::kRoam:
    case etype::kChase:
    case etype::kAggressive:
        s = 1;
        break;
    case etype::kTackle:
    case etype::kFire:
    case etype::kHop:
    case etype::kHopAttack:
    case etype::kFlash:
        s = 4;
        break;
    case etype::kKnockedBack:
    case etype::kKnockOut:
        s = 5;
        break;
    default:
        s = 2;
        break;
    }
    if (En->Wall == 1 || En->Wall == 2) s = 3;
    // Dam is the hero's total so far this frame, so more than 11 can come from this mouse or from
    // earlier ones.
    if (Dam > 11 && d < 10.0f) s = 6;
    En->Status = s;
}

void Ribbon(_Enemy *En, float d) {
    switch (En->Type) {
    case etype::kRoam:
    case etype::kChase:
    case etype::kAggressive:
        // Roaming carries on a ribbon already held until its handle leaves 0..4; it never starts
        // one.
        if (RibbonHandle(En->EffectNo))
            At_Continue(En->mPos, &En->EffectNo);
        else
            En->EffectNo = -1;
        break;
    case etype::kTackle:
        if (En->AcLock != 1) break; // the ribbon comes with the leap
        if (RibbonHandle(En->EffectNo)) {
            At_Update(En->mPos, En->EffectNo);
        } else {
            En->EffectNo = -1;
            // At_Set takes a fresh handle from -1, with 2.0 where shells pass 1.6.
            At_Set(En->mPos, &En->EffectNo, 2.0f);
        }
        break;
    case etype::kFire:
        // Once per firing: at Action 2 within 40 the muzzle smoke is made, and the mark stops it
        // repeating.
        if (En->Action == 2 && d < 40.0f && En->EffectNo != kMuzzleSmokeDone) {
            // The mark takes the handle's place: a ribbon still fading ends first.
            EndRibbon(En);
            CSmoke_Init(En->vPos, En->fRot);
            En->EffectNo = kMuzzleSmokeDone;
        }
        break;
    case etype::kWag:
    // These states keep whatever handle they hold.
    case etype::kHold:
    case etype::kFlash:
        break;
    default:
        // Every other state drops its ribbon.
        EndRibbon(En);
        break;
    }
}

void Cry(float d, int16_t cry) {
    // ShoutLock counts once per call, that is per mouse per frame, and clears after 1250.
    if (ShoutLock > 0 && ++ShoutLock > 50 * LockTime) ShoutLock = 0;
    // A state's own cry always plays; the random squeak needs the hero within 10, a 1 in 50 roll,
    // and no lock.
    if (cry >= 0) {
        MShout(cry);
    } else if (d < 10.0f && std::rand() % 50 == 0 && ShoutLock == 0) {
        MShout(2);
        ShoutLock = 1;
    }
}

} // namespace

void Enemy_Init(_Enemy *En) {
    // A ribbon still attached to the slot's last mouse would otherwise stay taken for good.
    // A boss weapon in the slot (a stage left mid-battle) holds a jet trail instead.
    if (En->Type >= etype::kFirstWeapon)
        Jet_End(&En->EffectNo);
    else if (RibbonHandle(En->EffectNo) && En->Status != -2)
        At_End(&En->EffectNo);
    // When GetHolePos fails, the slot is parked with Status -2 and no ribbon.
    if (!GetHolePos(&En->vPos)) {
        En->Status = -2;
        En->Type = etype::kRoam;
        En->EffectNo = -1;
        return;
    }
    MatTrans(&En->mPos, En->vPos.x, En->vPos.y, En->vPos.z);
    // HP and mesh follow eLEVEL: above 10 the mesh gains 10 x min(eLEVEL/10, 3), so level 25 adds
    // 20 and level 40 or more adds 30.
    En->HP = eLEVEL;
    En->fRot = float(std::rand() % 360);
    En->fFall = 0.0f;
    En->HW_Rot = 0.0f;
    En->wRot = 0.0f;
    En->Wall = 1; // starts out turning as if it had bumped a wall
    En->Fly = 0;
    En->Type = etype::kRoam;
    En->G_Height = 0.15f;
    En->AcLock = 0;
    En->Action = 0;
    En->EffectNo = -1;
    En->Mesh = int16_t(std::rand() % MeshType);
    if (eLEVEL > 10) En->Mesh = int16_t(En->Mesh + 10 * std::min(eLEVEL / 10, 3));
    En->Status = 1;
    // Half of the new mice leave the hole hopping and half rolling.
    if (std::rand() % 2 == 0) {
        En->Type = etype::kHop; // hops out of the hole
        En->AcLock = int16_t(std::rand() % 2);
        En->Action = 0;
        En->HW_Rot = 100.0f;
    } else {
        En->Type = etype::kRoll; // rolls out of it
        En->AcLock = int16_t(std::rand() % 2);
        En->Action = 0;
        En->wRot = 0.0f;
    }
}

void Enemy_Main(_Enemy *En, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count) {
    if (En->Type == etype::kPuff) {
        // The puff: 15 sheet frames of 3 frames each, then back out of a hole.
        if (++En->AcLock > 2) {
            ++En->Action;
            En->AcLock = 0;
        }
        // After the 15th sheet frame, which is 45 updates, Enemy_Init reuses the slot.
        if (En->Action > 14) Enemy_Init(En);
        return;
    }

    // The distance before moving drives this frame's decisions; it is measured again after moving
    // for damage and hits.
    float d = GetLen(vPos, En->vPos);
    D3DXMATRIX orient = RotY(En->fRot);
    int16_t cry = -1;
    // The start position, so that vFow is this frame's movement for Map_Ray_Enemy.
    D3DXVECTOR3 vStart = En->vPos;

    switch (En->Type) {
    case etype::kRoam:
    case etype::kChase:
    case etype::kAggressive:
        Roam(En, vPos, Attacked, *KO_Count, Dam, d, &orient, &cry);
        break;
    case etype::kKnockedFlying:
        KnockedFlying(En, &orient, &cry);
        break;
    case etype::kKnockedBack:
        KnockedBack(En, &orient);
        break;
    case etype::kKnockOut:
        KnockOutSpin(En, &orient, &cry);
        break;
    default: {
        D3DXVECTOR3 step(0.0f, 0.0f, 0.0f);
        Enemy_Special(En, vPos, d, &step, &orient, &cry);
        break;
    }
    }

    // End of every frame.
    D3DXVECTOR3 vFow = En->vPos - vStart;
    KeepApart(En);
    MapCheckX(&En->vPos.x, 1.0f);
    MapCheckZ(&En->vPos.z, 1.0f);
    D3DXVECTOR3 n(0.0f, 1.0f, 0.0f);
    // Map_Ray_Enemy receives G_Height by pointer, and when it returns 1 the orientation is tilted
    // to the ground normal n.
    if (Map_Ray_Enemy(&En->vPos, En->fRot, &En->G_Height, vFow, &n) == 1) VecControl(&orient, n);
    D3DXMATRIX mT;
    MatTrans(&mT, En->vPos.x, En->vPos.y, En->vPos.z);
    En->mPos = orient * mT;
    d = GetLen(vPos, En->vPos);

    // Order matters: hero damage uses the state before hits change it, the expression and ribbon
    // see any state TakeHits set, and Cry plays the cry TakeHits chose.
    HurtHero(En, d, vPos, Dam);
    HitBattery(En->vPos, En->fRot);
    TakeHits(En, vPos, Attacked, d, KO_Count, &cry);
    SetExpression(En, d, *Dam);
    Ribbon(En, d);
    Cry(d, cry);
}
