/*
 * Runs one in-game frame of a stage. GameLoop steps the world through UpdateProc when the window
 * is active, unpaused and no camera effect plays. It then places the camera, draws the scene
 * through RenderProc, draws the HUD, lock marker, fade, pause hint, frame counter and overhead
 * view, and presents; only after that does it handle the pause key and the hand-overs to other
 * scenes. UpdateProc moves every actor against the hero and advances two staged counters, the
 * hero's sStatus from -2 to -5 and the boss flag from 5 to 7, which GameLoop reads to leave the
 * stage.
 */
#include "app/gameloop.h"

#include "app/automation.h"
#include "core/fade.h"
#include "core/globals.h"
#include "core/input.h"
#include "app/winmain.h"
#include "core/device.h"
#include "audio/bgm.h"
#include "boss/stage_boss.h"
#include "effects/attack_effect.h"
#include "effects/circle.h"
#include "effects/power.h"
#include "effects/ring.h"
#include "effects/smoke.h"
#include "effects/spark.h"
#include "enemy/canon.h"
#include "enemy/clash.h"
#include "enemy/enemy.h"
#include "enemy/enemy_weapon.h"
#include "enemy/group.h"
#include "enemy/hole.h"
#include "frontend/endscreens.h"
#include "frontend/result.h"
#include "frontend/scene.h"
#include "hud/hud.h"
#include "math/steering.h"
#include "platform/d3dx/d3dx9core.h"
#include "platform/win/winapi.h"
#include "player/jet.h"
#include "player/jiki.h"
#include "player/laser.h"
#include "player/weapon.h"
#include "stage/battery.h"
#include "stage/camera.h"
#include "stage/map.h"
#include "stage/mapchip.h"
#include "stage/sky.h"
#include "stage/skyview.h"

#include <cstdio>

