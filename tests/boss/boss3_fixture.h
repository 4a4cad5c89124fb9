// Boss 3, the warship of stage 3, on the headless device: the stage-1 battle fixture turned
// to stage 3, with the ship loaded at its start.
#pragma once
#include "boss_fixture.h"

#include "boss/boss3_states.h"
#include "effects/attack_effect.h"
#include "player/attack.h"
#include "stage/map.h"

class Boss3Test : public BossTest {
  protected:
    void SetUp() override {
        BossTest::SetUp();
        Boss1_Release();
        NowPlaying = 3;
        At_Init();
        Boss3_Load(&Boss1);
    }
    void TearDown() override { Boss3_Release(); }

    // The ship at fighting size on the ground at `at`, facing +z, its slots free.
    void Ship(D3DXVECTOR3 at, int16_t bType = 0) {
        Fighting(at, bType);
        Boss1.fScale = 0.1f;
        Boss1.SubCount = 1;
        D3DXMATRIX s, t;
        D3DXMatrixScaling(&s, 0.1f, 0.1f, 0.1f);
        D3DXMatrixTranslation(&t, Boss1.vPos.x, Boss1.vPos.y, Boss1.vPos.z);
        Boss1.mPos = s * t;
    }

    // One frame of the ship alone; the hero's damage points of the frame.
    int16_t ShipFrame(int16_t attack = 0) {
        int16_t dam = 0;
        Boss3_Main(&Boss1, Jiki.vPos, attack, &dam, &Jiki.KO_Count);
        return dam;
    }

    // One frame of the ship and of its weapon objects, as the stage's logic step runs them.
    int16_t BattleFrame() {
        int16_t dam = 0, status = 0;
        for (_Enemy &e : En)
            if (e.Type >= 18 && e.Type != 19 && e.Type != 25)
                Enemy_Sub(&e, Jiki.vPos, 0, &dam, &Jiki.KO_Count, &status);
        Boss3_Main(&Boss1, Jiki.vPos, 0, &dam, &Jiki.KO_Count);
        Sparking();
        Fire();
        return dam;
    }

    static int CountType(int16_t type, int from = 0, int to = 25) {
        int n = 0;
        for (int i = from; i < to; ++i)
            n += En[i].Type == type;
        return n;
    }
};
