// A stage-1 boss battle on the headless device: the generated Data folder, the shared device
// that start-up makes, every mouse slot unused and the boss loaded at its start.
#pragma once
#include "core/globals.h"
#include "core/device.h"
#include "boss/boss.h"
#include "boss/boss1.h"
#include "effects/spark.h"
#include "enemy/enemy.h"
#include "enemy/enemy_weapon.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/win/files.h"
#include "platform/win/window.h"
#include "player/jiki.h"
#include "stage/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

class BossTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        qm::SetHeadless(true);
        qm::SetAssetRoot(QM_DATA_DIR);
        if (!lpD3DDevice) CreateGameDevice(nullptr, false);
    }

    void SetUp() override {
        ASSERT_NE(lpD3DDevice, nullptr);
        std::srand(7);
        NowPlaying = 1;
        GameMode = 0;
        E1Num = 0;
        for (_Enemy &e : En)
            Enemy_Init(&e);
        Jiki_Init(&Jiki);
        Jiki.vPos = D3DXVECTOR3(300.0f, 0.0f, 300.0f);
        OMC_Init(0.0f);
        Cam.sEffect = 0;
        SparkEnd();
        Boss1_Load(&Boss1);
    }
    void TearDown() override { Boss1_Release(); }

    // The boss standing on the ground at `at`, fighting (battle state 3), facing +z.
    void Fighting(D3DXVECTOR3 at, int16_t bType = 0) {
        Boss1.bFlg = 3;
        Boss1.vPos = at;
        Boss1.vPos.y = Boss1.G_Height;
        Boss1.fFall = 0.0f;
        Boss1.bType = bType;
        Boss1.fRot = 0.0f;
        E1Num = 25;
        for (int i = 0; i < 25; ++i)
            En[i].Type = 19;
    }

    // A live mouse in slot i at `at`, roaming.
    static void Mouse(int i, D3DXVECTOR3 at, int16_t type = 0, int16_t status = 0) {
        En[i].vPos = at;
        D3DXMatrixTranslation(&En[i].mPos, at.x, at.y, at.z);
        En[i].Type = type;
        En[i].Status = status;
        En[i].G_Height = 0.0f;
    }

    // One frame of the boss alone, with the hero where he stands.
    int16_t BossFrame(int16_t attack = 0) {
        int16_t dam = 0;
        Boss1_Main(&Boss1, Jiki.vPos, attack, &dam, &Jiki.KO_Count);
        return dam;
    }
};
