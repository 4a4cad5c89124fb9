// Damage, knock-back, the red flash, the conditions and the death sequence.
#include "hero_fixture.h"

#include <cmath>

using namespace herotest;

namespace {

struct Hit {
    const char *what;
    int16_t hp, status, dam;
    float xFow, zFow, yaw; // the frame's world step and the hero's yaw
    int16_t hpAfter, statusAfter, flash;
    float powX, powZ; // knock-back in the hero's frame
    float dx, dz;     // how far the hit moved him
};

void ApplyHit(const Hit &h) {
    Jiki.sHp = h.hp;
    Jiki.sStatus = h.status;
    Jiki.fRot = h.yaw;
    Jiki.vPos = D3DXVECTOR3(0.0f, 1.55f, 0.0f);
    Jiki.vPow = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    xFow = h.xFow;
    zFow = h.zFow;
    Jiki.Dam.sDam = h.dam;
    Jiki_Damage(&Jiki, &Jiki.vPow, &Jiki.sHp, &Jiki.sStatus, &Jiki.Dam);
}

TEST_F(HeroTest, DamageTable) {
    const Hit hits[] = {
        // Ten points or less: no loss, no flash, only the forward step undone.
        {"ten points", 500, 0, 10, 0.3f, 0.48f, 0, 500, 0, 0, 0, 0, -0.3f, -0.48f},
        {"eleven points", 500, 0, 11, 0, 0.48f, 0, 498, 0, 1, 0, 0, 0, -0.48f - 0.576f},
        // Sixteen knock back: k = 0.8, -(step + 0.08) x 0.8.
        {"sixteen points", 500, 0, 16, 0, 0.48f, 0, 497, 0, 1, -0.064f, -0.448f, 0,
         -0.48f - 0.576f},
        {"knock-back capped at 1.2", 500, 0, 100, 0, 0, 0, 480, 0, 1, -0.144f, -0.144f, 0, 0},
        {"four hit points survive 20", 4, 0, 20, 0, 0, 0, 0, 0, 1, -0.1f, -0.1f, 0, 0},
        {"three hit points do not", 3, 0, 20, 0, 0, 0, 0, -1, 1, -0.1f, -0.1f, 0, 0},
        // Power mode halves the blow and holds the hero where he is.
        {"power mode", 500, 1000, 40, 0.3f, 0.48f, 0, 496, 1000, 1, -0.1f, -0.1f, 0, 0},
        {"dizzy heroes take nothing", 500, 1, 300, 0, 0.48f, 0, 500, 1, 0, 0, 0, 0, 0},
        // Walking along +x at yaw 90 is walking forward: the knock-back pushes him back
        // along his own z, not sideways.
        {"knock-back at yaw 90", 500, 0, 16, 0.48f, 0, 90, 497, 0, 1, -0.064f, -0.448f, -0.48f, 0},
    };
    for (const Hit &h : hits) {
        SetUp();
        ApplyHit(h);
        EXPECT_EQ(Jiki.sHp, h.hpAfter) << h.what;
        EXPECT_EQ(Jiki.sStatus, h.statusAfter) << h.what;
        EXPECT_EQ(Jiki.Dam.sFlash, h.flash) << h.what;
        EXPECT_NEAR(Jiki.vPow.x, h.powX, 1e-4f) << h.what;
        EXPECT_NEAR(Jiki.vPow.z, h.powZ, 1e-4f) << h.what;
        EXPECT_NEAR(Jiki.vPos.x, h.dx, 1e-4f) << h.what;
        EXPECT_NEAR(Jiki.vPos.z, h.dz, 1e-4f) << h.what;
    }
}

TEST_F(HeroTest, DeathStartsTheCameraPullBack) {
    ApplyHit({"lethal", 3, 0, 20, 0, 0, 0, 0, -1, 1, 0, 0, 0, 0});
    EXPECT_EQ(Cam.sEffect, 3);
}

// The red flash: three phases of six frames, the meshes red in five of every six.
TEST_F(HeroTest, RedFlashTimeline) {
    Land();
    Frame({}, 11);
    std::vector<int16_t> times{Jiki.Dam.sFlashTime};
    for (int i = 0; i < 19; ++i) {
        Frame();
        times.push_back(Jiki.Dam.sFlashTime);
    }
    const std::vector<int16_t> want = {1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 0, 0};
    EXPECT_EQ(times, want);
    EXPECT_EQ(Jiki.Dam.sFlash, 0);
}

// Dizziness builds from the blows; past 500 the hero goes dizzy, or into power mode when low.
TEST_F(HeroTest, DizzinessAndPowerMode) {
    struct Row {
        int16_t hp, dam;
        int16_t status;
    };
    const Row rows[] = {{500, 501, 1}, {400, 501, 1}, {180, 501, 1000}, {500, 500, 0}};
    for (const Row &r : rows) {
        SetUp();
        ApplyHit({"", r.hp, 0, r.dam, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(Jiki.sStatus, r.status) << r.hp << " " << r.dam;
    }
}

// Blows of a game left mid-fight do not count toward the next game's dizziness: 400 points
// taken, the game quit and a new one begun, a blow of 200 leaves the hero steady.
TEST_F(HeroTest, ANewGameStartsSteady) {
    ApplyHit({"", 500, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(Jiki.sStatus, 0);
    Jiki_Init(&Jiki);
    ApplyHit({"", 500, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Jiki.sStatus, 0);
    EXPECT_EQ(PiyoDam, 200);
}

// A lethal blow heavy enough to make the hero dizzy leaves him dead, not in power mode.
TEST_F(HeroTest, ALethalBlowNeverTurnsIntoPowerMode) {
    ApplyHit({"", 50, 0, 510, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Jiki.sHp, 0);
    EXPECT_EQ(Jiki.sStatus, -1);
    Frame();
    EXPECT_EQ(Jiki.sStatus, -2);
}

// Dizzy: he spins 4 degrees a frame, cannot move or be hurt, and comes round after
// 150 + 3 x the blow's damage frames.
TEST_F(HeroTest, DizzySpellTimeline) {
    Land();
    // 100 hit points; the dizzy frame keeps the blow that caused it, 150 + 3 x 501 frames,
    // capped at 500.
    Frame({}, 501);
    ASSERT_EQ(Jiki.sStatus, 1);
    int frames = 0;
    while (Jiki.sStatus == 1 && frames < 1000) {
        Frame({kUp, kAttack});
        ++frames;
    }
    EXPECT_EQ(frames, 501); // the spell's 500 frames and the one that ends it
    EXPECT_EQ(Jiki.sHp, 400);
    EXPECT_EQ(Z(), 0.0f);
    EXPECT_NEAR(Jiki.fRot, 4.0f * float(frames), 1e-3f);
}

// After a dizzy spell of a hero who had not turned before it, the first turn brings the
// camera onto him the short way, and from then on it trails his yaw by a few degrees: it
// never whirls round through whole turns.
TEST_F(HeroTest, TheCameraTurnsTheShortWayAfterADizzySpell) {
    Land();
    auto step = [this](std::vector<int> keys) {
        Frame(keys);
        OMC_Go(Jiki.vPos, Jiki.fRot, 0, Jiki.sQuick, Jiki.sBoost);
    };
    Frame({}, 501);
    ASSERT_EQ(Jiki.sStatus, 1);
    while (Jiki.sStatus == 1)
        step({});
    step({});
    ASSERT_GE(Jiki.fRot, 0.0f);
    ASSERT_LE(Jiki.fRot, 360.0f);
    float travel = 0.0f;
    for (int i = 0; i < 40; ++i) {
        const float before = Cam.fRot;
        step({kRight});
        // The view's own turn: whole turns of the yaw leave it where it was.
        travel += std::fabs(std::fmod(Cam.fRot - before + 540.0f, 360.0f) - 180.0f);
        float gap = std::fmod(Jiki.fRot - Cam.fRot + 720.0f, 360.0f);
        EXPECT_LE(gap, 25.0f) << "frame " << i;
    }
    // At most the half turn the spin left between them, and the hero's own 80 degrees.
    EXPECT_LE(travel, 180.0f + 80.0f);
}

TEST_F(HeroTest, ConditionsLast150Frames) {
    for (int16_t status : {2, 3}) {
        SetUp();
        Land();
        Jiki.sStatus = status;
        int frames = 0;
        while (Jiki.sStatus == status && frames < 1000) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, 151) << status;
    }
}

// The death sequence in the hero's own frame: -1 becomes -2 with an explosion, then every
// third frame the explosion advances, and after 15 steps five more bursts follow.
TEST_F(HeroTest, DeathBurstCounter) {
    Land();
    Jiki.sHp = 1;
    Frame({}, 20);
    ASSERT_EQ(Jiki.sStatus, -1);
    Frame({kUp});
    EXPECT_EQ(Jiki.sStatus, -2);
    EXPECT_NE(Jiki.fFoll, 0.0f);
    const float y = Jiki.vPos.y;
    for (int i = 0; i < 3 * 15; ++i)
        Frame({kUp, kAttack});
    EXPECT_EQ(Jiki.sBoostCount, 15);
    EXPECT_EQ(Jiki.sBoost, 1);
    for (int i = 0; i < 3 * 5; ++i)
        Frame();
    EXPECT_EQ(Jiki.sBoost, 0);
    EXPECT_EQ(Jiki.sBoostCount, 0);
    EXPECT_EQ(Jiki.fFoll, 0.0f);
    EXPECT_EQ(Jiki.vPos.y, y);
    EXPECT_EQ(Jiki.sAttack, 0);
    EXPECT_EQ(Jiki.sStatus, -2);
}

} // namespace
