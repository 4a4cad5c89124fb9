// The swarm on each stage, drawn by the in-game render pass on the GL device: the stage is
// loaded as the loading screen loads it, the hero stands by a hole, the mice run 200 frames,
// and the frame is drawn from behind the hero. Each picture is saved under
// <build>/drawing_shots for a person to look at.
#include "support/drawing.h"

#include "app/gameloop.h"
#include "core/globals.h"
#include "effects/attack_effect.h"
#include "effects/circle.h"
#include "enemy/clash.h"
#include "enemy/enemy.h"
#include "enemy/hole.h"
#include "frontend/scene.h"
#include "player/jiki.h"
#include "stage/camera.h"

#include <gtest/gtest.h>

namespace {

using drawtest::Pixel;

class SwarmStageGl : public ::testing::TestWithParam<int> {
  protected:
    static void SetUpTestSuite() {
        draw = new drawtest::Drawing(false);
        if (!draw->ok()) return;
        qm::SetAssetRoot(QM_DATA_DIR);
        Enemy_Load();
        LoadEfTexs();
        InitTE();
        Clash_Load();
    }
    static void TearDownTestSuite() {
        Clash_Release();
        ReleaseTE();
        ReleaseEfTexs();
        Enemy_Release();
        delete draw;
        draw = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(draw->ok()) << "no GL device (run under Xvfb)";
        SetSceneLight(draw->dev());
    }
    static drawtest::Drawing *draw;
};
drawtest::Drawing *SwarmStageGl::draw = nullptr;

TEST_P(SwarmStageGl, the_mice_crowd_round_the_hero_by_a_hole) {
    const int16_t stage = int16_t(GetParam());
    std::srand(21);
    NextGame = stage;
    LoadGames();
    NowPlaying = stage;
    // The hero by the first hole, looking at it across the floor it stands on.
    const HOLE &h = Hole[0];
    Jiki.vPos = h.vPos + D3DXVECTOR3(0.0f, 1.55f, -9.0f);
    Jiki.G_Height = h.vPos.y + 1.55f;
    Jiki.fRot = 0.0f;
    int16_t dam = 0;
    int32_t ko = 0;
    for (int f = 0; f < 200; ++f) {
        dam = 0;
        for (_Enemy &e : En)
            if (e.Type < 18 && e.Status != -2) Enemy_Main(&e, Jiki.vPos, 0, &dam, &ko);
        CheckHole(Jiki.vPos, 0);
    }
    int near = 0;
    for (const _Enemy &e : En)
        near += e.Status > 0 ? 1 : 0;
    EXPECT_GE(near, 20) << "mice within sight of the hero";

    IDirect3DDevice9 *d = draw->dev();
    D3DXVECTOR3 eye = Jiki.vPos + D3DXVECTOR3(0.0f, 2.3f, -4.5f);
    D3DXVECTOR3 at = Jiki.vPos + D3DXVECTOR3(0.0f, 0.4f, 3.0f), up(0, 1, 0);
    D3DXMATRIX view, proj;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, 60.0f * 0.017453292f, 1.3333334f, 1.0f, 1500.0f);
    D3DXMatrixTranslation(&Cam.mCam, Jiki.vPos.x, Jiki.vPos.y, Jiki.vPos.z);
    Cam.sLock = 0;
    draw->BeginFrame(0xFF0000FF);
    d->SetTransform(D3DTS_VIEW, &view);
    d->SetTransform(D3DTS_PROJECTION, &proj);
    qm::ClearDrawLog();
    RenderProc(view, proj);
    std::vector<uint8_t> shot = draw->EndFrame();
    drawtest::SavePng("swarm_stage" + std::to_string(stage), shot);
    qm::DrawStats s = qm::LastFrameDrawStats();
    EXPECT_LE(s.glDraws, 200u) << s.drawCalls << " draw calls";
    ReleaseGames();
}

INSTANTIATE_TEST_SUITE_P(Stages, SwarmStageGl, ::testing::Values(1, 2, 3));

} // namespace
