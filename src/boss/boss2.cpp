#include "boss/boss2.h"

// Boss 2's behaviour arrives with its own module; until then it waits at load state.
void Boss2_Load(_BOSS2 *pBoss) {
    *pBoss = _BOSS2{};
}
void Boss2_Release() {}
void Boss2_Main(_BOSS2 *, D3DXVECTOR3, int16_t, int16_t *, int32_t *) {}
void Boss2_Render() {}
void Boss2_Effect() {}
