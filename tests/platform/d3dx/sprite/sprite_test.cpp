// The sprite batcher on the headless device: what it hands the device, and what it leaves.
#include "support/drawing.h"

namespace {

// Matches the XYZRHW | DIFFUSE | TEX1 layout in order: position with rhw, a colour, then one
// texture coordinate pair. Vertices depends on this layout agreeing byte for byte with what the
// batcher records.
struct Vertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

// Copies the recorded vertex bytes into Vertex structs; the integer division drops any trailing
// partial vertex.
std::vector<Vertex> Vertices(const qm::DrawRecord &r) {
    std::vector<Vertex> v(r.vertices.size() / sizeof(Vertex));
    std::memcpy(v.data(), r.vertices.data(), v.size() * sizeof(Vertex));
    return v;
}

class Sprite : public ::testing::Test {
  protected:
    // One headless device serves every test in the suite and is deleted once, after the last test.
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(true); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running when no device was made.
        ASSERT_TRUE(drawing->ok()) << "no headless device";
        // Creates a 64 x 32 sheet and an 8 x 8 texture, both opaque white; the sheet's sizes are
        // the denominators of the texture coordinates checked below.
        sheet = drawtest::MakeTexture(drawing->dev(), 64, 32, std::vector<uint32_t>(64 * 32, ~0u));
        other = drawtest::MakeTexture(drawing->dev(), 8, 8, std::vector<uint32_t>(64, ~0u));
        // Logging is switched on and emptied for each test, so DrawLog holds only this test's
        // draws; TearDown switches it off again.
        qm::SetDrawLogEnabled(true);
        qm::ClearDrawLog();
    }
    void TearDown() override {
        qm::SetDrawLogEnabled(false);
        if (sheet) sheet->Release();
        if (other) other->Release();
    }
    static drawtest::Drawing *drawing;
    IDirect3DTexture9 *sheet = nullptr;
    IDirect3DTexture9 *other = nullptr;
};
drawtest::Drawing *Sprite::drawing = nullptr;

// Consecutive sprites with one texture share a single draw of two triangles each, and a texture
// change starts a new draw. Alternating textures therefore give three draws, and a batch with no
// sprites draws nothing.
TEST_F(Sprite, a_batch_draws_once_per_run_of_one_texture) {
    struct Run {
        int texture; // 0 sheet, 1 other
        int sprites;
    };
    struct Case {
        const char *name;
        std::vector<Run> runs;
    } cases[] = {
        {"fifty sprites of one sheet", {{0, 50}}},
        {"two runs", {{0, 3}, {1, 2}}},
        {"alternating textures keep their order", {{0, 1}, {1, 1}, {0, 1}}},
        {"nothing drawn", {}},
    };
    for (const Case &c : cases) {
        // The fixture clears the log only once per test, so each case clears its own.
        qm::ClearDrawLog();
        lpSprite->Begin(D3DXSPRITE_ALPHABLEND);
        for (const Run &r : c.runs)
            for (int i = 0; i < r.sprites; ++i) {
                D3DXVECTOR3 pos(10.0f * i, 20, 0);
                lpSprite->Draw(r.texture == 0 ? sheet : other, nullptr, nullptr, &pos, ~0u);
            }
        lpSprite->End();
        const auto &log = qm::DrawLog();
        ASSERT_EQ(log.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_EQ(log[i].primitiveCount, UINT(2 * c.runs[i].sprites)) << c.name;
            IDirect3DBaseTexture9 *want = c.runs[i].texture == 0 ? sheet : other;
            EXPECT_EQ(log[i].texture0, want) << c.name << " draw " << i;
        }
    }
}

