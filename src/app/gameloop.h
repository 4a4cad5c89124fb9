// The in-game frame of a stage: logic step, camera, 3D scene, HUD and overlays, present, and
// the hand-overs to the front end.
#pragma once
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>

void GameLoop();
void UpdateProc();
void RenderProc(D3DXMATRIX mView, D3DXMATRIX mProj);
