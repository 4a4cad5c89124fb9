// Hit sparks where blows land.
#pragma once
#include "platform/d3dx/d3dx9math.h"

void Clash_Load();
void Clash_Release();
void Clashing(D3DXVECTOR3 vPos);
void Clash_Draw(float fCArg);
