// How a roaming mouse moves: its actions, steering, the arena walls, keeping apart and the
// tilt onto a prop's surface.
#include "core/globals.h"
#include "enemy/enemy.h"
#include "math/collision.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"

#include <cstdlib>

namespace {

bool Climbing(int16_t Wall) {
    return Wall >= 3 && Wall <= 6;
}

// A mouse that lets go of a wall or meets one turns away from it, by the side it faces.
int16_t TurnAwayCode(float fRot) {
    return fRot < 180.0f ? 2 : 1;
}

} // namespace

void Enemy_MovePattern(int16_t *Action, int16_t *AcLock, int16_t Fly, int16_t Wall) {
    if (*AcLock == 0) {
        *Action = int16_t(std::rand() % 14);
        *AcLock = 1;
    } else {
        ++*AcLock;
        // A hovering mouse keeps its course longer.
        if (*AcLock > (Fly ? 35 : LockTime)) *AcLock = 0;
    }
    if (Wall == 1 || Wall == 2) {
        if ((*Action >= 0 && *Action <= 3) || (*Action >= 6 && *Action <= 9))
            *Action = int16_t(Wall + 3);
    }
}

void Enemy_Move(D3DXVECTOR3 *vFow, float *fRot, int16_t *Fly, int16_t eAction, int16_t *Wall,
                float *wRot) {
    bool walk = false;
    float dir = 0.0f;
    switch (eAction) {
    case 0:
    case 1:
    case 2:
        walk = true;
        break;
    case 3:
        dir = 1.0f;
        break;
    case 4:
        dir = -1.0f;
        break;
    case 5:
    case 6:
        walk = true;
        dir = 1.0f;
        break;
    case 7:
    case 8:
        walk = true;
        dir = -1.0f;
        break;
    case 9:
        if (Climbing(*Wall)) *Wall = 0;
        break;
    case 10:
        if (*Fly == 0 && *Wall == 0) {
            *Fly = 1;
            *wRot = 0.0f;
        }
        break;
    case 11:
        *Fly = 0;
        break;
    default:
        break; // 12, 13 stand
    }
    if (*Fly) walk = true;
    float climb = 0.0f;
    if (*Fly == 2) climb = eAction <= 6 ? 1.0f : (eAction <= 12 ? -1.0f : 0.0f);
    if (*Fly == 0) {
        *wRot += 5.0f;
        if (*wRot > 360.0f) *wRot -= 360.0f;
    }
    if (walk) vFow->z += 0.5f;
    if (climb > 0.0f) {
        vFow->y += 0.1f;
        vFow->z += 0.1f;
    } else if (climb < 0.0f) {
        vFow->y -= 0.2f;
        vFow->z -= 0.1f;
    }
    *fRot = (climb + 5.0f) * dir;
}

void Enemy_Chase(D3DXMATRIX mPos, D3DXVECTOR3 TargetPos, float *Rot, int16_t eAction) {
    if (std::rand() % 5 == 0) return;
    short side = 1;
    float ang = 0.0f;
    Chase2(mPos, TargetPos, &side, &ang);
    if (ang <= 40.0f) *Rot = 0.0f;
    if (ang > 35.0f) ang = 35.0f;
    if (ang > 10.0f && eAction >= 3 && eAction <= 8) *Rot = float(side) * ang;
}

