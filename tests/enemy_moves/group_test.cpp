// The group attack: the coordinator's slots and holds, three mice from gathering to a tower or
// a file and on to the hero, and the ways a group used to lock the feature up for good.
#include "moves_fixture.h"

#include "core/globals.h"
#include "boss/boss.h"
#include "player/attack.h"

using namespace spectest;

namespace {

using GroupTest = SpecialTest;

// Mice i in state 11 at the start of their gathering.
void Gatherers(std::initializer_list<int> mice, D3DXVECTOR3 at = D3DXVECTOR3(100, 0, 100)) {
    float dx = 0.0f;
    for (int i : mice) {
        _Enemy &e = Place(i, 11, at + D3DXVECTOR3(dx, 0.0f, 0.0f));
        e.Action = -1;
        dx += 4.0f;
    }
}

// Runs the field until pred holds; the frame count, or -1 after limit frames.
template <class Pred> int RunUntil(Pred pred, int limit, D3DXVECTOR3 hero = kFarHero) {
    for (int f = 1; f <= limit; ++f) {
        StepAll(hero);
        if (pred()) return f;
    }
    return -1;
}

bool AllOfType(std::initializer_list<int> mice, int16_t Type) {
    for (int i : mice)
        if (En[i].Type != Type) return false;
    return true;
}

// Mice s0, s1, s2 that have claimed slots 0, 1, 2 in that order and reached the joining step.
void AtJoiningStep(int s0, int s1, int s2) {
    float dx = 0.0f;
    for (int i : {s0, s1, s2}) {
        Place(i, 11, D3DXVECTOR3(100.0f + dx, 0, 100)).Action = -1;
        Step(i);
        En[i].AcLock = 4;
        dx += 1.0f;
    }
    ExAtHolding = kHoldNotMade; // as the waiting phase leaves it
}

TEST_F(GroupTest, SlotsAndHoldsAnswerAsTheServiceDescribes) {
    EXPECT_EQ(ExAtCheck(), -1);
    int16_t act[4] = {-1, -1, -1, -1}, lock[4] = {0, 0, 0, 0}, type[4] = {11, 11, 11, 11};
    for (int i = 0; i < 3; ++i) {
        ExAtInit(D3DXVECTOR3(float(i), 0, 0), &act[i], &lock[i], &type[i], int16_t(i));
        EXPECT_EQ(act[i], i);
        EXPECT_EQ(lock[i], 1);
        EXPECT_EQ(ExAtCheck(), i < 2 ? 0 : 1);
    }
    // A fourth mouse goes back to roaming and leaves the group as it was.
    ExAtInit(D3DXVECTOR3(9, 9, 9), &act[3], &lock[3], &type[3], 3);
    EXPECT_EQ(type[3], 1);
    EXPECT_EQ(act[3], 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ExAt.vSlot[i].x, float(i));
        EXPECT_EQ(ExAt.sOwner[i], i);
    }

    for (int16_t h = 0; h < 5; ++h)
        EXPECT_EQ(MakeHold(D3DXVECTOR3(float(h), 0, 0)), h);
    EXPECT_EQ(MakeHold(D3DXVECTOR3(7, 7, 7)), kHoldNone);
    for (int h = 0; h < 5; ++h)
        EXPECT_EQ(ExAtHold[h].vHold.x, float(h));

    JoinHold(2, 40);
    DeleteHold(2, 40);
    D3DXVECTOR3 v(-1, -1, -1);
    EXPECT_EQ(GetHoldPos(&v, 2, 40), 0);
    EXPECT_EQ(SetHoldPos(D3DXVECTOR3(5, 5, 5), 2, 40), 0);
    EXPECT_EQ(v.x, -1.0f);
    EXPECT_EQ(ExAtHold[2].vHold.x, 2.0f);
}

TEST_F(GroupTest, TwoWaitingMiceShareTheWaitAndGiveUpAfter501Frames) {
    Gatherers({3, 4});
    EXPECT_EQ(RunUntil([] { return En[3].Type != 11; }, 2000), 502); // the claims take a frame
    EXPECT_TRUE(AllOfType({3, 4}, 1));
    EXPECT_EQ(ExAtCheck(), -1);
}

