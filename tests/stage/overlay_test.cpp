// What the ground circles and the overhead view hand the device: read back from the headless
// device's draw log.
#include "stage_fixture.h"

#include "boss/boss.h"
#include "effects/circle.h"
#include "enemy/enemy.h"
#include "enemy/hole.h"
#include "gfx/texture.h"
#include "stage/battery.h"
#include "stage/skyview.h"
#include "player/jet.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using stagetest::Stage;

std::vector<_TLVERTEX> Vertices(const qm::DrawRecord &r) {
    std::vector<_TLVERTEX> v(r.vertices.size() / sizeof(_TLVERTEX));
    std::memcpy(v.data(), r.vertices.data(), v.size() * sizeof(_TLVERTEX));
    return v;
}

class Logged : public Stage {
  protected:
    void SetUp() override {
        Stage::SetUp();
        qm::SetDrawLogEnabled(true);
        qm::ClearDrawLog();
    }
    void TearDown() override { qm::SetDrawLogEnabled(false); }
};

TEST_F(Logged, the_wind_ring_flickers_every_second_frame_and_closes_its_seam) {
    std::srand(11);
    sHLock = 0;
    SurcleHeight();
    float first[19];
    std::memcpy(first, swHeight, sizeof(first));
    EXPECT_EQ(sHLock, 1);
    SurcleHeight(); // the frame between keeps the edge
    EXPECT_EQ(std::memcmp(first, swHeight, sizeof(first)), 0);
    SurcleHeight();
    EXPECT_NE(std::memcmp(first, swHeight, sizeof(first)), 0);

    SurcleWind(2.5f, 99.0f, 0x80FFFFFF);
    const auto &log = qm::DrawLog();
    ASSERT_EQ(log.size(), 18u);
    for (size_t i = 0; i < log.size(); ++i) {
        auto v = Vertices(log[i]);
        ASSERT_EQ(v.size(), 4u);
        for (int k : {0, 1}) { // the top edge, whatever r2 asks for
            float h = v[size_t(k)].Pos.y;
            float radius = std::hypot(v[size_t(k)].Pos.x, v[size_t(k)].Pos.z);
            EXPECT_GE(h, 0.5f);
            EXPECT_LE(h, 0.99f + 1e-6f);
            EXPECT_NEAR(radius, 2 * h + 3, 1e-4f);
        }
        EXPECT_NEAR(std::hypot(v[2].Pos.x, v[2].Pos.z), 2.5f, 1e-4f);
        EXPECT_FLOAT_EQ(v[2].Pos.y, -1.0f);
        EXPECT_EQ(v[0].Color, 0x80FFFFFFu);
    }
    // The last segment's end meets the first segment's start.
    auto last = Vertices(log[17]), first0 = Vertices(log[0]);
    EXPECT_NEAR(last[0].Pos.x, first0[1].Pos.x, 1e-4f);
    EXPECT_NEAR(last[0].Pos.y, first0[1].Pos.y, 1e-6f);
}

TEST_F(Logged, the_dome_is_the_upper_half_only_and_the_lap_ring_alternates_halves) {
    HalfSphere(0xFFFFFFFF);
    const auto &log = qm::DrawLog();
    ASSERT_EQ(log.size(), 90u);
    float lowest = 10;
    for (const auto &r : log)
        for (const _TLVERTEX &v : Vertices(r)) {
            lowest = std::min(lowest, v.Pos.y);
            EXPECT_LE(std::hypot(std::hypot(v.Pos.x, v.Pos.z), v.Pos.y), 3.7f + 1e-4f);
        }
    EXPECT_NEAR(lowest, 0.0f, 1e-5f);
    auto rim = Vertices(log[89]);
    EXPECT_NEAR(std::hypot(rim[2].Pos.x, rim[2].Pos.z), 3.7f, 1e-4f);

    qm::ClearDrawLog();
    SurcleLap(1, 1, -0.4f, 0xFFFFFFFF);
    ASSERT_EQ(qm::DrawLog().size(), 18u);
    auto even = Vertices(qm::DrawLog()[0]), odd = Vertices(qm::DrawLog()[1]);
    EXPECT_FLOAT_EQ(even[0].Tex.x, 1.0f);
    EXPECT_FLOAT_EQ(even[1].Tex.x, 0.5f);
    EXPECT_FLOAT_EQ(odd[0].Tex.x, 0.5f);
    EXPECT_FLOAT_EQ(odd[1].Tex.x, 0.0f);
    EXPECT_FLOAT_EQ(even[0].Pos.y, -0.4f);
}

