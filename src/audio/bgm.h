// Background music: one MP3 piece at a time under the media alias "bgm", opened by number,
// kept looping by the message loop, paused and resumed explicitly.
#pragma once
#include <cstdint>

void BGM_Load(int16_t Stage);
void BGM_Loop();
void BGM_Pause(int16_t Flg);
void BGM_Release();