TEST_F(GroupTest, ThreeMiceGatherIntoATowerThatPouncesWhenTheHeroComes) {
    Gatherers({0, 1, 2});
    StepAll();
    ExAt.sType = 0;
    ASSERT_GT(RunUntil([] { return AllOfType({0, 1, 2}, 12); }, 300), 0);
    D3DXVECTOR3 meet = ExAt.vSlot[0];
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(En[i].vPos.x, meet.x);
        EXPECT_FLOAT_EQ(En[i].vPos.z, meet.z);
        EXPECT_FLOAT_EQ(En[i].G_Height, float(i)); // stacked by slot number
        EXPECT_EQ(En[i].AcLock, 0);
    }
    EXPECT_EQ(ExAtLock, 3);
    EXPECT_EQ(ExAtCheck(), -1); // the slots are free for the next group
    int16_t hold = En[0].Action;
    EXPECT_TRUE(ExAtHold[hold].sUsed);

    // The hero walks up: within 10 every member hops off and cries.
    D3DXVECTOR3 hero = meet + D3DXVECTOR3(0, 0, 8);
    ExAtSweep();
    for (int i = 0; i < 3; ++i) {
        Frame f = Step(i, hero);
        EXPECT_EQ(En[i].Type, 6);
        EXPECT_EQ(f.cry, 2);
        EXPECT_FLOAT_EQ(En[i].G_Height, 0.15f);
    }
    EXPECT_EQ(ExAtLock, 0);
    EXPECT_FALSE(ExAtHold[hold].sUsed);
}

TEST_F(GroupTest, AFileMarchesAtSixFourAndFiveTenthsOnceBunchedUp) {
    int16_t hold = MakeHold(D3DXVECTOR3(100, 0, 100));
    for (int i = 0; i < 3; ++i) {
        _Enemy &e = Place(i, 12, D3DXVECTOR3(100, 0, 100.0f - 0.2f * float(i)));
        e.Action = hold;
        e.AcLock = int16_t(i + 1);
        JoinHold(hold, int16_t(i));
    }
    const D3DXVECTOR3 hero(100, 0, 400);
    const float want[3] = {0.6f, 0.4f, 0.5f};
    for (int frame = 0; frame < 5; ++frame)
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(Step(i, hero).step.z, want[i]) << "mouse " << i;
    EXPECT_FLOAT_EQ(ExAtHold[hold].vHold.z, En[0].vPos.z); // the leader carries the hold

    // The leader reaches the hero and tackles; its followers now run at full speed.
    En[0].vPos.z = 396.0f;
    Frame f = Step(0, hero);
    EXPECT_EQ(En[0].Type, 4);
    EXPECT_EQ(f.cry, 2);
    EXPECT_FLOAT_EQ(Step(1, hero).step.z, 0.6f);
    EXPECT_FLOAT_EQ(Step(2, hero).step.z, 0.6f);
}

// Mended: the forming group's hold starts as "not made", so a member that reaches the joining
// step before the member in slot 0 waits for its own group's hold instead of joining hold 0.
TEST_F(GroupTest, AMemberWaitsForItsOwnHoldRatherThanJoiningAnother) {
    int16_t other = MakeHold(D3DXVECTOR3(500, 0, 500));
    ASSERT_EQ(other, 0);
    Place(50, 12, D3DXVECTOR3(500, 0, 500)).Action = other;
    JoinHold(other, 50);

    AtJoiningStep(2, 1, 3); // mouse 1 holds slot 1 and runs before mouse 2 of slot 0
    StepAll();
    EXPECT_EQ(En[1].Type, 11); // no hold of its own yet
    StepAll();
    EXPECT_EQ(En[1].Type, 12);
    EXPECT_EQ(En[1].Action, En[2].Action);
    EXPECT_NE(En[1].Action, other);
    EXPECT_EQ(ExAtHold[other].sMembers, 1);
}

