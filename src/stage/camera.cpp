#include "stage/camera.h"
#include "app/winmain.h"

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
// The chase camera's motion arrives with the camera module; until then it looks from its
// frame as it is.
void OMC_Go(D3DXVECTOR3, float, int16_t, int16_t, int16_t) {}
void OMC_Set(D3DXVECTOR3 *vBack, D3DXVECTOR3 *vLook, D3DXVECTOR3) {
    D3DXVec3TransformCoord(vBack, vBack, &Cam.mCam);
    D3DXVec3TransformCoord(vLook, vLook, &Cam.mCam);
}
D3DXMATRIX *GetCamMat(D3DXMATRIX *out) {
    *out = Cam.mCam;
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
