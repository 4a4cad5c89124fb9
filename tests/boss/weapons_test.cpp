// The bosses' weapon objects: the missile's launch and flight, blasts, shooting down, and
// the slot coming back free.
#include "boss_fixture.h"

#include "effects/attack_effect.h"
#include "enemy/globe.h"
#include "player/jet.h"
#include "stage/map.h"

namespace {

class Weapons : public BossTest {
  protected:
    int16_t Step(_Enemy &e, int16_t attack = 0) {
        int16_t dam = 0, status = 0;
        Enemy_Sub(&e, Jiki.vPos, attack, &dam, &Jiki.KO_Count, &status);
        return dam;
    }
};

TEST_F(Weapons, a_blast_puff_runs_45_frames_then_frees_its_slot) {
    MBom_Init(&En[0], D3DXVECTOR3(100.0f, 0.0f, 100.0f));
    EXPECT_EQ(En[0].Type, 18);
    const D3DXVECTOR3 d = En[0].vPos - D3DXVECTOR3(100.0f, 0.0f, 100.0f);
    EXPECT_GE(std::fabs(d.x), 1.0f);
    EXPECT_LE(std::fabs(d.x), 5.5f);
    EXPECT_GE(d.y, 2.0f);
    EXPECT_LE(d.y, 6.0f);
    int frames = 0;
    while (En[0].Type == 18 && frames < 100) {
        Step(En[0]);
        ++frames;
    }
    EXPECT_EQ(frames, 45);
    EXPECT_EQ(En[0].Type, 19);
}

TEST_F(Weapons, missiles_leave_the_boss_where_their_kind_says) {
    for (int i = 0; i < 20; ++i) {
        Missile_init(&En[0], D3DXVECTOR3(100.0f, 0.0f, 100.0f), 30.0f, 10);
        EXPECT_EQ(En[0].Type, 20);
        const float dx = En[0].vPos.x - 100.0f;
        EXPECT_TRUE(dx == 2.0f || dx == -2.0f);
        EXPECT_EQ(En[0].fRot, dx < 0 ? 120.0f : -60.0f) << "sideways from the boss";
        EXPECT_EQ(En[0].vPos.y, 3.9f);
        EXPECT_GE(En[0].Action, 25);
        EXPECT_LE(En[0].Action, 39);

        Missile_init(&En[1], D3DXVECTOR3(100.0f, 0.0f, 100.0f), 30.0f, 12);
        EXPECT_EQ(En[1].Type, 22);
        EXPECT_EQ(En[1].vPos, D3DXVECTOR3(100.0f, 4.5f, 101.0f));
        EXPECT_GE(En[1].Action, 150);
        EXPECT_LE(En[1].Action, 159);
    }
}

TEST_F(Weapons, a_missile_homes_then_cruises_and_bursts_on_the_hero) {
    Jiki.vPos = D3DXVECTOR3(100.0f, 1.0f, 300.0f);
    Missile_init(&En[0], D3DXVECTOR3(100.0f, 0.0f, 100.0f), 0.0f, 10);
    const int16_t launch = En[0].Action;
    for (int i = 0; i < launch; ++i)
        Step(En[0]);
    EXPECT_EQ(En[0].Type, 21) << "homing after its launch frames";
    for (int i = 0; i < 41; ++i)
        Step(En[0]);
    EXPECT_EQ(En[0].Type, 23) << "cruising after 40 homing frames";
    EXPECT_EQ(En[0].Action, -1);
    int frames = 0, dam = 0;
    while (En[0].Type == 23 && frames++ < 400)
        dam += Step(En[0]);
    EXPECT_EQ(En[0].Type, 18);
    EXPECT_TRUE(dam == 11 || En[0].vPos.y < En[0].G_Height + 1.5f) << "the hero or the floor";
}

TEST_F(Weapons, close_to_the_hero_a_missile_stops_turning_and_sinks) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 0.0f, 5.0f, 0.0f);
    float budget = -30.0f; // spent
    short action = 0;
    // The target lies off to the side, 5 away: no turn, a sink of 0.05, 1.55 forward.
    Missile(&m, D3DXVECTOR3(5.0f, 5.0f, 0.0f), 5.0f, 21, &budget, 1, &action);
    EXPECT_NEAR(m._41, -0.05f, 1e-5f);
    EXPECT_NEAR(m._42, 4.95f, 1e-5f);
    EXPECT_NEAR(m._43, 1.55f, 1e-5f);
}

