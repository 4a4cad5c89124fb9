// The sprite-sheet blast drawn for every puff and flash: one cell of a 4 x 4 sheet on a
// billboard.
#include "stage/camera.h"
#include "core/device.h"
#include "effects/attack_effect.h"
#include "enemy/enemy_weapon.h"
#include "gfx/texture.h"

void Bom(D3DXVECTOR3 vPos, float fSize, int16_t No, int16_t Tex) {
    if (No > 15) return;
    IDirect3DDevice9 *dev = GetDevice();
    SetEfTex(Tex);
    dev->SetFVF(TLVERTEX_FVF);
    float u = float(No % 4) * 0.25f, v = float(No / 4) * 0.25f;
    _TLVERTEX q[4] = {
        {D3DXVECTOR3(-fSize, fSize, 0.0f), 0xFFFFFFFF, D3DXVECTOR2(u, v)},
        {D3DXVECTOR3(fSize, fSize, 0.0f), 0xFFFFFFFF, D3DXVECTOR2(u + 0.25f, v)},
        {D3DXVECTOR3(fSize, -fSize, 0.0f), 0xFFFFFFFF, D3DXVECTOR2(u + 0.25f, v + 0.25f)},
        {D3DXVECTOR3(-fSize, -fSize, 0.0f), 0xFFFFFFFF, D3DXVECTOR2(u, v + 0.25f)}};
    D3DXMATRIX mRot, mT, mW;
    GetBillBoardRot(&mRot, vPos);
    D3DXMatrixTranslation(&mT, vPos.x, vPos.y, vPos.z);
    mW = mRot * mT;
    dev->SetTransform(D3DTS_WORLD, &mW);
    // Twice: the blast glows twice as bright in the additive pass.
    DrawGlowQuad(dev, q, EfOutline(Tex, 4, No), 2);
}
