// Boss 1's states: roaming and choosing, and each attack from its start to its end.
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

namespace boss1 {

namespace {

constexpr float kDeg = gm::DegToRad;

} // namespace

// Takes degrees, like every angle the boss keeps in fRot, wRot and HW_Rot; only these helpers turn
// them into radians.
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

D3DXMATRIX Trans(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

D3DXMATRIX Scale(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, x, y, z);
    return m;
}

// A rotation about the point (0, 3.5, 2) of the boss, the centre of its afro, followed by
// its heading: the boss rolls and tumbles on its hair.
D3DXMATRIX Pivot(const D3DXMATRIX &X, float fRot) {
    // D3DX multiplies row vectors from the left, so a point is first moved so that (0, 3.5, 2)
    // sits at the origin, then turned by X, moved back, then given the heading; the afro centre
    // itself never moves under X.
    return Trans(0.0f, -3.5f, -2.0f) * X * Trans(0.0f, 3.5f, 2.0f) * RotY(fRot);
}

D3DXVECTOR3 Turned(const D3DXVECTOR3 &v, const D3DXMATRIX &R) {
    D3DXVECTOR3 out;
    // TransformNormal ignores the matrix's translation, so only the rotation acts on the vector.
    D3DXVec3TransformNormal(&out, &v, &R);
    return out;
}

// The move joins the position only while the boss is not falling fast.
void AddMove(_BOSS *b, const Frame &f) {
    // The move is turned by the bare heading, not by f.R, so a roll or tumble in f.R does not bend
    // the path.
    if (b->fFall < 0.8f) b->vPos += Turned(f.fow, RotY(b->fRot));
}

// A spot near the hero for a globe or the teleport.
D3DXVECTOR3 SpotNearHero(const D3DXVECTOR3 &hero) {
    // Offsets run x from -10 to 9, y from 0 to 4 and z from -7 to 12, so the spot lies more often
    // on the hero's +z side.
    float x = hero.x + float(std::rand() % 20 - 10);
    float y = hero.y + float(std::rand() % 5);
    float z = hero.z + float(std::rand() % 20 - 7);
    return D3DXVECTOR3(x, y, z);
}

void GrowRing(_BOSS *b) {
    Boss_GrowRing(b->Action, &b->wRot);
}

bool InRing(const _BOSS *b, const Frame &f) {
    return Boss_InRing(f.hero, b->vPos, b->wRot, f.d);
}

// ---- choosing the next move ----------------------------------------------------------------

void SquashSetUp(_BOSS *b, Frame &f) {
    // Fly holds how long the squash lasts: fFall 0.5 gives 150 frames for StateSquashed to wait.
    // wRot 30 makes the height scale 0.5 + sin 30° = 1, so the squash starts at full height.
    b->bType = 14;
    b->wRot = 30.0f;
    b->AcLock = b->Action = 0;
    b->Fly = short((b->fFall + 1.0f) * 100.0f);
    f.cry = 1;
}

void Choose(_BOSS *b, Frame &f) {
    // From level 1 up the draw is 12 to 20, so missiles, the ball and the globes come only from
    // the overrides below. The moduli 4 - bLEVEL and 8 - bLEVEL need bLEVEL below 4.
    int c = bLEVEL >= 1 ? 12 + std::rand() % 9 : std::rand() % 21;
    if (f.d < 15.0f && std::rand() % (4 - bLEVEL) == 0)
        c = 12;
    else if (f.d < 10.0f && std::rand() % (8 - bLEVEL) == 0)
        c = 9;
    else if (f.d > 120.0f && f.hero.y > 50.0f && std::rand() % (8 - bLEVEL) == 0)
        c = 0;
    // At level 2 the super attack is forced on every choice until it has landed once (SuperAttack
    // set), then taken 1 time in 10.
    if (bLEVEL == 2) {
        if (SuperAttack == 0)
            c = 21;
        else if (std::rand() % 10 == 0)
            c = 21;
    }

    // A move that needs the afro off screen breaks out with bType still 0, so the boss roams on
    // and chooses again on its next grounded, wall-free frame.
    const bool noGlobe = b->fASize == 0.0f;
    switch (c) {
    case 0:
    case 1:
    case 2:
        // Missiles fly from free slots only.
        if (!Boss_SlotsFree(0)) break;
        // The bType picked here is passed to Missile_init for each missile of the volley.
        b->bType = (f.d > 120.0f && std::rand() % 3 == 0) ? 12 : 10;
        InitBossMotion(b->mPos);
        SetBossMotionType(1);
        f.cry = 2;
        f.sound = 6;
        b->Action = b->AcLock = 0;
        // StateVolley ends once SubCount passes 2, so a start of 0 gives three volleys and 1 gives
        // two.
        b->SubCount = short(std::rand() % 2);
        break;
    case 3:
    case 4:
    case 5:
        if (!noGlobe) break;
        b->bType = 4;
        b->wRot = 0.0f;
        b->AcLock = b->Action = 0;
        b->vSub.x = 0.0f;
        // vSub is the ball's launch velocity in the boss's own axes: up 0.5 or 1, forward 1 or 2,
        // never sideways.
        b->vSub.y = 0.5f * float(1 + std::rand() % 2);
        b->vSub.z = float(1 + std::rand() % 2);
        break;
    case 6:
    case 7:
    case 8:
        if (!noGlobe) break;
        b->bType = 7;
        b->AcLock = b->Action = 0;
        b->wRot = 0.0f;
        break;
    case 9:
    case 10:
        b->bType = 2;
        b->Action = b->AcLock = 0;
        InitBossMotion(b->mPos);
        SetBossMotionType(3);
        break;
    case 11:
        if (!noGlobe) break;
        // Blowing itself up costs 10 HP, but only above 10, so this move never brings HP to 10 or
        // below.
        if (b->HP > 10) b->HP = short(b->HP - 10);
        b->bType = 5;
        b->wRot = 0.0f;
        f.cry = 3;
        break;
    case 12:
    case 13:
    case 14:
        if (!noGlobe) break;
        b->bType = 3;
        b->wRot = b->HW_Rot = 0.0f;
        b->Action = b->AcLock = 0;
        InitBossMotion(b->mPos);
        break;
    case 15:
    case 16:
    case 17:
        // The hero must be farther than 12, since StateLeap cuts the rise short as soon as the
        // hero is within 10.
        if (!(f.d > 12.0f)) break;
        b->bType = 1;
        // The rise starts at 100° of the sine and ends past 180°, so the lift falls off from the
        // first frame. With SubCount 20, the first frame lifts sin 101° × 2 ≈ 1.96 and moves
        // forward ≈ 1.22.
        b->wRot = 100.0f;
        b->AcLock = b->Action = 0;
        b->SubCount = short(20 + std::rand() % 10);
        f.sound = 0;
        break;
    case 18:
        if (!noGlobe) break;
        b->bType = 8;
        b->AcLock = b->Action = 0;
        b->wRot = 0.0f;
        b->HW_Rot = 1.0f;
        break;
    case 19:
        if (std::rand() % 5 == 0) SquashSetUp(b, f);
        break;
    case 20:
        b->bType = 13;
        b->Action = 0;
        // The windmill lasts 100 to 199 frames, counted in Action by StateWindmill.
        b->AcLock = short(100 + std::rand() % 100);
        SetBossMotionType(11);
        f.cry = 2;
        break;
    case 21:
        b->bType = 9;
        b->Action = b->AcLock = 0;
        b->wRot = 0.0f;
        // Here fFall is not a fall speed: the super attack's opening ring grows until wRot passes
        // 10 × 4 = 40.
        b->fFall = 4.0f;
        f.sound = 4;
        InitBossMotion(b->mPos);
        SetBossMotionType(5);
        break;
    default:
        break;
    }
}

// ---- the states ----------------------------------------------------------------------------

void StateRoam(_BOSS *b, Frame &f, int16_t *Dam) {
    short fly = 0;
    Enemy_MovePattern(&b->Action, &b->AcLock, b->Fly, b->Wall);
    Enemy_Move(&f.fow, &f.turn, &fly, b->Action, &b->Wall, &b->wRot);
    // The roaming stride is made 1.5 times as long on its forward axis.
    f.fow.z *= 1.5f;
    const float ownTurn = f.turn;
    if (f.d > 4.0f) Enemy_Chase(b->mPos, f.hero, &f.turn, b->Action);
    // While it turns away from a wall it touched, the boss keeps its own turn: with the hero
    // in a corner ahead the chase would cancel every turn away, the wall would never let go
    // and the boss, which chooses only off the wall, would never attack again.
    if (b->Wall != 0) f.turn = ownTurn;
    UpDateRot(&b->fRot, f.turn);
    f.R = RotY(b->fRot);
    if (b->fFall < 0.8f)
        b->vPos += Turned(f.fow, f.R);
    else
        f.sound = 3; // falling fast
    if (Pos_Check2(f.hero, &b->vPos)) *Dam += 1;
    Boss1_HitWall(&b->vPos, b->fRot, &b->Wall, &b->HW_Rot, &b->Fly, &b->AcLock);
    Boss_Gravity(&b->vPos, &b->fFall, b->G_Height, 0.098f);
    // Choosing happens only when y equals G_Height exactly and no wall is held, so a boss in the
    // air or still turning from a wall keeps roaming.
    if (b->vPos.y == b->G_Height && b->Wall == 0) Choose(b, f);
}

// AcLock 1 starts the drop, and wRot is cleared because the landing ring grows from it.
void EndRise(_BOSS *b) {
    b->wRot = 0.0f;
    b->AcLock = 1;
    b->Wall = 0;
}

void StateLeap(_BOSS *b, Frame &f) {
    f.R = RotY(b->fRot);
    switch (b->AcLock) {
    case 0: {
        b->wRot += 1.0f;
        // EndRise zeroes wRot before the lift is worked out, so the frame that passes 180° gets
        // sin 0 = 0 and adds no move.
        if (b->wRot > 180.0f) EndRise(b);
        f.fow.y = gm::sinf(b->wRot * kDeg) * float(b->SubCount) * 0.1f;
        f.fow.z = 0.62f * f.fow.y;
        if (f.d < 10.0f) EndRise(b);
        AddMove(b, f);
        Boss1_HitWall(&b->vPos, b->fRot, &b->Wall, &b->HW_Rot, &b->Fly, &b->AcLock);
        if (b->Wall != 0) {
            EndRise(b);
            f.sound = 3;
        }
        break;
    }
    case 1:
        // The drop speeds up: 0.1 + fFall, with fFall growing by 0.098 a frame, so ten frames give
        // about 1.08 a frame.
        b->vPos.y -= 0.1f + b->fFall;
        if (b->vPos.y < b->G_Height) {
            // The landing speed stays in fFall: it sets how far the shock ring spreads.
            b->vPos.y = b->G_Height;
            b->AcLock = 2;
            b->Action = 0;
            f.sound = 4;
        }
        b->fFall += 0.098f;
        break;
    case 2:
        ++b->Action;
        GrowRing(b);
        // A landing at fFall 1.2 lets the ring spread to 12 before the boss roams again.
        if (b->wRot > 10.0f * b->fFall) {
            b->bType = b->AcLock = b->Action = 0;
            b->fFall = b->wRot = 0.0f;
        }
        break;
    default:
        break;
    }
}

void StateSpin(_BOSS *b, Frame &f) {
    // The turn rate is Action itself: it climbs to 51, then counts back down, and the spin ends
    // when it drops below 0, after about 103 frames.
    UpDateRot(&b->fRot, float(b->Action));
    if (b->AcLock == 0)
        ++b->Action;
    else
        --b->Action;
    if (b->Action > 50) b->AcLock = 1;
    if (b->Action < 0) {
        b->bType = b->AcLock = b->Action = 0;
        SetBossMotionType(4);
    }
    f.R = RotY(b->fRot);
    Boss1_HitWall(&b->vPos, b->fRot, &b->Wall, &b->HW_Rot, &b->Fly, &b->AcLock);
}

void EndRoll(_BOSS *b, Frame &f) {
    b->Action = 0;
    b->bType = 0;
    b->wRot = 0.0f;
    f.sound = 2;
}

void StateRoll(_BOSS *b, Frame &f) {
    if (b->AcLock >= 1) {
        // The boss rolls on its afro, 2.5 above the ground.
        float floor = b->G_Height + 2.5f;
        // Only from AcLock 1 on does gravity hold the boss on its afro; AcLock 1 becomes 2, and
        // the roll begins, on the frame it settles there.
        Boss_Gravity(&b->vPos, &b->fFall, floor, 0.098f);
        if (b->vPos.y == floor && b->AcLock == 1) b->AcLock = 2;
    }
    if (b->AcLock == 0) {
        MakeAfuro(&f.fow, &b->wRot, &b->AcLock, &b->Action, &b->fASize);
    } else if (b->AcLock == 1 || b->AcLock == 2) {
        // The forward speed grows with every frame: at Action 40 the boss rolls 3 units a frame.
        if (b->AcLock == 2) f.fow.z = float(b->Action) * 0.075f;
        ++b->Action;
        b->wRot += 10.0f * float(b->Action);
        if (b->wRot > 360.0f) b->wRot -= 360.0f;
    } else if (b->AcLock == 3) {
        f.fow.x = b->vSub.x;
        f.fow.z = b->vSub.z;
        UpDateRot(&b->wRot, -10.0f * f.fow.z);
        UpDateRot(&b->HW_Rot, -10.0f * f.fow.x);
    }
    D3DXMATRIX R = RotY(b->fRot);
    AddMove(b, f);

    // Boss1_HitWall writes the wall heading into HW_Rot, so the sideways tumble angle is saved
    // first and put back at the bounce.
    float hwRot = b->HW_Rot;
    Boss1_HitWall(&b->vPos, b->fRot, &b->Wall, &b->HW_Rot, &b->Fly, &b->AcLock);
    if (b->Wall == 0) {
        f.sound = 1; // the rumble of the roll
    } else if (bLEVEL == 0) {
        EndRoll(b, f);
    } else {
        if (b->AcLock == 2) {
            // The bounce speed is the roll speed, raised by 7 when below 7: Action 40 gives 3 + 7
            // = 10. With Action capped at 10 and lowered on each wall hit, at most 10 bounces
            // follow.
            float z = float(b->Action) * 0.075f;
            if (z < 7.0f) z += 7.0f;
            b->vSub = Turned(D3DXVECTOR3(0.0f, 0.0f, z), R);
            b->Action = std::min<short>(b->Action, 10);
            b->AcLock = 3;
            hwRot = 0.0f;
        }
        b->HW_Rot = hwRot;
        // Wall codes 3 and 4 flip the z speed, the others flip x; each bounce loses 5%.
        if (b->Wall == 3 || b->Wall == 4)
            b->vSub.z *= -0.95f;
        else
            b->vSub.x *= -0.95f;
        UpDateRot(&b->fRot, float(std::rand() % 360));
        --b->Action;
        if (b->Action <= 0) {
            EndRoll(b, f);
        } else {
            b->Wall = 0;
            f.sound = 0;
        }
    }
    D3DXMATRIX rz;
    MatRotZ(&rz, b->HW_Rot * kDeg);
    // The tumble turns about x by wRot and about z by HW_Rot, both about the afro centre.
    f.R = Pivot(RotX(b->wRot) * rz, b->fRot);
}

void BlowUpFromBounce(_BOSS *b) {
    if (b->HP > 20) b->HP = short(b->HP - 20);
    b->bType = 5;
    b->wRot = 0.0f;
    b->AcLock = b->Action = 0;
}

void StateBall(_BOSS *b, Frame &f) {
    if (b->AcLock == 0) {
        D3DXVECTOR3 hop(0.0f, 0.0f, 0.0f); // the boss stays put while the afro grows
        // A zero move keeps the boss in place while MakeAfuro grows the afro.
        MakeAfuro(&hop, &b->wRot, &b->AcLock, &b->Action, &b->fASize);
    } else if (b->AcLock == 1) {
        float floor = b->G_Height + 2.5f;
        b->vPos.y -= 0.1f + b->fFall;
        b->fFall += 0.098f;
        if (b->vPos.y < floor) {
            b->vPos.y = floor;
            b->fFall = 0.0f;
            b->AcLock = 2;
            b->Action = 0;
        }
    } else {
        // vSub is kept in the boss's own axes; the walls it meets stand in world axes, so
        // the bounce is worked in world axes and turned back.
        D3DXMATRIX R = RotY(b->fRot), Rinv;
        D3DXMatrixTranspose(&Rinv, &R);
        D3DXVECTOR3 vel = Turned(b->vSub, R);
        b->vPos += vel;
        short ground = Bound(&b->vPos, &vel, b->G_Height, 5.0f);
        b->vSub = Turned(vel, Rinv);
        if (ground) {
            f.sound = 0;
            // The ball stops once a ground bounce leaves it rising slower than 0.15 in its own y.
            if (b->vSub.y < 0.15f) {
                b->bType = b->AcLock = b->Action = 0;
                b->wRot = 0.0f;
            }
        }
        // Only bType 4 is timed: every 101 frames AcLock rises by one, so from 2 it passes 50
        // after 49 × 101 = 4949 frames of bouncing, or sooner if the ball climbs above 450.
        if (b->bType == 4) {
            if (++b->Action > 100) {
                b->Action = 0;
                ++b->AcLock;
            }
            if (b->AcLock > 50) {
                BlowUpFromBounce(b);
                f.cry = 3;
            } else if (b->vPos.y > 450.0f) {
                BlowUpFromBounce(b);
            }
        }
    }
    // The roll spins 50° per unit of forward speed: a vSub.z of 2 turns it 100° a frame.
    b->wRot += 50.0f * b->vSub.z;
    if (b->wRot > 360.0f) b->wRot -= 360.0f;
    f.R = Pivot(RotX(b->wRot), b->fRot);
}

void StateBlowUp(_BOSS *b, Frame &f) {
    Boss_Gravity(&b->vPos, &b->fFall, b->G_Height, 0.098f);
    f.R = RotY(b->fRot);
    // In battle wRot steps by 10, so each frame adds about 1.5 and the globe passes 50 in about 34
    // frames. While bFlg is 4 it steps by 0.01, and the growth takes roughly a hundred frames.
    b->wRot += b->bFlg == 4 ? 0.01f : 10.0f;
    if (b->wRot > 360.0f) b->wRot = 360.0f;
    // The growth takes wRot as a plain number: fast at once, slow during the death.
    b->fASize += gm::atanf(b->wRot);
    if (b->fASize > 50.0f) {
        b->wRot = b->fASize = 0.0f;
        // At bFlg 4 the blow-up leads to bType 15. A self-chosen blow-up (bType 5) ends squashed,
        // and any other returns to roaming.
        if (b->bFlg == 4)
            b->bType = 15;
        else if (b->bType == 5)
            SquashSetUp(b, f);
        else
            b->bType = 0;
    }
}

void StateDrops(_BOSS *b, Frame &f) {
    switch (b->Action) {
    case 0:
        b->vSub = SpotNearHero(f.hero);
        b->Action = 1;
        // Each new spot counts one drop; the sixth pick ends the move instead of showing a sixth
        // drop.
        if (++b->AcLock > 5) {
            b->bType = b->AcLock = b->Action = 0;
            b->wRot = 0.0f;
        }
        break;
    case 1:
        b->wRot += 0.05f;
        if (b->wRot > 360.0f) b->wRot = 360.0f;
        // wRot is in degrees here and grows by 0.05 a frame, so the drop grows slowly at first and
        // reaches size 1 after about 48 frames. It then shrinks over 100 frames.
        b->fASize += gm::atanf(b->wRot * kDeg);
        if (b->fASize > 1.0f) {
            b->fASize = 1.0f;
            b->Action = 2;
        }
        break;
    case 2:
        b->fASize -= 0.01f;
        if (b->fASize < 0.0f) {
            b->fASize = 0.0f;
            b->Action = 0;
            b->wRot = 0.0f;
        }
        break;
    default:
        break;
    }
    f.R = RotY(b->fRot);
    f.sound = 5;
}

void StateTeleport(_BOSS *b, Frame &f) {
    if (b->AcLock == 0) {
        MakeAfuro(&f.fow, &b->wRot, &b->AcLock, &b->Action, &b->fASize);
        AddMove(b, f);
    } else if (b->AcLock == 1) {
        // The body scale in HW_Rot (1 from Choose) falls at 0.02 and is gone after 50 frames; the
        // afro at 0.01 takes 100, and its reaching 0 triggers the jump.
        b->fASize = std::max(0.0f, b->fASize - 0.01f);
        b->HW_Rot = std::max(0.0f, b->HW_Rot - 0.02f);
        if (b->fASize == 0.0f) {
            b->AcLock = 2;
            b->vSub = SpotNearHero(f.hero);
            b->vPos = b->vSub;
            b->wRot = 0.0f;
        }
    } else if (b->AcLock == 2) {
        // Growing back takes 25 frames for the afro and 125 for the body; the clamps let both
        // reach exactly 1, which the end test needs.
        b->fASize = std::min(1.0f, b->fASize + 0.04f);
        b->HW_Rot = std::min(1.0f, b->HW_Rot + 0.008f);
        if (b->fASize == 1.0f && b->HW_Rot == 1.0f) {
            b->bType = b->AcLock = b->Action = 0;
        }
    }
    D3DXMATRIX P = Trans(0.0f, -3.5f, -2.0f), Pinv = Trans(0.0f, 3.5f, 2.0f);
    if (b->AcLock == 1 || b->AcLock == 2)
        f.R = Scale(b->HW_Rot, b->HW_Rot, b->HW_Rot) * P * RotX(2.0f * b->wRot) * Pinv *
              RotY(b->fRot);
    else
        f.R = Pivot(RotX(2.0f * b->wRot), b->fRot);
    f.sound = 5;
}

void StateSuper(_BOSS *b, Frame &f, int16_t *Dam) {
    // In stages 1 to 3 the boss falls with a lighter pull, 0.045 against the usual 0.098.
    if (b->AcLock >= 1 && b->AcLock <= 3) Boss_Gravity(&b->vPos, &b->fFall, b->G_Height, 0.045f);
    switch (b->AcLock) {
    case 0:
        ++b->Action;
        GrowRing(b);
        if (b->wRot > 10.0f * b->fFall) {
            b->AcLock = 1;
            b->Action = 0;
            b->fFall = b->wRot = 0.0f;
            SparkInit();
            SetBossMotionType(6);
            f.sound = 1;
        }
        break;
    case 1:
        b->fASize += 0.01f;
        // The fireball grows by 0.01 a frame to 0.2, taking 20 frames.
        if (b->fASize > 0.2f) {
            b->fASize = 0.2f;
            b->AcLock = 2;
            SetBossMotionType(7);
        }
        f.sound = 5;
        break;
    case 2: {
        f.fow.z = b->wRot;
        short side = 0;
        float ang = 0.0f;
        Chase2(b->mPos, f.hero, &side, &ang);
        // The boss turns toward the hero only when it is more than 10° off.
        if (ang > 10.0f) UpDateRot(&b->fRot, ang * float(side));
        b->vPos += Turned(f.fow, RotY(b->fRot));
        ++b->Action;
        // The speed gain grows with Action: 0.1, 0.3, 0.6 and so on, so by Action 8 the charge is
        // capped at 3 a frame.
        b->wRot = std::min(3.0f, b->wRot + 0.1f * float(b->Action));
        if (GetLenXZ(f.hero.x, f.hero.z, b->vPos.x, b->vPos.z) < 8.0f) {
            b->AcLock = 3;
            b->Action = 0;
            b->fFall = b->wRot = 0.0f;
            SetBossMotionType(8);
            b->SubCount = 0;
        }
        f.sound = 5;
        break;
    }
    case 3:
        if (++b->Action > 10) {
            f.sound = 4;
            UpDateRot(&b->fRot, -27.0f);
            b->AcLock = 4;
            b->Action = 0;
            b->wRot = 0.0f;
            b->fFall = 4.0f;
            // Damage lands only if the hero is within 10 on the frame of the blow, and then only
            // once per charge.
            if (GetLen(f.hero, b->vPos) < 10.0f) {
                *Dam = 1000; // the one blow that is set, not added
                SuperAttack = 1;
                b->SubCount = 1;
            }
        }
        break;
    case 4:
        // Bombs go off two slots per frame. Once Action passes E1Num, the boss turns into bType 6
        // with Action 9, which Boss1_Render draws as the fireball.
        if (b->Action <= E1Num) {
            Boss_BombPair(b->Action, b->vPos);
            b->Action = short(b->Action + 2);
        }
        // The camera effect runs for Action 0 to 10, six frames, and only after a blow that hit.
        if (b->Action <= 10 && b->SubCount == 1) Cam.sEffect = 1;
        GrowRing(b);
        if (b->Action > E1Num) {
            b->bType = 6;
            b->Action = 9;
            b->wRot = b->fASize = 0.0f;
            b->AcLock = b->SubCount = 0;
            f.sound = 4;
            SetBossMotionType(10);
            SparkEnd();
        }
        break;
    default:
        break;
    }
    if (b->bType == 9 && b->AcLock >= 1) {
        // The fireball sits in the right hand.
        D3DXMATRIX mHand;
        D3DXVECTOR3 hand(3.1f, 0.5f, 2.5f);
        // vSub follows the right hand every frame, and Boss1_Effect draws the sparks from there.
        D3DXVec3TransformCoord(&b->vSub, &hand, GetBossMotionMatrix(&mHand, 2));
    }
    f.R = RotY(b->fRot);
}

void StateVolley(_BOSS *b, Frame &f) {
    if (b->Action > 0) {
        // Every frame the first free slot below Action gets a missile, refilling slots whose
        // missiles have ended.
        for (int i = 0; i < b->Action && i < E1Num; ++i)
            if (En[i].Type == etype::kFree) {
                Missile_init(&En[i], b->vPos, b->fRot, b->bType);
                f.sound = 6;
                break;
            }
    }
    // Every eighth frame the slot at Action is filled and Action moves on. Passing E1Num - 1
    // finishes one volley.
    if (++b->AcLock > 7) {
        b->AcLock = 0;
        if (b->Action < E1Num && En[b->Action].Type == etype::kFree)
            Missile_init(&En[b->Action], b->vPos, b->fRot, b->bType);
        if (++b->Action > E1Num - 1) {
            b->Action = 0;
            if (++b->SubCount > 2) {
                b->bType = 0;
                SetBossMotionType(2);
            }
        }
    }
    f.R = RotY(b->fRot);
}

void StateWindmill(_BOSS *b, Frame &f) {
    // Action counts up to the length Choose put in AcLock.
    if (++b->Action > b->AcLock) {
        b->bType = 0;
        b->Action = 0;
        b->AcLock = -1;
        SetBossMotionType(12);
    }
    f.R = RotY(b->fRot);
}

void StateSquashed(_BOSS *b, Frame &f) {
    Boss_Gravity(&b->vPos, &b->fFall, b->G_Height, 0.045f);
    // The squash waits until the boss stands on the ground.
    if (b->AcLock == 0 && b->vPos.y == b->G_Height) b->AcLock = 1;
    // The height scale is 0.5 + sin(wRot°): 1 at 30, about 0.41 at -5. The squash takes 15 frames
    // down, Fly frames held, then 24 frames back past 30.
    f.R = Scale(1.0f, 0.5f + gm::sinf(b->wRot * kDeg), 1.0f) * RotY(b->fRot);
    switch (b->AcLock) {
    case 1:
        b->wRot -= 2.5f;
        if (b->wRot < -5.0f) b->AcLock = 2;
        break;
    case 2:
        if (++b->Action > b->Fly) {
            b->AcLock = 3;
            b->Fly = 0;
        }
        break;
    case 3:
        b->wRot += 1.5f;
        if (b->wRot > 30.0f) {
            b->bType = b->AcLock = b->Action = 0;
            b->wRot = 0.0f;
        }
        break;
    default:
        break;
    }
}

void StateDeathBombs(_BOSS *b) {
    if (b->Action == 0) {
        // First the afro swells slowly in fire, then the bombs.
        b->bType = 5;
        b->wRot = b->fASize = 0.0f;
        // The first bomb goes in slot 0; the pairs below start at slot 1.
        if (E1Num > 0) MBom_Init(&En[0], b->vPos);
        b->Action = 1;
        return;
    }
    if (b->Action <= E1Num) Boss_BombPair(b->Action, b->vPos);
    // Action climbs 1, 3, 5 and on, so bFlg becomes 5 twenty frames after the first pair, whether
    // or not slots remain for bombs.
    b->Action = short(b->Action + 2);
    if (b->Action > 40) b->bFlg = 5;
}

} // namespace boss1
