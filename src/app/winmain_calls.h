// Start-up and shut-down calls into modules that are being built right now; each line moves
// to that module's own header as it lands.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>

void Load_Config(int16_t* FullScreen, int16_t* GameMode);
void InitSound(HWND hwnd);
void ReleaseSound();
void ReleaseSound2();
void BGM_Load(int16_t Stage);
void BGM_Loop();
void BGM_Release();
void LoadFade();
void ReleaseFade();
void LoadText(IDirect3DTexture9** lpTex, const char* fname, int W, int H, unsigned long Color);
void Loops(D3DVIEWPORT9 MiniV, D3DPRESENT_PARAMETERS param);
void GameLoop();
void ReleaseGames();
void LoadRelease();
void TitleRelease();
void OptionRelease();
void RankRelease();
void ReleaseRenderTex();
void ScoreRelease();
void CreateFontAndSprite();
void ReleaseFontAndSprite();
