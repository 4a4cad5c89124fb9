/*
 * Keeps up to five hit sparks in cl. Clash_Init fills the first free slot, and Clashing ages each
 * busy slot by one update and reorders busy slots so the one nearest a given point comes first.
 * Clash_Draw draws them in array order. Clashing sets cUsed, which it and Clash_Draw both use to
 * skip work when nothing is showing, and Clash_Clear resets cUsed to 5.
 */
#include "enemy/clash.h"

#include "core/device.h"
#include "gfx/texture.h"
#include "math/matrix.h"
#include "math/steering.h"

#include <utility>

CLASH cl[5];
int16_t cUsed = 5;

namespace {

IDirect3DTexture9 *lpClash = nullptr;

} // namespace

void Clash_Clear() {
    for (CLASH &c : cl)
        c = CLASH{};
    cUsed = 5;
}

void Clash_Load() {
    Clash_Clear();
    // A 256 by 128 sheet holding two square frames side by side.
    LoadText(&lpClash, "Data\\Graphic\\clash.bmp", 256, 128, 0);
}

void Clash_Release() {
    if (lpClash) lpClash->Release();
    lpClash = nullptr;
}

void Clash_Init(D3DXVECTOR3 vPos, int16_t Atack) {
    for (CLASH &c : cl) {
        if (c.Flg != 0) continue;
        c.Flg = 1;
        // Raised 0.5 above the point of the hit.
        c.vPos = vPos + D3DXVECTOR3(0.0f, 0.5f, 0.0f);
        c.Count = 0;
        c.Size = Atack;
        return;
    }
}

void Clashing(D3DXVECTOR3 vPos) {
    float dist[5] = {};
    // A slot freed during this pass still counts as busy until the next call.
    cUsed = 0;
    for (int i = 0; i < 5; ++i) {
        CLASH &c = cl[i];
        if (c.Flg == 0) {
            ++cUsed;
            continue;
        }
        dist[i] = GetLen(vPos, c.vPos);
        // Count reaches 4 on the fourth update, so frame 1 shows for four updates and frame 2 for
        // four more before the slot frees.
        if (++c.Count > 3) {
            c.Count = 0;
            if (c.Flg == 1)
                c.Flg = 2;
            else
                c.Flg = 0;
        }
    }
    if (cUsed == 5) return;
    // Nearest first. The distances stay with the slot numbers they were measured for, so a
    // spark moved by one exchange is compared by its old slot's distance afterwards.
    for (int i = 0; i < 5; ++i) {
        if (cl[i].Flg == 0) continue;
        for (int j = i + 1; j < 5; ++j)
            if (cl[j].Flg != 0 && dist[i] > dist[j]) std::swap(cl[i], cl[j]);
    }
}

void Clash_Draw(float fCArg) {
    if (cUsed == 5) return;
    IDirect3DDevice9 *dev = GetDevice();
    for (const CLASH &c : cl) {
        if (c.Flg == 0) continue;
        dev->SetTexture(0, lpClash);
        dev->SetFVF(TLVERTEX_FVF);
        float s = float(c.Size);
        // Flg 1 takes the left half of the sheet (u 0..0.5), Flg 2 the right half.
        float u0 = 0.5f * float(c.Flg - 1);
        _TLVERTEX v[4] = {{D3DXVECTOR3(-s, s, 0.0f), 0xFFFFFFFF, D3DXVECTOR2(u0, 0.0f)},
                          {D3DXVECTOR3(s, s, 0.0f), 0xFFFFFFFF, D3DXVECTOR2(u0 + 0.5f, 0.0f)},
                          {D3DXVECTOR3(s, -s, 0.0f), 0xFFFFFFFF, D3DXVECTOR2(u0 + 0.5f, 1.0f)},
                          {D3DXVECTOR3(-s, -s, 0.0f), 0xFFFFFFFF, D3DXVECTOR2(u0, 1.0f)}};
        D3DXMATRIX mRot, mT, mW;
        // Yaw by the camera angle fCArg plus a 10-degree tilt turns the quad toward the camera;
        // 0.017453292 converts degrees to radians.
        MatRotYawPitchRoll(&mRot, fCArg * 0.017453292f, 10.0f * 0.017453292f, 0.0f);
        MatTrans(&mT, c.vPos.x, c.vPos.y, c.vPos.z);
        mW = mRot * mT;
        dev->SetTransform(D3DTS_WORLD, &mW);
        dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
    }
}