// Mended: a hold freed by one group and issued again to another is not freed by the first
// group's stragglers, nor followed by them.
TEST_F(GroupTest, AStragglerCannotFreeOrFollowAHoldIssuedToAnotherGroup) {
    int16_t h = MakeHold(D3DXVECTOR3(10, 0, 10));
    JoinHold(h, 10);
    JoinHold(h, 11);
    DeleteHold(h, 10); // mouse 10 reached the hero
    ASSERT_EQ(MakeHold(D3DXVECTOR3(300, 0, 300)), h);
    JoinHold(h, 20);

    D3DXVECTOR3 v(0, 0, 0);
    EXPECT_EQ(GetHoldPos(&v, h, 11), 0);
    EXPECT_EQ(SetHoldPos(D3DXVECTOR3(1, 1, 1), h, 11), 0);
    DeleteHold(h, 11);
    EXPECT_TRUE(ExAtHold[h].sUsed);
    EXPECT_EQ(GetHoldPos(&v, h, 20), 1);
    EXPECT_EQ(v.x, 300.0f);
}

// Mended: a hit member frees only its own gathering slot; the others keep theirs, and a member
// whose slot has gone to another mouse leaves instead of walking on with it.
TEST_F(GroupTest, AHitMemberFreesOnlyItsOwnSlot) {
    Gatherers({0, 1, 2});
    StepAll();
    StepAll();
    En[1].Type = 15; // knocked back
    ExAtSweep();
    EXPECT_EQ(ExAtCheck(), 0);
    EXPECT_EQ(ExAt.sOwner[0], 0);
    EXPECT_FALSE(ExAt.sUsed[1]);
    EXPECT_EQ(ExAt.sOwner[2], 2);

    // A newcomer takes slot 1; the old holder of slot 1 comes back to state 11 and leaves.
    Place(7, 11, D3DXVECTOR3(120, 0, 100)).Action = -1;
    Step(7);
    EXPECT_EQ(ExAt.sOwner[1], 7);
    En[1].Type = 11;
    En[1].AcLock = 2;
    En[1].Action = 1;
    Step(1);
    EXPECT_EQ(En[1].Type, 1);
    EXPECT_EQ(ExAt.sOwner[1], 7);
}

// Mended: a member walking to a meeting point it cannot reach gives up and frees its slot.
TEST_F(GroupTest, AMemberThatCannotReachTheMeetingPointGivesUp) {
    Gatherers({0, 1, 2});
    StepAll();
    En[2].vPos.x = 160.0f; // far from the meeting point, and held there by a prop
    const D3DXVECTOR3 stuck = En[2].vPos;
    int f = RunUntil(
        [&] {
            En[2].vPos = stuck;
            return En[2].Type != 11;
        },
        kExAtWalkLimit + 50);
    EXPECT_GT(f, kExAtWalkLimit);
    EXPECT_EQ(En[2].Type, 1);
    EXPECT_FALSE(ExAt.sUsed[2]);
}

// Mended: members knocked out of a hold give back their count and, the last of them, the hold;
// so any number of interrupted groups never stops new ones from forming.
TEST_F(GroupTest, GroupsBrokenUpByHitsNeverStopNewGroups) {
    for (int round = 0; round < 8; ++round) {
        Gatherers({0, 1, 2}, D3DXVECTOR3(100.0f + 30.0f * float(round), 0, 100));
        ASSERT_GT(RunUntil([] { return AllOfType({0, 1, 2}, 12); }, 400), 0) << "round " << round;
        for (int i = 0; i < 3; ++i)
            En[i].Type = 14; // knocked flying
        ExAtSweep();
        EXPECT_EQ(ExAtLock, 0);
        for (const EXATHOLD &h : ExAtHold)
            EXPECT_FALSE(h.sUsed);
    }
}

// Mended: dropping out because every hold is taken does not count toward the group limit.
TEST_F(GroupTest, WithEveryHoldTakenTheGroupDropsOutWithoutCounting) {
    for (int h = 0; h < 5; ++h) {
        Place(90 + h, 12, D3DXVECTOR3(float(h), 0, 0)).Action =
            MakeHold(D3DXVECTOR3(float(h), 0, 0));
        JoinHold(int16_t(h), int16_t(90 + h));
    }
    AtJoiningStep(0, 1, 2);
    StepAll();
    EXPECT_TRUE(AllOfType({0, 1, 2}, 0));
    EXPECT_EQ(ExAtCheck(), -1);
    EXPECT_EQ(ExAtLock, 5);
}

