/*
 * Runs the result screen, stepping DScore through a fixed sequence. It computes the scores and
 * checks them against the table, then switches to the result music once the window is active and
 * no fade runs. Next it reveals one line per 41 frames, runs the name entry only when the score
 * ranks, saves, fades out and starts the ending. SetStageKO stores each stage's knock-outs
 * beforehand, and ScoreInit must run before the first update because it loads the sheets and
 * zeroes the phase and counters. ScoreRender shows each piece from a given DScore on, so lines
 * appear as the phase grows. DSLock serves as the reveal's frame counter and then as the name
 * entry's key latch.
 */
#include "frontend/result.h"

#include "core/fade.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/device.h"
#include "audio/bgm.h"
#include "audio/sound.h"
#include "boss/stage_boss.h"
#include "frontend/endscreens.h"
#include "frontend/rank.h"
#include "frontend/scorefile.h"
#include "gfx/rendertex.h"
#include "platform/d3dx/d3dx9core.h"

#include <cstring>

int32_t StKO_Count[3] = {0, 0, 0};
int32_t St_Score[3] = {0, 0, 0};
int16_t DScore = 0;
int16_t DSLock = 0;
int16_t NamePos = 0;
int16_t RankIn = 0;

namespace {

constexpr int32_t kMaxScore = 9999999; // seven digits is all the sheet can show

// Draws a cell of the caption sheet lpRank at (x, y); only between Begin and End.
void DrawPiece(RECT rc, float x, float y) {
    D3DXVECTOR3 pos(x, y, 0.0f);
    GetSprite()->Draw(lpRank, &rc, nullptr, &pos, 0xFFFFFFFF);
}

void ComputeScore() {
    // The name restarts as "AAA" with zero padding after it, so the entry begins on A for each
    // letter.
    std::memset(pdata.name, 0, sizeof(pdata.name));
    std::strcpy(pdata.name, "AAA");
    int64_t total = 0;
    for (int i = 0; i < 3; ++i) {
        // Wide enough for any count a damaged run could leave; the sum is clamped below.
        int64_t s = int64_t(StKO_Count[i]) * (i + 1) * 50;
        St_Score[i] = int32_t(s > kMaxScore ? kMaxScore : s < -kMaxScore ? -kMaxScore : s);
        // The total adds the unclamped stage scores in 64 bits and is clamped only once, to
        // 0..kMaxScore.
        total += s;
    }
    pdata.score = int32_t(total > kMaxScore ? kMaxScore : total < 0 ? 0 : total);
}

void NameEntry() {
    // A reference to the letter under the cursor. The clamps below keep NamePos within 0..2.
    char &letter = pdata.name[NamePos];
    if (KeyPush(KEY_UP) && DSLock == 0) {
        DSLock = 1;
        // Wraps Z to A; any value above Z also goes to A.
        letter = letter >= 'Z' ? 'A' : char(letter + 1);
        PSound(2);
    }
    if (KeyPush(KEY_DOWN) && DSLock == 0) {
        DSLock = 1;
        letter = letter <= 'A' ? 'Z' : char(letter - 1);
        PSound(2);
    }
    if (KeyPush(KEY_RIGHT) && DSLock == 0) {
        DSLock = 1;
        if (++NamePos > 2) NamePos = 2;
        PSound(2);
    }
    if (KeyPush(KEY_LEFT) && DSLock == 0) {
        DSLock = 1;
        if (--NamePos < 0) NamePos = 0;
        PSound(2);
    }
    if (KeyPush(KEY_ATTACK) && DSLock == 0) {
        DSLock = 1;
        // Phase 9 sorts the entry into the table and saves it.
        DScore = 9;
        MShout(2);
    }
    // The latch opens only once all five keys are up, so a held key acts once.
    if (!KeyPush(KEY_UP) && !KeyPush(KEY_DOWN) && !KeyPush(KEY_LEFT) && !KeyPush(KEY_RIGHT) &&
        !KeyPush(KEY_ATTACK))
        DSLock = 0;
}

} // namespace

void SetStageKO(int32_t KO_Count, int16_t Stage) {
    // Stage numbers outside 1..3 are ignored.
    if (Stage >= 1 && Stage <= 3) StKO_Count[Stage - 1] = KO_Count;
}

void ScoreLoad() {
    LoadScoreSheets("Data\\Graphic\\Sprite\\スコアテクスト.bmp");
    InitRenderTex(4);
}

void ScoreRelease() {
    ReleaseScoreSheets();
    ReleaseRenderTex();
}

