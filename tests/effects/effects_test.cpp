// Attack ribbons, power particles and smoke: their pools, lifetimes and the numbers of their
// drawing, on the headless device's draw log.
#include "support/drawing.h"

#include "effects/attack_effect.h"
#include "effects/power.h"
#include "effects/smoke.h"
#include "gfx/texture.h"
#include "platform/d3d9/platform_hooks.h"

#include <cstdlib>
#include <cstring>

namespace {

D3DXMATRIX At(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

_TLVERTEX Vertex(const qm::DrawRecord &r, int i) {
    _TLVERTEX v;
    std::memcpy(&v, r.vertices.data() + size_t(i) * sizeof(_TLVERTEX), sizeof v);
    return v;
}

class Effects : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(true); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(drawing->ok());
        At_Init();
        Smoke_Load();
        Pow.Flg = 0;
        BSFlg = 0;
        BSCount = 0;
        for (CSMOKE &c : CSmoke)
            c.Flg = 0;
        qm::SetDrawLogEnabled(true);
        qm::ClearDrawLog();
    }
    void TearDown() override { qm::SetDrawLogEnabled(false); }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *Effects::drawing = nullptr;

} // namespace

TEST_F(Effects, ribbon_slots_fill_in_order_refuse_a_sixth_and_run_on_for_twenty_calls) {
    std::srand(7);
    int16_t h[6] = {-1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 6; ++i)
        At_Set(At(0, 0, 0), &h[i], 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(h[i], i);
    EXPECT_EQ(h[5], -1) << "the sixth ribbon is refused";
    for (const _AT &a : mAtack) {
        int strong = 0;
        for (int16_t c : {a.R, a.G, a.B}) {
            EXPECT_GE(c, 0);
            EXPECT_LE(c, 254);
            strong += c >= 200;
        }
        EXPECT_GE(strong, 1);
    }

    // The carrier left without a ribbon keeps calling with its handle -1: nothing moves.
    // Neither does a handle past either end of the pool. Used unchecked, each would write
    // beside the pool, which the sanitizer run stops at; here no slot may change.
    _AT before[5];
    std::memcpy(before, mAtack, sizeof before);
    At_Update(At(9, 9, 9), h[5]);
    At_Continue(At(9, 9, 9), &h[5]);
    At_End(&h[5]);
    EXPECT_EQ(std::memcmp(before, mAtack, sizeof before), 0);
    EXPECT_EQ(h[5], -1);
    for (int16_t bad : {int16_t(-1), int16_t(5), int16_t(6), int16_t(300)}) {
        int16_t handle = bad;
        At_Update(At(9, 9, 9), handle);
        At_Continue(At(9, 9, 9), &handle);
        handle = bad;
        At_End(&handle);
        EXPECT_EQ(std::memcmp(before, mAtack, sizeof before), 0) << "handle " << bad;
    }

    // Running on follows the carrier for 20 calls, then frees the slot and clears the handle.
    for (int k = 1; k <= 20; ++k) {
        At_Continue(At(0, 0, float(k)), &h[2]);
        if (k < 20) {
            ASSERT_EQ(h[2], 2) << k;
            EXPECT_EQ(mAtack[2].Flg, 1 + k);
            EXPECT_EQ(mAtack[2].mTrail[0]._43, float(k));
            EXPECT_EQ(mAtack[2].mTrail[1]._43, float(k - 1));
        }
    }
    EXPECT_EQ(h[2], -1);
    EXPECT_EQ(mAtack[2].Flg, 0);
    At_End(&h[0]);
    EXPECT_EQ(h[0], -1);
    EXPECT_EQ(mAtack[0].Flg, 0);
    int16_t again = -1;
    At_Set(At(0, 0, 0), &again, 1);
    EXPECT_EQ(again, 0) << "the lowest free slot is taken first";
}

TEST_F(Effects, ribbon_bands_fade_from_the_carrier_to_its_oldest_matrix) {
    int16_t h = -1;
    At_Set(At(0, 0, 0), &h, 2);
    for (int k = 1; k <= 9; ++k)
        At_Update(At(0, 0, float(k)), h);
    SetEfTex(7); // no such texture: binds nothing, changes nothing
    qm::ClearDrawLog();
    At_Render();
    const auto &log = qm::DrawLog();
    ASSERT_EQ(log.size(), 9u * 2 * 2);
    // Segment 0, outer band: from (0.5, 0, 0) to (2, 0, 0) at the newest matrix (z 9), on to
    // the next (z 8); alpha 255 at the carrier, 227 one step behind.
    _TLVERTEX v0 = Vertex(log[0], 0), v1 = Vertex(log[0], 1), v2 = Vertex(log[0], 2);
    EXPECT_FLOAT_EQ(v0.Pos.x, 0.5f);
    EXPECT_FLOAT_EQ(v1.Pos.x, 2.0f);
    EXPECT_FLOAT_EQ(v0.Pos.z, 9.0f);
    EXPECT_FLOAT_EQ(v2.Pos.z, 8.0f);
    EXPECT_EQ(v0.Color >> 24, 255u);
    EXPECT_EQ(v2.Color >> 24, 227u);
    EXPECT_EQ(v0.Color & 0xFFFFFF,
              D3DCOLOR_ARGB(0, mAtack[h].R, mAtack[h].G, mAtack[h].B) & 0xFFFFFF);
    // The mirrored band on the other side, and the far end of the last segment transparent.
    EXPECT_FLOAT_EQ(Vertex(log[2], 0).Pos.x, -2.0f);
    EXPECT_FLOAT_EQ(Vertex(log[2], 1).Pos.x, -0.5f);
    EXPECT_EQ(Vertex(log.back(), 2).Color >> 24, 0u);
    EXPECT_FLOAT_EQ(Vertex(log.back(), 2).Pos.z, 0.0f);
    for (const auto &r : log) {
        EXPECT_EQ(r.primitive, D3DPT_TRIANGLEFAN);
        EXPECT_EQ(r.stride, 24u);
        EXPECT_EQ(r.texture0, lpFWind);
    }
}

TEST_F(Effects, power_particles_die_at_the_centre_or_after_their_37th_fade_step) {
    const struct {
        float x, y, speed;
        int lives; // frames PowMove reports alive before the one it reports death
    } rows[] = {
        {0, 0, 0.05f, 0},    // born at the centre: dies on its first move
        {4, 0, 0.0001f, 73}, // too slow to arrive: fades out on its 74th frame
        {1, 0, 0.25f, 2},    // 0.75, 0.5, then 0.25 is inside 0.5
        {-3, 4, 0.145f, 31}, // 5 away, 0.145 a frame along each axis's share
    };
    for (const auto &r : rows) {
        POW p{};
        p.vPos = {r.x, r.y};
        p.vSpeed = {r.speed, r.speed};
        p.vAccel = {1, 1};
        p.Alpha = 255;
        int lived = 0;
        while (Update(&p) && lived < 1000)
            ++lived;
        EXPECT_EQ(lived, r.lives) << r.x << "," << r.y;
    }
}

TEST_F(Effects, power_emitter_stays_where_the_charge_began) {
    std::srand(3);
    Pow_Init(D3DXVECTOR3(10, 1.55f, -4), 90);
    EXPECT_EQ(Pow.Flg, 1);
    EXPECT_NEAR(Pow.vPos.x, 12.0f, 1e-5f);
    EXPECT_NEAR(Pow.vPos.z, -4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Pow.vPos.y, 1.55f);
    Pow_Init(D3DXVECTOR3(0, 0, 0), 0); // ignored while running
    EXPECT_NEAR(Pow.vPos.x, 12.0f, 1e-5f);
    int alive = 0;
    for (int f = 0; f < 300; ++f)
        Pow_Main();
    for (const POW &p : Pow.p)
        alive += p.Used;
    EXPECT_GT(alive, 0);
    qm::ClearDrawLog();
    Pow_Draw();
    EXPECT_EQ(qm::DrawLog().size(), size_t(alive) * 3) << "core twice and the glow once";
    // Side on, every particle lies in the emitter's plane x = 12 (turned 90 degrees).
    for (const auto &r : qm::DrawLog())
        EXPECT_NEAR(r.world._41, 12.0f, 1e-4f);
    Pow_End();
    qm::ClearDrawLog();
    Pow_Draw();
    Pow_Main();
    EXPECT_TRUE(qm::DrawLog().empty());
    Pow_Init(D3DXVECTOR3(0, 0, 0), 0);
    for (const POW &p : Pow.p)
        EXPECT_FALSE(p.Used) << "a new charge starts empty";
}

TEST_F(Effects, smoke_pools_refuse_the_eleventh_burst_and_the_sixth_puff) {
    std::srand(11);
    for (int i = 0; i < 11; ++i)
        Smoke_Init(D3DXVECTOR3(float(i), 2, 0));
    for (int i = 0; i < 5; ++i)
        CSmoke_Init(D3DXVECTOR3(0, 0, 0), 0);
    CSmoke_Init(D3DXVECTOR3(50, 0, 0), 0);
    for (const SMOKE &s : Smoke) {
        EXPECT_TRUE(s.Num == 4 || s.Num == 5);
        EXPECT_NE(s.vPos[0].x, 10.0f + s.vMove[0].x) << "the eleventh burst was made";
        EXPECT_FLOAT_EQ(s.vPos[0].y, 2.0f);
    }
    for (const CSMOKE &c : CSmoke) {
        EXPECT_NEAR(c.vPos.x, 0.0f, 1e-6f);
        EXPECT_NEAR(c.vPos.y, 0.2f, 1e-6f);
        EXPECT_NEAR(c.vPos.z, 0.2f, 1e-6f);
    }
    // Dust lives 31 frames (0.05 a frame, gone above 1.5); cannon puffs, 0.1 a frame, pass 1.5
    // on their 15th.
    for (int f = 1; f <= 31; ++f) {
        Smoking();
        EXPECT_EQ(csUsed, f < 15 ? 0 : 5) << f;
        EXPECT_EQ(sUsed, f < 31 ? 0 : 10) << f;
    }
}

TEST_F(Effects, big_smoke_makes_nine_bursts_then_reports_its_end_once) {
    std::srand(5);
    for (int i = 0; i < 10; ++i)
        Smoke_Init(D3DXVECTOR3(0, 2, 0));
    const D3DXVECTOR3 behind(3, 5, -1);
    int frame = 0, done = 0;
    while (!done && frame < 500) {
        ++frame;
        done = BigSmoke_Init(behind, 1.55f);
        BigSmoke_Move();
        if (frame == 1) {
            for (const SMOKE &s : Smoke)
                EXPECT_EQ(s.Num, 0) << "the dust makes way";
        }
        Smoke_Init(D3DXVECTOR3(0, 2, 0)); // landings make no dust meanwhile
    }
    // Started on frame 1, one burst every 11 frames after it.
    EXPECT_EQ(frame, 1 + 9 * 11);
    int bursts = 0;
    for (const SMOKE &s : Smoke)
        if (s.Num) {
            ++bursts;
            EXPECT_FLOAT_EQ(s.vPos[0].y, 1.55f);
        }
    EXPECT_EQ(bursts, 9);
    qm::ClearDrawLog();
    Smoke_Render();
    EXPECT_TRUE(qm::DrawLog().empty()) << "no dust is drawn while the big smoke runs";
    BigSmoke_Render(0);
    EXPECT_FALSE(qm::DrawLog().empty());

    int reports = 0, lastReport = 0;
    for (int f = 0; f < 400; ++f)
        if (BigSmoke_Move()) ++reports, lastReport = f;
    EXPECT_EQ(reports, 1);
    EXPECT_GT(lastReport, 100);
    EXPECT_EQ(BSFlg, 0);
    Smoke_Init(D3DXVECTOR3(0, 2, 0));
    EXPECT_NE(Smoke[0].Num, 0) << "dust works again";
}

TEST_F(Effects, effect_textures_bind_by_number_and_release_to_null) {
    qm::SetAssetRoot(QM_DATA_DIR);
    LoadEfTexs();
    IDirect3DTexture9 *const want[6] = {lpFWind, lpJet, lpSmoke, lpBom, lpLight, lpSpark};
    IDirect3DDevice9 *dev = drawing->dev();
    auto bound = [&] {
        IDirect3DBaseTexture9 *t = nullptr;
        dev->GetTexture(0, &t);
        if (t) t->Release();
        return t;
    };
    for (int16_t k = 0; k < 6; ++k) {
        ASSERT_NE(want[k], nullptr) << "texture " << k;
        SetEfTex(k);
        EXPECT_EQ(bound(), want[k]) << k;
    }
    // Any other number leaves the stage as it was.
    for (int16_t k : {int16_t(-1), int16_t(6), int16_t(100)}) {
        SetEfTex(k);
        EXPECT_EQ(bound(), lpSpark) << k;
    }
    dev->SetTexture(0, nullptr);
    ReleaseEfTexs();
    ReleaseEfTexs();
    for (IDirect3DTexture9 *t : {lpFWind, lpJet, lpSmoke, lpBom, lpLight, lpSpark})
        EXPECT_EQ(t, nullptr);
    qm::SetAssetRoot(drawtest::DataRoot());
}
