/*
 * Keeps the new-game stage and three microsecond totals in file-local state. Each MarkPhaseEnd
 * adds the time since the previous mark and moves the mark, so a frame's marks after ResetPhases
 * split its time with no gap or overlap.
 */
#include "core/session.h"

#include <chrono>

namespace qm {

namespace {
int16_t g_newGameStage = 1;
std::chrono::steady_clock::time_point g_phaseStart;
long g_phaseUs[3] = {0, 0, 0};
} // namespace

int16_t NewGameStage() {
    return g_newGameStage;
}

void SetNewGameStage(int16_t stage) {
    g_newGameStage = stage;
}

void ResetPhases() {
    g_phaseStart = std::chrono::steady_clock::now();
    g_phaseUs[0] = g_phaseUs[1] = g_phaseUs[2] = 0;
}

void MarkPhaseEnd(Phase phase) {
    auto now = std::chrono::steady_clock::now();
    // For example, reset at 0, Logic marked at 3000 µs and Render at 7000 µs add 3000 and 4000.
    g_phaseUs[int(phase)] +=
        long(std::chrono::duration_cast<std::chrono::microseconds>(now - g_phaseStart).count());
    g_phaseStart = now;
}

long PhaseMicros(Phase phase) {
    return g_phaseUs[int(phase)];
}

} // namespace qm
