// Boss 3's states: turning and choosing, the shrink, each attack from its start to its end,
// and the death.
#include "boss/boss3_states.h"

#include "core/globals.h"
#include "audio/sound.h"
#include "effects/spark.h"
#include "enemy/enemy_weapon.h"
#include "math/collision.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "stage/camera.h"

#include <algorithm>
#include <cstdlib>

namespace boss3 {

namespace {

constexpr float kDeg = gm::DegToRad;

// Back to turning and choosing; each attack clears what it used.
void EndAttack(_BOSS *b) {
    b->bType = kTurn;
    b->AcLock = b->Action = 0;
}

// The ship turns toward the hero at most `limit` degrees a frame; the mouse chase decides
// when it turns at all (the hero well off the bow but not behind it).
void TurnToHero(_BOSS *b, Frame &f, float limit) {
    float turn = 0.0f;
    if (f.d > 4.0f) {
        const int16_t action = int16_t(7 + std::rand() % 3);
        Enemy_Chase(b->mPos, f.hero, &turn, action);
    }
    turn = std::clamp(turn, -limit, limit);
    UpDateRot(&b->fRot, turn);
    f.R = RotY(b->fRot);
}

// The cap flips open over the gun bay; every weapon of the head and the bay starts so.
void OpenCap(_BOSS *b) {
    InitBossMotion(b->mPos);
    SetBossMotionType(17);
}

} // namespace

D3DXMATRIX RotY(float deg) {
    D3DXMATRIX m;
    MatRotY(&m, deg * kDeg);
    return m;
}

D3DXVECTOR3 ShipPoint(const _BOSS *b, float x, float y, float z) {
    D3DXVECTOR3 p(x * b->fScale, y * b->fScale, z * b->fScale);
    D3DXMATRIX R = RotY(b->fRot);
    D3DXVec3TransformCoord(&p, &p, &R);
    return b->vPos + p;
}

D3DXVECTOR3 GunBay(const _BOSS *b) {
    return b->vPos + D3DXVECTOR3(0.0f, 145.6f * b->fScale, 139.8f * b->fScale);
}

bool InRing(const _BOSS *b, const Frame &f) {
    const float dy = f.hero.y - b->vPos.y;
    const float r = b->wRot / 2.0f;
    return dy > -2.0f && dy < 2.0f && r - 40.0f < f.d && f.d < r;
}

// ---- choosing the next attack --------------------------------------------------------------

void Choose(_BOSS *b, Frame &f) {
    int c = std::rand() % 20;
    if ((f.d >= 100.0f || bLEVEL >= 1) && c > 14) c = 2 + std::rand() % 5;
    if (f.d <= 10.0f && bLEVEL >= 1) c = 8; // too close: the ring throws the hero off
    if (bLEVEL == 2) {
        if (SuperAttack == 0) {
            c = 21;
            SuperAttack = 1;
        } else if (std::rand() % 15 == 0 && c > 10) {
            c = 21;
            SuperAttack = 2;
        }
    }
    if (b->SubCount == 0) c = 25; // nothing before the ship has shrunk to fighting size

    switch (c) {
    case 0:
    case 1: {
        D3DXVECTOR3 axis;
        if (!(Chase(b->mPos, f.hero, &axis) < 60.0f)) break; // only at a hero ahead
        InitBossMotion(b->mPos);
        SetBossMotionType(15); // the drill spins until the next motion starts afresh
        b->bType = kDrill;
        b->AcLock = b->Action = 0;
        b->wRot = 0.0f;
        break;
    }
    case 2:
    case 3:
    case 4:
        // The guns fire from the boss's slots, so only when every one of them is free.
        if (!Boss_SlotsFree(0)) break;
        OpenCap(b);
        b->bType = kGatling;
        b->AcLock = b->Action = 0;
        b->Fly = std::rand() % 5 < 3 ? 0 : 1;
        break;
    case 5:
    case 6:
        if (!Boss_SlotsFree(0)) break;
        b->Fly = std::rand() % 3 == 0 ? 12 : 10;
        OpenCap(b);
        f.cry = 2;
        b->bType = kMissiles;
        b->Action = b->AcLock = 0;
        break;
    case 7:
        if (!Boss_SlotsFree(0)) break;
        OpenCap(b);
        b->bType = kLasers;
        b->AcLock = b->Action = 0;
        break;
    case 8:
    case 9:
        b->bType = kRing;
        b->AcLock = b->Action = 0;
        b->wRot = 0.0f;
        b->fFall = float((20 + std::rand() % 10) * 50); // how far the ring runs
        f.sound = 4;
        break;
    case 10:
    case 11:
        b->bType = kThunder;
        b->AcLock = b->Action = 0;
        SparkInit();
        break;
    case 12:
    case 13:
        b->bType = kCreeping;
        b->AcLock = b->Action = 0;
        b->vSub = b->vPos;
        break;
    case 14:
        b->bType = kMarkers;
        b->AcLock = b->Action = 0;
        break;
    case 21:
        OpenCap(b);
        b->bType = kFireball;
        b->wRot = 0.0f;
        b->AcLock = b->Action = 0;
        b->fASize = 0.0f;
        break;
    case 25:
        b->bType = kShrink;
        break;
    default:
        break;
    }
}

// ---- the states ----------------------------------------------------------------------------

void StateTurn(_BOSS *b, Frame &f, int16_t *Dam) {
    Enemy_MovePattern(&b->Action, &b->AcLock, b->Fly, b->Wall);
    TurnToHero(b, f, 0.5f);
    if (Pos_Check2(f.hero, &b->vPos)) *Dam += 1;
    // The giant ship drops in hard; once down the fall speed stays one step, below 0.8.
    Boss_Gravity(&b->vPos, &b->fFall, b->G_Height, 0.698f);
    if (b->fFall < 0.8f) Choose(b, f);
}

void StateDrill(_BOSS *b, Frame &f) {
    short side = 0;
    float ang = 0.0f;
    Chase2(b->mPos, f.hero, &side, &ang);
    UpDateRot(&b->fRot, std::min(ang, 0.5f) * float(side));
    if (++b->AcLock > 250) {
        EndAttack(b);
        b->wRot = 0.0f;
    }
    f.R = RotY(b->fRot);
    f.sound = 1;
}

void StateGatling(_BOSS *b, Frame &f) {
    if (++b->AcLock > 5) {
        b->AcLock = 0;
        Gat_Init(&En[b->Action], b->vPos, b->fRot, f.hero, b->fScale, b->Fly);
        if (++b->Action > E1Num - 1) {
            SetBossMotionType(18); // the cap shuts
            b->bType = b->Action = b->Fly = 0;
        } else {
            f.sound = 6;
        }
    }
    // The gatling slot count lives in Action, so the ship turns without the roaming pattern.
    TurnToHero(b, f, 0.6f);
}

void StateMissiles(_BOSS *b, Frame &f) {
    f.R = RotY(b->fRot);
    const D3DXVECTOR3 from = ShipPoint(b, 0.0f, 145.6f, 139.8f);
    Missile_init(&En[b->Action], from, b->fRot, b->Fly);
    // Half the slots in a salvo while calm, all of them once angry.
    const int16_t last = bLEVEL >= 1 ? int16_t(E1Num - 1) : int16_t(E1Num / 2);
    if (++b->Action > last) {
        b->bType = b->Action = b->Fly = 0;
        SetBossMotionType(18);
    } else {
        f.sound = 6;
    }
}

void StateLasers(_BOSS *b, Frame &f) {
    const D3DXVECTOR3 from = GunBay(b);
    switch (b->AcLock) {
    case 0: {
        const short color = short(std::rand() % 3);
        for (short i = 0; i < 12; ++i)
            HLazer_Init(&En[i], from, b->fRot, f.hero, i, color);
        b->AcLock = 1;
        break;
    }
    case 1:
        if (++b->Action > 10) b->AcLock = 2;
        break;
    case 2: {
        const short color = short(std::rand() % 3);
        for (short i = 12; i < 24; ++i)
            HLazer_Init(&En[i], from, b->fRot, f.hero, short(i - 12), color);
        SetBossMotionType(18);
        EndAttack(b);
        break;
    }
    default:
        break;
    }
    f.R = RotY(b->fRot);
}

void StateRing(_BOSS *b, Frame &f) {
    ++b->Action;
    // The ring speeds up with the frame count; cos(2 wRot) only ripples its pace.
    float g = float(b->Action) * 0.1f - gm::cosf(2.0f * b->wRot * kDeg);
    if (g < 0.0f) g = 0.1f;
    b->wRot += 3.0f * g;
    if (b->wRot > 10.0f * b->fFall) {
        EndAttack(b);
        b->fFall = b->wRot = 0.0f;
    }
    f.R = RotY(b->fRot);
}

void StateFireball(_BOSS *b, Frame &f, int16_t *Dam) {
    switch (b->AcLock) {
    case 0:
        b->vSub = ShipPoint(b, 0.0f, 150.6f, 139.8f);
        b->AcLock = 1;
        break;
    case 1: // charging in the open bay
        b->fASize += 0.01f;
        if (b->fASize > 1.0f) {
            b->fASize = 1.0f;
            b->AcLock = 2;
            PSound(5);
        } else {
            f.sound = 5;
        }
        break;
    case 2: {
        // The first fireball of the anger homes in fast; a later one at a sixth of the pace.
        const float k = SuperAttack == 1 ? 0.3f : 0.05f;
        b->vSub += (f.hero - b->vSub) * k;
        if (GetLen(b->vSub, f.hero) < 10.0f) {
            b->AcLock = 3;
            Cam.sEffect = 4; // the long pull-back: the world waits while it plays
            b->Fly = 1;
            *Dam += 250;
            b->wRot = 0.0f;
            break;
        }
        const short cx = MapCheckX(&b->vSub.x, 7.5f);
        const short cz = MapCheckZ(&b->vSub.z, 7.5f);
        if (cx != 0 || cz != 0 || b->vSub.y < -2.0f) {
            b->AcLock = 3;
            b->Fly = 0;
            b->wRot = 0.0f;
        }
        break;
    }
    case 3: // the explosion
        if (b->wRot == 0.0f) f.sound = 4;
        if (b->Fly == 1) *Dam = 100; // the hero burns in it
        if (b->fASize != 0.0f) {
            b->fASize += 3.0f;
            if (b->fASize > 40.0f) b->fASize = 0.0f;
        }
        b->wRot += 0.25f;
        if (7.0f * b->wRot > 255.0f) {
            b->AcLock = 4;
            if (b->Fly == 1) Cam.sEffect = 5; // the eye comes back
        }
        break;
    case 4:
        if (++b->Action > 100) {
            EndAttack(b);
            b->wRot = 0.0f;
        }
        break;
    default:
        break;
    }
    f.R = RotY(b->fRot);
}

void StateThunder(_BOSS *b, Frame &f) {
    if (b->AcLock == 0) {
        // One bolt a frame, in every free slot.
        if (En[b->Action].Type == etype::kFree) {
            Thunder_Init(&En[b->Action]);
            f.cry = 5;
        }
        if (++b->Action > E1Num) {
            b->AcLock = 1;
            b->Action = 0;
        }
    } else {
        // Ten rounds of 26 frames of crackling.
        if (++b->Action > 25) {
            b->Action = 0;
            ++b->AcLock;
        }
        if (b->AcLock > 10) {
            b->bType = b->AcLock = 0;
            SparkEnd();
        }
        f.sound = 5;
    }
    f.R = RotY(b->fRot);
}

void StateCreeping(_BOSS *b, Frame &f) {
    if (b->AcLock == 0) {
        // The glow creeps after the hero on the floor while it brightens, then bursts.
        b->vSub.x += (f.hero.x - b->vSub.x) * 0.1f;
        b->vSub.z += (f.hero.z - b->vSub.z) * 0.1f;
        if (++b->Action > 255) {
            b->Action = 255;
            b->AcLock = 1;
            FireInit();
            f.sound = 4;
        }
    } else if (b->AcLock <= 49) {
        ++b->AcLock;
    } else if (--b->Action <= 0) {
        EndAttack(b);
        b->vSub = b->vPos;
    }
    f.R = RotY(b->fRot);
}

void StateMarkers(_BOSS *b, Frame &f) {
    if (b->AcLock == 0) {
        for (int i = 0; i < E1Num; ++i) {
            _Enemy &e = En[i];
            if (e.Type != etype::kFree) continue;
            e.Type = etype::kFireMarker;
            e.Fly = e.AcLock = e.Action = 0;
            const float x = float(20 + std::rand() % 655);
            const float z = float(20 + std::rand() % 735);
            e.vPos = D3DXVECTOR3(x, 0.0f, z);
        }
        b->AcLock = 1;
    } else if (b->AcLock == 1) {
        if (++b->Action > 255) {
            b->Action = 255;
            b->AcLock = 2;
            FireInit();
            f.sound = 4;
        }
    } else if (b->AcLock <= 50) {
        ++b->AcLock;
    } else if (--b->Action <= 0) {
        EndAttack(b);
    }
    f.R = RotY(b->fRot);
}

void StateShrink(_BOSS *b, Frame &f) {
    b->fScale -= 0.01f;
    if (b->fScale < 0.1f) {
        b->fScale = 0.1f;
        b->SubCount = 1;
        b->bType = kTurn;
    }
    f.R = RotY(b->fRot);
}

void StateDeath(_BOSS *b, Frame &f) {
    if (b->AcLock == 0) {
        // The ship's flash swells and fades first, then the bombs.
        if (b->wRot == 0.0f) f.sound = 4;
        b->wRot += 0.25f;
        if (7.0f * b->wRot > 255.0f) b->AcLock = 1;
    } else {
        if (b->Action <= E1Num) Boss_BombPair(b->Action, b->vPos);
        b->Action = short(b->Action + 2);
        if (b->Action > 40) b->bFlg = 5;
    }
    // No rotation: the head, the cap and the drill vanish; the hull is drawn without it.
}

} // namespace boss3