void ScoreInit() {
    // Scene 4 makes the scene loop call this screen's update and render.
    NowPlaying = 4;
    ScoreLoad();
    Boss3_Release();
    SetFade(4, 0);
    // The jingle replaces the boss music until the result music is opened.
    BGMFlg = 1;
    LoadSound2(1);
    SafeLoading = 0;
    // The reveal counter, cursor and rank flag start fresh on each visit.
    DScore = DSLock = NamePos = RankIn = 0;
}

void ScoreUpDate() {
    // Fade advances only while UseFade is set; otherwise f stays 0.
    int16_t f = UseFade ? Fade() : 0;
    switch (DScore) {
    case 0:
        ComputeScore();
        SafeLoading = Data_Load();
        if (SafeLoading == -1) Data_Default();
        // The rank test uses only the score, so it can run before the name is entered.
        RankIn = Data_Check();
        DScore = 1;
        break;
    case 1:
        // The music is swapped only when the window is active and no fade is running.
        if (ActiveWindow && !UseFade) {
            BGM_Release();
            BGM_Load(5);
            BGMFlg = 0;
            DScore = 2;
        }
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        // The counter reaches 41 before the phase moves on, so phases 2..5 each last 41 frames.
        // Reaching phase 5 plays sound 5, and reaching 3, 4 or 6 plays a shout.
        if (++DSLock > 40) {
            ++DScore;
            DSLock = 0;
            if (DScore == 5)
                PSound(5);
            else
                MShout(3);
        }
        break;
    case 6:
        // Phase 6 waits six frames before the ranking decision.
        if (++DSLock > 5) {
            DScore = 7;
            DSLock = 0;
        }
        break;
    case 7:
        // A score that does not rank skips the name entry and the save.
        DScore = RankIn ? 8 : 10;
        break;
    case 8:
        NameEntry();
        break;
    case 9:
        Data_Change();
        DScore = 10;
        break;
    case 10:
        // The ending starts only when the fade reports 1 in phase 11.
        SetFade(5, 0);
        DScore = 11;
        break;
    case 11:
        // The result's sheets and picture go before the ending builds its own.
        if (f == 1) {
            ScoreRelease();
            GameClearInit();
        }
        break;
    default:
        break;
    }
}

void ScoreRender() {
    RenderingTex();
    ID3DXSprite *sprite = GetSprite();
    sprite->Begin(D3DXSPRITE_ALPHABLEND);

    // The stage lines stay up until the name entry begins.
    if (DScore < 8) {
        DrawPiece({0, 0, 140, 50}, 250, 20);
        DrawPiece({0, 53, 121, 100}, 200, 85);
        DrawPiece({126, 62, 165, 100}, 375, 92);
        for (int s = 1; s <= 3; ++s) {
            int y = 150 + 70 * (s - 1);
            DrawPiece({7, 102, 125, 132}, 25, float(y));
            DrawPiece({130 + 24 * (s - 1), 102, 130 + 24 * s, 132}, 150, float(y));
            // Knock-out counts appear from phase 2 and stage scores from phase 3.
            if (DScore >= 2) DrawScNum(170, y - 5, StKO_Count[s - 1]);
            DrawPiece({146, 0, 171, 25}, 330, float(y));
            DrawPiece({172, 25 * (s - 1), 236, 25 * s}, 360, float(y));
            DrawPiece({142, 31, 171, 45}, 435, float(y + 5));
            if (DScore >= 3) DrawScNum(480, y - 5, St_Score[s - 1]);
        }
    }
    if (DScore >= 8 && RankIn) {
        DrawPiece({0, 195, 220, 252}, 210, 20);
        DrawInitials(pdata.name, 240, 160);
        // The cursor steps 48 pixels per letter, the same spacing DrawInitials uses.
        DrawPiece({217, 102, 251, 127}, 248.0f + 48.0f * NamePos, 200);
    }
    if (DScore >= 4) DrawPiece({0, 134, 182, 193}, 35, 390);
    if (DScore >= 5) {
        DrawScNum(330, 400, pdata.score);
        DrawPiece({184, 135, 254, 175}, 490, 400);
    }
    sprite->End();

    if (DScore >= 8 && RankIn) {
        RECT rc = {150, 250, 150, 250};
        GetFont()->DrawTextA(
            nullptr, "上下キー：アルファベット切り替え\n左右キー：入力位置変更\n攻撃ボタン：決定",
            -1, &rc, DT_NOCLIP, 0xFFFFFFFF);
    }
    // The fade is drawn last so that it covers the sprites and the text.
    if (UseFade) DrawFade();
}
