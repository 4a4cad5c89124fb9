// Frame pacing: a frame runs only when at least 16 ms have passed since the last one.
// The game counts frames, not time, so without this test a 120 or 144 Hz display would run
// the whole game two to two and a half times too fast; it therefore applies in the window as
// well as in full screen, and vertical sync only keeps the picture free of tearing.
#pragma once
#include "platform/win/wintypes.h"

// True when a frame may run at `now`; then `prevTime` becomes `now`. Unsigned arithmetic,
// so the millisecond counter may wrap.
bool FrameDue(DWORD now, DWORD& prevTime);
