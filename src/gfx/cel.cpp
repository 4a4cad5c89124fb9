/*
 * SellShading makes texture stage 0 generate coordinates from camera-space normals through a fixed
 * matrix. SellEnd restores the identity matrix and the default coordinates, so the two calls
 * bracket the draws that use the ramp.
 */
#include "gfx/cel.h"

#include "core/device.h"
#include "platform/d3dx/d3dx9math.h"

void SellShading() {
    D3DXMATRIX V, R, S, T, m;
    D3DXVECTOR3 eye(0, 0, 0), at(1, 1, -3), up(0, 1, 0);
    D3DXMatrixLookAtLH(&V, &eye, &at, &up);
    D3DXMatrixRotationX(&R, 4.712389f);
    // Scale and offset map the normal's -1..1 onto the picture's 0..1, v growing downward.
    D3DXMatrixScaling(&S, 0.5f, -0.5f, 1.0f);
    D3DXMatrixTranslation(&T, 0.5f, 0.5f, 0.0f);
    // With D3DX row vectors, the leftmost matrix acts first: the normal is turned by the fixed
    // view, then by R, then scaled and offset.
    m = V * R * S * T;
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetTransform(D3DTS_TEXTURE0, &m);
    dev->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
    dev->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
}

void SellEnd() {
    D3DXMATRIX id;
    D3DXMatrixIdentity(&id);
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetTransform(D3DTS_TEXTURE0, &id);
    dev->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    dev->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}
