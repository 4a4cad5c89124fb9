#include "app/trace.h"
#include "app/fade.h"
#include "app/globals.h"
#include "player/jiki.h"
#include "stage/camera.h"

#include <cstdio>

namespace qm {

std::string TraceLine(long frame) {
    char buf[256];
    std::snprintf(buf, sizeof(buf), "frame=%ld scene=%d fade=%d/%d pause=%d bgm=%d", frame,
                  NowPlaying, UseFade, FAlpha, PAUSE, BGMFlg);
    std::string line = buf;
    // Where the hero stands and how the camera looks at him.
    std::snprintf(buf, sizeof(buf),
                  " hero=%.3f,%.3f,%.3f yaw=%.3f gh=%.3f cam=%.3f,%.3f,%.3f lock=%d stock=%d",
                  Jiki.vPos.x, Jiki.vPos.y, Jiki.vPos.z, Jiki.fRot, Jiki.G_Height, Cam.fRot,
                  Cam.fPitch, Cam.fFov, Cam.sLock, Jiki.sStock);
    line += buf;
    return line;
}

} // namespace qm
