// What the scenes need from the way the program was started: the stage a new game begins at
// (tests and demos start further on), and the marks that split a frame's time into logic,
// render and present for the frame driver's timings.
#pragma once
#include <cstdint>

namespace qm {

// 1 unless the program was started at another stage.
int16_t NewGameStage();
void SetNewGameStage(int16_t stage);

enum class Phase { Logic, Render, Present };
// Starts timing a new frame: every phase back to 0 microseconds.
void ResetPhases();
// The time since the previous mark (or the reset) counts toward `phase`.
void MarkPhaseEnd(Phase phase);
long PhaseMicros(Phase phase);

} // namespace qm
