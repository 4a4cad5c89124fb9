// The shared global flags of the running game, read and written by every subsystem.
#pragma once
#include <cstdint>

extern int16_t NowPlaying;   // scene number: 0 title, 1-3 stages, 4 result, 5 ranking, 6 options,
                             // 7 quit, 8 loading, 9 game over, 11 stage clear, 12 ending
extern int16_t GameMode;     // 0 normal, 1 powerful hero, 2 developer mode
extern int16_t PAUSE;        // 0 running, 1 paused, 2 return to the title requested
extern int16_t pKey;         // latch shared by the pause and boost keys
extern int32_t UseFade;      // current fade mode (0 none)
extern int32_t UseFog;       // fog switch, always 1
extern int32_t SkyView;      // overhead view shown
extern int16_t QKey;         // latch of the overhead-view key
extern int16_t Camera_Mode;  // developer camera 0, 1, 2
extern int16_t EnterKey;     // latch of the Enter key
extern int16_t WKey;         // frames the lock-on key has been held
extern int32_t ActiveWindow; // 1 while the window has the focus
extern int16_t FULLSCREEN;   // 1 full screen, 0 window
extern int16_t BGMFlg;       // 0 music looping, 1 a jingle replaced it, 2 music paused
extern int16_t eLEVEL;       // enemy level
extern int16_t E1Num;        // mouse slots taken over by the boss battle
extern int32_t FPS;          // developer FPS counter
extern int32_t SaveFPS;
extern uint32_t SaveTime;
