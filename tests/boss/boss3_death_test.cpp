// Boss 3's death: the flash, the bombs in its own slots, the end of the battle, and the
// burning hull that stays solid where it stands.
#include "boss3_fixture.h"

namespace {

using namespace boss3;

class Boss3Death : public Boss3Test {
  protected:
    void SetUp() override {
        Boss3Test::SetUp();
        Map_Load(3);
        Ship(D3DXVECTOR3(300.0f, 0.0f, 300.0f));
        Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 200.0f); // out of the ship's way
        // Live mice right after the boss's slots.
        for (int i = 25; i < 28; ++i)
            Mouse(i, D3DXVECTOR3(400.0f, 0.0f, 400.0f));
    }
    void TearDown() override {
        Map_Release();
        Boss3Test::TearDown();
    }

    // The killing blow from the hero standing 8 before the bow.
    void Kill() {
        Boss1.HP = 2;
        Jiki.vPos = D3DXVECTOR3(300.0f, 1.55f, 292.0f);
        SetAttackRot(0.0f);
        ShipFrame(35);
    }
};

TEST_F(Boss3Death, the_flash_then_two_bombs_a_frame_in_the_boss_slots_only) {
    Kill();
    ASSERT_EQ(Boss1.bFlg, 4);
    EXPECT_EQ(Boss1.HP, 0);
    EXPECT_EQ(Boss1.bType, kDeath);
    EXPECT_EQ(Cam.sEffect, 3) << "the pull-back";
    Cam.sEffect = 0;

    // wRot grows 0.25 a frame until 7 wRot passes 255: 146 frames.
    int frames = 0;
    while (Boss1.AcLock == 0 && frames < 400) {
        ShipFrame();
        ++frames;
        ASSERT_EQ(CountType(18), 0) << "no bombs during the flash";
    }
    EXPECT_EQ(frames, 146);
    // Then a pair a frame over slots 0..24 (13 frames) and on until Action passes 40.
    frames = 0;
    while (Boss1.bFlg == 4 && frames < 100) {
        ShipFrame();
        ++frames;
        if (frames == 1) {
            EXPECT_EQ(CountType(18), 2);
        }
        for (int i = 25; i < 28; ++i)
            ASSERT_EQ(En[i].Type, 0) << "slot " << i << " is a live mouse, frame " << frames;
    }
    EXPECT_EQ(frames, 21);
    EXPECT_EQ(Boss1.bFlg, 5);
    EXPECT_EQ(CountType(18), 25) << "every boss slot went off";

    // Done: the ship no longer changes.
    D3DXVECTOR3 at = Boss1.vPos;
    ShipFrame();
    EXPECT_EQ(Boss1.vPos, at);
    EXPECT_EQ(Boss1.bFlg, 5);
}

TEST_F(Boss3Death, the_burning_hull_stays_solid_where_it_stands) {
    ShipFrame(); // the ship hands its matrix to the stage
    const D3DXMATRIX alive = mBossObj;
    EXPECT_EQ(MapObj[1].vPos, Boss1.vPos);

    Kill();
    Cam.sEffect = 0;
    for (int i = 0; i < 60; ++i)
        ShipFrame();
    ASSERT_EQ(Boss1.bType, kDeath);
    // The dying ship's own matrix has no rotation: all zeros.
    EXPECT_EQ(Boss1.mPos._11, 0.0f);
    EXPECT_EQ(Boss1.mPos._44, 0.0f);
    // Its collision keeps the last matrix it stood with.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ((&mBossObj._11)[k], (&alive._11)[k]) << "element " << k;
    EXPECT_EQ(MapObj[1].vPos, Boss1.vPos);

    // The hero still meets the hull's side, and nothing stands in the arena's corner.
    struct Probe {
        D3DXVECTOR3 at;
        int16_t code;
    } probes[] = {
        {D3DXVECTOR3(302.0f, 1.55f, 292.0f), 1}, // half a unit before the hull, facing it
        {D3DXVECTOR3(5.0f, 1.55f, 5.0f), -1},    // the corner
        {D3DXVECTOR3(20.0f, 70.0f, 20.0f), -1},  // high over the corner
    };
    for (const Probe &p : probes) {
        float g = 1.55f;
        EXPECT_EQ(St3_Ray_Jiki(p.at, 0.0f, &g), p.code) << p.at.x << "," << p.at.y;
        EXPECT_EQ(g, 1.55f) << p.at.x << "," << p.at.y;
    }
}

} // namespace
