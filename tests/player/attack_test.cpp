// The hero's attack point and the one rule by which every target is struck.
#include "player/attack.h"
#include "player/kunai.h"
#include "player/laser.h"

#include <gtest/gtest.h>

namespace {

TEST(AttackPoint, the_reach_digit_moves_the_point_along_the_heading_and_stays_in_the_caller) {
    struct Case {
        float heading;
        short attack;
        D3DXVECTOR3 expected;
        short left;
    } cases[] = {
        {0.0f, 23, {1.0f, 2.0f, 6.0f}, 3},   {90.0f, 23, {4.0f, 2.0f, 3.0f}, 3},
        {180.0f, 5, {1.0f, 2.0f, -2.0f}, 5}, {270.0f, 41, {0.0f, 2.0f, 3.0f}, 1},
        {45.0f, 0, {1.0f, 2.0f, 3.0f}, 0},   {0.0f, 10, {1.0f, 2.0f, 3.0f}, 0},
    };
    for (const Case &c : cases) {
        SetAttackRot(c.heading);
        short attack = c.attack;
        D3DXVECTOR3 p = GetAttackedPoint(D3DXVECTOR3(1, 2, 3), &attack);
        EXPECT_EQ(attack, c.left) << c.attack;
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.heading << " " << c.attack;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.heading << " " << c.attack;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.heading << " " << c.attack;
    }
}

// The holes take the damage as a tenth of the attack value in floats, dropping the fraction;
// the mice take the tens digit. Over every value the two agree, so both share the decode.
TEST(AttackValue, the_tens_digit_equals_a_tenth_with_the_fraction_dropped) {
    for (int v = -32768; v <= 32767; ++v) {
        const int16_t a = int16_t(v);
        ASSERT_EQ(attack::Decode(a).damage, int16_t(float(a) * 0.1f)) << v;
        ASSERT_EQ(attack::Decode(a).reach, int16_t(a % 10)) << v;
    }
}

// The hero stands at the origin swinging toward +z. Kunai are laid on the target.
TEST(Struck, each_kind_of_target_by_its_own_rule) {
    attack::Target mouse{1.0f, 2.0f};
    mouse.thrownReach = 1;
    attack::Target farMouse = mouse; // beyond the kunai's range this frame
    farMouse.kunai = false;
    const attack::Target hole{4.0f, 4.0f};
    attack::Target boss{4.0f, 10.0f};
    boss.boss = true;
    const attack::Target shell{1.0f, 2.0f, attack::Thrown::IfSwingMisses};
    attack::Target missile{1.0f, 3.0f, attack::Thrown::IfSwingMisses};
    missile.fromHero = true;

    struct Case {
        const char *what;
        const attack::Target &rule;
        int16_t attack;
        float z; // the target stands at (0, 0, z)
        int kunai;
        bool hit;
        int16_t damage, reach, thrown;
        int kunaiLeft;
    } cases[] = {
        {"mouse within twice the reach of the point 3 ahead", mouse, 23, 4.0f, 0, true, 2, 3, 0, 0},
        {"mouse 6.5 from the point", mouse, 23, 9.5f, 0, false, 2, 3, 0, 0},
        {"mouse hit by a kunai alone: reach 1, no swing damage", mouse, 0, 20.0f, 1, true, 1, 1, 1,
         0},
        {"mouse past the kunai's range keeps the knife", farMouse, 0, 20.0f, 1, false, 0, 0, 0, 1},
        {"hole 15 from the point, two kunai spent as well", hole, 35, 20.0f, 2, true, 5, 5, 2, 0},
        {"boss: 2.1 + 3 x 0.3 = 3.0 gives 3, not 2 + 3", boss, 21, 100.0f, 3, true, 3, 1, 3, 0},
        {"shell under the swing spares the kunai", shell, 12, 3.0f, 1, true, 1, 2, 0, 1},
        {"shell out of reach is hit by the kunai", shell, 12, 30.0f, 1, true, 2, 2, 1, 0},
        {"missile measured from the hero, behind him", missile, 12, -5.5f, 0, true, 1, 2, 0, 0},
        {"missile 6.5 behind", missile, 12, -6.5f, 0, false, 1, 2, 0, 0},
    };
    SetAttackRot(0.0f);
    las.sAlpha = 0;
    for (const Case &c : cases) {
        ClearKunai();
        const D3DXVECTOR3 at(0.0f, 0.0f, c.z);
        for (int i = 0; i < c.kunai; ++i) {
            Kunai[i].vPos = at;
            Kunai[i].sUsed = 1;
        }
        const attack::Strike s = attack::Struck(D3DXVECTOR3(0, 0, 0), c.attack, at, c.rule);
        EXPECT_EQ(s.hit, c.hit) << c.what;
        if (c.hit) {
            EXPECT_EQ(s.damage, c.damage) << c.what;
        }
        EXPECT_EQ(s.reach, c.reach) << c.what;
        EXPECT_EQ(s.thrown, c.thrown) << c.what;
        int left = 0;
        for (const NEEDLE &n : Kunai)
            left += n.sUsed ? 1 : 0;
        EXPECT_EQ(left, c.kunaiLeft) << c.what;
    }
    ClearKunai();
}

} // namespace
