#include "boss/boss2.h"

#include "enemy/globe.h"

#include <cstdlib>

void Boss2_Load(_BOSS2 *pBoss) {
    *pBoss = _BOSS2{};
    // A random spot 20 above the arena, x rolled first.
    float x = float(3 + std::rand() % 671);
    float z = float(5 + std::rand() % 749);
    Boss_LoadCommon(pBoss, D3DXVECTOR3(x, 20.0f, z), 100);
    pBoss->JetNo = -1;
    LoadBossMesh(2);
    CreateGlobe(5.5f, 12, 24);
    CreateGlobeTex(2);
    Boss_ResetBattle();
}

void Boss2_Release() {
    ReleaseBossMesh(2);
    ReleaseGlobe();
}

void Boss2_Move(D3DXVECTOR3 *vBoost, float *fRot, short Action) {
    float forward = 0.0f, turn = 0.0f, side = 0.0f, up = 0.0f;
    switch (Action) {
    case 0:
    case 1:
    case 2:
        forward = 1.0f;
        break;
    case 3:
        turn = 1.0f;
        break;
    case 4:
        turn = -1.0f;
        break;
    case 5:
    case 6:
        forward = 1.0f;
        turn = 1.0f;
        break;
    case 7:
    case 8:
        forward = 1.0f;
        turn = -1.0f;
        break;
    case 10:
        side = 1.0f;
        break;
    case 11:
        side = -1.0f;
        break;
    case 12:
        up = 1.0f;
        break;
    default:
        break;
    }
    // An impulse still dying away is not renewed.
    if (vBoost->x == 0.0f) vBoost->x = side * 1.5f;
    if (vBoost->y == 0.0f) vBoost->y = up * 2.0f;
    if (vBoost->z == 0.0f) vBoost->z = forward * 1.5f;
    *fRot = turn * 5.0f;
}

// Boss 2's behaviour arrives with its own module; until then it waits where it landed.
void Boss2_Main(_BOSS2 *, D3DXVECTOR3, int16_t, int16_t *, int32_t *) {}

void Boss2_Render() {
    if (Boss2.bFlg >= 3) RenderBossMesh(2);
}

void Boss2_Effect() {
    if (Boss2.bFlg == 2) Boss_WindColumn(Boss2.vPos, 0.5f, 2.0f, 4.5f);
}
