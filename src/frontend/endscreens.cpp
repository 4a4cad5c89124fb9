#include "frontend/endscreens.h"

#include "core/fade.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/device.h"
#include "audio/bgm.h"
#include "audio/sound.h"
#include "frontend/scene.h"
#include "gfx/rendertex.h"
#include "platform/d3dx/d3dx9core.h"
#include "player/jiki.h"
#include "stage/camera.h"

#include <string>
#include <string_view>

int16_t PlayedStage = 0;
int16_t GameOverFlg = -1;
int16_t PlayedStageSc = 0;
int16_t StClearFlg = -1;

namespace {

constexpr const char *kStageClearHelp =
    "攻撃ボタン：次のステージへ  ブーストボタン：タイトルへ戻る";
constexpr const char *kEndingHelp =
    "　　　　　　　　　　　　                 　　ブーストボタン：タイトルへ戻る";

void DrawHelp(const char *text, LONG x = 150) {
    RECT rc = {x, 450, x, 450};
    GetFont()->DrawTextA(nullptr, text, -1, &rc, DT_NOCLIP, 0xFFFFFFFF);
}

// The ending's help is padded so that its boost help stands where it stands on the stage-clear
// screen. The padding's width depends on the font's spaces (with ours it pushed the words off
// the right edge), so the words are drawn where the stage-clear screen draws them instead.
void DrawEndingHelp() {
    const std::string_view clear = kStageClearHelp, ending = kEndingHelp;
    const std::string_view boost = ending.substr(ending.find("ブースト"));
    const std::string lead(clear.substr(0, clear.find(boost)));
    RECT rc = {150, 450, 150, 450};
    GetFont()->DrawTextA(nullptr, lead.c_str(), -1, &rc, DT_CALCRECT | DT_NOCLIP, 0xFFFFFFFF);
    DrawHelp(std::string(boost).c_str(), rc.right);
}

} // namespace

void GameOverInit() {
    PlayedStage = NowPlaying;
    NowPlaying = 9;
    InitRenderTex(9);
    SetFade(4, 0);
    GameOverFlg = -1;
    BGM_Pause(1);
    LoadSound2(2);
}

void GameOverUpDate() {
    if (UseFade) Fade();
    if (!ActiveWindow || UseFade) return;
    if (KeyPush(KEY_BOOST)) GameOverFlg = 0;
    // Tested after boost, so attack wins when both are down.
    if (KeyPush(KEY_ATTACK)) GameOverFlg = 10;
}

void GameOverRender() {
    RenderingTex();
    if (UseFade) DrawFade();
    DrawHelp("攻撃ボタン：コンティニュー  ブーストボタン：タイトルへ戻る");
}

void GameOverCheck() {
    if (GameOverFlg != -1) GameOverEnd(GameOverFlg);
}

void GameOverEnd(int16_t Next) {
    GameOverRelease();
    SetFade(6, 0);
    if (Next == 0) {
        SetLoadLoop(0);
    } else if (Next == 10) {
        // The hero gets up where he fell; everything else of the stage stays as it was.
        Jiki.sHp = 500;
        Jiki.sBoostCount = 0;
        Jiki.sJump = 0;
        Jiki.sStatus = 0;
        Jiki.sBoost = 0;
        Jiki.fFoll = 0.0f;
        NowPlaying = PlayedStage;
        BGM_Pause(0);
        OMC_Init(Jiki.fRot);
    }
}

void GameOverRelease() {
    ReleaseRenderTex();
    ReleaseSound2();
}

void StageClearInit() {
    PlayedStageSc = NowPlaying;
    // Still on the stage's number, which picks the stage-clear picture.
    InitRenderTex(11);
    NowPlaying = 11;
    SetFade(4, 0);
    StClearFlg = -1;
    BGM_Pause(1);
    LoadSound2(1);
}

void GameClearInit() {
    InitRenderTex(12);
    NowPlaying = 12;
    SetFade(4, 0);
    StClearFlg = -1;
    BGM_Pause(1);
    LoadSound2(1);
}

void StageClearUpDate() {
    if (UseFade) Fade();
    if (!ActiveWindow || UseFade) return;
    if (KeyPush(KEY_BOOST)) StClearFlg = 0;
    if (NowPlaying == 11 && KeyPush(KEY_ATTACK)) {
        if (PlayedStageSc == 1) StClearFlg = 2;
        if (PlayedStageSc == 2) StClearFlg = 3;
    }
}

void StageClearRender() {
    RenderingTex();
    if (UseFade) DrawFade();
    if (NowPlaying == 11)
        DrawHelp(kStageClearHelp);
    else
        DrawEndingHelp();
}

void StageClearCheck() {
    if (StClearFlg != -1) StageClearEnd();
}

void StageClearEnd() {
    StageClearRelease();
    SetFade(6, 0);
    SetLoadLoop(StClearFlg);
}

void StageClearRelease() {
    ReleaseRenderTex();
    ReleaseSound2();
}
