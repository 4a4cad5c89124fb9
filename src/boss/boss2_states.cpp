// Boss 2's states: roaming and choosing, and each attack from its start to its end.
#include "boss/boss2_states.h"

#include "core/globals.h"
#include "effects/spark.h"
#include "enemy/enemy_weapon.h"
#include "math/collision.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "stage/camera.h"

#include <cstdlib>

namespace boss2 {

namespace {

constexpr float kDeg = gm::DegToRad;
constexpr float kGravity = 0.698f; // the hover's pull back to its floor
constexpr float kHover = 1.0f;     // height of the hover above the ground

D3DXMATRIX RotY(float deg) {
    D3DXMATRIX m;
    MatRotY(&m, deg * kDeg);
    return m;
}

D3DXMATRIX RotX(float deg) {
    D3DXMATRIX m;
    MatRotX(&m, deg * kDeg);
    return m;
}

D3DXMATRIX RotZ(float deg) {
    D3DXMATRIX m;
    MatRotZ(&m, deg * kDeg);
    return m;
}

// The move in the boss's own axes joins the position along its heading.
void AddMove(_BOSS2 *b, Frame &f, D3DXVECTOR3 move) {
    D3DXVECTOR3 w;
    D3DXMATRIX R = RotY(b->fRot);
    D3DXVec3TransformNormal(&w, &move, &R);
    b->vPos += w;
    f.added += w;
}

// The move joins only while the boss is not falling fast.
void AddMoveLanded(_BOSS2 *b, Frame &f, D3DXVECTOR3 move) {
    if (b->fFall < 0.8f) AddMove(b, f, move);
}

void Hover(_BOSS2 *b) {
    Boss_Gravity(&b->vPos, &b->fFall, b->G_Height + kHover, kGravity);
}

// A boss slot among 0 and 1 free for a bubble, or null.
_Enemy *FreeBubbleSlot() {
    for (int i = 0; i < 2 && i < E1Num; ++i)
        if (En[i].Type == etype::kFree) return &En[i];
    return nullptr;
}

// The jump's upward kick: 2 to 2.9.
float JumpKick() {
    return 2.0f + float(std::rand() % 10) * 0.1f;
}

void Choose(_BOSS2 *b, Frame &f) {
    int c = std::rand() % 20;
    if (bLEVEL == 2) {
        if (SuperAttack == 0) {
            c = 21;
            SuperAttack = 1;
        } else if (std::rand() % 10 == 0) {
            c = 21;
        }
    }
    switch (c) {
    case 0:
    case 1:
    case 2:
        if (!(f.d < 50.0f)) break;
        b->bType = kCharge;
        b->vBoost = D3DXVECTOR3(0.0f, 0.0f, 5.0f);
        b->HW_Rot = 0.0f;
        b->Action = short(std::rand() % 2); // spin style
        f.cry = 2;
        break;
    case 3:
    case 4:
    case 5:
        if (b->Action != 13) break;
        b->bType = kStroll;
        b->Action = 0;
        b->AcLock = 500;
        break;
    case 6:
        b->bType = kSparks;
        b->Action = 0;
        b->AcLock = short(100 + std::rand() % 150);
        SparkInit();
        break;
    case 7:
        b->bType = kJump;
        b->AcLock = b->Action = 0;
        b->vBoost.y = JumpKick();
        b->Fly = 0;
        break;
    case 8:
        if (_Enemy *e = FreeBubbleSlot()) MakeBubble(e, b->vPos, 0.0f, 1.0f, 1.0f, 0);
        break;
    case 9:
    case 10:
        if (!Boss_SlotsFree(2)) break;
        b->bType = kLasers;
        b->AcLock = b->Action = 0;
        break;
    case 11:
        if (bLEVEL < 1) break;
        if (_Enemy *e = FreeBubbleSlot()) MakeBubble(e, b->vPos, 0.0f, 0.5f, 10.0f, 0);
        break;
    case 21:
        b->bType = kSuper;
        b->AcLock = b->Action = 0;
        b->wRot = 0.0f;
        b->vBoost = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        // A strike flag left by an earlier charge (one knocked aside before its bombs) must
        // not turn this charge's miss into a hit.
        b->SubCount = 0;
        SparkInit();
        break;
    default:
        break;
    }
}

} // namespace

void MakeBubble(_Enemy *e, D3DXVECTOR3 at, float wRot, float HW_Rot, float fFall, short AcLock) {
    e->Type = etype::kBubble;
    e->vPos = at;
    e->HP = 10;
    e->wRot = wRot;
    e->HW_Rot = HW_Rot;
    e->fRot = 0.0f;
    e->fFall = fFall;
    e->AcLock = AcLock;
    e->Action = 0;
    D3DXMatrixTranslation(&e->mPos, at.x, at.y, at.z);
}

void StateRoam(_BOSS2 *b, Frame &f, int16_t *Dam) {
    float turn = 0.0f;
    Enemy_MovePattern(&b->Action, &b->AcLock, b->Fly, b->Wall);
    Boss2_Move(&b->vBoost, &turn, b->Action);
    const D3DXVECTOR3 move = b->vBoost;
    if (f.d > 4.0f) Enemy_Chase(b->mPos, f.hero, &turn, int16_t(7 + std::rand() % 3));
    UpDateRot(&b->fRot, turn);
    f.R = RotY(b->fRot);
    AddMoveLanded(b, f, move);
    for (float *v : {&b->vBoost.x, &b->vBoost.y, &b->vBoost.z})
        if (*v != 0.0f) Booster(v);
    if (Pos_Check(f.hero, &b->vPos)) *Dam += 1;
    Hover(b);
    if (b->fFall < 0.8f) Choose(b, f); // landed this frame
}

void StateCharge(_BOSS2 *b, Frame &f) {
    b->vBoost.z -= 0.2f;
    if (b->vBoost.z < 0.3f) {
        b->HW_Rot = 0.0f;
        b->vBoost.z = 0.0f;
        b->bType = kRoam;
        b->Action = 0;
    }
    const D3DXVECTOR3 move = b->vBoost;
    b->HW_Rot += 20.0f;
    if (b->HW_Rot > 360.0f) b->HW_Rot -= 360.0f;
    AddMoveLanded(b, f, move);
    if (b->Action == 0) {
        f.R = RotZ(2.0f * b->HW_Rot) * RotY(b->fRot);
    } else {
        // The other style tumbles head over heels as it spins.
        MatRotYawPitchRoll(&f.R, b->fRot * kDeg, b->HW_Rot * kDeg, 2.0f * b->HW_Rot * kDeg);
    }
}

void StateKnocked(_BOSS2 *b, Frame &f) {
    b->vBoost.x -= 0.2f;
    if (b->vBoost.x < 0.3f) {
        b->vBoost.x = 0.0f;
        b->Fly = 0;
        b->bType = kRoam;
    }
    // The shake: the sideways push flips sign every frame.
    D3DXVECTOR3 move(b->vBoost.x * float(b->Fly), 0.0f, 0.0f);
    b->Fly = short(-b->Fly);
    AddMoveLanded(b, f, move);
    f.R = RotZ(2.0f * b->HW_Rot) * RotY(b->fRot);
}

void StateStroll(_BOSS2 *b, Frame &f) {
    UpDateRot(&b->fRot, float(std::rand() % 11 - 5));
    if (++b->Action > b->AcLock) b->bType = kRoam;
    f.R = RotY(b->fRot);
    AddMoveLanded(b, f, D3DXVECTOR3(0.0f, 0.0f, 0.05f));
}

void StateSparks(_BOSS2 *b, Frame &f) {
    if (--b->AcLock <= 0) {
        b->AcLock = b->Action = 0;
        b->bType = kRoam;
        SparkEnd();
    }
    float turn = 0.0f;
    Enemy_Chase(b->mPos, f.hero, &turn, 3);
    UpDateRot(&b->fRot, turn);
    f.R = RotY(b->fRot);
    f.sound = 5;
}

void StateJump(_BOSS2 *b, Frame &f) {
    D3DXMATRIX I;
    D3DXMatrixIdentity(&I);
    switch (b->AcLock) {
    case 0:
        b->vPos.y += b->vBoost.y;
        Booster(&b->vBoost.y);
        if (b->vBoost.y == 0.0f) {
            // At the top: aim the dive at the hero.
            b->AcLock = 1;
            D3DXVECTOR3 to;
            Vec3Sub(&to, f.hero, b->vPos);
            Vec3Normal(&b->vBoost, to);
            b->vBoost.y = 0.0f;
            float dot = Vec3Dot(f.hero, b->vPos);
            dot = dot < -1.0f ? -1.0f : dot > 1.0f ? 1.0f : dot;
            b->wRot = dot * 57.295776f;
            f.sound = 3;
        }
        break;
    case 1: {
        b->vPos.y -= 0.1f + b->fFall;
        if (b->vPos.y < b->G_Height + kHover) {
            // The landing speed stays in fFall: it sets how far the shock ring spreads.
            b->vPos.y = b->G_Height + kHover;
            b->wRot = 0.0f;
            b->vBoost.x = b->vBoost.z = 0.0f;
            b->AcLock = 2;
            f.sound = 4;
            if (b->Fly == 1) {
                // The super charge's dive lands in its bombs.
                b->bType = kSuper;
                b->Action = 0;
                b->Fly = 0;
            }
        }
        b->fFall += kGravity;
        float turn = 0.0f;
        Enemy_Chase(b->mPos, f.hero, &turn, 3);
        UpDateRot(&b->fRot, turn);
        b->vPos.x += b->fFall * b->vBoost.x;
        b->vPos.z += b->fFall * b->vBoost.z;
        I = RotX(b->wRot); // tipped forward into the dive
        break;
    }
    case 2:
        ++b->Action;
        Boss_GrowRing(b->Action, &b->wRot);
        if (b->wRot > 10.0f * b->fFall) {
            b->bType = b->AcLock = b->Action = 0;
            b->fFall = b->wRot = 0.0f;
        }
        break;
    default:
        break;
    }
    b->vPos += b->vBoost;
    f.R = I * RotY(b->fRot);
}

void StateLasers(_BOSS2 *b, Frame &f) {
    short side = 0;
    float ang = 0.0f;
    Chase2(b->mPos, f.hero, &side, &ang);
    if (ang > 12.0f) ang = 12.0f;
    UpDateRot(&b->fRot, ang * float(side));
    if (b->AcLock == 0) {
        if (Chase(b->mPos, f.hero, nullptr) < 25.0f) {
            // Twelve bolts of one colour fan out from the boss and home on the hero.
            const short color = short(std::rand() % 3);
            for (int i = 2; i <= 13 && i < E1Num; ++i)
                HLazer_Init(&En[i], b->vPos, b->fRot, f.hero, short(i - 2), color);
            b->AcLock = 1;
        }
    } else if (++b->Action > 200) {
        b->bType = kRoam;
    }
    f.R = RotY(b->fRot);
}

void StateSuper(_BOSS2 *b, Frame &f, int16_t *Dam) {
    if (b->AcLock != 2) Hover(b);
    f.R = RotY(b->fRot);
    switch (b->AcLock) {
    case 0: {
        // Spin up on the spot, turning faster as it speeds up.
        b->vBoost.z += 0.25f;
        if (b->vBoost.z > 20.0f) {
            b->vBoost.z = 20.0f;
            b->AcLock = 1;
        }
        UpDateRot(&b->fRot, 3.0f * b->vBoost.z);
        f.R = RotY(b->fRot);
        AddMove(b, f, D3DXVECTOR3(0.0f, 0.0f, b->vBoost.z));
        break;
    }
    case 1: {
        // Home on the hero, climbing to his height, until it strikes or runs out of speed.
        short side = 0;
        float ang = 0.0f;
        Chase2(b->mPos, f.hero, &side, &ang);
        UpDateRot(&b->fRot, ang * float(side));
        Booster(&b->vBoost.z);
        if (b->vPos.y < f.hero.y) {
            b->vPos.y += b->vBoost.z;
            if (b->vPos.y > f.hero.y) b->vPos.y = f.hero.y;
            b->fFall = 0.0f;
        }
        f.R = RotY(b->fRot);
        AddMove(b, f, D3DXVECTOR3(0.0f, 0.0f, b->vBoost.z));
        const bool strike = GetLen(f.hero, b->vPos) < 10.0f;
        if (strike || b->vBoost.z < 4.0f) {
            b->bType = kJump;
            b->AcLock = b->Action = 0;
            b->vBoost.z = 0.0f;
            b->vBoost.y = JumpKick();
            b->Fly = 1; // the dive comes back here for the bombs
            if (strike) {
                *Dam = 500;
                b->SubCount = 1;
                f.sound = 5;
            }
        }
        break;
    }
    case 2:
        Boss_GrowRing(b->Action, &b->wRot);
        if (b->Action <= E1Num) Boss_BombPair(b->Action, b->vPos);
        if (b->Action == 0 && b->SubCount == 1) {
            Cam.sEffect = 1;
            *Dam = 250;
        }
        b->Action = short(b->Action + 2);
        if (b->Action > E1Num) {
            b->bType = b->AcLock = b->Action = b->SubCount = 0;
            SparkEnd();
        }
        f.R = RotX(90.0f) * RotY(b->fRot);
        break;
    default:
        break;
    }
}

void StateDeath(_BOSS2 *b) {
    switch (b->Action) {
    case 0:
        // A bubble swells where the boss was, slow and harmless, and shrinks away.
        if (E1Num > 0) MakeBubble(&En[0], b->vPos, 1.5f, 1.5f, 1.0f, -1);
        b->Action = 1;
        break;
    case 1:
        if (++b->AcLock > 100) {
            b->AcLock = 0;
            if (E1Num > 1) MBom_Init(&En[1], b->vPos);
            b->Action = 2;
        }
        break;
    default:
        if (b->Action <= E1Num) Boss_BombPair(b->Action, b->vPos);
        b->Action = short(b->Action + 2);
        if (b->Action > 40) b->bFlg = 5;
        break;
    }
}

} // namespace boss2