// Worked numbers: position (100, 50) minus centre (4, 2) puts the top-left at (96, 48), drawn at
// 95.5, 47.5. The 32 x 16 rectangle ends at 127.5, 63.5. u runs from 16/64 to 48/64 and v from
// 8/32 to 24/32.
TEST_F(Sprite, a_source_rectangle_lands_texel_for_pixel_at_its_position_minus_its_centre) {
    RECT src{16, 8, 48, 24}; // 32 x 16 texels
    D3DXVECTOR3 center(4, 2, 0), pos(100, 50, 0);
    lpSprite->Begin(D3DXSPRITE_ALPHABLEND);
    lpSprite->Draw(sheet, &src, &center, &pos, 0x80FF0000);
    lpSprite->End();
    ASSERT_EQ(qm::DrawLog().size(), 1u);
    const qm::DrawRecord &r = qm::DrawLog()[0];
    EXPECT_EQ(r.fvf, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(r.primitive, D3DPT_TRIANGLELIST);
    EXPECT_EQ(r.lighting, FALSE);
    EXPECT_EQ(r.alphaBlend, TRUE);
    EXPECT_EQ(r.srcBlend, DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(r.destBlend, DWORD(D3DBLEND_INVSRCALPHA));
    // The start values lie outside any coordinate the sprite can produce, so the first vertex sets
    // each bound.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f, minU = 9, minV = 9, maxU = -9,
          maxV = -9;
    for (const Vertex &v : Vertices(r)) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        minU = std::min(minU, v.u), maxU = std::max(maxU, v.u);
        minV = std::min(minV, v.v), maxV = std::max(maxV, v.v);
        EXPECT_EQ(v.color, 0x80FF0000u);
        // Pretransformed vertices carry rhw 1.
        EXPECT_EQ(v.rhw, 1.0f);
    }
    // Corners half a pixel up-left of the pixel grid: texel (16, 8) covers pixel (96, 48).
    EXPECT_FLOAT_EQ(minX, 95.5f);
    EXPECT_FLOAT_EQ(maxX, 127.5f);
    EXPECT_FLOAT_EQ(minY, 47.5f);
    EXPECT_FLOAT_EQ(maxY, 63.5f);
    EXPECT_FLOAT_EQ(minU, 16.0f / 64);
    EXPECT_FLOAT_EQ(maxU, 48.0f / 64);
    EXPECT_FLOAT_EQ(minV, 8.0f / 32);
    EXPECT_FLOAT_EQ(maxV, 24.0f / 32);
}

// The transform is taken at each Draw, not at End. The first 1 x 1 sprite is scaled to 640 x 480
// and reaches 639.5, 479.5 after the half-pixel shift. The second, drawn after identity is set,
// reaches only 0.5. Both land in one draw, six vertices each.
TEST_F(Sprite, the_transform_current_at_each_draw_scales_and_moves_it) {
    D3DXMATRIX scale, identity;
    D3DXMatrixScaling(&scale, 640, 480, 1);
    // This texture is made here and released at the end of the test, not by TearDown.
    IDirect3DTexture9 *texel = drawtest::MakeTexture(drawing->dev(), 1, 1, {0xFFFFFFFF});
    lpSprite->SetTransform(&scale);
    lpSprite->Begin(D3DXSPRITE_ALPHABLEND);
    lpSprite->Draw(texel, nullptr, nullptr, nullptr, 0xFF000000);
    lpSprite->SetTransform(D3DXMatrixIdentity(&identity));
    lpSprite->Draw(texel, nullptr, nullptr, nullptr, 0xFF000000);
    lpSprite->End();
    ASSERT_EQ(qm::DrawLog().size(), 1u);
    std::vector<Vertex> v = Vertices(qm::DrawLog()[0]);
    ASSERT_EQ(v.size(), 12u);
    float maxX0 = 0, maxY0 = 0, maxX1 = 0;
    for (int i = 0; i < 6; ++i)
        maxX0 = std::max(maxX0, v[i].x), maxY0 = std::max(maxY0, v[i].y);
    for (int i = 6; i < 12; ++i)
        maxX1 = std::max(maxX1, v[i].x);
    EXPECT_FLOAT_EQ(maxX0, 639.5f);
    EXPECT_FLOAT_EQ(maxY0, 479.5f);
    EXPECT_FLOAT_EQ(maxX1, 0.5f);
    D3DXMATRIX got;
    lpSprite->GetTransform(&got);
    // GetTransform reports the last transform that was set.
    EXPECT_TRUE(D3DXMatrixIsIdentity(&got));
    texel->Release();
}

// Rows -10 to 20 placed at y 50 would cover 50 to 80. The ten rows above the texture are dropped,
// so the visible part starts at 60 (59.5 after the half-pixel shift) with v = 0, and ends at 80
// (79.5).
TEST_F(Sprite, rows_asked_for_above_the_sheet_are_cut_off_not_repeated) {
    // A gauge fill whose rectangle starts 10 rows above the texture's top.
    RECT src{0, -10, 8, 20};
    D3DXVECTOR3 pos(600, 50, 0);
    lpSprite->Begin(D3DXSPRITE_ALPHABLEND);
    lpSprite->Draw(sheet, &src, nullptr, &pos, 0xFFFFFFFF);
    // Rows -30 to -2 lie wholly above the texture, so this draw adds no vertices.
    RECT outside{0, -30, 8, -2};
    lpSprite->Draw(sheet, &outside, nullptr, &pos, 0xFFFFFFFF);
    lpSprite->End();
    ASSERT_EQ(qm::DrawLog().size(), 1u);
    std::vector<Vertex> v = Vertices(qm::DrawLog()[0]);
    ASSERT_EQ(v.size(), 6u) << "the rectangle wholly outside draws nothing";
    float minY = 1e9f, maxY = -1e9f, minV = 9;
    for (const Vertex &x : v)
        minY = std::min(minY, x.y), maxY = std::max(maxY, x.y), minV = std::min(minV, x.v);
    EXPECT_FLOAT_EQ(minY, 59.5f) << "the picture's bottom stays where it was asked for";
    EXPECT_FLOAT_EQ(maxY, 79.5f);
    EXPECT_FLOAT_EQ(minV, 0.0f);
}

// Non-default states are set before Begin. The draw record shows the sprite's own states during
// drawing, and after End each of these must read back as it was set.
TEST_F(Sprite, end_puts_back_every_state_it_changed) {
    IDirect3DDevice9 *d = drawing->dev();
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    d->SetRenderState(D3DRS_FOGENABLE, TRUE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    d->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    d->SetTexture(0, other);

    lpSprite->Begin(D3DXSPRITE_ALPHABLEND);
    lpSprite->Draw(sheet, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    lpSprite->End();

    ASSERT_EQ(qm::DrawLog().size(), 1u);
    EXPECT_EQ(qm::DrawLog()[0].fogEnable, FALSE);
    EXPECT_EQ(qm::DrawLog()[0].cullMode, DWORD(D3DCULL_NONE));
    EXPECT_EQ(qm::DrawLog()[0].colorOp0, DWORD(D3DTOP_MODULATE));
    DWORD v = 0;
    d->GetRenderState(D3DRS_LIGHTING, &v);
    EXPECT_EQ(v, DWORD(TRUE));
    d->GetRenderState(D3DRS_DESTBLEND, &v);
    EXPECT_EQ(v, DWORD(D3DBLEND_ONE));
    d->GetRenderState(D3DRS_FOGENABLE, &v);
    EXPECT_EQ(v, DWORD(TRUE));
    d->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, DWORD(D3DCULL_CCW));
    d->GetTextureStageState(0, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, DWORD(D3DTOP_SELECTARG2));
    d->GetSamplerState(0, D3DSAMP_ADDRESSU, &v);
    EXPECT_EQ(v, DWORD(D3DTADDRESS_WRAP));
    d->GetFVF(&v);
    EXPECT_EQ(v, D3DFVF_XYZ | D3DFVF_NORMAL);
    IDirect3DBaseTexture9 *bound = nullptr;
    d->GetTexture(0, &bound);
    EXPECT_EQ(bound, other);
    // GetTexture adds a reference to what it returns, released here.
    if (bound) bound->Release();
    // The device outlives this test, so the texture is unbound and these four states are reset for
    // the tests that follow.
    d->SetTexture(0, nullptr);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
}

// Each misuse returns D3DERR_INVALIDCALL and changes nothing. The second Begin leaves the first
// batch open, so End still succeeds. The null texture queues nothing, leaving the log empty.
TEST_F(Sprite, misuse_is_refused_without_drawing) {
    D3DXVECTOR3 pos(0, 0, 0);
    EXPECT_EQ(lpSprite->Draw(sheet, nullptr, nullptr, &pos, ~0u), D3DERR_INVALIDCALL)
        << "Draw outside Begin/End";
    EXPECT_EQ(lpSprite->End(), D3DERR_INVALIDCALL) << "End without Begin";
    ASSERT_EQ(lpSprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    EXPECT_EQ(lpSprite->Begin(D3DXSPRITE_ALPHABLEND), D3DERR_INVALIDCALL) << "Begin twice";
    EXPECT_EQ(lpSprite->Draw(nullptr, nullptr, nullptr, &pos, ~0u), D3DERR_INVALIDCALL)
        << "a texture that failed to load";
    EXPECT_EQ(lpSprite->End(), D3D_OK);
    EXPECT_TRUE(qm::DrawLog().empty());
}

TEST_F(Sprite, queued_sprites_keep_their_texture_alive_until_drawn) {
    IDirect3DTexture9 *tex =
        drawtest::MakeTexture(drawing->dev(), 2, 2, std::vector<uint32_t>(4, ~0u));
    lpSprite->Begin(D3DXSPRITE_ALPHABLEND);
    lpSprite->Draw(tex, nullptr, nullptr, nullptr, ~0u);
    // Dropping the test's reference right after Draw leaves a count of 1, the batch's own, and End
    // still draws the sprite from it.
    EXPECT_EQ(tex->Release(), 1u) << "the batch holds a reference";
    lpSprite->End();
    ASSERT_EQ(qm::DrawLog().size(), 1u);
    EXPECT_EQ(qm::DrawLog()[0].primitiveCount, 2u);
}

} // namespace
