#include "player/jiki.h"

#include "core/input.h"
#include "audio/sound.h"
#include "effects/smoke.h"
#include "math/collision.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "player/attack.h"
#include "player/jet.h"
#include "player/motion.h"
#include "player/weapon.h"
#include "stage/camera.h"
#include "stage/map.h"

#include <cstdlib>

_JIKI Jiki;

int16_t SkinAnim = 0;
int16_t sc = 0;
float scale = 1.0f;
float xFow = 0.0f, zFow = 0.0f;
int32_t PiyoDam = 0;
int16_t StatusLock = 0;
int16_t W_Change = 0;
int16_t W_Command = 0;

namespace {

constexpr float kGravity = 0.098f;

// Gravity and landing, shared by the normal and the dizzy frame. Returns the vertical step.
float Fall(_JIKI *j, float moveY) {
    moveY -= 0.1f + j->fFoll;
    if (j->vPos.y + moveY < j->G_Height) {
        moveY = j->G_Height - j->vPos.y;
        if (j->fFoll > 0.2f) Smoke_Init(D3DXVECTOR3(j->vPos.x, j->G_Height - 2.0f, j->vPos.z));
        j->fFoll = 0.0f;
        if (j->sJump == 1) {
            j->sJump = 0;
            j->vPow.y = 0.0f;
        }
        if (j->sBoost == 3) j->sBoost = 1;
        // Standing on the ground leaves no vertical momentum behind: one left over from a
        // cut-off boost or a continue would otherwise bounce the hero or hold him under the
        // floor for good.
        if (j->sBoost == 0) j->vPow.y = 0.0f;
    }
    j->fFoll += kGravity;
    // A long fall lands as a blow.
    if (j->fFoll > 2.0f) j->sAttack = 11;
    return moveY;
}

void Jump(_JIKI *j) {
    j->vPow.y = 2.5f;
    j->sJump = 1;
    PSound(0);
}

// The end of a boost: its forward speed carries on as momentum.
void EndBoost(_JIKI *j, float walkZ) {
    j->sBoost = 0;
    j->vPow.y = 0.0f;
    j->fFoll = 0.0f;
    j->vPow.z = walkZ + 1.0f;
}

void TurnInput(_JIKI *j, int16_t lock, float *turn, int16_t *lr) {
    if (KeyPush(KEY_LEFT)) {
        *lr = -1;
        *turn -= float(2 - lock);
        if (Cam.sTurnTime == 0) Cam.sTurnTime = 1;
        Cam.sTurnLR = -1;
        if (W_Command == 1) W_Command = 2;
    }
    if (KeyPush(KEY_RIGHT)) {
        *lr = 1;
        *turn += float(2 - lock);
        if (Cam.sTurnTime == 0) Cam.sTurnTime = 1;
        Cam.sTurnLR = 1;
        if (W_Command == 0) W_Command = 1;
    }
    // Confusion reverses the hero, not what the camera and the command detector saw.
    if (j->sStatus == 2) {
        *turn = -*turn;
        *lr = int16_t(-*lr);
    }
    if (*lr == 0) W_Command = 0;
}

void Lean(int16_t lr) {
    float &roll = mBody[1].Rot[2];
    if (lr == -1) {
        roll -= 0.5f;
        if (roll < -10.0f) roll = -10.0f;
    } else if (lr == 1) {
        roll += 0.5f;
        if (roll > 10.0f) roll = 10.0f;
    } else if (roll > -0.5f && roll < 0.5f) {
        roll = 0.0f;
    } else {
        roll += roll > 0.0f ? -0.5f : 0.5f;
    }
}

// The jump/boost button, held or not. walkZ is the forward input's share of move.z.
void BoostButton(_JIKI *j, int16_t lock, int16_t lr, D3DXVECTOR3 *move, float walkZ) {
    if (KeyPush(KEY_BOOST)) {
        if (lock != 0) return;
        if (j->sBoost == 0) ++j->sBoostCount;
        if (j->sEnergy == 0) {
            // Without energy the button only jumps, at once, even off a ledge.
            if (j->sBoost == 0 && j->sJump == 0) Jump(j);
            j->sBoostCount = 0;
        }
        if (lr != 0 && j->sBoostCount > 5 && j->sBoostCount <= 10) {
            // Side dash.
            Boost_Set(j->mPos);
            j->sBoost = 1;
            j->vPow.x = 2.0f * float(lr);
            j->sBoostCount = 0;
        }
        if (j->sBoost != 0 || j->sBoostCount > 10) {
            if (j->sBoost != 0 || j->sEnergy > 50) {
                if (j->sBoost == 0) {
                    Boost_Set(j->mPos);
                    j->sBoost = 1;
                    j->vPow.z = 0.0f;
                    j->vPow.y = 0.0f;
                }
                if (move->z != 0.0f) {
                    move->z += 2.0f;
                    SkinAnim = 3;
                } else {
                    move->z += 1.0f;
                    SkinAnim = j->vPos.y == j->G_Height ? 1 : 2;
                }
                if (j->sBoost == 1) j->vPow.y = 0.0f;
                j->fFoll = 0.0f;
                j->sJump = 0;
                j->sBoostCount = 0;
            } else {
                j->sBoost = 0;
                j->sJump = 0;
                j->sBoostCount = 0;
            }
        }
        return;
    }
    if (j->sBoostCount > 0 && j->sBoostCount <= 10) {
        // A tap: a jump from the ground, or a level-off in the air.
        if (j->sBoost == 0 && j->sJump == 0 && j->fFoll < 0.1f) {
            j->vPow.y = 2.5f;
            j->sJump = 1;
            j->sBoostCount = 0;
            PSound(0);
        } else if (j->sBoost != 0) {
            j->vPow.y = 0.0f;
            j->sJump = 0;
        }
    }
    if (j->sBoost != 0) EndBoost(j, walkZ);
}

void PowerMode(_JIKI *j) {
    if (j->sStatus < 10 && j->sHp <= 80 && j->sEnergy == 0) {
        if (std::rand() % 2 == 0) {
            j->sStatus = 1000;
            j->sEnergy = int16_t(j->sEnergy + 50);
        }
    }
    if (j->sStatus >= 10) {
        j->sStatus = int16_t(j->sStatus - std::rand() % 2);
        if (j->sStatus <= 10) j->sStatus = 0;
    }
}

void Energy(_JIKI *j) {
    j->sEnergy = int16_t(j->sEnergy + (j->sStatus > 10 ? 3 : 1));
    if (j->sEnergy > 500) j->sEnergy = 500;
    if (j->sBoost != 0) j->sEnergy = int16_t(j->sEnergy - 2);
    if (j->sEnergy <= 0) {
        if (j->sStock > 0) {
            j->sStock -= 1;
            j->sEnergy = 250;
        } else {
            j->sEnergy = 0;
        }
    }
}

void WorldMatrix(_JIKI *j) {
    scale = SkinAnim == 0 ? 1.0f + 0.02f * gm::sinf(float(sc) * gm::DegToRad) : 1.0f;
    sc = int16_t(sc + 8);
    if (sc > 360) sc = int16_t(sc - 360);
    // The hero breathes by stretching about a point 2.25 below his origin.
    D3DXMATRIX up, s, down, r, t;
    MatTrans(up, 0.0f, 2.25f, 0.0f);
    MatScale(s, 1.0f, scale, 1.0f);
    MatInv(down, up);
    MatRotY(r, j->fRot * gm::DegToRad);
    MatTrans(t, j->vPos.x, j->vPos.y, j->vPos.z);
    j->mPos = up * s * down * r * t;
}

void NormalFrame(_JIKI *j, D3DXVECTOR3 BPos) {
    D3DXVECTOR3 move(0.0f, 0.0f, 0.0f);
    float turn = 0.0f;
    int16_t fwd = 0, lr = 0;

    SkinAnim = 0;
    j->sAttack = 0;
    j->Dam.sDam = 0;
    // Climbing and diving are decided afresh from this frame's keys.
    if (j->sBoost != 0) j->sBoost = 1;

    if (KeyPush(KEY_PREV) && W_Change == 0) {
        W_Change = 1;
        Weapon_Change(0);
    }
    if (KeyPush(KEY_NEXT) && W_Change == 0) {
        W_Change = 1;
        Weapon_Change(1);
    }
    if (!KeyPush(KEY_PREV) && !KeyPush(KEY_NEXT)) W_Change = 0;

    if (KeyPush(KEY_ATTACK)) {
        if (j->sEnergy != 0) Weapon_Start(&j->sEnergy, &j->sStock, j->sStatus, W_Command);
    } else {
        Weapon_Start2(j->vPos, j->fRot, &j->sEnergy);
    }

    int16_t lock =
        Weapon_Motion(&j->sAttack, j->vPos, j->fRot, j->G_Height, &j->sEnergy, &j->sStock);
    if (lock != 0) {
        j->sBoostCount = j->sJump = j->sBoost = 0;
        j->vPow = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }

    float walkZ = 0.0f;
    if (lock == 0) {
        if (KeyPush(KEY_UP)) fwd = 1;
        if (KeyPush(KEY_DOWN)) fwd = -1;
        if (j->sStatus == 2) fwd = int16_t(-fwd);
        if (fwd == 1) {
            Up(&move.z, &j->vPow.y, &j->sBoost);
            walkZ = move.z;
        } else if (fwd == -1) {
            Down(&j->vPow.y, j->fFoll, &j->sBoost, &j->sQuick);
        }
    }

    move.y = Fall(j, move.y);

    TurnInput(j, lock, &turn, &lr);
    Lean(lr);
    BoostButton(j, lock, lr, &move, walkZ);

    if (j->sQuick != 0) {
        Cam.sTurnLR = -1;
        if (j->sQuick <= 6) {
            turn -= 30.0f;
            ++j->sQuick;
        } else if (++j->sQuick > 40) {
            j->sQuick = 0;
        }
    }

    if (j->sStatus > 10) turn *= 1.2f;

    if (Cam.sLock == 2 && GetLen(j->vPos, BPos) > 5.0f) {
        short side = 0;
        float angle = 0.0f;
        Chase2(j->mPos, BPos, &side, &angle);
        if (angle > 10.0f) angle = 10.0f;
        if (angle > 5.0f) turn = angle * float(side);
    }

    j->fRot += turn;
    if (turn == 0.0f) {
        // The camera's yaw moves by the same turn so that it does not swing round.
        while (j->fRot < 0.0f) {
            j->fRot += 360.0f;
            Cam.fRot += 360.0f;
        }
        while (j->fRot > 360.0f) {
            j->fRot -= 360.0f;
            Cam.fRot -= 360.0f;
        }
    }

    Booster(&j->vPow.z);
    Booster(&j->vPow.x);

    if (j->sJump != 0 && j->sBoost == 0) {
        j->vPow.y -= kGravity;
        if (j->vPos.y + j->vPow.y < j->G_Height) {
            j->vPow.y = 0.0f;
            j->sJump = 0;
        }
    }

    move += j->vPow;
    if (j->sStatus == 3) move *= 0.2f;
    D3DXMATRIX r;
    MatRotY(r, j->fRot * gm::DegToRad);
    D3DXVec3TransformCoord(&move, &move, &r);
    j->vPos += move;
    MapCheckXYZ(&j->vPos, 1.0f);

    WorldMatrix(j);
    SetMotions(j->mPos, j->fRot);
    Weapon_Set();
    if (j->sAttack > 0) SetAttackRot(j->fRot);

    Map_Ray_Jiki(&j->vPos, j->fRot, &j->G_Height, &move);
    xFow = move.x;
    zFow = move.z;

    PowerMode(j);

    // A boost cut off by an empty tank ends as a release does, so its climb or dive speed
    // does not outlive it.
    if (j->sEnergy <= 0 && j->sBoost != 0) EndBoost(j, walkZ);
    if (j->sBoost != 0) Boost_Update(j->mPos);

    StatusUpDate(&j->sStatus, j->Dam.sDam);
    Energy(j);

    if (j->sAttack != 0) W_Command = 0;
    if (j->sBoost != 0) PSound(10);
    if (j->vPow.y > 0.0f) SkinAnim = 2;
}

void DeathFrame(_JIKI *j) {
    j->sAttack = 0;
    j->Dam.sDam = 0;
    PiyoDam = 0;
    auto burstOffset = [j] {
        j->fFoll = float(std::rand() % 3 + 1);
        if (std::rand() % 2 == 0) j->fFoll = -j->fFoll;
    };
    if (j->sStatus == -1) {
        j->sBoost = j->sBoostCount = j->sJump = 0;
        j->sStatus = -2;
        burstOffset();
        MShout(3);
        return;
    }
    if (j->sStatus != -2) return;
    // sJump divides the frames by three, sBoostCount is the explosion's frame and sBoost
    // counts the bursts of one cycle.
    if (++j->sJump <= 2) return;
    j->sJump = 0;
    ++j->sBoostCount;
    if (j->sBoostCount <= 14) return;
    ++j->sBoost;
    if (j->sBoost <= 5) {
        burstOffset();
        MShout(3);
    } else {
        j->sBoostCount = j->sBoost = 0;
        j->fFoll = 0.0f;
    }
}

} // namespace