void Enemy_HitWall(D3DXVECTOR3 *vPos, float fRot, int16_t *Wall, float *HW_Rot, int16_t *Fly,
                   int16_t *AcLock, float eSize) {
    float margin = eSize + (eSize - 1.0f) * 0.01f;
    int16_t cx = MapCheckX(&vPos->x, margin);
    int16_t cz = MapCheckZ(&vPos->z, margin);
    if (*Wall == 0) {
        if (cx) {
            *Wall = std::rand() % 3 == 0 ? cx : TurnAwayCode(fRot);
            *HW_Rot = fRot;
            *Fly = 0;
        } else if (cz) {
            *Wall = std::rand() % 3 == 0 ? cz : TurnAwayCode(fRot);
            *HW_Rot = 360.0f - fRot;
            *Fly = 0;
        }
    } else if (*Wall == 1 || *Wall == 2) {
        if (std::abs(*HW_Rot - fRot) > 90.0f) {
            *Wall = 0;
            *AcLock = 0;
        }
    } else if (*AcLock > 8) {
        // Round a corner onto the neighbouring wall.
        if ((*Wall == 5 || *Wall == 6) && cx) {
            *Wall = cx;
            *AcLock = 0;
        } else if ((*Wall == 3 || *Wall == 4) && cz) {
            *Wall = cz;
            *AcLock = 0;
        }
    }
    HitWallPlus(*vPos, fRot, Wall, HW_Rot, Fly);
}

void HitWallPlus(D3DXVECTOR3 vPos, float fRot, int16_t *Wall, float *HW_Rot, int16_t *Fly) {
    if (!Climbing(*Wall)) return;
    bool leave = false;
    switch (NowPlaying) {
    case 1:
        // The yard's fence and signboard: climbs end at their tops.
        if (*Wall == 3 || *Wall == 4)
            leave = vPos.z < 155.0f || vPos.y > 70.0f;
        else if (*Wall == 5)
            leave = vPos.y > 55.0f;
        else
            leave = vPos.y > 70.0f;
        break;
    case 2:
        leave = *Wall == 6 && vPos.y > 35.0f;
        break;
    case 3:
        leave = true; // open ground has nothing to climb
        break;
    default:
        break;
    }
    if (!leave) return;
    bool zWall = *Wall == 5 || *Wall == 6;
    *HW_Rot = zWall && NowPlaying != 3 ? 360.0f - fRot : fRot;
    *Wall = TurnAwayCode(fRot);
    *Fly = 0;
}

void En_Hits(D3DXVECTOR3 *v1, D3DXVECTOR3 v2, float *G_Height) {
    // Two mice on the very same point (every mouse of a hole is born on it) part like any
    // other pair; the caller leaves the mouse itself out by its slot.
    if (GetLen(*v1, v2) >= 1.2f) return;
    v1->x += v1->x + 0.3f > v2.x - 0.3f ? -0.3f : 0.3f;
    v1->z += v1->z + 0.6f > v2.z - 0.6f ? -0.6f : 0.6f;
    // Close enough to the other's back: stand on it.
    if (v1->y - 0.3f < v2.y + 0.2f) *G_Height = v2.y + 0.2f;
}

void VecControl(D3DXMATRIX *mRot, D3DXVECTOR3 n) {
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f), side(1.0f, 0.0f, 0.0f);
    D3DXVECTOR3 axis;
    Vec3Cross(&axis, up, n);
    // A level surface (or one facing straight down) gives no axis to turn about, and needs
    // no tilt: the orientation stays as it is.
    if (D3DXVec3LengthSq(&axis) < 1e-12f) return;
    float a = gm::acosf(Vec3Dot(up, n));
    D3DXQUATERNION q1, q1c, q, fwd(0.0f, 0.0f, 1.0f, 0.0f), wq, q2, qr;
    D3DXQuaternionRotationAxis(&q1, &axis, a);
    D3DXQuaternionConjugate(&q1c, &q1);
    D3DXQuaternionMultiply(&q, &q1c, &fwd);
    D3DXQuaternionMultiply(&wq, &q, &q1);
    D3DXVECTOR3 w(wq.x, wq.y, wq.z);
    float b = 1.5707964f - gm::acosf(Vec3Dot(side, w));
    D3DXQuaternionRotationAxis(&q2, &n, b);
    D3DXQuaternionMultiply(&qr, &q2, &q1);
    D3DXMATRIX m;
    D3DXMatrixRotationQuaternion(&m, &qr);
    *mRot = *mRot * m;
}
