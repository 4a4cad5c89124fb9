// Glowing ribbons behind fast movers: up to 25 coloured jet trails for missiles and bosses,
// and the hero's twin boost trail. Owners push their world matrix once per frame.
#pragma once
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>

struct JET {
    D3DXMATRIX mHist[25]; // newest first
    int16_t sUsed;
    // 0 red, 1 green, 2 blue, anything else black; 10 more selects a vertical ribbon.
    int16_t sColor;
};

extern JET mJet[25];
extern D3DXMATRIX mBoost[15]; // the hero's last 15 world matrices, newest first

void Jet_Init();
// EffectNo receives the trail's handle; with every trail busy it is left as it was.
void Jet_Set(D3DXMATRIX mPos, int16_t *EffectNo, int16_t ColorNum);
void Jet_Update(D3DXMATRIX mPos, int16_t EffectNo);
void Jet_End(int16_t *EffectNo);
void Jet_Render();
void Boost_Set(D3DXMATRIX mPos);
void Boost_Update(D3DXMATRIX mPos);
void Boost_Render();
