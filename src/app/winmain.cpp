/*
 * Starts the game: QmMain handles options and settings and calls WinMain. WinMain creates and
 * sizes the window and the Direct3D device, loads sound and long-lived resources, and then runs a
 * message loop. On each idle pass, when pacing allows, the loop runs one frame of the scene in
 * NowPlaying between qm::FrameBegin and qm::FrameEnd. A quit message, posted by the window
 * procedure, by scene 7 or after FrameEnd, ends the loop. ShutDown then releases sound, scene
 * resources and the device.
 */
#include "app/winmain.h"
#include "app/automation.h"
#include "app/gameloop.h"
#include "app/pacing.h"
#include "app/settings.h"
#include "core/device.h"
#include "core/fade.h"
#include "core/globals.h"
#include "core/input.h"
#include "audio/bgm.h"
#include "audio/sound.h"
#include "effects/attack_effect.h"
#include "effects/circle.h"
#include "effects/power.h"
#include "effects/ring.h"
#include "effects/smoke.h"
#include "enemy/clash.h"
#include "enemy/enemy.h"
#include "frontend/config.h"
#include "frontend/option.h"
#include "frontend/rank.h"
#include "frontend/result.h"
#include "frontend/scene.h"
#include "frontend/title.h"
#include "gfx/rendertex.h"
#include "gfx/texture.h"
#include "hud/hud.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/win/hooks.h"
#include "platform/win/winapi.h"
#include "player/jet.h"
#include "player/jiki.h"
#include "stage/battery.h"
#include "stage/camera.h"
#include "stage/skyview.h"

#include <cstdio>
#include <cstdlib>
#include <string>

IDirect3DTexture9 *lpLock = nullptr;
DWORD PrevTime = 0;

// Set once the message loop starts: a start-up failure returns 0 from WinMain, and the process
// must still report it to whoever started it.
static bool g_loopStarted = false;

