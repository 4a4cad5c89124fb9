#include "stage/camera.h"
#include "boss/stage_boss.h"
#include "core/device.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "stage/map.h"

#include <algorithm>
#include <cmath>

_OMC Cam;
D3DXMATRIX mLockOn;
D3DXVECTOR3 vEyeClear(0.0f, 0.0f, 0.0f);
D3DXVECTOR3 vEyeNow(0.0f, 0.0f, 0.0f);

namespace {
constexpr float kDeg = 0.017453292f;

// The view's near plane lies 1 unit ahead of the eye; a surface nearer than that is cut open
// and shows what lies behind it, so the eye keeps this much room.
constexpr float kEyeRoom = 1.0f;
// Pulled in nearer the hero than this, the eye would stand in his head: it rises over him
// instead, to these elevations in turn (degrees; 0 keeps the camera's own), and settles back
// by kEyeSettle a frame.
constexpr float kEyeNearest = 1.0f;
constexpr float kEyeRises[4] = {0.0f, 45.0f, 65.0f, 89.0f};
constexpr float kEyeSettle = 3.0f;
float EyeRise = 0.0f;
// Once the way is clear again the eye eases back out by this much a frame.
constexpr float kEyeEaseOut = 0.25f;
// How far from the pivot the eye may stand this frame; any larger value means "as far as the
// camera puts it".
constexpr float kEyeFree = 1.0e6f;
float EyeReach = kEyeFree;
// Degrees below the view's centre at which a hero is still well inside the 60-degree view.
constexpr float kHeroInView = 20.0f;

// The elevation of v above the horizontal, in degrees.
float Elevation(const D3DXVECTOR3 &v) {
    return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) / kDeg;
}

// v turned up or down in its own vertical plane to the elevation `deg`, its length kept.
D3DXVECTOR3 Raised(const D3DXVECTOR3 &v, float deg) {
    const float len = D3DXVec3Length(&v), h = std::sqrt(v.x * v.x + v.z * v.z);
    const float r = deg * kDeg;
    if (!(h > 0.0f)) return D3DXVECTOR3(0.0f, len * std::sin(r), 0.0f);
    const float k = len * std::cos(r) / h;
    return D3DXVECTOR3(v.x * k, len * std::sin(r), v.z * k);
}

void KeepHeroInView(D3DXVECTOR3 eye, D3DXVECTOR3 *vLook, D3DXVECTOR3 vPivot) {
    D3DXVECTOR3 toLook = *vLook - eye, toHero = vPivot - eye;
    const float lookLen = D3DXVec3Length(&toLook), heroLen = D3DXVec3Length(&toHero);
    if (!(lookLen > 0.0f && heroLen > 0.0f)) return;
    toLook /= lookLen;
    toHero /= heroLen;
    const float cosA = std::clamp(D3DXVec3Dot(&toLook, &toHero), -1.0f, 1.0f);
    const float a = std::acos(cosA);
    const float limit = kHeroInView * kDeg;
    if (a <= limit) return;
    // The direction kHeroInView from the hero's, in the plane of the two, toward the look.
    D3DXVECTOR3 side = toLook - toHero * cosA;
    const float sideLen = D3DXVec3Length(&side);
    if (!(sideLen > 0.0f)) return;
    side /= sideLen;
    D3DXVECTOR3 dir = toHero * std::cos(limit) + side * std::sin(limit);
    *vLook = eye + dir * lookLen;
}
} // namespace

