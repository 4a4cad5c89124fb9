// Game over (continue or title), stage clear (next stage or title) and the ending.
#pragma once
#include <cstdint>

extern int16_t PlayedStage;   // stage being played when the game-over screen opened
extern int16_t GameOverFlg;   // -1 none yet, 0 back to the title, 10 continue
extern int16_t PlayedStageSc; // stage just cleared (1 or 2)
extern int16_t StClearFlg;    // -1 none yet, 0 title, 2 or 3 the next stage

void GameOverInit();
void GameOverUpDate();
void GameOverRender();
void GameOverCheck();
void GameOverEnd(int16_t Next);
void GameOverRelease();

void StageClearInit();
void GameClearInit();
void StageClearUpDate();
void StageClearRender();
void StageClearCheck();
void StageClearEnd();
void StageClearRelease();
