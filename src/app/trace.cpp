#include "app/trace.h"
#include "app/fade.h"
#include "app/globals.h"

#include <cstdio>

namespace qm {

std::string TraceLine(long frame) {
    char buf[256];
    std::snprintf(buf, sizeof(buf), "frame=%ld scene=%d fade=%d/%d pause=%d bgm=%d", frame,
                  NowPlaying, UseFade, FAlpha, PAUSE, BGMFlg);
    return buf;
}

} // namespace qm
