// The options screen: screen mode and game mode, saved to the configuration file on attack.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>

extern int16_t Fsc[2];    // settings being edited: [0] screen mode, [1] game mode
extern int16_t NowConfig; // cursor row: 0 screen mode, 1 game mode
extern int16_t KeyLock;   // latch of the four arrow keys
extern int16_t OptionUp;  // 0 not loaded, 1 editing, 2 leave and save, 3 leave without saving
extern IDirect3DTexture9 *lpOption;

void OptionLoad();
void OptionRelease();
void OptionUpDate();
void OptionRender();
void OptionCheck();
