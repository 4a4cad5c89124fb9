#include "app/trace.h"
#include "app/fade.h"
#include "app/globals.h"
#include "enemy/group.h"
#include "enemy/special.h"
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
    // The mice's special attacks started since the stage loaded, and the group-attack limit.
    std::snprintf(buf, sizeof(buf), " specials=%d,%d,%d,%d,%d,%d,%d exat=%d", Specials.Tackle,
                  Specials.Shell[0], Specials.Shell[1], Specials.Ring[0], Specials.Ring[1],
                  Specials.Flash, Specials.Group, ExAtLock);
    line += buf;
    return line;
}

} // namespace qm
