/*
 * Runs the title screen, where a drum mesh turned by yaw shows one menu item per quarter turn.
 * TitleUpDate loads everything on its first frame through TInit, and handles input only while the
 * window is active. tUpdate moves the selection, then turns the angle 3 degrees per frame until it
 * rests at Select x 90; attack sets Decided only when the drum is still. TitleCheck runs after the
 * frame is shown: it releases the title and picks the next scene. The caption is drawn only while
 * the drum is at rest.
 */
#include "frontend/title.h"

#include "core/session.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/device.h"
#include "audio/sound.h"
#include "frontend/result.h"
#include "frontend/scene.h"
#include "gfx/mesh.h"
#include "gfx/rendertex.h"
#include "platform/d3dx/d3dx9core.h"

sTITLE sti;
int16_t TInit = 0;
XFILE xTitle;

void TitleInit() {
    // Clears the selection, angle and flags, so each visit starts on item 0 facing 0 degrees.
    sti = sTITLE{};
    TInit = 1;
    LoadMesh(&xTitle, "Data\\X_File\\タイトル\\タイトル.x");
    InitRenderTex(0);
}

void TitleUpDate() {
    // The title loads itself on its first frame.
    if (TInit == 0) TitleInit();
    if (ActiveWindow) tUpdate();
}

void tUpdate() {
    if (KeyPush(KEY_LEFT) && !sti.Turning) {
        sti.TurnDir = -1;
        sti.Turning = 1;
        // Left moves down and wraps from 0 to 3.
        if (--sti.Select < 0) sti.Select = 3;
        PSound(2);
    }
    // A right press in the same frame as a left one finds the drum already turning.
    if (KeyPush(KEY_RIGHT) && !sti.Turning) {
        sti.TurnDir = 1;
        sti.Turning = 1;
        if (++sti.Select > 3) sti.Select = 0;
        PSound(2);
    }
    if (KeyPush(KEY_ATTACK) && !sti.Turning) {
        sti.Decided = 1;
        // Every item except quit plays the confirm shout.
        if (sti.Select != 3) MShout(2);
    }
    if (sti.Turning) {
        // At 3 degrees per frame, a 90-degree step takes 30 frames.
        sti.Angle += 3.0f * sti.TurnDir;
        bool wrapped = false;
        if (sti.Angle < 0.0f) {
            sti.Angle += 360.0f;
            wrapped = true;
        }
        if (sti.Angle > 360.0f) {
            sti.Angle -= 360.0f;
            wrapped = true;
        }
        float rest = 90.0f * sti.Select;
        if (sti.TurnDir < 0) {
            // Example: turning left from 0 to 3, the angle goes to -3 and wraps to 357. It then
            // falls each frame until it reaches 270 and stops there.
            if (sti.Angle <= rest) {
                sti.Angle = rest;
                sti.Turning = 0;
            }
        } else if (sti.Select == 0) {
            // Turning right onto item 0 runs 270 -> 360 and stops only when it wraps, since
            // every angle is already >= 0.
            if (wrapped) {
                sti.Angle = 0.0f;
                sti.Turning = 0;
            }
        } else if (sti.Angle >= rest) {
            sti.Angle = rest;
            sti.Turning = 0;
        }
    }
}

const char *TitleCaption(int16_t Select, int *left) {
    static const struct {
        const char *text;
        int left;
    } captions[4] = {
        {"ゲームを開始します", 250},
        {"オプションを設定します", 240},
        {"ランキングを閲覧します", 240},
        {"ゲームを終了します", 250},
    };
    // A Select outside 0..3 shows item 0's caption.
    int i = Select >= 0 && Select < 4 ? Select : 0;
    if (left) *left = captions[i].left;
    return captions[i].text;
}

void TitleRender() {
    IDirect3DDevice9 *dev = GetDevice();
    RenderingTex();

    D3DXMATRIX mRot, mTrans, mWorld;
    // Converts the angle from degrees to radians.
    D3DXMatrixRotationY(&mRot, sti.Angle * 0.017453292f);
    D3DXMatrixTranslation(&mTrans, 0.0f, 0.0f, 0.0f);
    // The translation is zero, so the world matrix is the rotation alone.
    D3DXMatrixMultiply(&mWorld, &mRot, &mTrans);
    dev->SetTransform(D3DTS_WORLD, &mWorld);
    DrawMesh(&xTitle);

    if (!sti.Turning) {
        int left = 0;
        const char *text = TitleCaption(sti.Select, &left);
        RECT rc = {left, 450, left, 450};
        GetFont()->DrawTextA(nullptr, text, -1, &rc, DT_NOCLIP, 0xFFFFFFFF);
    }
}

void TitleCheck() {
    if (sti.Decided != 1) return;
    TitleRelease();
    // Cleared so that the next visit to the title loads it again.
    TInit = 0;
    switch (sti.Select) {
    case 0: {
        // A new game; --stage lets tests and demos begin it further on, with the stages
        // skipped counting no knock-outs.
        int16_t first = qm::NewGameStage();
        // Stages before the first one played get zero knock-outs.
        for (int16_t st = 1; st < first; ++st)
            SetStageKO(0, st);
        SetLoadLoop(first);
        break;
    }
    case 1:
        SetLoadLoop(6);
        break;
    case 2:
        SetLoadLoop(5);
        break;
    case 3:
        // Quit changes the scene directly to 7 without the loading screen.
        NowPlaying = 7;
        break;
    default:
        break;
    }
}

void TitleRelease() {
    ReleaseRenderTex();
    ReleaseMesh(&xTitle);
}