namespace {

// Degrees to radians (pi / 180); angles and the camera's field of view are kept in degrees.
constexpr float kDeg = 0.017453292f;

// Width over height of the projection: 3:2 in full screen, 4:3 in a window.
float Aspect() {
    return FULLSCREEN ? 1.5f : 1.3333334f;
}

// A zero-size rectangle with DT_NOCLIP puts the text's top-left corner at (x, y) without clipping,
// in opaque white.
void DrawText(const char *text, int x, int y) {
    RECT rc = {x, y, x, y};
    GetFont()->DrawTextA(nullptr, text, -1, &rc, DT_NOCLIP, 0xFFFFFFFF);
}

// Camera points of this frame, in world space.
void PlaceCamera(D3DXVECTOR3 *vEye, D3DXVECTOR3 *vLook) {
    *vLook = D3DXVECTOR3(0.0f, 0.4f, 3.0f);
    *vEye = D3DXVECTOR3(0.0f, 2.3f, -4.5f) + Cam.vShift;
    // In stage 2 the camera aims at Boss2 at height G_Height; boss type 2 keeps the aim on x = 0,
    // and type 5 follows its real height unless AcLock is 2. Other stages aim at Boss1.
    if (NowPlaying == 2) {
        D3DXVECTOR3 target(Boss2.vPos.x, Boss2.G_Height, Boss2.vPos.z);
        if (Boss2.bType == 2) target.x = 0.0f;
        if (Boss2.bType == 5 && Boss2.AcLock != 2) target.y = Boss2.vPos.y;
        OMC_Set(vEye, vLook, target);
    } else {
        OMC_Set(vEye, vLook, Boss1.vPos);
    }
    // The eye stays clear of the ground and of the walls and props behind the hero.
    OMC_Clear(vEye, vLook, Jiki.vPos + D3DXVECTOR3(0.0f, 0.4f, 0.0f));
    // The developer views below replace everything above, including the clearing from walls.
    if (Camera_Mode == 1) {
        // Developer view from the mouse in slot 0.
        D3DXMATRIX mRot, mTrans, m;
        // Eye and look are placed in slot 0's frame: rotated by its fRot, then moved to its
        // position.
        D3DXMatrixRotationY(&mRot, En[0].fRot * kDeg);
        D3DXMatrixTranslation(&mTrans, En[0].vPos.x, En[0].vPos.y, En[0].vPos.z);
        D3DXMatrixMultiply(&m, &mRot, &mTrans);
        *vLook = D3DXVECTOR3(0.0f, 0.4f, 3.0f);
        *vEye = D3DXVECTOR3(0.0f, 2.7f, -3.5f);
        D3DXVec3TransformCoord(vLook, vLook, &m);
        D3DXVec3TransformCoord(vEye, vEye, &m);
    } else if (Camera_Mode == 2) {
        // Developer view from 50 units above the hero.
        *vLook = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        *vEye = D3DXVECTOR3(0.0f, 50.0f, 0.0f);
        // Both points are carried through the hero's matrix, so the eye sits 50 units up in his
        // frame and looks 1 unit ahead.
        D3DXVec3TransformCoord(vLook, vLook, &Jiki.mPos);
        D3DXVec3TransformCoord(vEye, vEye, &Jiki.mPos);
    }
}

void DrawLockMarker(const D3DXMATRIX &mView, const D3DXMATRIX &mProj) {
    D3DXVECTOR3 vBoss = StageBossPos();
    // Fades in between 20 and 25 units from the boss.
    int a = int((GetLen(Jiki.vPos, vBoss) - 20.0f) * 40.0f);
    // Worked example: at 22 units a is 80, a faint marker; from 25 units on it is capped at 200;
    // nearer than 20 units nothing is drawn.
    if (a <= 0) return;
    if (a > 200) a = 200;

    D3DVIEWPORT9 vp;
    GetDevice()->GetViewport(&vp);
    D3DXMATRIX mWorld;
    D3DXMatrixIdentity(&mWorld);
    D3DXVECTOR3 s;
    D3DXVec3Project(&s, &vBoss, &vp, &mProj, &mView, &mWorld);
    // Only a boss in front of the camera and inside the depth range, projected depth strictly
    // between 0 and 1, gets the marker.
    if (!(s.z > 0.0f && s.z < 1.0f)) return;

    // The lock texture holds 64-pixel cells side by side; sLock 1 takes the first, 2 the second.
    // The tint works out to ARGB(a, 55, 225, 225) for sLock 1 and ARGB(a, 255, 25, 25) for sLock
    // 2.
    RECT rc = {(Cam.sLock - 1) * 64, 0, Cam.sLock * 64, 64};
    int v = (2 - Cam.sLock) * 200;
    D3DCOLOR color = D3DCOLOR_ARGB(a, 255 - v, v + 25, v + 25);
    // Centres the 64 x 64 cell on the boss's screen point.
    D3DXVECTOR3 pos(s.x - 32.0f, s.y - 32.0f, 0.0f);
    ID3DXSprite *sprite = GetSprite();
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->Draw(lpLock, &rc, nullptr, &pos, color);
    sprite->End();
}

void DrawOverheadView() {
    IDirect3DDevice9 *dev = GetDevice();
    // The look point sits one unit ahead in z so the view direction is not parallel to the up
    // vector, from which LookAt could build no view.
    D3DXVECTOR3 vLook(Jiki.vPos.x, 0.0f, Jiki.vPos.z + 1.0f);
    D3DXVECTOR3 vEye(Jiki.vPos.x, 200.0f, Jiki.vPos.z);
    // A 150 x 150 corner of the screen; only depth is cleared, so the map draws over the main
    // picture.
    SetViewport(MiniV, 0, 0, 150, 150);
    dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    D3DXMATRIX mView, mProj;
    D3DXVECTOR3 vUp(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&mView, &vEye, &vLook, &vUp);
    // A fixed 60-degree field of view, not the camera's fFov.
    D3DXMatrixPerspectiveFovLH(&mProj, 1.0471976f, Aspect(), 1.0f, 1500.0f);
    dev->SetTransform(D3DTS_VIEW, &mView);
    dev->SetTransform(D3DTS_PROJECTION, &mProj);
    if (UseFog) dev->SetRenderState(D3DRS_FOGENABLE, FALSE);
    SkyView_Render(Jiki.mPos);
    if (UseFog) dev->SetRenderState(D3DRS_FOGENABLE, TRUE);
    // The veil darkens the overhead view as well.
    if (UseFade) DrawFade();
}

} // namespace

