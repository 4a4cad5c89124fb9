/*
 * Provides the millisecond clock, the timer-period calls and Sleep, with a test hook that can
 * replace the clock.
 */
#include "platform/win/hooks.h"
#include "platform/win/winapi.h"

#include <chrono>
#include <thread>

namespace {
std::function<DWORD()> &ClockSource() {
    static std::function<DWORD()> clock;
    return clock;
}
// Set during static initialization, so times count from program start.
const auto g_start = std::chrono::steady_clock::now();
} // namespace

DWORD timeGetTime() {
    if (ClockSource()) return ClockSource()();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - g_start);
    // The DWORD cast wraps after 2^32 ms, about 49.7 days.
    return DWORD(ms.count());
}

MMRESULT timeBeginPeriod(UINT) {
    return TIMERR_NOERROR;
}
MMRESULT timeEndPeriod(UINT) {
    return TIMERR_NOERROR;
}

void Sleep(DWORD ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace qm {
void SetClockSource(std::function<DWORD()> clock) {
    ClockSource() = std::move(clock);
}
} // namespace qm
