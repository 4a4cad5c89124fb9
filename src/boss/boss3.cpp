#include "boss/boss3.h"

// Boss 3's behaviour arrives with its own module; until then it waits at load state.
void Boss3_Load(_BOSS *pBoss) {
    *pBoss = _BOSS{};
}
void Boss3_Release() {}
void Boss3_Main(_BOSS *, D3DXVECTOR3, int16_t, int16_t *, int32_t *) {}
void Boss3_Render() {}
void Boss3_Effect() {}
