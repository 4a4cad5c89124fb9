// Blending left on over opaque fragments draws the source colour; wherever anything the stages
// read has alpha below 1, the fragment still mixes with what is behind it.
#include "gl_fixture.h"

namespace {

constexpr D3DCOLOR kBlue = 0xFF0000FF;

struct AlphaCase {
    const char *name;
    uint32_t texel;      // the texture's one colour
    D3DCOLOR vertex;     // the vertices' diffuse colour
    DWORD alphaArg1;     // stage 0 alpha: SELECTARG1 of this, or MODULATE of texture and diffuse
    D3DCOLOR tfactor;    // read when alphaArg1 is D3DTA_TFACTOR
    uint32_t relockedTo; // 0: the texture keeps its colour; else written again after a draw
    bool mixes;          // half red over blue, or red itself
};

const AlphaCase kAlphaCases[] = {
    {"opaque_texture_and_vertices", 0xFFFF0000, 0xFFFFFFFF, 0, 0, 0, false},
    {"translucent_texel", 0x80FF0000, 0xFFFFFFFF, 0, 0, 0, true},
    {"translucent_vertex", 0xFFFF0000, 0x80FFFFFF, 0, 0, 0, true},
    {"translucent_texture_factor", 0xFFFF0000, 0xFFFFFFFF, D3DTA_TFACTOR, 0x80FFFFFF, 0, true},
    {"opaque_texture_factor", 0x80FF0000, 0x80FFFFFF, D3DTA_TFACTOR, 0xFFFFFFFF, 0, false},
    {"complement_of_opaque", 0xFFFF0000, 0xFFFFFFFF, D3DTA_TEXTURE | D3DTA_COMPLEMENT, 0, 0,
     true}, // alpha 0: blue stays
    {"texture_written_translucent_later", 0xFFFF0000, 0xFFFFFFFF, 0, 0, 0x80FF0000, true},
};

class OpaqueBlend : public GLDevice, public ::testing::WithParamInterface<AlphaCase> {};

} // namespace

TEST_P(OpaqueBlend, OnlyFullyOpaqueFragmentsHideTheBackground) {
    const AlphaCase &c = GetParam();
    const uint32_t texel = c.texel;
    IDirect3DTexture9 *t = MakeTexture(4, 4, [&](UINT, UINT) { return texel; });
    dev_->SetTexture(0, t);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    if (c.alphaArg1) {
        dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        dev_->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg1);
        dev_->SetRenderState(D3DRS_TEXTUREFACTOR, c.tfactor);
    } else {
        dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        dev_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
    dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    ClearTo(kBlue);
    ScreenQuad(-0.5f, -0.5f, 639.5f, 479.5f, c.vertex);
    if (c.relockedTo) {
        // Drawn once as it was, then written again with translucent texels.
        D3DLOCKED_RECT lr;
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < 4; ++y)
            for (UINT x = 0; x < 4; ++x)
                std::memcpy(static_cast<uint8_t *>(lr.pBits) + y * lr.Pitch + 4 * x, &c.relockedTo,
                            4);
        t->UnlockRect(0);
        ClearTo(kBlue);
        ScreenQuad(-0.5f, -0.5f, 639.5f, 479.5f, c.vertex);
    }
    if (c.alphaArg1 == (D3DTA_TEXTURE | D3DTA_COMPLEMENT))
        EXPECT_RGB_NEAR(Pixel(320, 240), 0, 0, 255, 0);
    else if (c.mixes)
        EXPECT_RGB_NEAR(Pixel(320, 240), 128, 0, 127, 1);
    else
        EXPECT_RGB_NEAR(Pixel(320, 240), 255, 0, 0, 0);
    dev_->SetTexture(0, nullptr);
    t->Release();
}

INSTANTIATE_TEST_SUITE_P(Table, OpaqueBlend, ::testing::ValuesIn(kAlphaCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Lit draws take their alpha from the material: two quads merged into one GL draw, one of them
// half transparent, still blend that one.
TEST_F(GLDevice, ATranslucentMaterialBlendsInABatchOfOpaqueOnes) {
    const D3DMATRIX id = Identity();
    dev_->SetTransform(D3DTS_WORLD, &id);
    dev_->SetTransform(D3DTS_VIEW, &id);
    dev_->SetTransform(D3DTS_PROJECTION, &id);
    dev_->SetRenderState(D3DRS_LIGHTING, TRUE);
    dev_->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev_->SetTexture(0, nullptr);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    dev_->SetFVF(kNFVF);
    ClearTo(kBlue);
    const float alphas[2] = {0.5f, 1.0f}; // the opaque one last
    for (int i = 0; i < 2; ++i) {
        D3DMATERIAL9 m{};
        m.Ambient = {1, 0, 0, 1}; // red from the ambient light alone
        m.Diffuse = {0, 0, 0, alphas[i]};
        dev_->SetMaterial(&m);
        const float x0 = i == 0 ? -1.0f : 0.0f, x1 = x0 + 1.0f;
        NVertex v[4] = {{x0, 1, 0.5f, 0, 0, -1, 0, 0},
                        {x1, 1, 0.5f, 0, 0, -1, 1, 0},
                        {x0, -1, 0.5f, 0, 0, -1, 0, 1},
                        {x1, -1, 0.5f, 0, 0, -1, 1, 1}};
        ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(NVertex)), D3D_OK);
    }
    EXPECT_RGB_NEAR(Pixel(160, 240), 128, 0, 127, 1);
    EXPECT_RGB_NEAR(Pixel(480, 240), 255, 0, 0, 0);
}
