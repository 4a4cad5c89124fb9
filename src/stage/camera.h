// The chase camera.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

struct _OMC {
    D3DXVECTOR3 vShift; // eye offset of the running effect
    D3DXMATRIX mCam;    // camera frame
    int16_t sTurnLR;
    int16_t sTurnTime;
    float fRot; // yaw, degrees
    float fPitch;
    int16_t sLock;   // lock-on mode 0, 1, 2
    float fFov;      // field of view, degrees
    int16_t sEffect; // camera effect; freezes the logic step while it plays
    int32_t lFollow;
};

extern _OMC Cam;

void OMC_Init(float fRot);
