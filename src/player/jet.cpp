#include "player/jet.h"

void Jet_Init() {}
// The trails arrive with the jet module.
void Jet_Render() {}
void Boost_Render() {}
void Jet_Set(D3DXMATRIX, short *, short) {}
void Jet_Update(D3DXMATRIX, short) {}
void Jet_End(short *EffectNo) {
    *EffectNo = -1;
}
