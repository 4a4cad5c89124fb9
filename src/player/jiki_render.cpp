// Loading and drawing the hero: eight rigid body meshes, three skinned leg meshes, the held
// weapon, the condition band round his head and the bursts of his death.
#include "core/device.h"
#include "effects/circle.h"
#include "enemy/enemy_weapon.h"
#include "gfx/exfile.h"
#include "gfx/skinmesh.h"
#include "gfx/texture.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "player/jiki.h"
#include "player/motion.h"
#include "player/weapon.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

// Indexed by the SkinAnim leg pose (0 standing, 1 running, 2 jumping); each is created in
// Jiki_Load and deleted in Jiki_Release.
CSkinMesh9 *cskin_leg[3] = {};
// A leg mesh whose file or skinning shader failed to load stays undrawn.
bool LegReady[3] = {};
// Entry i of each arm array is drawn with the matching mR_arm[i] or mL_arm[i] matrix, and xBody[i]
// with mBody[i]; mBody[2] places the legs instead.
EXFILE xBody[2];
EXFILE xR_arm[3], xL_arm[3];
IDirect3DTexture9 *lpJiki = nullptr;
IDirect3DTexture9 *lpStatus[3] = {};

const char *const kLegs[3] = {"Data\\X_File\\自機\\下半身(停止).x",
                              "Data\\X_File\\自機\\下半身(走る).x",
                              "Data\\X_File\\自機\\下半身(ジャンプ).x"};

// Releasing and then nulling makes a second call, or a call on a texture that never loaded, do
// nothing.
void Release(IDirect3DTexture9 **tex) {
    if (*tex) (*tex)->Release();
    *tex = nullptr;
}

} // namespace

void Jiki_Load(_JIKI *jiki) {
    for (int i = 0; i < 3; ++i) {
        cskin_leg[i] = new CSkinMesh9();
        HRESULT hr = cskin_leg[i]->Setup(kLegs[i]);
        // A leg counts as ready only when Setup succeeded and left both a frame root and an
        // effect; Jiki_Render checks this flag, not the HRESULT.
        LegReady[i] = SUCCEEDED(hr) && cskin_leg[i]->pRoot && cskin_leg[i]->pEffect;
        if (!LegReady[i])
            std::fprintf(stderr, "quillmoor: the hero's legs %d could not be set up (0x%08X)\n", i,
                         unsigned(hr));
        cskin_leg[i]->ChangeSkinMethod(SKIN_INDEXED_FX);
    }
    LoadText(&lpJiki, "Data\\X_File\\自機\\model.bmp", 256, 256, 0);
    LoadMeshE(&xBody[0], "Data\\X_File\\自機\\頭.x");
    LoadMeshE(&xBody[1], "Data\\X_File\\自機\\上半身.x");
    LoadMeshE(&xR_arm[0], "Data\\X_File\\自機\\右上腕.x");
    LoadMeshE(&xL_arm[0], "Data\\X_File\\自機\\左上腕.x");
    LoadMeshE(&xR_arm[1], "Data\\X_File\\自機\\右下腕.x");
    LoadMeshE(&xL_arm[1], "Data\\X_File\\自機\\左下腕.x");
    LoadMeshE(&xR_arm[2], "Data\\X_File\\自機\\右手.x");
    LoadMeshE(&xL_arm[2], "Data\\X_File\\自機\\左手.x");
    // Resets position, energy, motions and PiyoDam, so loading also starts a fresh hero.
    Jiki_Init(jiki);
    LoadText(&lpStatus[0], "Data\\Graphic\\Piyo.bmp", 128, 128, 0xFFFF00FF);
    LoadText(&lpStatus[1], "Data\\Graphic\\Conf.bmp", 128, 128, 0xFFFF00FF);
    LoadText(&lpStatus[2], "Data\\Graphic\\Slow.bmp", 128, 128, 0xFFFF00FF);
}

void Jiki_Release() {
    for (int i = 0; i < 3; ++i) {
        delete cskin_leg[i];
        cskin_leg[i] = nullptr;
        LegReady[i] = false;
    }
    Release(&lpJiki);
    for (EXFILE *m : {&xBody[0], &xBody[1], &xR_arm[0], &xR_arm[1], &xR_arm[2], &xL_arm[0],
                      &xL_arm[1], &xL_arm[2]})
        ReleaseMeshE(m);
    for (IDirect3DTexture9 *&t : lpStatus)
        Release(&t);
}

