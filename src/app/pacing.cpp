/*
 * Decides whether a frame runs, at least 16 ms after the last.
 */
#include "app/pacing.h"

bool FrameDue(DWORD now, DWORD& prevTime) {
    if (DWORD(now - prevTime) < 16) return false;
    prevTime = now;
    return true;
}
