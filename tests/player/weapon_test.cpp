// The four weapons: switching, each attack's phases, values and energy, and the trails.
#include "hero_fixture.h"

#include "effects/power.h"
#include "frontend/scene.h"
#include "support/drawing.h"
#include "player/motion.h"

using namespace herotest;

namespace {

// Next steps knife, kendama, kunai, tuna and round; previous the other way. A switch plays
// the new weapon's first phase as its draw, and no switch happens until that is over.
TEST_F(HeroTest, WeaponSwitchOrder) {
    Land();
    struct Row {
        int key;
        int16_t weapon;
    };
    const Row rows[] = {{kNext, 2}, {kNext, 3}, {kNext, 4}, {kNext, 1}, {kPrev, 4}, {kPrev, 3}};
    for (const Row &r : rows) {
        const int16_t energy = Jiki.sEnergy;
        Frame({r.key});
        EXPECT_EQ(Weapon_No, r.weapon);
        EXPECT_NE(wAttack, 0);
        // Held, the key switches once; pressed again during the draw it does nothing.
        Frame({r.key});
        Frame({});
        Frame({r.key});
        EXPECT_EQ(Weapon_No, r.weapon);
        for (int i = 0; i < 100 && wAttack != 0; ++i)
            Frame();
        EXPECT_EQ(wAttack, 0) << "weapon " << r.weapon;
        EXPECT_GE(Jiki.sEnergy, energy) << "a draw costs nothing";
        EXPECT_EQ(wCSize, 1.0f);
    }
}

struct Swing {
    int16_t weapon;
    int16_t energyAfterPress; // after the press frame's regeneration
    // The attack value frame by frame from the press, until the attack is over.
    std::vector<int16_t> atk;
};

std::vector<int16_t> Repeat(std::initializer_list<std::pair<int, int16_t>> runs) {
    std::vector<int16_t> v;
    for (auto [n, a] : runs)
        v.insert(v.end(), size_t(n), a);
    return v;
}

// One press of the attack button on the ground with full energy.
TEST_F(HeroTest, AttackFramesAndEnergy) {
    const Swing swings[] = {
        // Knife: wind-up 9 frames, slash 10 (attack 11), recovery 7.
        {1, 499, Repeat({{9, 0}, {10, 11}, {7, 0}})},
        // Kendama: draw back 23, swing 7 (11), follow-through 8 (22), recoil 22 (11),
        // recovery 26.
        {2, 497, Repeat({{23, 0}, {7, 11}, {8, 22}, {22, 11}, {26, 0}})},
        // Kunai: raise 13, throw 10 (attack 1), recovery 10.
        {3, 491, Repeat({{13, 0}, {10, 1}, {10, 0}})},
    };
    for (const Swing &s : swings) {
        SetUp();
        Land();
        Weapon_No = s.weapon;
        SetWeapon(&Wp[s.weapon - 1], s.weapon);
        Weapon_DefMotion();
        Frame({kAttack});
        EXPECT_EQ(Jiki.sEnergy, s.energyAfterPress) << "weapon " << s.weapon;
        std::vector<int16_t> got{Jiki.sAttack};
        while (wAttack != 0 && got.size() < 200) {
            Frame();
            got.push_back(Jiki.sAttack);
        }
        EXPECT_EQ(got, s.atk) << "weapon " << s.weapon;
    }
}

TEST_F(HeroTest, KnifeInTheAirWaitsForTheGround) {
    Frame({kAttack});
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(wAttack, 1);
    for (int i = 0; i < 60 && Jiki.vPos.y >= Jiki.G_Height + 2.0f; ++i)
        Frame();
    EXPECT_EQ(wAttack, 1);
    Frame();
    EXPECT_EQ(wAttack, 2);
}

// The button's energy rule: a cost that empties the tank takes a battery, or cancels the
// attack (the kendama keeps its swing and loses only the combo request).
TEST_F(HeroTest, AttackWithTheLastEnergy) {
    struct Row {
        int16_t weapon, energy, stock;
        int16_t wAttackAfter, energyAfter, stockAfter;
    };
    const Row rows[] = {
        {1, 2, 0, 0, 1, 0},   // cancelled in the same frame, then 1 regenerated
        {1, 2, 1, 1, 251, 0}, // a battery pays
        {3, 10, 0, 0, 1, 0},
        {2, 4, 0, 1, 1, 0},
    };
    for (const Row &r : rows) {
        SetUp();
        Land();
        Weapon_No = r.weapon;
        Weapon_DefMotion();
        Jiki.sEnergy = r.energy;
        Jiki.sStock = r.stock;
        Frame({kAttack});
        EXPECT_EQ(wAttack, r.wAttackAfter) << "weapon " << r.weapon;
        EXPECT_EQ(Jiki.sEnergy, r.energyAfter) << "weapon " << r.weapon;
        EXPECT_EQ(Jiki.sStock, r.stockAfter) << "weapon " << r.weapon;
    }
}

// Right then left with no neutral frame, then attack: the knives spin until the button is let
// go, and the arms go back to rest at once.
TEST_F(HeroTest, KnifeSpin) {
    Land();
    Frame({kRight});
    Frame({kLeft});
    EXPECT_EQ(W_Command, 2);
    Frame({kLeft, kAttack});
    EXPECT_EQ(wAttack, 4);
    Run({10, {kAttack}});
    EXPECT_EQ(wAttack, 5);
    EXPECT_EQ(Jiki.sAttack, 11);
    EXPECT_EQ(W_Command, 0);
    Frame();
    EXPECT_EQ(wAttack, 0);
    EXPECT_EQ(mR_arm[0].Rot[0], 23.0f);
    EXPECT_EQ(Wp[0].mPart[0].Rot[1], 0.0f);
}

// Holding through the recoil asks for the combo (3 energy a frame); the whirl repeats while
// held, and the combo's end brings the arms home before the next attack can start.
TEST_F(HeroTest, KendamaComboAndItsEnd) {
    Land();
    Weapon_No = 2;
    SetWeapon(&Wp[1], 2);
    Weapon_DefMotion();
    std::vector<int16_t> phases;
    for (int i = 0; i < 120; ++i) {
        Frame({kAttack});
        if (phases.empty() || phases.back() != wAttack) phases.push_back(wAttack);
    }
    const std::vector<int16_t> start = {1, 2, 3, 4, 6, 7, 8, 7};
    ASSERT_GE(phases.size(), start.size());
    EXPECT_EQ(std::vector<int16_t>(phases.begin(), phases.begin() + 8), start);
    // Let go in the whirl: it ends, rests 20 frames, then recovers.
    for (int i = 0; i < 100 && wAttack != 9; ++i)
        Frame();
    ASSERT_EQ(wAttack, 9);
    int frames9 = 0;
    while (wAttack == 9 && frames9 < 200) {
        Frame();
        ++frames9;
    }
    EXPECT_GT(frames9, 20);
    EXPECT_EQ(wAttack, 0);
    // Back at the kendama's rest pose.
    EXPECT_EQ(mR_arm[0].Rot[0], 70.0f);
    EXPECT_EQ(mR_arm[0].Rot[2], 10.0f);
    EXPECT_EQ(mR_arm[2].Rot[1], 19.0f);
    EXPECT_EQ(mBody[1].Rot[0], 0.0f);
    EXPECT_EQ(Wp[1].mPart[0].Rot[0], 38.0f);
    EXPECT_EQ(Wp[1].mPart[0].Rot[1], 60.0f);
    EXPECT_EQ(Wp[1].mPart[2].Rot[0], 0.0f);
}

// The tuna: heave, then charge at 5 energy and 0.05 a frame while held. A charge under 0.5
// fires nothing; from 0.5 it fires a beam of charge x 300.
TEST_F(HeroTest, TunaChargeAndFire) {
    struct Row {
        int chargeFrames; // frames held in the charge phase
        bool fires;
        int32_t lMax;
    };
    const Row rows[] = {{5, false, 0}, {10, true, 150}, {200, true, 900}};
    for (const Row &r : rows) {
        SetUp();
        Land();
        Weapon_No = 4;
        SetWeapon(&Wp[3], 4);
        Weapon_DefMotion();
        Frame({kAttack});
        EXPECT_EQ(Jiki.sEnergy, 451);
        while (wAttack == 1)
            Frame({kAttack});
        ASSERT_EQ(wAttack, 2);
        const int16_t e = Jiki.sEnergy;
        int held = 0;
        while (wAttack == 2 && held < r.chargeFrames) {
            Frame({kAttack});
            ++held;
        }
        if (wAttack == 2) {
            EXPECT_EQ(Jiki.sEnergy, e - 4 * held) << r.chargeFrames; // -5 +1 a frame
            Frame();
        }
        EXPECT_EQ(wAttack, r.fires ? 3 : 4) << r.chargeFrames;
        EXPECT_EQ(las.lMax, r.lMax) << r.chargeFrames;
        EXPECT_EQ(las.sAlpha != 0, r.fires) << r.chargeFrames;
    }
}

// A full charge stops by itself at 3, on the 61st frame of 0.05 steps in 32-bit floats.
TEST_F(HeroTest, FullChargeFiresByItself) {
    Land();
    Weapon_No = 4;
    Weapon_DefMotion();
    Frame({kAttack});
    while (wAttack == 1)
        Frame({kAttack});
    int frames = 0;
    while (wAttack == 2 && frames < 100) {
        Frame({kAttack});
        ++frames;
    }
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(wAttack, 3);
    EXPECT_EQ(las.lMax, 900);
    EXPECT_EQ(wCharge, 0.0f);
}

// In power mode a held kendama button only queues a swing. Switching away mid-hold leaves
// that count behind with the kendama: the tuna's draw then reaches its charge phase with the
// button up and puts the tuna down without a beam. A beam's length stops at a full charge,
// whatever charge it is handed.
TEST_F(HeroTest, APowerModeKendamaHoldFiresNoBeam) {
    Land();
    Jiki.sStatus = 1000;
    Weapon_No = 2;
    SetWeapon(&Wp[1], 2);
    Weapon_DefMotion();
    Run({40, {kAttack}});
    ASSERT_EQ(wAttack, 0);
    Frame({kAttack, kPrev}); // to the knife, the button still held
    ASSERT_EQ(Weapon_No, 1);
    EXPECT_EQ(wCharge, 0.0f);
    for (int i = 0; i < 100 && wAttack != 0; ++i)
        Frame();
    Frame({kPrev}); // to the tuna: its draw heaves it up, then the charge phase finds no button
    ASSERT_EQ(Weapon_No, 4);
    for (int i = 0; i < 100 && wAttack != 0 && wAttack != 3; ++i)
        Frame();
    EXPECT_EQ(las.sAlpha, 0) << "beam of length " << las.lMax;
    EXPECT_EQ(wAttack, 0);

    struct Row {
        float charge;
        int32_t lMax;
    };
    for (const Row r : {Row{0.5f, 150}, Row{3.0f, 900}, Row{40.0f, 900}}) {
        ClearLaser();
        InitLaser(D3DXVECTOR3(300, 1.55f, 300), 0.0f, r.charge);
        EXPECT_EQ(las.lMax, r.lMax) << r.charge;
    }
}

// A trail starts collapsed on the weapon in hand, not stretched back to where a weapon was
// last held.
TEST_F(HeroTest, SlashTrailStartsAtTheNewWeapon) {
    Land();
    Weapon_No = 4;
    for (D3DXMATRIX &m : hGhost_R)
        D3DXMatrixTranslation(&m, 50.0f, 0.0f, 0.0f);
    Frame({kNext});
    ASSERT_EQ(Weapon_No, 1);
    for (const D3DXMATRIX &m : hGhost_R)
        EXPECT_EQ(m, hGhost_R[0]);
    for (const D3DXMATRIX &m : hGhost_L)
        EXPECT_EQ(m, hGhost_L[0]);
    Frame();
    EXPECT_EQ(hGhost_R[1], hGhost_R[2]);
}

// A stage load puts every weapon back at rest: the knife, no attack, no charge and none of
// its particles, no beam and no knife in flight, and the hero out of his boost. Left over,
// the charge's particles would hang in the new stage where the last one's charge began.
TEST_F(HeroTest, StageLoadLeavesNothingOfTheLastStage) {
    drawtest::Drawing drawing(true);
    ASSERT_TRUE(drawing.ok());
    qm::SetAssetRoot(QM_DATA_DIR);
    Land();
    Jiki.sBoostCount = 10;
    Frame({kBoost});
    ASSERT_EQ(Jiki.sBoost, 1);
    InitKunai(Jiki.vPos, 0.0f);
    InitLaser(Jiki.vPos, 0.0f, 3.0f);
    // The tuna heaved and half-way through its charge, particles gathering.
    Frame({});
    Weapon_No = 4;
    SetWeapon(&Wp[3], 4);
    Weapon_DefMotion();
    for (int i = 0; i < 200 && !(wAttack == 2 && wCharge >= 1.0f); ++i) {
        Frame({kAttack});
        Pow_Main();
    }
    ASSERT_EQ(wAttack, 2);
    ASSERT_EQ(Pow.Flg, 1);

    NextGame = 1;
    LoadGames();
    EXPECT_EQ(Jiki.sBoost, 0);
    EXPECT_EQ(Weapon_No, 1);
    EXPECT_EQ(wAttack, 0);
    EXPECT_EQ(wCharge, 0.0f);
    EXPECT_EQ(Pow.Flg, 0) << "the charge's particles are still gathering";
    EXPECT_EQ(las.sAlpha, 0);
    for (const NEEDLE &k : Kunai)
        EXPECT_EQ(k.sUsed, 0);
    ReleaseGames();
}

} // namespace
