// The overhead view.
#pragma once
#include "platform/d3dx/d3dx9math.h"

void SkyView_Init();
void SkyView_Release();
void SkyView_Render(D3DXMATRIX mJPos);
