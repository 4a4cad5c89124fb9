// Render-to-texture, merged draws and the game's GLSL vertex shaders.
#include "gl_fixture.h"

TEST_F(GLDevice, RenderToTextureThenDrawIt) {
    IDirect3DTexture9 *rt = nullptr;
    ASSERT_EQ(dev_->CreateTexture(128, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                  D3DPOOL_DEFAULT, &rt, nullptr),
              D3D_OK);
    IDirect3DSurface9 *level = nullptr;
    ASSERT_EQ(rt->GetSurfaceLevel(0, &level), D3D_OK);
    IDirect3DSurface9 *back = nullptr;
    ASSERT_EQ(dev_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);

    ASSERT_EQ(dev_->SetRenderTarget(0, level), D3D_OK);
    D3DVIEWPORT9 vp;
    dev_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 128u);
    EXPECT_EQ(vp.Height, 64u);
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(255, 0, 0), 1, 0);
    dev_->SetTexture(0, nullptr);
    ScreenQuad(-0.5f, -0.5f, 31.5f, 31.5f, 0xFF00FF00); // top-left quarter of the left half

    ASSERT_EQ(dev_->SetRenderTarget(0, back), D3D_OK);
    dev_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 640u);
    ClearTo(0xFF000000);
    dev_->SetTexture(0, rt);
    dev_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    dev_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ScreenQuad(-0.5f, -0.5f, 255.5f, 127.5f, 0xFFFFFFFF); // drawn twice as large
    EXPECT_RGB_NEAR(Pixel(10, 10), 0, 255, 0, 0);
    EXPECT_RGB_NEAR(Pixel(70, 10), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(10, 70), 255, 0, 0, 0); // not flipped upside down
    EXPECT_RGB_NEAR(Pixel(300, 10), 0, 0, 0, 0);

    dev_->SetTexture(0, nullptr);
    level->Release();
    back->Release();
    rt->Release();
}

TEST_F(GLDevice, EqualStatesMergeIntoOneGLDrawInOrder) {
    ClearTo(0xFF000000);
    dev_->Present(nullptr, nullptr, nullptr, nullptr);
    dev_->SetTexture(0, nullptr);
    dev_->SetFVF(kLFVF);
    D3DMATRIX proj = PerspectiveLH(1.5707964f, 640.0f / 480.0f, 1.0f, 1000.0f), view = Identity();
    dev_->SetTransform(D3DTS_PROJECTION, &proj);
    dev_->SetTransform(D3DTS_VIEW, &view);
    // Billboards: one small quad each, each with its own world matrix.
    for (int i = 0; i < 50; ++i) {
        D3DMATRIX w = Identity();
        w._41 = -9.0f + (i % 10) * 2.0f, w._42 = -4.0f + (i / 10) * 2.0f, w._43 = 10;
        dev_->SetTransform(D3DTS_WORLD, &w);
        LVertex v[4] = {{-0.5f, 0.5f, 0, 0xFF00FF00, 0, 0},
                        {0.5f, 0.5f, 0, 0xFF00FF00, 1, 0},
                        {-0.5f, -0.5f, 0, 0xFF00FF00, 0, 1},
                        {0.5f, -0.5f, 0, 0xFF00FF00, 1, 1}};
        ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LVertex)), D3D_OK);
    }
    D3DMATRIX id = Identity();
    dev_->SetTransform(D3DTS_WORLD, &id);
    // Red, then green with blending on (another state), then red again at the same place:
    // the last one must win, so the two red draws may not merge across the green one.
    ScreenQuad(500, 400, 600, 450, 0xFFFF0000);
    dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    ScreenQuad(500, 400, 600, 450, 0xFF00FF00);
    dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    ScreenQuad(500, 400, 600, 450, 0xFFFF0000);
    EXPECT_RGB_NEAR(Pixel(550, 425), 255, 0, 0, 0);
    // World x 1 at depth 10 lands at 320 + 0.1 x 320 = 352 (row y 0 at 240).
    EXPECT_RGB_NEAR(Pixel(352, 240), 0, 255, 0, 0);
    dev_->Present(nullptr, nullptr, nullptr, nullptr);
    qm::DrawStats s = qm::LastFrameDrawStats();
    EXPECT_EQ(s.drawCalls, 53u);
    // 50 billboards in one draw, and three draws for the red/green/red sequence.
    EXPECT_EQ(s.glDraws, 4u);
}

TEST_F(GLDevice, VertexShaderReadsConstantsAndBlendIndices) {
    const char *src = "void main() {\n"
                      "    oPos = vec4(iPos.xy * c[0].xy + c[0].zw, 0.5, 1.0);\n"
                      "    oD0 = vec4(iBlendIndices.xyz / c[1].x, 1.0) * c[2];\n"
                      "}\n";
    IDirect3DVertexShader9 *vs = nullptr;
    ASSERT_EQ(dev_->CreateVertexShader(reinterpret_cast<const DWORD *>(src), &vs), D3D_OK);
    struct V {
        float x, y, z;
        uint8_t idx[4];
    };
    const D3DVERTEXELEMENT9 els[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9 *decl = nullptr;
    ASSERT_EQ(dev_->CreateVertexDeclaration(els, &decl), D3D_OK);
    ClearTo(0xFF000000);
    dev_->SetTexture(0, nullptr);
    dev_->SetVertexDeclaration(decl);
    dev_->SetVertexShader(vs);
    V tri[3] = {
        {-1, -1, 0, {255, 0, 128, 0}}, {1, -1, 0, {255, 0, 128, 0}}, {-1, 1, 0, {255, 0, 128, 0}}};
    // Left half of the screen, then (new constants between the draws) the right half.
    const float left[12] = {0.5f, 1, -0.5f, 0, 255, 0, 0, 0, 1, 1, 1, 1};
    dev_->SetVertexShaderConstantF(0, left, 3);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(V)), D3D_OK);
    const float right[12] = {0.5f, 1, 0.5f, 0, 255, 0, 0, 0, 0, 1, 1, 1};
    dev_->SetVertexShaderConstantF(0, right, 3);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(V)), D3D_OK);
    dev_->SetVertexShader(nullptr);
    EXPECT_RGB_NEAR(Pixel(40, 440), 255, 0, 128, 1);
    EXPECT_RGB_NEAR(Pixel(360, 440), 0, 0, 128, 1);

    const char *broken = "void main() { oPos = undefined_thing; }\n";
    IDirect3DVertexShader9 *bad = nullptr;
    EXPECT_EQ(dev_->CreateVertexShader(reinterpret_cast<const DWORD *>(broken), &bad),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(bad, nullptr);
    dev_->SetVertexDeclaration(nullptr);
    decl->Release();
    vs->Release();
}

// The game releases some textures after the device: the GL context lives on until the last
// of them is gone.
TEST_F(GLDevice, TexturesMayOutliveTheDevice) {
    IDirect3DTexture9 *t = MakeTexture(4, 4, [](UINT, UINT) { return 0xFFFFFFFFu; });
    IDirect3DTexture9 *rt = nullptr;
    ASSERT_EQ(dev_->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                  D3DPOOL_DEFAULT, &rt, nullptr),
              D3D_OK);
    dev_->SetTexture(0, t);
    ScreenQuad(0, 0, 10, 10, 0xFFFFFFFF);
    EXPECT_EQ(dev_->Release(), 0u);
    dev_ = nullptr;
    EXPECT_EQ(rt->Release(), 0u);
    EXPECT_EQ(t->Release(), 0u);
}
