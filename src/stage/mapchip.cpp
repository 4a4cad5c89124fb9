#include "stage/mapchip.h"
#include "core/device.h"
#include "gfx/texture.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "stage/map.h"

#include <cstdlib>

MAPCHIP MChip[50];
IDirect3DTexture9 *lpWeed = nullptr;

namespace {
constexpr float kDeg = 0.017453292f;
} // namespace

void MapChip_Load(int16_t Stage) {
    // A stage left through game over or stage clear may still hold its picture.
    MapChip_Release();
    switch (Stage) {
    case 1:
        LoadText(&lpWeed, "Data\\Graphic\\Weed.bmp", 64, 64, 0xFFFF00FF);
        break;
    case 2:
        LoadText(&lpWeed, "Data\\Graphic\\Dust.bmp", 64, 64, 0xFFFF00FF);
        break;
    default:
        LoadText(&lpWeed, "Data\\Graphic\\Star.bmp", 64, 64, 0xFFFD05FF);
        break;
    }
    for (MAPCHIP &c : MChip) {
        float x = float(std::rand() % 675);
        float z = float(std::rand() % 755);
        D3DXVECTOR3 v(x, 20.0f, z);
        // Open floor unless the probe finds a prop's top; a probe that reports a wall leaves
        // the height as it was, so it starts out on the floor.
        float h = 1.55f;
        if (Stage == 1)
            St1_Ray_Jiki(v, 0.0f, &h);
        else if (Stage == 2)
            St2_Ray_Jiki(v, 0.0f, &h);
        else
            h = 2.1999998f;
        v.y = h == 1.55f ? 0.0f : h - 1.55f;
        c.vPos = v;
        c.sAlpha = 255;
    }
}

void MapChip_Release() {
    if (lpWeed) {
        lpWeed->Release();
        lpWeed = nullptr;
    }
}

void MapChip(D3DXVECTOR3 vPos) {
    for (MAPCHIP &c : MChip) {
        float d = GetLen(c.vPos, vPos);
        // Opaque at the hero, clear at 102 units: 2.5 levels per unit.
        if (d < 101.6f) {
            int a = 255 - int(d / 2.0f * 5.0f);
            c.sAlpha = int16_t(a < 0 ? 0 : a > 255 ? 255 : a);
        } else {
            c.sAlpha = 0;
        }
    }
}

void MapChip_Render(float fCArg) {
    IDirect3DDevice9 *dev = GetDevice();
    _TLVERTEX v[4] = {{D3DXVECTOR3(-1.0f, 1.0f, 0.0f), 0, D3DXVECTOR2(0.0f, 0.0f)},
                      {D3DXVECTOR3(1.0f, 1.0f, 0.0f), 0, D3DXVECTOR2(1.0f, 0.0f)},
                      {D3DXVECTOR3(1.0f, -1.0f, 0.0f), 0, D3DXVECTOR2(1.0f, 1.0f)},
                      {D3DXVECTOR3(-1.0f, -1.0f, 0.0f), 0, D3DXVECTOR2(0.0f, 1.0f)}};
    dev->SetTexture(0, lpWeed);
    dev->SetFVF(TLVERTEX_FVF);
    // Facing the camera's heading, leaning back 10 degrees.
    D3DXMATRIX R;
    MatRotYawPitchRoll(&R, fCArg * kDeg, 0.17453294f, 0.0f);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (const MAPCHIP &c : MChip) {
        if (c.sAlpha == 0) continue;
        DWORD col = (DWORD(c.sAlpha) << 24) | 0x00FFFFFF;
        for (_TLVERTEX &t : v)
            t.Color = col;
        D3DXMATRIX T, w;
        MatTrans(&T, c.vPos.x, c.vPos.y + 0.5f, c.vPos.z);
        D3DXMatrixMultiply(&w, &R, &T);
        dev->SetTransform(D3DTS_WORLD, &w);
        dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
    }
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}