// The order matters: logic, drawing and present come first, and the input that changes PAUSE is
// read last, so a pause press acts on the next frame's logic.
void GameLoop() {
    IDirect3DDevice9 *dev = GetDevice();

    // While a camera effect plays, the camera is driven with zero hit, quick and boost inputs and
    // nothing else moves.
    if (ActiveWindow == 1 && PAUSE == 0 && Cam.sEffect == 0)
        UpdateProc();
    else if (Cam.sEffect != 0)
        // A camera effect plays on while the world is frozen.
        OMC_Go(Jiki.vPos, Jiki.fRot, 0, 0, 0);
    // The phase marks split the frame's time into logic, render and present.
    qm::MarkPhaseEnd(qm::Phase::Logic);

    D3DXVECTOR3 vEye, vLook;
    PlaceCamera(&vEye, &vLook);

    dev->BeginScene();
    // The full 640 x 480 viewport is set again each frame, because the overhead view leaves its
    // small one behind.
    SetViewport(MiniV, 0, 0, 640, 480);
    // Cleared to opaque blue at depth 1.
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);

    D3DXMATRIX mView, mProj;
    D3DXVECTOR3 vUp(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&mView, &vEye, &vLook, &vUp);
    D3DXMatrixPerspectiveFovLH(&mProj, Cam.fFov * kDeg, Aspect(), 1.0f, 1500.0f);
    dev->SetTransform(D3DTS_VIEW, &mView);
    dev->SetTransform(D3DTS_PROJECTION, &mProj);

    RenderProc(mView, mProj);

    // The KO count is drawn every frame; the bars only when StageBossGauge returns true after
    // filling bossHp and bossMax.
    Draw_Num(Jiki.KO_Count);
    int16_t bossHp = 0, bossMax = 0;
    if (StageBossGauge(&bossHp, &bossMax))
        Draw_Bar(Jiki.sHp, Jiki.sEnergy, Jiki.sStatus, Jiki.sStock, bossHp, bossMax,
                 *StageBossFlg());

    if (Cam.sLock != 0) DrawLockMarker(mView, mProj);

    if (UseFade) DrawFade();

    // While paused, boost asks to return to the title by setting PAUSE to 2, acted on after
    // present; pKey keeps that from happening while the key press that paused is still held.
    if (ActiveWindow && PAUSE != 0) {
        if (KeyPush(KEY_BOOST) && pKey == 0) PAUSE = 2;
        DrawText("ブーストボタン：タイトルに戻る", 350, 450);
    }

    // GameMode 2 shows frames counted per wall-clock second; SaveFPS is the last full second's
    // count, and the unsigned difference survives timeGetTime wrapping.
    if (GameMode == 2) {
        ++FPS;
        DWORD t = timeGetTime();
        if (t - SaveTime >= 1000) {
            SaveTime = t;
            SaveFPS = FPS;
            FPS = 0;
        }
        char buf[32];
        std::snprintf(buf, sizeof(buf), "FPS:%3d", SaveFPS);
        DrawText(buf, 540, 450);
    }

    if (SkyView) DrawOverheadView();

    dev->EndScene();
    qm::MarkPhaseEnd(qm::Phase::Render);
    if (FAILED(dev->Present(nullptr, nullptr, nullptr, nullptr))) dev->Reset(&param);
    qm::MarkPhaseEnd(qm::Phase::Present);

    // The boss flag as UpdateProc left it this frame: 5 starts the closing fade, 6 waits for it, 7
    // hands over.
    int16_t s = *StageBossFlg();

    // Pause cannot be toggled once the boss is beaten.
    if (KeyPush(KEY_PAUSE) && pKey == 0 && !(s >= 4 && s <= 7)) {
        // pKey latches the press so a held pause key toggles once; it clears only when pause and
        // boost are both up.
        pKey = 1;
        if (PAUSE != 0) {
            PAUSE = 0;
            ResumeFade();
            BGM_Pause(0);
        } else {
            PAUSE = 1;
            PauseFade();
            BGM_Pause(1);
        }
    }
    if (!KeyPush(KEY_PAUSE) && !KeyPush(KEY_BOOST)) pKey = 0;

    // PAUSE drops back to 0 here, so the next frame's logic is not held by the pause.
    if (PAUSE == 2) {
        SetLoadLoop(0);
        SetFade(6, 0);
        PAUSE = 0;
    }
    // The hand-overs below belong to a stage still being played.
    if (NowPlaying < 1 || NowPlaying > 3) return;

    // One hand-over per frame. The hero's death fade and the boss's closing fade share the
    // one fade-out and can finish together; the beaten boss wins, since the next stage
    // starts the hero afresh anyway. The stage is taken before any scene change.
    const int16_t stage = NowPlaying;
    // Stages 1 and 2 go to the stage-clear screen and stage 3 to the score screen, after the KO
    // count is stored for the stage; the return keeps a game over from also starting this frame.
    if (s == 7) {
        SetStageKO(Jiki.KO_Count, stage);
        if (stage == 1 || stage == 2)
            StageClearInit();
        else
            ScoreInit();
        return;
    }

    // A death during the boss warning waits for the jingle to end.
    if (Jiki.sStatus == -5 && BGMFlg != 1) GameOverInit();
}

