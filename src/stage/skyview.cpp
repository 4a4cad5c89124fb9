#include "stage/skyview.h"
#include "core/globals.h"
#include "core/device.h"
#include "boss/boss.h"
#include "enemy/enemy.h"
#include "enemy/hole.h"
#include "math/matrix.h"
#include "stage/battery.h"

IDirect3DTexture9 *lpViewTex = nullptr;

namespace {

constexpr float kDeg = 0.017453292f;

void SetTex(_TLVERTEX *v, float u0, float v0, float u1, float v1) {
    v[0].Tex = D3DXVECTOR2(u0, v0);
    v[1].Tex = D3DXVECTOR2(u1, v0);
    v[2].Tex = D3DXVECTOR2(u1, v1);
    v[3].Tex = D3DXVECTOR2(u0, v1);
}

void DrawAt(IDirect3DDevice9 *dev, const D3DXMATRIX &m, const _TLVERTEX *v) {
    dev->SetTransform(D3DTS_WORLD, &m);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
}

// Every marker lies flat on the ground plane, whatever the height of what it marks: the view's
// camera hangs only 200 above the hero, and a flying mouse or the boss dropping in would come
// close enough to it for its marker to cover the whole panel.
D3DXVECTOR3 OnGround(D3DXVECTOR3 v) {
    v.y = 0.0f;
    return v;
}

int16_t HoleCount() {
    return NowPlaying == 2 ? 5 : NowPlaying == 3 ? 1 : 3;
}

} // namespace

void SkyView_Init() {
    LoadText(&lpViewTex, "Data\\Graphic\\MiniChara.bmp", 64, 64, 0xFFFF00FF);
}

void SkyView_Release() {
    if (lpViewTex) {
        lpViewTex->Release();
        lpViewTex = nullptr;
    }
}

D3DXMATRIX *GetViewMat(D3DXMATRIX *out, D3DXVECTOR3 vPos, float fRot) {
    D3DXMATRIX R, T;
    MatRotY(&R, fRot * kDeg);
    MatTrans(&T, vPos.x, vPos.y, vPos.z);
    D3DXMatrixMultiply(out, &R, &T);
    return out;
}

void SetViewTexSize(_TLVERTEX *v, float s) {
    v[0].Pos = D3DXVECTOR3(-s, 0.0f, s);
    v[1].Pos = D3DXVECTOR3(s, 0.0f, s);
    v[2].Pos = D3DXVECTOR3(s, 0.0f, -s);
    v[3].Pos = D3DXVECTOR3(-s, 0.0f, -s);
}

void SkyView_Render(D3DXMATRIX mJPos) {
    IDirect3DDevice9 *dev = GetDevice();
    _TLVERTEX v[4];
    for (_TLVERTEX &t : v)
        t.Color = 0xFFFFFFFF;
    dev->SetTexture(0, nullptr);
    dev->SetFVF(TLVERTEX_FVF);
    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);

    // The panel: drawn with the frame's identity world, it tints the scene behind it green
    // (only depth was cleared for this corner).
    mJPos._42 = 0.0f;
    float px = mJPos._41, pz = mJPos._43;
    _TLVERTEX panel[4];
    panel[0].Pos = D3DXVECTOR3(px - 172.0f, 0.0f, pz + 125.0f);
    panel[1].Pos = D3DXVECTOR3(px + 172.0f, 0.0f, pz + 125.0f);
    panel[2].Pos = D3DXVECTOR3(px + 172.0f, 0.0f, pz - 125.0f);
    panel[3].Pos = D3DXVECTOR3(px - 172.0f, 0.0f, pz - 125.0f);
    for (_TLVERTEX &t : panel) {
        t.Color = 0xFF32783C;
        t.Tex = D3DXVECTOR2(0.0f, 0.0f);
    }
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, panel, sizeof(_TLVERTEX));
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    dev->SetTexture(0, lpViewTex);
    SetViewTexSize(v, 7.0f);
    SetTex(v, 0.0f, 0.5f, 0.5f, 1.0f);
    DrawAt(dev, mJPos, v);

    // The view wedge, still in the hero's frame.
    dev->SetTexture(0, nullptr);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    _TLVERTEX wedge[3];
    wedge[0].Pos = D3DXVECTOR3(-40.0f, 0.1f, 60.0f);
    wedge[1].Pos = D3DXVECTOR3(0.0f, 0.1f, 0.0f);
    wedge[2].Pos = D3DXVECTOR3(40.0f, 0.1f, 60.0f);
    for (_TLVERTEX &t : wedge) {
        t.Color = 0xC800C832;
        t.Tex = D3DXVECTOR2(0.0f, 0.0f);
    }
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 1, wedge, sizeof(_TLVERTEX));

    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    dev->SetTexture(0, lpViewTex);
    SetViewTexSize(v, 9.0f);
    SetTex(v, 0.5f, 0.5f, 1.0f, 1.0f);
    // Only the stage's own holes: asking past them would read beyond the hole table.
    int16_t holes = HoleCount();
    for (int16_t i = 0; i < holes; ++i) {
        D3DXVECTOR3 pos;
        int16_t r = GetViewHolePos(&pos, i);
        if (r == -1) break;
        if (r == 0) continue;
        D3DXMATRIX m;
        MatTrans(&m, pos.x, 0.0f, pos.z);
        DrawAt(dev, m, v);
    }

    D3DXVECTOR3 bat[5];
    SetMiniBattery(bat);
    SetTex(v, 0.875f, 0.875f, 1.0f, 1.0f);
    for (const D3DXVECTOR3 &b : bat) {
        if (b.y == -10.0f) continue;
        D3DXMATRIX m;
        MatTrans(&m, b.x, 0.0f, b.z);
        DrawAt(dev, m, v);
    }

    dev->SetTexture(0, lpViewTex);
    SetViewTexSize(v, 5.0f);
    SetTex(v, 0.0f, 0.0f, 0.5f, 0.5f);
    for (const _Enemy &e : En) {
        // Only mice: the bosses' missiles, bolts and bubbles carry a Status of their own.
        if (e.Status < 0 || e.Type >= etype::kFirstWeapon) continue;
        D3DXMATRIX m;
        DrawAt(dev, *GetViewMat(&m, OnGround(e.vPos), e.fRot), v);
    }

    SetTex(v, 0.5f, 0.0f, 1.0f, 0.5f);
    if (NowPlaying == 2) {
        if (Boss2.bFlg >= 3) {
            D3DXMATRIX m;
            DrawAt(dev, *GetViewMat(&m, OnGround(Boss2.vPos), Boss2.fRot), v);
        }
    } else {
        SetViewTexSize(v, 9.0f);
        if (Boss1.bFlg >= 3) {
            D3DXMATRIX m;
            DrawAt(dev, *GetViewMat(&m, OnGround(Boss1.vPos), Boss1.fRot), v);
        }
    }

    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
}