void Jiki_Init(_JIKI *jiki) {
    jiki->vPos = D3DXVECTOR3(0.0f, 100.0f, 0.0f);
    jiki->vPow = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    MatTrans(jiki->mPos, 0.0f, 100.0f, 0.0f);
    jiki->fFoll = 0.0f;
    jiki->fRot = 0.0f;
    jiki->G_Height = 1.55f;
    jiki->sHp = 500;
    jiki->sEnergy = 500;
    jiki->KO_Count = 0;
    jiki->sQuick = jiki->sJump = jiki->sBoostCount = jiki->sStatus = jiki->sAttack = 0;
    jiki->sStock = 0;
    // A boost running when the last stage ended must not carry into this one.
    jiki->sBoost = 0;
    jiki->Dam = _DAMAGE{};
    // Blows taken before a game was quit must not bring the next game's first dizzy spell
    // closer.
    PiyoDam = 0;
    Init_Motion();
    Weapon_DefMotion();
}

void Up(float *fz, float *fy, int16_t *Boost) {
    *fz += 0.48f;
    SkinAnim = 1;
    if (*Boost != 0) {
        // Forward while boosting also dives.
        *fy -= 0.025f;
        if (*fy < -1.0f) *fy = -1.0f;
        *Boost = 3;
    }
}

