// Start-up and shut-down calls into modules that are being built right now; each line moves
// to that module's own header as it lands.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>

void Loops(D3DVIEWPORT9 MiniV, D3DPRESENT_PARAMETERS param);
void GameLoop();
void ReleaseGames();
void LoadRelease();
void TitleRelease();
void OptionRelease();
void RankRelease();
void ScoreRelease();
