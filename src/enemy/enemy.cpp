#include "enemy/enemy.h"

void Enemy_Load() {}
void Enemy_Release() {}
void Enemy_Release2() {}
_Enemy En[100];

// The swarm arrives with the mouse module; until then every slot stays unused.
void Enemy_Load2(int16_t) {}
void Enemy_Init(_Enemy *En) {
    *En = _Enemy{};
    En->EffectNo = -1;
    En->Status = -2;
}
void Enemy_Main(_Enemy *, D3DXVECTOR3, int16_t, int16_t *, int32_t *) {}
void Enemy_Render() {}
