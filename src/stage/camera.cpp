#include "stage/camera.h"

_OMC Cam;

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
}
