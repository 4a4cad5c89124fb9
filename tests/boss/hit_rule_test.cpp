// How the hero's blows hurt boss 1: the tens digit of the attack value is the strength, the
// units digit the reach, measured from the hit point of the swing with a reach factor of 10.
#include "boss_fixture.h"

#include "player/attack.h"

namespace {

class HitRule : public BossTest {};

struct Blow {
    int16_t attack;
    float heroZ; // the hero stands on the boss's x, this far along z, swinging toward +z
    int16_t hp;  // boss hit points before
    bool lands;
    int16_t hpAfter;
    int16_t level; // bLEVEL after (from 0)
};

TEST_F(HitRule, strength_reach_and_anger_thresholds) {
    // The boss stands at z 100.
    const Blow blows[] = {
        {35, 90.0f, 250, true, 247, 0},  // reach 5: hit point at 95, 5 away, within 50
        {19, 90.0f, 250, true, 249, 0},  // 1.9 gives 1
        {7, 90.0f, 250, true, 250, 0},   // lands, but 0.7 is no damage
        {40, 90.0f, 250, false, 250, 0}, // reach 0 reaches nothing
        {35, 46.0f, 250, true, 247, 0},  // hit point at 51, 49 away
        {35, 44.0f, 250, false, 250, 0}, // hit point at 49, 51 away
        {35, 90.0f, 201, true, 198, 1},  // below 200: anger 1
        {35, 90.0f, 101, true, 98, 2},   // below 100: anger 2
        {99, 90.0f, 250, true, 241, 0},  // 9.9 gives 9
    };
    for (const Blow &b : blows) {
        bLEVEL = 0;
        int16_t hp = b.hp;
        int16_t attack = b.attack;
        SetAttackRot(0.0f);
        short hit = Boss_Hit(D3DXVECTOR3(100.0f, 0.0f, 100.0f), D3DXVECTOR3(100.0f, 0.0f, b.heroZ),
                             &attack, &hp, 10.0f, 200, 100);
        EXPECT_EQ(hit != 0, b.lands) << "attack " << b.attack << " at z " << b.heroZ;
        EXPECT_EQ(hp, b.hpAfter) << "attack " << b.attack << " at z " << b.heroZ;
        EXPECT_EQ(bLEVEL, b.level) << "attack " << b.attack << " hp " << b.hp;
        EXPECT_EQ(attack, b.attack % 10) << "left holding the reach";
    }
}

TEST_F(HitRule, anger_never_falls) {
    bLEVEL = 2;
    int16_t hp = 240, attack = 35;
    SetAttackRot(0.0f);
    Boss_Hit(D3DXVECTOR3(0.0f, 0.0f, 5.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f), &attack, &hp, 10.0f, 200,
             100);
    EXPECT_EQ(bLEVEL, 2);
}

TEST_F(HitRule, killing_blow_starts_the_death_and_the_pull_back) {
    Fighting(D3DXVECTOR3(100.0f, 0.0f, 100.0f));
    Boss1.HP = 3;
    Jiki.vPos = D3DXVECTOR3(100.0f, 0.0f, 92.0f);
    SetAttackRot(0.0f);
    BossFrame(35);
    EXPECT_EQ(Boss1.HP, 0);
    EXPECT_EQ(Boss1.bType, 15);
    EXPECT_EQ(Boss1.Action, 0);
    EXPECT_EQ(Boss1.bFlg, 4);
    EXPECT_EQ(Cam.sEffect, 3);
}

TEST_F(HitRule, untouchable_while_teleporting_and_in_its_death) {
    for (int16_t state : {8, 15}) {
        Fighting(D3DXVECTOR3(100.0f, 0.0f, 100.0f), state);
        Boss1.HP = 120;
        Boss1.AcLock = 1;
        Boss1.Action = 1;
        Boss1.fASize = 0.5f;
        Boss1.HW_Rot = 1.0f;
        Jiki.vPos = D3DXVECTOR3(100.0f, 0.0f, 95.0f);
        SetAttackRot(0.0f);
        BossFrame(95);
        EXPECT_EQ(Boss1.HP, 120) << "state " << state;
    }
}

TEST_F(HitRule, a_blow_reverses_the_bouncing_ball) {
    Fighting(D3DXVECTOR3(100.0f, 0.0f, 100.0f), 4);
    Boss1.AcLock = 2;
    Boss1.vPos.y = 20.0f;
    Boss1.vSub = D3DXVECTOR3(0.0f, 0.5f, 2.0f);
    Jiki.vPos = D3DXVECTOR3(100.0f, 20.0f, 90.0f);
    SetAttackRot(0.0f);
    BossFrame(33); // reach 3: f = 0.8 + 0.6
    EXPECT_LT(Boss1.vSub.z, -2.0f);
    EXPECT_GT(Boss1.vSub.y, 0.0f);
}

} // namespace
