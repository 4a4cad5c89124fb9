// Boss 3, the warship: its start at load, its meshes and globe, and its body on screen.
#include "boss/stage_boss.h"

#include "app/winmain.h"
#include "enemy/globe.h"

void Boss3_Load(_BOSS *pBoss) {
    *pBoss = _BOSS{};
    Boss_LoadCommon(pBoss, D3DXVECTOR3(337.0f, 150.0f, 377.0f), 300);
    pBoss->fScale = 1.0f;
    pBoss->vSub = pBoss->vPos;
    LoadBossMesh(3);
    CreateGlobe(7.5f, 12, 24);
    CreateGlobeTex(3);
    InitBossMotion(pBoss->mPos);
    Boss_ResetBattle();
}

void Boss3_Release() {
    ReleaseBossMesh(3);
    ReleaseGlobe();
}

// The ship's behaviour arrives with its own module; until then it stands where it landed.
void Boss3_Main(_BOSS *, D3DXVECTOR3, int16_t, int16_t *, int32_t *) {}

void Boss3_Render() {
    if (Boss1.bFlg < 3) return;
    IDirect3DDevice9 *dev = GetDevice();
    // The ship's matrices carry its scale.
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    RenderBossMesh(3);
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
}

void Boss3_Effect() {
    if (Boss1.bFlg == 2) Boss_WindColumn(Boss1.vPos, 1.0f, 4.0f, 5.5f);
}