TEST_F(Weapons, shooting_down_a_missile_counts_a_knock_out) {
    Jiki.vPos = D3DXVECTOR3(100.0f, 4.0f, 90.0f);
    Jiki.KO_Count = 4;
    Missile_init(&En[0], D3DXVECTOR3(100.0f, 0.0f, 100.0f), 0.0f, 10);
    // Reach 4 covers 12 units.
    Step(En[0], 34);
    EXPECT_EQ(En[0].Type, 18);
    EXPECT_EQ(Jiki.KO_Count, 5);
}

TEST_F(Weapons, a_thunderbolt_hurts_while_falling_and_slows_on_the_ground) {
    Thunder_Init(&En[0]);
    En[0].vPos.y = 3.0f;
    Jiki.vPos = En[0].vPos;
    int16_t dam = 0, status = 0;
    Enemy_Sub(&En[0], Jiki.vPos, 0, &dam, &Jiki.KO_Count, &status);
    EXPECT_EQ(dam, 21);
    EXPECT_EQ(status, 3);
    for (int i = 0; i < 40; ++i)
        Enemy_Sub(&En[0], Jiki.vPos, 0, &dam, &Jiki.KO_Count, &status);
    ASSERT_EQ(En[0].AcLock, 1) << "landed";
    dam = status = 0;
    Enemy_Sub(&En[0], Jiki.vPos, 0, &dam, &Jiki.KO_Count, &status);
    EXPECT_EQ(dam, 0);
    EXPECT_EQ(status, 3);
}

