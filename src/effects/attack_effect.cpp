#include "effects/attack_effect.h"

void LoadEfTexs() {}
void ReleaseEfTexs() {}
void At_Init() {}
// The ribbons arrive with the attack-effect module.
void At_Render() {}
void At_Set(D3DXMATRIX, short *, float) {}
void At_Update(D3DXMATRIX, short) {}
void At_Continue(D3DXMATRIX, short *) {}
void At_End(short *EffectNo) { *EffectNo = -1; }
void SetEfTex(short) {}
