/*
 * Start values of a fresh run: the title scene, unpaused, no fade, fog and overhead view on, the
 * window active, enemy level 1.
 */
#include "core/globals.h"

int16_t NowPlaying = 0;
int16_t GameMode = 0;
int16_t PAUSE = 0;
int16_t pKey = 0;
int32_t UseFade = 0;
int32_t UseFog = 1;
int32_t SkyView = 1;
int16_t QKey = 0;
int16_t Camera_Mode = 0;
int16_t EnterKey = 0;
int16_t WKey = 0;
int32_t ActiveWindow = 1;
int16_t FULLSCREEN = 0;
int16_t BGMFlg = 0;
int16_t eLEVEL = 1;
int16_t E1Num = 0;
int32_t FPS = 0;
int32_t SaveFPS = 0;
uint32_t SaveTime = 0;
