// The result screen: the final score revealed line by line, then the name entry when it ranks.
#pragma once
#include <cstdint>

extern int32_t StKO_Count[3]; // knock-outs of stages 1..3, stored as each boss is beaten
extern int32_t St_Score[3];   // per-stage score: 50, 100 and 150 points per mouse
extern int16_t DScore;        // phase 0..11
extern int16_t DSLock;        // frame counter of the reveal; key latch of the name entry
extern int16_t NamePos;       // letter being edited, 0..2
extern int16_t RankIn;        // 1 when the score enters the table

void SetStageKO(int32_t KO_Count, int16_t Stage);
void ScoreInit();
void ScoreLoad();
void ScoreRelease();
void ScoreUpDate();
void ScoreRender();