void Jiki_Render(D3DXMATRIX mView, D3DXMATRIX mProj, int16_t sPause) {
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetTexture(0, nullptr);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    SetDammaged(Jiki.Dam.sFlashTime);
    dev->SetTexture(0, lpJiki);
    for (int i = 0; i < 3; ++i) {
        // There are two rigid body meshes but three segments per arm, so the body is drawn on the
        // first two passes only.
        if (i < 2) {
            dev->SetTransform(D3DTS_WORLD, &mBody[i].mObj);
            DrawMeshEx2(&xBody[i]);
        }
        dev->SetTransform(D3DTS_WORLD, &mR_arm[i].mObj);
        DrawMeshEx2(&xR_arm[i]);
        dev->SetTransform(D3DTS_WORLD, &mL_arm[i].mObj);
        DrawMeshEx2(&xL_arm[i]);
    }

    D3DXMATRIX t;
    // The legs hang 1.5 below the mBody[2] frame: the offset is applied first, in the legs' own
    // space, and then mBody[2].
    MatTrans(t, 0.0f, -1.5f, 0.0f);
    D3DXMATRIX world = t * mBody[2].mObj;
    // Handed to the skinning effect as a direction (w is 0) pointing along -z.
    D3DXVECTOR4 light(0.0f, 0.0f, -1.0f, 0.0f);
    double step = 0.02;
    int16_t anim = SkinAnim;
    if (anim == 3) {
        // Boosting: the running legs at double speed.
        step = 0.04;
        anim = 1;
    }
    // A standing pose or a paused game advances no animation time, so the legs hold their current
    // frame.
    if (anim == 0 || sPause) step = 0.0;
    D3DXMATRIXA16 view(mView), proj(mProj);
    for (int i = 0; i < 3; ++i) {
        // A leg that was never created, before Jiki_Load or after Jiki_Release, is skipped; one
        // created but not ready is still rewound, only never drawn.
        if (!cskin_leg[i]) continue;
        if (i == anim) {
            if (LegReady[i]) cskin_leg[i]->Render(step, world, &view, &proj, &light);
        } else {
            // An animation always starts from its beginning when it becomes active.
            cskin_leg[i]->ResetAnimTime();
        }
    }
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Weapon_Render();
}

void Jiki_Effect() {
    IDirect3DDevice9 *dev = GetDevice();
    const _JIKI &j = Jiki;
    // lpStatus is indexed by the condition minus one: dizzy 1, confused 2, slowed 3.
    if (j.sStatus >= 1 && j.sStatus <= 3) {
        dev->SetTexture(0, lpStatus[j.sStatus - 1]);
        dev->SetFVF(TLVERTEX_FVF);
        // The band turns as the condition runs out and wobbles a little.
        float pitch = float(9 + std::rand() % 2);
        D3DXMATRIX r, t;
        // Yaw is -2 degrees per remaining StatusLock frame: at StatusLock 150 the band sits at
        // -300 degrees, then turns 2 degrees a frame as the lock counts down.
        MatRotYawPitchRoll(r, -2.0f * float(StatusLock) * gm::DegToRad, pitch * gm::DegToRad, 0.0f);
        MatTrans(t, j.vPos.x, j.vPos.y + 2.0f, j.vPos.z);
        D3DXMATRIX w = r * t;
        dev->SetTransform(D3DTS_WORLD, &w);
        SurcleLap(1.0f, 1.0f, -0.4f, 0xFFFFFFFF);
    }
    // While dying, fFoll holds the burst's sideways offset and sBoostCount its frame, both set by
    // DeathFrame; the offset turns with the hero's yaw and sits 2 behind him.
    if (j.sStatus == -2) {
        // Additive blending brightens the burst; the inverse-source-alpha blend is set again after
        // it.
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        D3DXMATRIX r;
        MatRotY(r, j.fRot * gm::DegToRad);
        D3DXVECTOR3 c(j.fFoll, j.fFoll * 0.5f, -2.0f);
        D3DXVec3TransformCoord(&c, &c, &r);
        Bom(j.vPos + c, 2.0f, j.sBoostCount, 3);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
}