LRESULT WndFunc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // CreateWindowExA sends WM_CREATE before it returns, so FULLSCREEN must already come from
    // Load_Config; a windowed game is centred on the desktop by its outer size at that moment.
    case WM_CREATE:
        if (!FULLSCREEN) {
            RECT desk, win;
            GetWindowRect(GetDesktopWindow(), &desk);
            GetWindowRect(hwnd, &win);
            const int w = win.right - win.left, h = win.bottom - win.top;
            SetWindowPos(hwnd, nullptr, (desk.right - w) / 2, (desk.bottom - h) / 2, w, h,
                         SWP_SHOWWINDOW);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        // The window stays; the quit message ends the loop, which releases everything.
        if (MessageBoxA(hwnd, "終了してもよろしいですか？", "終了確認",
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
            PostQuitMessage(0);
        return 0;
    // ActiveWindow is 1 while the window has focus and 0 otherwise; a mouse click that activates
    // it counts as active too.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            ActiveWindow = 0;
        else if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE)
            ActiveWindow = 1;
        return 0;
    case WM_KEYDOWN:
        // Escape quits without the confirmation box, and only when GameMode is 2; in every other
        // mode the key is handled here and does nothing.
        if (wParam == VK_ESCAPE && GameMode == 2) PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

namespace {

void LoadLongLivedResources() {
    Jiki_Load(&Jiki);
    Enemy_Load();
    LoadBattery();
    LoadEfTexs();
    At_Init();
    Jet_Init();
    Smoke_Load();
    Clash_Load();
    InitTE();
    LoadRing();
    Pow_Load();
    SkyView_Init();
    Load_Num();
    Load_Bar();
    LoadFade();
}

// Nulling the pointer makes a second call do nothing.
template <class T> void ReleaseAndClear(T *&p) {
    if (p) p->Release();
    p = nullptr;
}

// One frame of the scene in NowPlaying, as the message loop's idle pass runs it.
void RunFrame() {
    // Scenes 1 to 3 run GameLoop; the second group goes through Loops with fog off for the call
    // when fog is in use. Music is polled only while BGMFlg is 0, so a paused piece is not
    // restarted from its start, and scene 8 never polls it. Any unlisted value does nothing.
    switch (NowPlaying) {
    case 1:
    case 2:
    case 3:
        GameLoop();
        if (BGMFlg == 0) BGM_Loop();
        break;
    case 0:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 11:
    case 12:
        // Only a continue from the game-over screen keeps the enemy level reached.
        if (NowPlaying != 9) eLEVEL = 1;
        if (UseFog) lpD3DDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
        Loops(MiniV, param);
        if (UseFog) lpD3DDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
        if (NowPlaying != 8 && BGMFlg == 0) BGM_Loop();
        break;
    case 7:
        PostQuitMessage(0);
        break;
    default:
        break;
    }
}

// Sound goes first, then game objects, the textures of the scene still in NowPlaying and the
// shared textures, and the device last, once nothing made from it remains; timeEndPeriod pairs
// with WinMain's timeBeginPeriod.
void ShutDown() {
    timeEndPeriod(1);
    BGM_Release();
    // ReleaseSound clears the jingle slot as well, so it is left alone here for the scenes that
    // hold it.
    if (BGMFlg == 0 && NowPlaying != 11 && NowPlaying != 9) ReleaseSound2();
    ReleaseSound();
    Jiki_Release();
    Enemy_Release();
    Enemy_Release2();
    ReleaseBattery();
    ReleaseGames();
    switch (NowPlaying) {
    case 0:
        TitleRelease();
        break;
    case 8:
        LoadRelease();
        break;
    case 6:
        OptionRelease();
        break;
    case 5:
        RankRelease();
        break;
    case 9:
    case 11:
    case 12:
        ReleaseRenderTex();
        break;
    case 4:
        ScoreRelease();
        break;
    default:
        break;
    }
    ReleaseEfTexs();
    Clash_Release();
    ReleaseTE();
    ReleaseRing();
    Pow_Release();
    Release_Num();
    Release_Bar();
    ReleaseFade();
    SkyView_Release();
    ReleaseAndClear(lpLock);
    if (NowPlaying == 8) ReleaseRenderTex();
    ReleaseDevice();
    ReleaseGameDevice();
}

} // namespace

int WinMain(HINSTANCE hInst, HINSTANCE, LPSTR, int nCmdshow) {
    // The config sets FULLSCREEN and GameMode before the window exists, because WM_CREATE and the
    // set-up below read them.
    Load_Config(&FULLSCREEN, &GameMode);

    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WndFunc;
    wc.hInstance = hInst;
    wc.hIcon = LoadIconA(hInst, "ICON");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Generic Game SDK Window";
    RegisterClassA(&wc);

    HWND hwnd =
        CreateWindowExA(0, "Generic Game SDK Window", "Quillmoor Ver.1.02", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr, hInst, nullptr);
    // A return of 0 before the loop starts becomes exit code 1 in QmMain.
    if (!hwnd) return 0;
    ShowWindow(hwnd, nCmdshow);
    UpdateWindow(hwnd);
    SetFocus(hwnd);

    if (FULLSCREEN) {
        ShowCursor(FALSE);
        qm::SetFullscreen(hwnd, true);
    } else {
        RECT r{0, 0, 640, 480};
        // The window was created 640x480 including its frame; this grows it so the client area is
        // 640x480, keeping the position WM_CREATE chose.
        AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
        SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }

    switch (CreateGameDevice(hwnd, FULLSCREEN != 0)) {
    case DeviceStart::NoDirect3D:
        MessageBoxA(nullptr, "Direct3D の作成に失敗しました。", "ERROR", MB_OK | MB_ICONERROR);
        return 0;
    case DeviceStart::NoDevice:
        MessageBoxA(nullptr, "DirectX9が初期化できません。\n未対応のパソコンと思われます。",
                    "ERROR", MB_OK | MB_ICONERROR);
        return 0;
    case DeviceStart::Ok:
        break;
    }
    // One-millisecond timer resolution makes timeGetTime and Sleep(1) fine enough to pace frames.
    timeBeginPeriod(1);
    InitDevice(hInst, hwnd);
    InitSound(hwnd);
    std::srand(qm::SeedOr(timeGetTime()));
    LoadLongLivedResources();
    CreateSharedObjects();
    LoadText(&lpLock, "Data\\Graphic\\Sprite\\LockOn.bmp", 128, 64, 0xFFFF00FF);
    OMC_Init(0.0f);
    BGM_Load(0);

    MSG msg{};
    g_loopStarted = true;
    for (;;) {
        // Messages are drained first, so a frame runs only when the queue is empty; GetMessageA
        // returns 0 for WM_QUIT, leaving the quit code in msg.wParam.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) break;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        // With pacing off, every idle pass runs a frame.
        if (qm::Paced() && !FrameDue(timeGetTime(), PrevTime)) {
            // Between frames: give the processor back instead of spinning on the clock.
            Sleep(1);
            continue;
        }
        qm::FrameBegin();
        RunFrame();
        if (qm::FrameEnd()) PostQuitMessage(0);
    }

    ShutDown();
    return int(msg.wParam);
}

// Exit codes: 2 for bad options or a failed automation start, 0 for help and version, otherwise
// the quit code, or 1 if WinMain returned before its loop started.
int QmMain(int argc, char **argv) {
    qm::Options options;
    std::string error;
    if (!qm::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "quillmoor: %s\n%s", error.c_str(), qm::UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(qm::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", qm::VersionText().c_str());
        return 0;
    }
    qm::Settings settings = qm::LoadSettings();
    // A render scale given on the command line overrides the saved one before the settings are
    // applied.
    if (options.hasRenderScale) settings.renderScale = options.renderScale;
    qm::ApplySettings(settings);
    if (!qm::StartAutomation(options)) return 2;
    int rc = WinMain(nullptr, nullptr, const_cast<char *>(""), SW_SHOWDEFAULT);
    qm::StopAutomation();
    return g_loopStarted ? rc : 1;
}
