// The chase camera: trails the hero with a lag, tilts and widens while boosting, locks onto
// the boss and plays the camera effects during which the rest of the game stands still.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

struct _OMC {
    D3DXVECTOR3 vShift; // eye offset of the running effect
    D3DXMATRIX mCam;    // camera frame
    int16_t sTurnLR;    // side of the hero's last turn input: -1, +1, 0 none yet
    int16_t sTurnTime;
    float fRot; // yaw, degrees
    float fPitch;
    int16_t sLock;   // lock-on mode 0, 1, 2
    float fFov;      // field of view, degrees
    int16_t sEffect; // camera effect; freezes the logic step while it plays
    int32_t lFollow;
};

extern _OMC Cam;
extern D3DXMATRIX mLockOn; // the camera frame swung toward the boss while locked on

void OMC_Init(float fRot);
void OMC_Go(D3DXVECTOR3 vPos, float fRot, int16_t sAtack, int16_t sQTurn, int16_t sBoost);
void OMC_Set(D3DXVECTOR3 *vBack, D3DXVECTOR3 *vLook, D3DXVECTOR3 vLock);
// The turn (in the camera's own frame) that swings the camera's forward axis onto vLock.
// Shared by OMC_Set and the billboards so that sprites face the eye the view was built from.
void GetLockRot(D3DXMATRIX *out, D3DXVECTOR3 vLock);
D3DXMATRIX *GetCamMat(D3DXMATRIX *out);
// Keeps this frame's eye clear of the stage: above the ground under it by a margin, and on the
// near side of anything between it and vPivot (a point on the hero), pulled in front of the
// first surface in the way and easing back out over the next frames once the way is clear; an
// eye lifted out of the ground turns vLook down far enough to keep the hero in view. An eye
// with nothing to avoid is left exactly as it was, and so is vLook. vEyeClear keeps how far
// the eye was moved, so that the billboards face the eye the view was built from.
void OMC_Clear(D3DXVECTOR3 *vEye, D3DXVECTOR3 *vLook, D3DXVECTOR3 vPivot);
extern D3DXVECTOR3 vEyeClear;
extern D3DXVECTOR3 vEyeNow; // the last eye OMC_Clear gave, for the trace
// Fills the viewport's rectangle (depth 0..1) and sets it on the device.
void SetViewport(D3DVIEWPORT9 v, int x, int y, int w, int h);
// A pure rotation that turns a billboard at BillPos toward the camera eye.
void GetBillBoardRot(D3DXMATRIX *mRot, D3DXVECTOR3 BillPos);
// Angle (degrees) between mPos's forward axis and the camera-facing direction of a
// billboard at vBillPos.
float VecSubArg(D3DXMATRIX mPos, D3DXVECTOR3 vBillPos);
