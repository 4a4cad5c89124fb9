#include "effects/smoke.h"

void Smoke_Load() {}
// The smoke arrives with its own module.
void Smoking() {}
int16_t BigSmoke_Init(D3DXVECTOR3, float) {
    return 0;
}
int16_t BigSmoke_Move() {
    return 0;
}
void Smoke_Render() {}
void CSmoke_Render() {}
void BigSmoke_Render(float) {}
void Smoke_Init(D3DXVECTOR3) {}
void CSmoke_Init(D3DXVECTOR3, float) {}