TEST_F(Weapons, the_globe_has_600_vertices_and_leaves_blending_as_it_found_it) {
    ASSERT_EQ(CreateGlobe(7.5f, 12, 24), 1);
    EXPECT_EQ(VertNum, 600u);
    EXPECT_EQ(IndexNum, 1794u);
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    qm::SetDrawLogEnabled(true);
    qm::ClearDrawLog();
    D3DXMATRIX w;
    D3DXMatrixIdentity(&w);
    DrawGlobe(w, 1);
    const auto &log = qm::DrawLog();
    ASSERT_EQ(log.size(), 2u) << "inside, then outside";
    EXPECT_EQ(log[0].primitiveCount, 598u);
    EXPECT_EQ(log[0].cullMode, DWORD(D3DCULL_CW));
    EXPECT_EQ(log[1].cullMode, DWORD(D3DCULL_CCW));
    EXPECT_EQ(log[0].destBlend, DWORD(D3DBLEND_ONE));
    DWORD blend = 0, cull = 0;
    dev->GetRenderState(D3DRS_DESTBLEND, &blend);
    dev->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(blend, DWORD(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(cull, DWORD(D3DCULL_NONE));
    qm::SetDrawLogEnabled(false);

    ReleaseGlobe();
    qm::ClearDrawLog();
    DrawGlobe(w, 0); // nothing to draw, and no crash
    EXPECT_TRUE(qm::DrawLog().empty());
}

TEST_F(Weapons, a_bomb_in_a_busy_slot_ends_its_jet_trail_first) {
    Jet_Init();
    Missile_init(&En[0], D3DXVECTOR3(100.0f, 0.0f, 100.0f), 0.0f, 10);
    Step(En[0]); // the missile picks up its trail
    const int16_t trail = En[0].EffectNo;
    ASSERT_GE(trail, 0);
    ASSERT_EQ(mJet[trail].sUsed, 1);
    MBom_Init(&En[0], D3DXVECTOR3(100.0f, 0.0f, 100.0f));
    EXPECT_EQ(En[0].EffectNo, -1);
    EXPECT_EQ(mJet[trail].sUsed, 0) << "the trail goes back to the pool";
}

// A slot's handle goes back only to the pool it came from. A cannon mouse taken over while
// its muzzle-smoke mark stands gives up the mark, so its bomb later frees no jet trail of
// another; a missile's slot reset by a stage load hands its trail to the jet pool and leaves
// the attack ribbon of the same number to its mouse.
TEST_F(Weapons, handles_go_back_only_to_their_own_pool) {
    Jet_Init();
    At_Init();
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    int16_t jets[6];
    for (int16_t &h : jets)
        Jet_Set(m, &h, 0);
    ASSERT_EQ(jets[kMuzzleSmokeDone], kMuzzleSmokeDone);

    Mouse(0, D3DXVECTOR3(100.0f, 0.0f, 100.0f), 5, 1);
    En[0].EffectNo = kMuzzleSmokeDone;
    Boss1.bFlg = 1;
    MakeBossBattle(Boss1.vPos, &Boss1.fRot, &Boss1.mPos, Jiki.vPos, &Boss1.bType, &Boss1.bFlg, 25,
                   0);
    ASSERT_EQ(En[0].Type, 25);
    EXPECT_EQ(En[0].EffectNo, -1);
    MBom_Init(&En[0], Boss1.vPos);
    EXPECT_EQ(mJet[kMuzzleSmokeDone].sUsed, 1) << "another's trail stays taken";

    int16_t ribbon = -1;
    At_Set(m, &ribbon, 2.0f);
    At_Set(m, &ribbon, 2.0f);
    At_Set(m, &ribbon, 2.0f);
    ASSERT_EQ(ribbon, 2);
    Missile_init(&En[1], D3DXVECTOR3(100.0f, 0.0f, 100.0f), 0.0f, 10);
    En[1].EffectNo = jets[2];
    Enemy_Init(&En[1]);
    EXPECT_EQ(En[1].EffectNo, -1);
    EXPECT_EQ(mJet[2].sUsed, 0) << "the missile's trail is back in the jet pool";
    EXPECT_NE(mAtack[2].Flg, 0) << "the mouse's ribbon is still its own";
}

// A missile bursts on a prop's surface within 2 below it, and only on one: the sand pile,
// whose probe answers -1 whether it hit or not, counts when the missile skims it; a missile
// in a prop's range over no surface at all flies on, wherever in the room it is.
TEST_F(Weapons, a_missile_bursts_on_a_surface_it_touches_and_on_nothing_else) {
    Map_Load(1);
    // The sand pile's surface at one spot.
    float sand = 0.0f;
    D3DXVECTOR3 n, hit;
    ASSERT_EQ(St1_Ray_Enemy(D3DXVECTOR3(150.0f, 30.0f, 500.0f), 0.0f, &sand, &n, &hit), -1);
    sand -= 0.15f;
    ASSERT_GT(sand, 2.0f);
    struct Row {
        const char *what;
        D3DXVECTOR3 at; // where the missile is after its step
        float signRange;
        bool bursts;
    };
    const Row rows[] = {
        {"skimming the sand", D3DXVECTOR3(150.0f, sand + 1.0f, 500.0f), 100.0f, true},
        {"well above the sand", D3DXVECTOR3(150.0f, sand + 5.0f, 500.0f), 100.0f, false},
        // The signboard's range stretched over the whole yard: its probe runs here and
        // finds nothing under a missile near the room's corner.
        {"over nothing", D3DXVECTOR3(1.1f, 0.5f, 1.1f), 2000.0f, false},
    };
    for (const Row &r : rows) {
        MapObj[2].fRange = r.signRange;
        _Enemy &e = En[0];
        Missile_init(&e, D3DXVECTOR3(100.0f, 0.0f, 100.0f), 0.0f, 10);
        // Facing +z, spent: no turn, a step of (0, -0.05, 1.55); vPos is (1, 1, 1) in its frame.
        D3DXVECTOR3 m = r.at - D3DXVECTOR3(1.0f, 0.95f, 2.55f);
        D3DXMatrixTranslation(&e.mPos, m.x, m.y, m.z);
        e.fFall = -30.0f;
        e.AcLock = 0;
        e.Action = 30;
        e.G_Height = 0.0f;
        Jiki.vPos = r.at + D3DXVECTOR3(0.0f, 0.0f, 300.0f);
        Step(e);
        EXPECT_NEAR(e.vPos.x, r.at.x, 1e-3f) << r.what;
        EXPECT_NEAR(e.vPos.z, r.at.z, 1e-3f) << r.what;
        EXPECT_EQ(e.Type == 18, r.bursts) << r.what;
    }
    Map_Release();
    for (MAPOBJ &o : MapObj)
        o = MAPOBJ{}; // the other tests fight in a room without props
}

} // namespace
