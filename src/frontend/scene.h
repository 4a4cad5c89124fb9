// The front-end scene loop and the loading screen that stands between scenes.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>

extern int16_t NextGame;  // the scene the loading screen ends in
extern int32_t LoopCount; // frames the loading screen has been shown

// One front-end frame: update, one Direct3D scene with the scene's render, then its check.
void Loops(D3DVIEWPORT9 MiniV, D3DPRESENT_PARAMETERS param);
// Leaves the current scene for the loading screen, which ends in scene Next.
void SetLoadLoop(int16_t Next);
void LoadGames();
void ReleaseGames();
void LoadRender();
void LoadRelease();
void LoadCheck();
