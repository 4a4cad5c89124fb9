#include "boss/boss1.h"

// Boss 1's behaviour arrives with its own module; until then it waits at load state.
void Boss1_Load(_BOSS *pBoss) {
    *pBoss = _BOSS{};
}
void Boss1_Release() {}
void Boss1_Main(_BOSS *, D3DXVECTOR3, int16_t, int16_t *, int32_t *) {}
void Boss1_Render() {}
void Boss1_Effect() {}
