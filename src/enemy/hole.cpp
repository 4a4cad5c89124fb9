#include "enemy/hole.h"

// The holes arrive with their own module; until then a stage has none standing.
void InitHole(int16_t) {}
void CheckHole(D3DXVECTOR3, int16_t) {}
int16_t GetHoleFlg() {
    return 0;
}
int16_t GetViewHolePos(D3DXVECTOR3 *, int16_t) {
    return -1;
}
void RenderHole() {}