void OMC_Init(float fRot) {
    Cam.vShift = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    D3DXMatrixIdentity(&Cam.mCam);
    Cam.sTurnLR = Cam.sTurnTime = 0;
    Cam.fRot = fRot;
    Cam.fPitch = 0.0f;
    Cam.sLock = 0;
    Cam.fFov = 60.0f;
    Cam.sEffect = 0;
    Cam.lFollow = 0;
    EyeReach = kEyeFree;
    EyeRise = 0.0f;
    vEyeClear = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

void OMC_Go(D3DXVECTOR3 vPos, float fRot, int16_t sAtack, int16_t sQTurn, int16_t sBoost) {
    // The camera holds still through the first frames of a quick turn and on a heavy hit, so
    // the player sees the turn and the blow; a lock keeps it following.
    Cam.lFollow = 1;
    if (sQTurn > 0 && sQTurn < 4) Cam.lFollow = 0;
    if (sAtack != 0) Cam.lFollow = 0;
    if (Cam.sLock == 1) Cam.lFollow = 1;
    if (Cam.fRot == fRot) Cam.lFollow = 0;

    if (Cam.lFollow) {
        // Whole turns of the camera's yaw leave its view where it was. The hero's dizzy spin
        // never wraps his yaw, and a camera that has seen no turn input yet holds still
        // through it: whole turns keep such a camera within half a turn of the hero, so his
        // first turn after the spell takes it the shorter way instead of whirling it through
        // every turn he spun. A gap of a whole turn or more is closed the same way however it
        // came. A gap under a whole turn is otherwise followed as it stands, so that a quick
        // turn made while the camera lagged swings round the way the hero turned.
        if (Cam.sTurnLR == 0 || std::fabs(fRot - Cam.fRot) >= 360.0f) {
            while (fRot - Cam.fRot > 180.0f)
                Cam.fRot += 360.0f;
            while (fRot - Cam.fRot < -180.0f)
                Cam.fRot -= 360.0f;
        }
        // A tenth of the whole-degree gap per frame, only toward the side of the last turn
        // input: a hero on the other side is snapped onto, and under a degree it stays short.
        int d = int(fRot - Cam.fRot);
        if (d < 0) d = -d;
        float step = float(d) * 0.1f;
        if (Cam.sTurnLR == -1) {
            Cam.fRot -= step;
            if (Cam.fRot < fRot) Cam.fRot = fRot;
        } else if (Cam.sTurnLR == 1) {
            Cam.fRot += step;
            if (Cam.fRot > fRot) Cam.fRot = fRot;
        }
    } else if (Cam.sTurnTime != 0) {
        ++Cam.sTurnTime;
        if (Cam.sTurnTime > 10) Cam.sTurnTime = 0;
    }

    if (sBoost == 2) {
        Cam.fPitch -= 1.0f;
        if (Cam.fPitch < -20.0f) Cam.fPitch = -20.0f;
    } else if (sBoost == 3) {
        Cam.fPitch += 1.0f;
        if (Cam.fPitch > 20.0f) Cam.fPitch = 20.0f;
    } else if (Cam.fPitch > -1.0f && Cam.fPitch < 1.0f) {
        Cam.fPitch = 0.0f;
    } else {
        Cam.fPitch += Cam.fPitch > 0.0f ? -1.0f : 1.0f;
        if (Cam.fPitch > -1.0f && Cam.fPitch < 1.0f) Cam.fPitch = 0.0f;
    }

    D3DXMATRIX mRot, mTrans;
    MatRotYawPitchRoll(&mRot, Cam.fRot * kDeg, Cam.fPitch * kDeg, 0.0f);
    MatTrans(&mTrans, vPos.x, vPos.y, vPos.z);
    D3DXMatrixMultiply(&Cam.mCam, &mRot, &mTrans);

    switch (Cam.sEffect) {
    case 0:
        if (sBoost != 0) {
            // A dive widens the view faster and further than level flight.
            float a = sBoost == 3 ? 3.0f : 1.0f;
            Cam.fFov += a;
            if (Cam.fFov > 69.0f + a) Cam.fFov = 69.0f + a;
        } else if (Cam.fFov != 60.0f) {
            Cam.fFov -= 1.0f;
            if (Cam.fFov < 60.0f) Cam.fFov = 60.0f;
        }
        break;
    case 1: // crushing-hit zoom
        Cam.fFov += 1.5f;
        if (Cam.fFov > 120.0f) {
            Cam.fFov = 120.0f;
            Cam.sEffect = 2;
        }
        Cam.vShift.z = -5.0f;
        break;
    case 2:
        Cam.fFov = 60.0f;
        Cam.sEffect = 0;
        Cam.vShift.z = 0.0f;
        break;
    case 3: // pull-back; the eye stays back until the next OMC_Init
        Cam.vShift.z -= 0.2f;
        if (Cam.vShift.z < -5.5f) {
            Cam.vShift.z = -5.5f;
            Cam.sEffect = 0;
        }
        break;
    case 4: // long pull-back and rise
        Cam.vShift.y += 0.2f;
        if (Cam.vShift.y > 10.5f) Cam.vShift.y = 10.5f;
        Cam.vShift.z -= 0.2f;
        if (Cam.vShift.z < -15.5f) {
            Cam.vShift.z = -15.5f;
            Cam.sEffect = 0;
        }
        break;
    case 5:
        Cam.vShift = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        Cam.sEffect = 0;
        break;
    default:
        break;
    }
}

void GetLockRot(D3DXMATRIX *out, D3DXVECTOR3 vLock) {
    D3DXVECTOR3 axis;
    float angle = Chase(Cam.mCam, vLock, &axis);
    if (axis.x == 0.0f && axis.y == 0.0f) {
        // The boss lies on the forward axis itself, so there is no axis to turn about. Ahead
        // needs no turn; behind, a rotation about the zero axis would mirror the whole frame
        // and stand the eye on its head, so the camera turns round about its own up axis.
        if (angle > 90.0f)
            MatRotY(out, 180.0f * kDeg);
        else
            MatIdent(out);
        return;
    }
    D3DXMatrixRotationAxis(out, &axis, angle * kDeg);
}

void OMC_Set(D3DXVECTOR3 *vBack, D3DXVECTOR3 *vLook, D3DXVECTOR3 vLock) {
    if (Cam.sLock == 0) {
        D3DXVec3TransformCoord(vLook, vLook, &Cam.mCam);
        D3DXVec3TransformCoord(vBack, vBack, &Cam.mCam);
        return;
    }
    // Locked on: the look-at point sits at the boss, the eye stays behind the hero swung
    // round so that the boss is ahead, one unit further back than in the free view.
    vBack->z -= 1.0f;
    D3DXMATRIX R, T, m;
    GetLockRot(&R, vLock);
    MatTrans(&T, vLock.x, vLock.y, vLock.z);
    D3DXMatrixMultiply(&m, &R, &T);
    D3DXVec3TransformCoord(vLook, vLook, &m);
    D3DXMatrixMultiply(&mLockOn, &R, &Cam.mCam);
    D3DXVec3TransformCoord(vBack, vBack, &mLockOn);
}

void OMC_Clear(D3DXVECTOR3 *vEye, D3DXVECTOR3 *vLook, D3DXVECTOR3 vPivot) {
    const D3DXVECTOR3 vWanted = *vEye;
    D3DXVECTOR3 eye = vWanted;
    // Above the ground: a boss hanging high above a locked-on hero swings the eye down.
    const float ground = Map_Ground(eye) + kEyeRoom;
    bool turnDown = eye.y < ground;
    if (turnDown) eye.y = ground;
    // On the hero's side of walls and props. With his back right against one there is no
    // room behind him, so the eye rises over him instead, as steeply as it must, and comes
    // back down a few degrees a frame once there is room again.
    const D3DXVECTOR3 d0 = eye - vPivot;
    const float full = D3DXVec3Length(&d0);
    const float rise0 = Elevation(d0);
    float need = kEyeRises[3], allowed = 0.0f;
    for (float rise : kEyeRises) {
        const D3DXVECTOR3 line = Raised(d0, std::max(rise, rise0));
        const float clear = Map_Ray_Camera(vPivot, vPivot + line);
        allowed = clear < full ? clear - kEyeRoom : full;
        if (allowed >= kEyeNearest) {
            need = rise;
            break;
        }
    }
    EyeRise = need >= EyeRise ? need : std::max(need, EyeRise - kEyeSettle);
    D3DXVECTOR3 d = d0;
    if (EyeRise > rise0) {
        d = Raised(d0, EyeRise);
        const float clear = Map_Ray_Camera(vPivot, vPivot + d);
        allowed = clear < full ? clear - kEyeRoom : full;
        eye = vPivot + d;
        turnDown = true;
    }
    allowed = std::max(allowed, 0.0f);
    if (allowed < EyeReach)
        EyeReach = allowed; // in at once: the eye must never be seen behind a wall
    else
        EyeReach = std::min(EyeReach + kEyeEaseOut, allowed);
    if (EyeReach < full)
        eye = vPivot + d * (EyeReach / full);
    else
        EyeReach = kEyeFree;
    // Lifted out of the ground or over the hero, the eye may look past him; the view turns
    // down until he stands no more than kHeroInView below its centre.
    if (turnDown) KeepHeroInView(eye, vLook, vPivot);
    *vEye = eye;
    vEyeClear = eye - vWanted;
    vEyeNow = eye;
}

D3DXMATRIX *GetCamMat(D3DXMATRIX *out) {
    *out = Cam.sLock != 0 ? mLockOn : Cam.mCam;
    return out;
}

void SetViewport(D3DVIEWPORT9 v, int x, int y, int w, int h) {
    v.X = DWORD(x);
    v.Y = DWORD(y);
    v.Width = DWORD(w);
    v.Height = DWORD(h);
    v.MinZ = 0.0f;
    v.MaxZ = 1.0f;
    GetDevice()->SetViewport(&v);
}

void GetBillBoardRot(D3DXMATRIX *mRot, D3DXVECTOR3 BillPos) {
    D3DXVECTOR3 vEye = D3DXVECTOR3(0.0f, 2.3f, -4.5f) + Cam.vShift;
    if (Cam.sLock == 0) {
        D3DXVec3TransformCoord(&vEye, &vEye, &Cam.mCam);
    } else {
        // The same eye OMC_Set gives while locked on.
        vEye.z -= 1.0f;
        D3DXMATRIX mTurn, m;
        GetLockRot(&mTurn, StageBossPos());
        D3DXMatrixMultiply(&m, &mTurn, &Cam.mCam);
        D3DXVec3TransformCoord(&vEye, &vEye, &m);
    }
    vEye += vEyeClear;
    D3DXMATRIX mLook;
    D3DXVECTOR3 vUp(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&mLook, &vEye, &BillPos, &vUp);
    D3DXMatrixInverse(mRot, nullptr, &mLook);
    mRot->_41 = mRot->_42 = mRot->_43 = 0.0f;
}

float VecSubArg(D3DXMATRIX mPos, D3DXVECTOR3 vBillPos) {
    D3DXMATRIX m = mPos;
    m._41 = m._42 = m._43 = 0.0f;
    D3DXVECTOR3 ahead(0.0f, 0.0f, 10.0f), P, Q;
    D3DXVec3TransformCoord(&P, &ahead, &m);
    D3DXMATRIX mBill;
    GetBillBoardRot(&mBill, vBillPos);
    D3DXVec3TransformCoord(&Q, &ahead, &mBill);
    Vec3Normal(&P, P);
    Vec3Normal(&Q, Q);
    float c = Vec3Dot(Q, P);
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    return gm::acosf(c) * gm::RadToDeg;
}
