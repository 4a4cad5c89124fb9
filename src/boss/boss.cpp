#include "boss/boss.h"

_BOSS Boss1;
_BOSS2 Boss2;

// The start of the battle arrives with the boss framework.
void MakeBossBattle(D3DXVECTOR3, float *, D3DXMATRIX *, D3DXVECTOR3, int16_t *, int16_t *, int16_t,
                    int16_t) {}
