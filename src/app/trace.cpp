#include "app/trace.h"
#include "core/fade.h"
#include "core/globals.h"
#include "enemy/enemy.h"
#include "enemy/group.h"
#include "enemy/hole.h"
#include "enemy/moves.h"
#include "player/jiki.h"
#include "stage/camera.h"
#include "boss/boss.h"
#include "player/weapon.h"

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

    // The swarm: live mice, holes not yet destroyed, enemy level.
    int mice = 0, holes = 0;
    for (const _Enemy &e : En)
        mice += Enemy_IsLive(e) ? 1 : 0;
    for (int i = 0; i < HoleNum && HoleFlg != 0; ++i)
        holes += Hole[i].Flg == 1 ? 1 : 0;
    std::snprintf(buf, sizeof(buf), " mice=%d holes=%d lvl=%d", mice, holes, eLEVEL);
    line += buf;
    {
        // The boss of the stage: Boss2 on stage 2, Boss1 everywhere else.
        const bool second = NowPlaying == 2;
        const D3DXVECTOR3 &p = second ? Boss2.vPos : Boss1.vPos;
        std::snprintf(buf, sizeof(buf), " boss=%d bhp=%d bpos=%.3f,%.3f,%.3f",
                      second ? Boss2.bFlg : Boss1.bFlg, second ? Boss2.HP : Boss1.HP, p.x, p.y,
                      p.z);
        line += buf;
    }
    std::snprintf(buf, sizeof(buf), " hp=%d en=%d st=%d wp=%d atk=%d ko=%d", Jiki.sHp, Jiki.sEnergy,
                  Jiki.sStatus, Weapon_No, Jiki.sAttack, int(Jiki.KO_Count));
    line += buf;
    // The eye the frame's view was built from.
    std::snprintf(buf, sizeof(buf), " eye=%.3f,%.3f,%.3f", vEyeNow.x, vEyeNow.y, vEyeNow.z);
    line += buf;
    return line;
}

} // namespace qm