TEST_F(Logged, the_overhead_view_marks_the_living_mice_the_shown_batteries_and_a_fighting_boss) {
    NowPlaying = 2;
    for (_Enemy &e : En)
        e.Status = -2;
    En[3].Status = 0;  // beyond sight: still shown
    En[7].Status = 1;  // alive
    En[9].Status = -1; // knocked out
    En[3].Type = En[7].Type = 1;
    // The boss's weapon objects carry statuses of their own but are no mice.
    En[11].Type = 20; // a missile
    En[11].Status = 1;
    En[12].Type = 26; // a bubble
    En[12].Status = 0;
    for (DENCHI &d : De) {
        d.sState = 1;
        d.vPos = D3DXVECTOR3(50, 0.3f, 50);
    }
    De[2].sState = 2; // being collected: hidden on the map
    Boss2.bFlg = 2;
    InitHole(2);
    Hole[1].HP = 0; // destroyed: no longer marked
    D3DXMATRIX hero;
    D3DXMatrixTranslation(&hero, 300, 40, 300);
    SkyView_Render(hero);
    // Panel, hero, wedge, 4 holes, 4 batteries, 2 mice.
    ASSERT_EQ(qm::DrawLog().size(), 13u);
    EXPECT_FLOAT_EQ(qm::DrawLog()[1].world._42, 0.0f) << "the hero's marker lies on the ground";
    EXPECT_FLOAT_EQ(qm::DrawLog()[3].world._41, Hole[0].vPos.x);
    EXPECT_FLOAT_EQ(qm::DrawLog()[4].world._41, Hole[2].vPos.x);

    qm::ClearDrawLog();
    Boss2.bFlg = 3;
    SkyView_Render(hero);
    ASSERT_EQ(qm::DrawLog().size(), 14u);
    auto boss = Vertices(qm::DrawLog()[13]);
    EXPECT_FLOAT_EQ(boss[1].Pos.x, 5.0f) << "stage 2's boss marker keeps the mouse size";

    DWORD v = 0;
    device->dev()->GetRenderState(D3DRS_LIGHTING, &v);
    EXPECT_EQ(v, DWORD(TRUE));
    device->dev()->GetRenderState(D3DRS_DESTBLEND, &v);
    EXPECT_EQ(v, DWORD(D3DBLEND_INVSRCALPHA));
    Boss2.bFlg = 0;
    HoleFlg = 0;
    for (_Enemy &e : En)
        e.Status = -2;
}

// A trail's colour: 0 red, 1 green, 2 blue; ten more stands the ribbon upright. The first
// vertical colour, the red 10 of a laser bolt fired straight up or down, is one of them.
TEST_F(Logged, jet_trails_take_their_colour_and_stand_upright_from_ten_on) {
    struct Case {
        int16_t color;
        DWORD rgb;
        bool upright;
    } cases[] = {{0, 0xFF0000, false},
                 {2, 0x0000FF, false},
                 {10, 0xFF0000, true},
                 {11, 0x00FF00, true},
                 {12, 0x0000FF, true}};
    for (const Case &c : cases) {
        Jet_Init();
        qm::ClearDrawLog();
        int16_t h = -1;
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, 10, 5, 10);
        Jet_Set(m, &h, c.color);
        D3DXMatrixTranslation(&m, 10, 5, 12);
        Jet_Update(m, h);
        Jet_Render();
        ASSERT_FALSE(qm::DrawLog().empty()) << c.color;
        auto v = Vertices(qm::DrawLog()[0]);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(v[0].Color & 0xFFFFFF, c.rgb) << c.color;
        const float dx = std::fabs(v[1].Pos.x - v[0].Pos.x),
                    dy = std::fabs(v[1].Pos.y - v[0].Pos.y);
        EXPECT_EQ(dy > dx, c.upright) << c.color;
        Jet_End(&h);
    }
}

// Every marker lies on the ground plane, whatever the height of what it marks: a mouse
// flying or stacked high, the boss dropping in, a battery on the table, a hole.
TEST_F(Logged, the_overhead_markers_lie_on_the_ground_plane) {
    NowPlaying = 1;
    for (_Enemy &e : En)
        e.Status = -2;
    En[4].Status = En[5].Status = 1;
    En[4].Type = En[5].Type = 1;
    En[4].vPos = D3DXVECTOR3(310, 14.0f, 300); // hovering
    En[5].vPos = D3DXVECTOR3(290, 2.15f, 300); // the top of a tower
    for (DENCHI &d : De) {
        d.sState = 1;
        d.vPos = D3DXVECTOR3(320, 31.0f, 320); // on a table top
    }
    Boss1.bFlg = 3;
    Boss1.vPos = D3DXVECTOR3(300, 150.0f, 310); // dropping in
    InitHole(1);
    D3DXMATRIX hero;
    D3DXMatrixTranslation(&hero, 300, 1.55f, 300);
    SkyView_Render(hero);
    const auto &log = qm::DrawLog();
    // Panel, hero, wedge, 3 holes, 5 batteries, 2 mice, the boss.
    ASSERT_EQ(log.size(), 14u);
    for (size_t i = 0; i < log.size(); ++i) {
        if (i == 0 || i == 2) continue; // the panel and the wedge are not placed by a marker
        EXPECT_FLOAT_EQ(log[i].world._42, 0.0f) << "draw " << i;
    }
    EXPECT_FLOAT_EQ(log[11].world._41, 310.0f);
    EXPECT_FLOAT_EQ(log[13].world._43, 310.0f);
    Boss1.bFlg = 0;
    HoleFlg = 0;
    for (_Enemy &e : En)
        e.Status = -2;
}

} // namespace
