/*
 * Places a stage's mouse holes, wears them down under the hero's attacks and draws them. InitHole
 * fills Hole and HoleNum and sets HoleFlg to 1. CheckHole then runs each frame: it fades each dome
 * by the hero's distance, applies hits, and moves HoleFlg to 2 once every hole's HP is 0 and to 0
 * once every hole has faded out. The lookups and RenderHole read the same array, and the draw uses
 * the HoleRot spin and the HoleDam tint that CheckHole keeps.
 */
#include "enemy/hole.h"

#include "core/globals.h"
#include "core/device.h"
#include "core/input.h"
#include "effects/circle.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "player/attack.h"
#include "platform/win/winapi.h"

#include <cstdlib>

HOLE Hole[5];
int16_t HoleNum = 0;
int16_t HoleFlg = 0;
int16_t HoleDam = 0;
int16_t HoleRot = 0;

namespace {

struct Zone {
    int16_t x, y, z;
};

// Corners of the zones a stage's holes are placed in; stage 2's zones 3 and 6 lie on the
// counter and the table.
constexpr Zone St1Zone[7] = {{70, 0, 700}, {350, 0, 350}, {310, 0, 25}, {10, 0, 180},
                             {650, 0, 50}, {450, 0, 250}, {550, 0, 650}};
constexpr Zone St2Zone[7] = {{460, 0, 20},  {631, 0, 323}, {65, 0, 301},  {325, 48, 165},
                             {191, 0, 500}, {500, 0, 680}, {175, 56, 535}};

} // namespace

// Zones are drawn again until the pick differs from every earlier one; with at most 5 holes among
// 7 zones this always ends. Each hole lands 0 to 19 units past its zone's corner in x and z.
// Stages other than 1 and 2 get a single hole at a fixed point.
void InitHole(int16_t Stage) {
    HoleFlg = 1;
    HoleNum = Stage == 1 ? 3 : (Stage == 2 ? 5 : 1);
    int zone[5] = {-1, -1, -1, -1, -1};
    for (int i = 0; i < HoleNum; ++i) {
        bool taken;
        do {
            zone[i] = std::rand() % 7;
            taken = false;
            for (int k = 0; k < i; ++k)
                taken = taken || zone[k] == zone[i];
        } while (taken);
        HOLE &h = Hole[i];
        if (Stage == 1 || Stage == 2) {
            const Zone &z = (Stage == 1 ? St1Zone : St2Zone)[zone[i]];
            float x = float(z.x + std::rand() % 20);
            h.vPos = D3DXVECTOR3(x, float(z.y), float(z.z + std::rand() % 20));
        } else {
            h.vPos = D3DXVECTOR3(333.3f, 0.0f, 373.3f);
        }
        h.HP = 200;
        h.Alpha = 255;
        h.Flg = 1;
    }
}

// Starts at a random hole and walks on cyclically through up to HoleNum+1 holes, taking the first
// with HP left. With 3 holes, a start at 2 and hole 2 destroyed, hole 0 is tried next.
int GetHolePos(D3DXVECTOR3 *vPos) {
    if (HoleFlg != 1 || HoleNum <= 0) return 0;
    int i = std::rand() % HoleNum;
    for (int look = 0; look <= HoleNum; ++look) {
        if (Hole[i].HP != 0) {
            *vPos = Hole[i].vPos;
            return 1;
        }
        i = (i + 1) % HoleNum;
    }
    return 0;
}

int16_t GetViewHolePos(D3DXVECTOR3 *vPos, int16_t HolePoint) {
    if (HoleFlg == 0 || HolePoint < 0 || HolePoint >= HoleNum) return -1;
    *vPos = Hole[HolePoint].vPos;
    return Hole[HolePoint].HP != 0 ? 1 : 0;
}

void CheckHole(D3DXVECTOR3 vPos, int16_t Attack) {
    if (HoleFlg == 0) return;
    // A change of HoleFlg returns at once, so no damage or fading happens on that frame.
    if (HoleFlg == 1) {
        bool alive = false;
        for (int i = 0; i < HoleNum; ++i)
            alive = alive || Hole[i].HP > 0;
        if (!alive) {
            HoleFlg = 2;
            return;
        }
    } else if (HoleFlg == 2) {
        bool gone = true;
        for (int i = 0; i < HoleNum; ++i)
            gone = gone && Hole[i].Flg == -1;
        if (gone) {
            HoleFlg = 0;
            return;
        }
    }
    int16_t dam = 0;
    for (int i = 0; i < HoleNum; ++i) {
        HOLE &h = Hole[i];
        if (h.Flg == 1) {
            if (GameMode == 2 && (GetAsyncKeyState(kDevHolesKey) & 0x8000)) {
                h.HP = 0;
                h.Flg = 2;
            }
            // The dome grows clearer as the hero comes near.
            float e = GetLen(vPos, h.vPos);
            // Alpha is 255 less 2.5 per unit of distance: 40 units away gives 155, and near 101.6
            // it is about 1, which meets the 0 used farther out.
            if (e < 101.6f) {
                int alpha = 255 - int(e / 2.0f * 5.0f);
                h.Alpha = int16_t(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
            } else {
                h.Alpha = 0;
            }
            const attack::Strike s = attack::Struck(vPos, Attack, h.vPos, {4.0f, 4.0f});
            if (s.hit) {
                h.HP = int16_t(h.HP - s.damage);
                // Clamping at 0 makes both lookups see the hole as destroyed, and Flg 2 starts its
                // fade.
                if (h.HP <= 0) {
                    h.HP = 0;
                    h.Flg = 2;
                }
                dam = 1;
            }
        } else if (h.Flg == 2) {
            // At 2 per frame a full dome fades out in at most 128 frames; Flg -1 then lets HoleFlg
            // reach 0.
            h.Alpha = int16_t(h.Alpha - 2);
            if (h.Alpha <= 0) {
                h.Alpha = 0;
                h.Flg = -1;
            }
        }
    }
    HoleDam = dam;
    // Wraps only above 360, so the spin runs 0, 2 … 360 and then 2.
    HoleRot = int16_t(HoleRot + 2);
    if (HoleRot > 360) HoleRot = int16_t(HoleRot - 360);
}

int16_t GetHoleFlg() {
    return HoleFlg;
}

void RenderHole() {
    if (HoleFlg == 0) return;
    IDirect3DDevice9 *dev = GetDevice();
    SetTexTE(1);
    for (int i = 0; i < HoleNum; ++i) {
        const HOLE &h = Hole[i];
        if (h.Flg == -1 || h.Alpha <= 0) continue;
        D3DXMATRIX mRot, mT, mW;
        MatRotY(&mRot, float(HoleRot) * 0.017453292f);
        MatTrans(&mT, h.vPos.x, h.vPos.y, h.vPos.z);
        mW = mRot * mT;
        dev->SetTransform(D3DTS_WORLD, &mW);
        // Pink on a frame when any hole is hit.
        int g = 255 - 155 * HoleDam;
        D3DCOLOR dome = D3DCOLOR_ARGB(h.Alpha, 255, g, g);
        dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
        // The dome is drawn twice, clockwise faces culled first and then counter-clockwise ones,
        // so its back faces are blended before its front faces.
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        HalfSphere(dome);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        HalfSphere(dome);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        SurcleWind(2.5f, 3.5f, D3DCOLOR_ARGB(h.Alpha, 100, 255, 145));
    }
}