// The hero moves first, then every attacker reads his new position and attack, and only after all
// of them have added to Jiki.Dam.sDam is the damage applied.
void UpdateProc() {
    Smoking();
    // b == 1 is what lets the death sequence move from -3 to -4 below.
    int16_t b = BigSmoke_Move();
    Clashing(Jiki.vPos);
    SurcleHeight();
    UpDateLaser();

    Jiki_Main(&Jiki, StageBossPos());

    // The mice feel a boosted blow one point harder, and the powerful hero's 52 more.
    int16_t p = Jiki.sAttack;
    // Worked example: sAttack 3 while boosting in GameMode 1 gives 3 + 1 + 52 = 56 for the mice;
    // cannons and the boss still get the plain sAttack.
    if (p > 0 && Jiki.sBoost > 0) p += 1;
    if (GameMode == 1 && p > 0) p += 52;

    // h collects a status from weapon actors and rings; a nonzero h becomes the hero's status
    // below while his status is 0 or more.
    int16_t h = 0;
    // Group members that left by a hit, a knock-out or the boss's take-over give back their
    // places before any mouse looks for a group.
    ExAtSweep();
    for (_Enemy &e : En) {
        if (e.Type == etype::kFree || e.Type == etype::kStandBy) continue;
        // Types from kFirstWeapon on are weapons stepped by Enemy_Sub, which can also set h; mice
        // with Status -2 are skipped.
        if (e.Type >= etype::kFirstWeapon)
            Enemy_Sub(&e, Jiki.vPos, p, &Jiki.Dam.sDam, &Jiki.KO_Count, &h);
        else if (e.Status != -2)
            Enemy_Main(&e, Jiki.vPos, p, &Jiki.Dam.sDam, &Jiki.KO_Count);
    }

    Canon_Move(Jiki.vPos, Jiki.sAttack, &Jiki.Dam.sDam);
    LCanon_Move(Jiki.vPos, Jiki.sAttack, &Jiki.Dam.sDam);

    StageBoss_Step(Jiki.vPos, Jiki.sAttack, &Jiki.Dam.sDam, &Jiki.KO_Count);

    // Halving truncates and comes before the shake test: a 45-point blow, above the threshold of
    // 22 below, lands as 22 and no longer shakes the camera.
    if (GameMode == 1) Jiki.Dam.sDam = int16_t(Jiki.Dam.sDam * 0.5f);
    Jiki_Damage(&Jiki, &Jiki.vPow, &Jiki.sHp, &Jiki.sStatus, &Jiki.Dam);

    Ring(Jiki.vPos, &h);
    Pow_Main();
    Sparking();
    Fire();
    CheckHole(Jiki.vPos, Jiki.sAttack);
    Battery(Jiki.vPos, &Jiki.sEnergy, &Jiki.sStock);
    MapChip(Jiki.vPos);

    // At most one level a frame: with eLEVEL 1, a KO count of 11 raises it to 2, and the next
    // raise needs 21.
    if (Jiki.KO_Count > eLEVEL * 10) ++eLEVEL;

    if (Jiki.sStatus >= 0 && h != 0) Jiki.sStatus = h;

    int16_t hit = 0, boost = Jiki.sBoost;
    if (Jiki.sStatus >= 0) {
        if (Jiki.Dam.sDam > 22) hit = 1;
        // A blow this heavy shakes the camera and freezes the game from the next frame.
        if (Jiki.Dam.sDam > 500) Cam.sEffect = 1;
    }

    int16_t *bFlg = StageBossFlg();
    // Lock-on needs boss flag 3 or more. The first frame of a press toggles between off and 1;
    // held past 20 frames, lock 1 becomes 2. Releasing the key resets the count.
    if (KeyPush(KEY_LOCK)) {
        if (*bFlg >= 3) {
            if (WKey == 0) Cam.sLock = Cam.sLock ? 0 : 1;
            ++WKey;
            if (Cam.sLock == 1 && WKey > 20) Cam.sLock = 2;
        }
    } else {
        WKey = 0;
    }

    // The camera gets no boost while vPow.x is nonzero, and hero status 1 drops the lock.
    if (Jiki.vPow.x != 0.0f) boost = 0;
    if (Jiki.sStatus == 1) Cam.sLock = 0;

    OMC_Go(Jiki.vPos, Jiki.fRot, hit, Jiki.sQuick, boost);

    // Cycles the developer camera 0, 1, 2 on Return, read straight from the keyboard, only in
    // GameMode 2; EnterKey makes one press one step.
    if (GameMode == 2) {
        if (GetAsyncKeyState(VK_RETURN) & 0x8000) {
            if (EnterKey == 0) Camera_Mode = int16_t((Camera_Mode + 1) % 3);
            EnterKey = 1;
        } else {
            EnterKey = 0;
        }
    }

    // QKey makes each press of the view key toggle the overhead view once.
    if (KeyPush(KEY_VIEW)) {
        if (QKey == 0) SkyView = SkyView ? 0 : 1;
        QKey = 1;
    } else {
        QKey = 0;
    }

    if (UseFog) {
        UpDateFog();
        SetFog();
    }

    // f stays 0 when fades are off, so the steps below that wait for f == 1 depend on UseFade.
    int16_t f = 0;
    if (UseFade) f = Fade();

    // The hero's death: smoke one unit behind him, the fade-out once it has cleared, and the
    // game-over screen once the screen is black.
    if (Jiki.sStatus == -2) {
        // vBack is one unit behind the hero along his facing; the status moves on only once
        // BigSmoke_Init returns true, so it is tried again each frame until then.
        D3DXMATRIX mRot;
        D3DXMatrixRotationY(&mRot, Jiki.fRot * kDeg);
        D3DXVECTOR3 vBack(0.0f, 0.0f, -1.0f);
        D3DXVec3TransformCoord(&vBack, &vBack, &mRot);
        vBack += Jiki.vPos;
        if (BigSmoke_Init(vBack, Jiki.G_Height)) Jiki.sStatus = -3;
    }
    if (Jiki.sStatus == -3 && b == 1) {
        SetFade(5, 0);
        Jiki.sStatus = -4;
    }
    if (Jiki.sStatus == -4 && f == 1) Jiki.sStatus = -5;

    // The stage's end: the closing fade once the boss's death sequence is over.
    int16_t s = *bFlg;
    // The frame that sees 5 starts the fade and stores 6; a frame whose Fade() returns 1 turns 6
    // into 7, which GameLoop hands over after present.
    if (s == 5) {
        SetFade(5, 0);
        s = 6;
    }
    if (s == 6 && f == 1) s = 7;
    *bFlg = s;
}

