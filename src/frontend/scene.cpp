#include "frontend/scene.h"
#include "core/session.h"

#include "core/globals.h"
#include "core/device.h"
#include "audio/bgm.h"
#include "audio/sound.h"
#include "boss/stage_boss.h"
#include "effects/ring.h"
#include "effects/smoke.h"
#include "enemy/canon.h"
#include "enemy/clash.h"
#include "enemy/enemy.h"
#include "enemy/group.h"
#include "enemy/moves.h"
#include "enemy/hole.h"
#include "frontend/endscreens.h"
#include "frontend/option.h"
#include "frontend/rank.h"
#include "frontend/result.h"
#include "frontend/title.h"
#include "gfx/rendertex.h"
#include "player/jet.h"
#include "player/jiki.h"
#include "player/weapon.h"
#include "stage/battery.h"
#include "stage/camera.h"
#include "stage/map.h"
#include "stage/mapchip.h"
#include "stage/sky.h"

#include <cstdlib>

int16_t NextGame = 0;
int32_t LoopCount = 0;

namespace {
// The stage whose boss, map, ground chips and sky are loaded (0 none). A stage left through
// game over, stage clear or the result is released with the next scene change, instead of
// staying loaded until the next stage loads its own over it; a continue never changes scene
// through here, so it still finds its stage intact.
int16_t LoadedStage = 0;
} // namespace

void Loops(D3DVIEWPORT9 MiniV, D3DPRESENT_PARAMETERS param) {
    IDirect3DDevice9 *dev = GetDevice();

    switch (NowPlaying) {
    case 0:
        TitleUpDate();
        break;
    case 6:
        OptionUpDate();
        break;
    case 5:
        RankUpDate();
        break;
    case 9:
        GameOverUpDate();
        break;
    case 11:
    case 12:
        StageClearUpDate();
        break;
    case 4:
        ScoreUpDate();
        break;
    default:
        break;
    }
    qm::MarkPhaseEnd(qm::Phase::Logic);

    D3DXVECTOR3 vLook(0.0f, 0.4f, 3.0f);
    D3DXVECTOR3 vEye = D3DXVECTOR3(0.0f, 2.3f, -4.5f) + Cam.vShift;

    dev->BeginScene();
    SetViewport(MiniV, 0, 0, 640, 480);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);

    // The front end is always drawn 4:3, in full screen too.
    D3DXMATRIX mView, mProj;
    D3DXVECTOR3 vUp(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&mView, &vEye, &vLook, &vUp);
    D3DXMatrixPerspectiveFovLH(&mProj, 1.0471976f, 1.3333334f, 1.0f, 1500.0f);
    dev->SetTransform(D3DTS_VIEW, &mView);
    dev->SetTransform(D3DTS_PROJECTION, &mProj);

    switch (NowPlaying) {
    case 0:
        TitleRender();
        break;
    case 8:
        LoadRender();
        break;
    case 6:
        OptionRender();
        break;
    case 5:
        RankRender();
        break;
    case 9:
        GameOverRender();
        break;
    case 11:
    case 12:
        StageClearRender();
        break;
    case 4:
        ScoreRender();
        break;
    default:
        break;
    }

    dev->EndScene();
    qm::MarkPhaseEnd(qm::Phase::Render);
    if (FAILED(dev->Present(nullptr, nullptr, nullptr, nullptr))) dev->Reset(&param);
    qm::MarkPhaseEnd(qm::Phase::Present);

    // Scenes change only here, after their frame was shown; the result screen leaves from
    // its update.
    switch (NowPlaying) {
    case 0:
        TitleCheck();
        break;
    case 8:
        LoadCheck();
        break;
    case 6:
        OptionCheck();
        break;
    case 5:
        RankCheck();
        break;
    case 9:
        GameOverCheck();
        break;
    case 11:
    case 12:
        StageClearCheck();
        break;
    default:
        break;
    }
}

void SetLoadLoop(int16_t Next) {
    ReleaseGames();
    NextGame = Next;
    NowPlaying = 8;
    InitRenderTex(8);
}

void LoadRender() {
    RenderingTex();
}

void LoadRelease() {
    ReleaseRenderTex();
}

void LoadCheck() {
    ++LoopCount;
    if (LoopCount > 50) {
        NowPlaying = NextGame;
        LoopCount = 0;
        LoadRelease();
    }
    // The stage loads inside the 40th frame, after that frame's picture was presented, so
    // the loading picture stays up while it loads.
    if (LoopCount == 40) LoadGames();
}

void LoadGames() {
    switch (NextGame) {
    case 1: {
        Enemy_Load2(1);
        Boss1_Load(&Boss1);
        Map_Load(1);
        MapChip_Load(1);
        int16_t sky = InitBg(0);
        SetFogColor(sky);
        LoadBossSound(1);
        break;
    }
    case 2:
        Enemy_Load2(2);
        Boss2_Load(&Boss2);
        Map_Load(2);
        MapChip_Load(2);
        SetFogColor(std::rand() % 2 == 0 ? 0 : 2);
        LoadBossSound(2);
        break;
    case 3:
        Enemy_Load2(3);
        Boss3_Load(&Boss1);
        Map_Load(3);
        MapChip_Load(3);
        InitBg(1);
        SetFogColor(2);
        LoadBossSound(3);
        break;
    default:
        break;
    }
    if (NextGame >= 1 && NextGame <= 3) {
        LoadedStage = NextGame;
        // A boss battle of the last stage held the first slots; this stage's mice own all.
        E1Num = 0;
        InitHole(NextGame);
        // Nothing of the last stage's fights carries over: groups, shells, rings and sparks.
        ExAtReset();
        ClearSpecials();
        Canon_Clear();
        ClearRing();
        Clash_Clear();
        Smoke_Clear();
        for (_Enemy &e : En)
            Enemy_Init(&e);
        Jiki_Init(&Jiki);
        InitBattery(NextGame);
    }
    OMC_Init(Jiki.fRot);
    Jet_Init();
    Weapon_Load();
    BGM_Load(NextGame);
    // The message loop starts the new music on the first frame after the loading screen.
    BGMFlg = 0;
}

void ReleaseGames() {
    int16_t stage = NowPlaying >= 1 && NowPlaying <= 3 ? NowPlaying : LoadedStage;
    LoadedStage = 0;
    switch (stage) {
    case 1:
        Boss1_Release();
        Map_Release();
        MapChip_Release();
        ReleaseBg();
        break;
    case 2:
        Boss2_Release();
        Map_Release();
        MapChip_Release();
        break;
    case 3:
        Boss3_Release();
        Map_Release();
        MapChip_Release();
        ReleaseBg();
        break;
    default:
        break;
    }
    Enemy_Release2();
    Weapon_Release();
    BGM_Release();
}