void Down(float *fy, float Foll, int16_t *Boost, int16_t *Quick) {
    if (*Quick != 0) return;
    if (*Boost == 0) {
        if (Foll < 0.196f && !KeyPush(KEY_LEFT) && !KeyPush(KEY_RIGHT)) *Quick = 1;
        return;
    }
    *fy += 0.025f;
    if (*fy > 1.5f) *fy = 1.5f;
    if (*Boost != 3) *Boost = 2;
}

void StatusUpDate(int16_t *Status, int16_t sDam) {
    if (*Status == 0 || *Status == 1000) {
        StatusLock = 0;
    } else if (StatusLock == 0) {
        int v = sDam * 3 + 150;
        StatusLock = int16_t(v > 500 ? 500 : v);
    } else if (--StatusLock == 0) {
        *Status = 0;
    }
}

void StatusMain(_JIKI *j) {
    j->sAttack = j->sBoost = j->sJump = 0;
    float moveY = Fall(j, 0.0f);
    j->vPos.y += moveY;
    j->fRot += 4.0f;
    D3DXMATRIX r, t;
    MatRotY(r, j->fRot * gm::DegToRad);
    MatTrans(t, j->vPos.x, j->vPos.y, j->vPos.z);
    j->mPos = r * t;
    SetMotions(j->mPos, j->fRot);
    if (++j->sEnergy > 500) j->sEnergy = 500;
    StatusUpDate(&j->sStatus, j->Dam.sDam);
    if (j->sStatus == 1) PSound(1);
}