// Draws opaque geometry, then additive; each block switches lighting, fog, blending and culling
// and sets them back, and the end leaves fog and lighting on, stage 0 without texture and an
// identity world before GameLoop draws the HUD.
void RenderProc(D3DXMATRIX mView, D3DXMATRIX mProj) {
    IDirect3DDevice9 *dev = GetDevice();
    // Fog is touched only when the game uses fog, so with UseFog off every fog() call does
    // nothing.
    auto fog = [dev](BOOL on) {
        if (UseFog) dev->SetRenderState(D3DRS_FOGENABLE, on);
    };

    // Only stages 1 and 3 draw a background, without fog.
    if (NowPlaying == 1 || NowPlaying == 3) {
        fog(FALSE);
        DrawBg();
        fog(TRUE);
    }
    Map_Render();

    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    fog(FALSE);
    // Lasers add their light onto the scene (destination blend ONE), unlit and unfogged.
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    RenderLaser();
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
    fog(TRUE);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    fog(FALSE);
    Jiki_Render(mView, mProj, PAUSE);
    fog(TRUE);

    Enemy_Render();
    StageBoss_Render();
    DrawBattery();

    // The additive pass.
    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    fog(FALSE);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    RenderHole();
    MapChip_Render(Cam.fRot);
    StageBoss_Effect();

    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Weapon_Effect();
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    RenderRing();

    // Explosions of actors: puffs and blasts at their position with 3.5 as Bom's second argument;
    // a flash sits 1 up and 2 ahead along its fRot, so at fRot 90 the point is (2, 1, 0) from its
    // position, with wRot as that argument.
    for (_Enemy &e : En) {
        if (e.Type == etype::kPuff || e.Type == etype::kBlast) {
            Bom(e.vPos, 3.5f, e.Action, 3);
        } else if (e.Type == etype::kFlash) {
            D3DXMATRIX mRot;
            D3DXMatrixRotationY(&mRot, e.fRot * kDeg);
            D3DXVECTOR3 point(0.0f, 1.0f, 2.0f);
            D3DXVec3TransformCoord(&point, &point, &mRot);
            point += e.vPos;
            Bom(point, e.wRot, e.Action, 4);
        }
    }
    Canon_Bom();

    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Jet_Render();
    if (Jiki.sBoost != 0) Boost_Render();
    At_Render();
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    Clash_Draw(Cam.fRot);
    Smoke_Render();
    CSmoke_Render();
    BigSmoke_Render(Cam.fRot);

    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Pow_Draw();
    // Blending goes back to ordinary alpha before Jiki_Effect.
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Jiki_Effect();

    fog(TRUE);
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
    dev->SetTexture(0, nullptr);
    D3DXMATRIX mIdent;
    D3DXMatrixIdentity(&mIdent);
    dev->SetTransform(D3DTS_WORLD, &mIdent);
}