TEST_F(GroupTest, ASecondGroupFormsAfterTheFirst) {
    Gatherers({0, 1, 2});
    ASSERT_GT(RunUntil([] { return AllOfType({0, 1, 2}, 12); }, 300), 0);
    Gatherers({3, 4, 5}, D3DXVECTOR3(300, 0, 300));
    ASSERT_GT(RunUntil([] { return AllOfType({3, 4, 5}, 12); }, 300), 0);
    EXPECT_NE(En[0].Action, En[3].Action);
    EXPECT_EQ(ExAtLock, 6);
}

TEST_F(GroupTest, StageLoadForgetsEveryGroup) {
    Gatherers({0, 1, 2});
    ASSERT_GT(RunUntil([] { return AllOfType({0, 1, 2}, 12); }, 300), 0);
    Gatherers({3, 4});
    StepAll();
    ExAtReset();
    EXPECT_EQ(ExAtLock, 0);
    EXPECT_EQ(ExAtFlg, 0);
    EXPECT_EQ(ExAtHolding, kHoldNotMade);
    EXPECT_EQ(WaitBreak, 0);
    EXPECT_EQ(ExAtCheck(), -1);
    for (const EXATHOLD &h : ExAtHold)
        EXPECT_FALSE(h.sUsed);
    for (const EXATMEMBER &m : ExAtMember)
        EXPECT_EQ(m.sHold, -1);
}

// On stage 3 no prop probe lowers a mouse's ground again, so a mouse leaving a tower by any
// way must come back to the floor itself: hit, knocked out or taken by the boss, the top of
// the tower does not go on standing two units up in the air.
TEST_F(GroupTest, OnStageThreeATowerMouseLeavesItForTheFloor) {
    enum Way { kHit, kKnockOut, kTakeOver };
    for (Way way : {kHit, kKnockOut, kTakeOver}) {
        SetUp();
        NowPlaying = 3;
        E1Num = 0;
        Gatherers({0, 1, 2});
        StepAll();
        ExAt.sType = 0;
        ASSERT_GT(RunUntil([] { return AllOfType({0, 1, 2}, 12); }, 300), 0);
        _Enemy &top = En[2];
        ASSERT_FLOAT_EQ(top.G_Height, 2.0f);
        if (way == kTakeOver) {
            int16_t bFlg = 1, bType = 0;
            float fRot = 0.0f;
            D3DXMATRIX m;
            D3DXMatrixIdentity(&m);
            MakeBossBattle(D3DXVECTOR3(300, 0, 300), &fRot, &m, kFarHero, &bType, &bFlg, 25, 0);
            ASSERT_EQ(top.Type, 25);
        } else {
            // A blow of reach 9 from 10.5 behind: the hero stays too far for the tower to
            // break up by itself.
            top.HP = way == kHit ? 5 : 1;
            SetAttackRot(0.0f);
            const D3DXVECTOR3 hero = top.vPos - D3DXVECTOR3(0.0f, 0.0f, 10.5f);
            int16_t dam = 0;
            int32_t ko = 0;
            Enemy_Main(&top, hero, 19, &dam, &ko);
            ASSERT_GE(top.Type, 14) << "the blow landed";
        }
        EXPECT_FLOAT_EQ(top.G_Height, 0.15f) << "way " << way;
    }
    NowPlaying = 0;
}

} // namespace

namespace {

// Mended: a tower the hero never visits breaks up after half a minute, so standing towers
// cannot take every hold and the group limit for the rest of the stage.
TEST_F(GroupTest, ATowerTheHeroNeverVisitsBreaksUp) {
    Gatherers({0, 1, 2});
    StepAll();
    ExAt.sType = 0;
    int formed = RunUntil([] { return AllOfType({0, 1, 2}, 12); }, 300);
    ASSERT_GT(formed, 0);
    int16_t hold = En[0].Action;
    // The members joined a few frames apart and leave as far apart.
    int first = RunUntil([] { return En[0].Type != 12 || En[1].Type != 12 || En[2].Type != 12; },
                         kTowerPatience + 50);
    EXPECT_GT(first, kTowerPatience - 50);
    EXPECT_GT(RunUntil([] { return En[0].Type != 12 && En[1].Type != 12 && En[2].Type != 12; }, 50),
              0);
    EXPECT_FALSE(ExAtHold[hold].sUsed);
    EXPECT_EQ(ExAtLock, 0);
}

} // namespace