void Jiki_Main(_JIKI *jiki, D3DXVECTOR3 BPos) {
    if (jiki->sStatus < 0)
        DeathFrame(jiki);
    else if (jiki->sStatus == 1)
        StatusMain(jiki);
    else
        NormalFrame(jiki, BPos);
}

void Jiki_Damage(_JIKI *jiki, D3DXVECTOR3 *vPow, int16_t *pHp, int16_t *Status, _DAMAGE *pDam) {
    if (*Status < 0) return;
    if (*Status == 1) {
        pDam->sDam = pDam->sFlash = pDam->sFlashTime = 0;
        return;
    }
    if (*Status > 10) {
        pDam->sDam = int16_t(float(pDam->sDam) * 0.5f);
        xFow = zFow = 0.0f;
        PiyoDam = 0;
    }
    const int16_t dam = pDam->sDam;
    D3DXVECTOR3 &vPos = jiki->vPos;
    if (dam > 10) vPos.z -= zFow * 1.2f;
    if (dam > 0) {
        // The hit cancels this frame's step.
        if (xFow > 0.0f) vPos.x -= xFow;
        if (zFow > 0.0f) vPos.z -= zFow;
    }
    if (dam > 10) {
        pDam->sFlash = 1;
        *pHp = int16_t(*pHp - dam / 5);
        if (*pHp < 0) {
            *pHp = 0;
            *Status = -1;
            Cam.sEffect = 3;
        }
    }
    if (dam > 15) {
        float k = float(dam) * 0.05f;
        if (k > 1.2f) k = 1.2f;
        // The step is in world axes and the momentum in the hero's own: turn it first.
        float r = jiki->fRot * gm::DegToRad;
        float s = gm::sinf(r), c = gm::cosf(r);
        float sx = xFow * c - zFow * s;
        float sz = xFow * s + zFow * c;
        vPow->x = -(sx + 0.1f * k) * k;
        vPow->z = -(sz + 0.1f * k) * k;
    }
    if (pDam->sFlash > 0) {
        if (++pDam->sFlashTime > 5) {
            pDam->sFlashTime = 0;
            if (++pDam->sFlash > 3) pDam->sFlash = 0;
        }
    }
    if (pDam->sFlash == 0) pDam->sFlashTime = 0;
    // A hero who has just died stays dead: dizziness and power mode are for the living.
    if (*Status >= 0 && *Status <= 10) {
        PiyoDam = (PiyoDam - 1 > 0 ? PiyoDam - 1 : 0) + dam;
        if (PiyoDam > 500) {
            *Status = *pHp <= 80 ? 1000 : 1;
            PiyoDam = 0;
        }
    }
}
