// The headless device: state storage and Get answers, validation, reference counting,
// resources and draw counting. No window and no GL are involved.
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <cstring>

namespace {

// Fixture that turns on headless mode and creates a windowed 640x480 X8R8G8B8 device with a D16
// depth buffer and a lockable back buffer. Later tests read these settings back: the 640-wide
// viewport, the back-buffer size, depth enabled by default, and read-only locks of the back
// buffer.
class HeadlessDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the interface and device exist; TearDown clears it last, so the next test
        // starts in the default mode.
        qm::SetHeadless(true);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        pp_.BackBufferWidth = 640;
        pp_.BackBufferHeight = 480;
        pp_.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp_.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp_.Windowed = TRUE;
        pp_.EnableAutoDepthStencil = TRUE;
        pp_.AutoDepthStencilFormat = D3DFMT_D16;
        pp_.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp_, &dev_),
                  D3D_OK);
    }
    void TearDown() override {
        // Turned off and emptied first, so a test that enables the log leaves neither the setting
        // nor its entries behind for the next test.
        qm::SetDrawLogEnabled(false);
        qm::ClearDrawLog();
        if (dev_) {
            // The count must reach 0 here, so each test has to release every device reference it
            // took. A test that releases the device itself sets dev_ to null, which skips this.
            EXPECT_EQ(dev_->Release(), 0u);
        }
        if (d3d_) d3d_->Release();
        qm::SetHeadless(false);
    }

    IDirect3D9 *d3d_ = nullptr;
    IDirect3DDevice9 *dev_ = nullptr;
    D3DPRESENT_PARAMETERS pp_{};
};

// Matches kFVF field for field: position 12 bytes, colour 4 and one 2D coordinate 8, 24 bytes per
// vertex.
struct Vtx {
    float x, y, z;
    D3DCOLOR c;
    float u, v;
};
constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

} // namespace

TEST(Direct3DCreate, RefusesAnotherSdkVersion) {
    // A version number other than D3D_SDK_VERSION gets null instead of an interface.
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
    IDirect3D9 *d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    // A new interface starts with one reference, so a single Release frees it.
    EXPECT_EQ(d3d->Release(), 0u);
}

// The start-up's three requests fail in turn when asked to, so the message-box path can be
// driven; the headless device is never a silent stand-in for a failed one.
TEST(Direct3DCreate, SimulatedFailuresComeFirstThenTheDevice) {
    qm::SetHeadless(true);
    IDirect3D9 *d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.Windowed = TRUE;
    IDirect3DDevice9 *dev = nullptr;
    // The next two CreateDevice calls fail whatever their flags. Hardware and then software vertex
    // processing both fail, and the third request, for the reference device, succeeds.
    qm::FailNextDeviceCreations(2);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                &pp, &dev),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &pp, &dev),
              D3DERR_NOTAVAILABLE);
    // No device is handed out by either failed call.
    EXPECT_EQ(dev, nullptr);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &pp, &dev),
              D3D_OK);
    ASSERT_NE(dev, nullptr);
    // The created device becomes the current one until its last Release clears that again.
    EXPECT_EQ(qm::CurrentDevice(), dev);
    EXPECT_EQ(dev->Release(), 0u);
    EXPECT_EQ(qm::CurrentDevice(), nullptr);
    // Adapter 1 is refused as an invalid call; it is not reported as unavailable.
    EXPECT_EQ(d3d->CreateDevice(1, D3DDEVTYPE_HAL, nullptr, 0, &pp, &dev), D3DERR_INVALIDCALL);
    d3d->Release();
    qm::SetHeadless(false);
}

TEST_F(HeadlessDevice, RenderStatesStartAtDirect3DDefaults) {
    struct Case {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    const Case defaults[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE}, // on because the present parameters ask for depth
        {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_LIGHTING, TRUE},
        {D3DRS_AMBIENT, 0},
        {D3DRS_FOGENABLE, FALSE},
        {D3DRS_FOGDENSITY, 0x3F800000u}, // 1.0f
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_NORMALIZENORMALS, FALSE},
        {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
        {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
    };
    for (const Case &c : defaults) {
        // Filled with a marker first, so a Get that returns D3D_OK without writing is caught.
        DWORD v = 0xDEADBEEF;
        ASSERT_EQ(dev_->GetRenderState(c.state, &v), D3D_OK);
        EXPECT_EQ(v, c.value) << "render state " << c.state;
    }
}

TEST_F(HeadlessDevice, EveryStateAnswersWhatWasSet) {
    for (UINT s = 0; s < QM_D3DRS_COUNT; ++s) {
        // s * 7 + 1 gives each index its own non-zero value (state 3 stores 22), so crossed slots
        // or a default left in place show up. Every index below QM_D3DRS_COUNT is used, including
        // indices with no named render state.
        ASSERT_EQ(dev_->SetRenderState(D3DRENDERSTATETYPE(s), s * 7 + 1), D3D_OK);
    }
    for (UINT s = 0; s < QM_D3DRS_COUNT; ++s) {
        DWORD v;
        dev_->GetRenderState(D3DRENDERSTATETYPE(s), &v);
        EXPECT_EQ(v, s * 7 + 1);
    }
    // Each of the eight stages gets its own texture-stage and sampler value, so stages sharing
    // storage would show up.
    for (DWORD stage = 0; stage < 8; ++stage) {
        dev_->SetTextureStageState(stage, D3DTSS_ALPHAARG2, 100 + stage);
        dev_->SetSamplerState(stage, D3DSAMP_MIPFILTER, 200 + stage);
    }
    for (DWORD stage = 0; stage < 8; ++stage) {
        DWORD v;
        dev_->GetTextureStageState(stage, D3DTSS_ALPHAARG2, &v);
        EXPECT_EQ(v, 100 + stage);
        dev_->GetSamplerState(stage, D3DSAMP_MIPFILTER, &v);
        EXPECT_EQ(v, 200 + stage);
    }
    DWORD v;
    // QM_D3DRS_COUNT is the first refused index. Texture stage 8 is one past the eight stages, and
    // sampler 16 is refused as well.
    EXPECT_EQ(dev_->SetRenderState(D3DRENDERSTATETYPE(QM_D3DRS_COUNT), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev_->GetRenderState(D3DRENDERSTATETYPE(5000), &v), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev_->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_ADD), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev_->SetSamplerState(16, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3DERR_INVALIDCALL);
}

TEST_F(HeadlessDevice, TextureStagesStartAtDirect3DDefaults) {
    struct Case {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    };
    // Stage 0 modulates the texture by the current colour and takes alpha from argument 1. Stage 1
    // starts disabled for both colour and alpha. Stages 0 and 1 take coordinate sets 0 and 1.
    const Case defaults[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
        {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_CURRENT},
        {0, D3DTSS_TEXCOORDINDEX, 0},
        {1, D3DTSS_TEXCOORDINDEX, 1},
        {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    };
    for (const Case &c : defaults) {
        DWORD v;
        dev_->GetTextureStageState(c.stage, c.type, &v);
        EXPECT_EQ(v, c.value) << "stage " << c.stage << " state " << c.type;
    }
    DWORD v;
    dev_->GetSamplerState(0, D3DSAMP_ADDRESSU, &v);
    EXPECT_EQ(v, DWORD(D3DTADDRESS_WRAP));
    dev_->GetSamplerState(0, D3DSAMP_MINFILTER, &v);
    EXPECT_EQ(v, DWORD(D3DTEXF_POINT));
}

TEST_F(HeadlessDevice, TransformsKeepTheirOwnSlotsAndMultiplyGivenFirst) {
    D3DMATRIX a{}, b{}, got{};
    // a holds 1 to 16 in row order and b repeats 0, 1, 2, so a matrix stored in the wrong slot or
    // transposed fails the memcmp checks.
    for (int i = 0; i < 16; ++i)
        (&a._11)[i] = float(i + 1), (&b._11)[i] = float(i % 3);
    ASSERT_EQ(dev_->SetTransform(D3DTS_WORLD, &a), D3D_OK);
    // WORLDMATRIX(3) and TEXTURE0 each have a slot of their own; writing b there must leave the
    // world matrix as a.
    ASSERT_EQ(dev_->SetTransform(D3DTS_WORLDMATRIX(3), &b), D3D_OK);
    ASSERT_EQ(dev_->SetTransform(D3DTS_TEXTURE0, &b), D3D_OK);
    dev_->GetTransform(D3DTS_WORLD, &got);
    EXPECT_EQ(std::memcmp(&got, &a, sizeof a), 0);
    dev_->GetTransform(D3DTS_WORLDMATRIX(3), &got);
    EXPECT_EQ(std::memcmp(&got, &b, sizeof b), 0);
    dev_->GetTransform(D3DTS_VIEW, &got);
    EXPECT_EQ(got._11, 1.0f); // untouched: identity
    EXPECT_EQ(got._12, 0.0f);
    // World = b x a: row r of the product is row r of b times a.
    dev_->MultiplyTransform(D3DTS_WORLD, &b);
    dev_->GetTransform(D3DTS_WORLD, &got);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float want = 0;
            for (int k = 0; k < 4; ++k)
                want += b.m[r][k] * a.m[k][c];
            // EXPECT_FLOAT_EQ allows a few ulps, since the order of the sums inside
            // MultiplyTransform may differ from this loop.
            EXPECT_FLOAT_EQ(got.m[r][c], want);
        }
    // Transform type 4 matches no named transform, and WORLDMATRIX(256) is one past the 0 to 255
    // world matrices; both are refused.
    EXPECT_EQ(dev_->SetTransform(D3DTRANSFORMSTATETYPE(4), &a), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev_->SetTransform(D3DTS_WORLDMATRIX(256), &a), D3DERR_INVALIDCALL);
}

TEST_F(HeadlessDevice, ViewportMustLieInsideTheTarget) {
    struct Case {
        D3DVIEWPORT9 vp;
        HRESULT want;
    };
    // The viewport must fit the 640x480 target: 600 + 41 = 641 runs one pixel past the width. A
    // zero-filled record is refused, and so is MinZ 0.5 above MaxZ 0.2.
    const Case cases[] = {
        {{0, 0, 640, 480, 0, 1}, D3D_OK},
        {{0, 0, 150, 150, 0, 1}, D3D_OK},
        {{600, 0, 41, 10, 0, 1}, D3DERR_INVALIDCALL},
        {{0, 0, 0, 0, 0, 0}, D3DERR_INVALIDCALL}, // a zero-filled record
        {{0, 0, 10, 10, 0.5f, 0.2f}, D3DERR_INVALIDCALL},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dev_->SetViewport(&c.vp), c.want) << c.vp.X << "," << c.vp.Width;
        if (c.want == D3D_OK) {
            D3DVIEWPORT9 got;
            dev_->GetViewport(&got);
            // An accepted viewport is read back byte for byte, depth range included.
            EXPECT_EQ(std::memcmp(&got, &c.vp, sizeof got), 0);
        }
    }
}

TEST_F(HeadlessDevice, LightsAnswerOnlyOnceSet) {
    D3DLIGHT9 l{}, got{};
    // Before any SetLight, both Gets fail with INVALIDCALL and do not return zeros.
    EXPECT_EQ(dev_->GetLight(0, &got), D3DERR_INVALIDCALL);
    BOOL on = TRUE;
    EXPECT_EQ(dev_->GetLightEnable(0, &on), D3DERR_INVALIDCALL);
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = {0.8f, 0.8f, 0.8f, 1};
    l.Direction = {1, -1, 1}; // stored as given; normalised when drawing
    ASSERT_EQ(dev_->SetLight(0, &l), D3D_OK);
    ASSERT_EQ(dev_->LightEnable(0, TRUE), D3D_OK);
    ASSERT_EQ(dev_->GetLight(0, &got), D3D_OK);
    EXPECT_EQ(std::memcmp(&got, &l, sizeof l), 0);
    dev_->GetLightEnable(0, &on);
    // Any non-zero BOOL counts as enabled, so the test checks only that the value is not FALSE.
    EXPECT_NE(on, FALSE);
    // Enabling a light never set gives the default white light along +z.
    ASSERT_EQ(dev_->LightEnable(5, TRUE), D3D_OK);
    ASSERT_EQ(dev_->GetLight(5, &got), D3D_OK);
    EXPECT_EQ(got.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(got.Direction.z, 1.0f);
    // 9 is not a named light type, so SetLight refuses it.
    l.Type = D3DLIGHTTYPE(9);
    EXPECT_EQ(dev_->SetLight(1, &l), D3DERR_INVALIDCALL);

    D3DMATERIAL9 m{}, gm{};
    m.Diffuse = {1, 0.5f, 0.25f, 1};
    m.Power = 8;
    dev_->SetMaterial(&m);
    dev_->GetMaterial(&gm);
    EXPECT_EQ(std::memcmp(&m, &gm, sizeof m), 0);
}

// Only directional lights (up to 4) and texture stages 0-1 are drawn, though the caps promise
// 8 of each: asking for more is said once per device, and what is drawn says nothing.
TEST_F(HeadlessDevice, LightsAndStagesThatAreNotDrawnAreSaidOnce) {
    // Runs act with stderr captured and returns what was written, so each step can be checked for
    // silence or for a particular message.
    auto said = [&](const std::function<void()> &act) {
        testing::internal::CaptureStderr();
        act();
        return testing::internal::GetCapturedStderr();
    };
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Direction = {0, -1, 0};
    D3DLIGHT9 lamp = sun;
    lamp.Type = D3DLIGHT_POINT;
    lamp.Range = 10;
    // Four enabled directional lights, a point light that is set but not enabled, and stages 1 and
    // 3 set to modulate print nothing. Stage 2 is still disabled, so stage 3 is never reached, and
    // nothing here goes undrawn.
    EXPECT_EQ(said([&] {
                  for (DWORD i = 0; i < 4; ++i) {
                      dev_->SetLight(i, &sun);
                      dev_->LightEnable(i, TRUE);
                  }
                  dev_->SetLight(6, &lamp); // set but never enabled
                  dev_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
                  dev_->SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_MODULATE); // after a gap
              }),
              "");
    // The message comes when the point light is enabled, not when it was set, since only enabled
    // lights are drawn.
    std::string light = said([&] { dev_->LightEnable(6, TRUE); });
    EXPECT_NE(light.find("point or spot"), std::string::npos) << light;
    // Enabling light 4 makes a fifth directional light, but this device has already printed its
    // light message, so nothing more is said.
    EXPECT_EQ(said([&] { dev_->LightEnable(4, TRUE); }), "") << "once per device";

    // Enabling stage 2 with a real operation needs more than stages 0 and 1, so it brings the
    // stage message. The second change is silent, because that message was already given.
    std::string stage = said([&] { dev_->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_ADD); });
    EXPECT_NE(stage.find("stages 0 and 1"), std::string::npos) << stage;
    EXPECT_EQ(said([&] { dev_->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_MODULATE); }), "");
}

// Without point lights a fifth enabled directional light is the one left out.
TEST_F(HeadlessDevice, AFifthDirectionalLightIsSaidToBeLeftOut) {
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Direction = {0, -1, 0};
    testing::internal::CaptureStderr();
    // The indices have gaps (0, 2, 4, 6, 8), yet the fifth enabled directional light still brings
    // the message.
    for (DWORD i = 0; i < 5; ++i) {
        dev_->SetLight(i * 2, &sun);
        dev_->LightEnable(i * 2, TRUE);
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("fifth directional"), std::string::npos) << said;
}

TEST_F(HeadlessDevice, BoundObjectsStayAliveUntilUnbound) {
    IDirect3DTexture9 *t = nullptr;
    ASSERT_EQ(dev_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    dev_->SetTexture(0, t);
    EXPECT_EQ(t->Release(), 1u); // the device still holds it
    IDirect3DBaseTexture9 *got = nullptr;
    ASSERT_EQ(dev_->GetTexture(0, &got), D3D_OK);
    EXPECT_EQ(got, t);
    EXPECT_EQ(got->GetLevelCount(), 1u);
    // GetTexture adds a reference, so the test releases it. The count returns to 1, the device's
    // binding.
    EXPECT_EQ(got->Release(), 1u);
    dev_->SetTexture(0, nullptr); // the last reference goes
    ASSERT_EQ(dev_->GetTexture(0, &got), D3D_OK);
    EXPECT_EQ(got, nullptr);
}

TEST_F(HeadlessDevice, TextureLevelsShareTheTexturesCount) {
    IDirect3DTexture9 *t = nullptr;
    ASSERT_EQ(dev_->CreateTexture(64, 16, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    EXPECT_EQ(t->GetLevelCount(), 7u); // 64x16 down to 1x1
    D3DSURFACE_DESC d;
    ASSERT_EQ(t->GetLevelDesc(3, &d), D3D_OK);
    // Level 3 is 64x16 halved three times: 8x2.
    EXPECT_EQ(d.Width, 8u);
    EXPECT_EQ(d.Height, 2u);
    // The levels run from 0 to 6, so 7 is refused.
    EXPECT_EQ(t->GetLevelDesc(7, &d), D3DERR_INVALIDCALL);
    IDirect3DSurface9 *s = nullptr;
    ASSERT_EQ(t->GetSurfaceLevel(0, &s), D3D_OK);
    EXPECT_EQ(t->Release(), 1u); // the surface keeps its texture
    D3DLOCKED_RECT lr;
    ASSERT_EQ(s->LockRect(&lr, nullptr, 0), D3D_OK);
    // X8R8G8B8 uses 4 bytes a pixel, so a 64-wide row is 64 * 4 = 256 bytes.
    EXPECT_EQ(lr.Pitch, 64 * 4);
    EXPECT_EQ(s->LockRect(&lr, nullptr, 0), D3DERR_INVALIDCALL); // already locked
    EXPECT_EQ(s->UnlockRect(), D3D_OK);
    // Surface and texture share one count, so this last release also drops the texture.
    EXPECT_EQ(s->Release(), 0u);
}

TEST_F(HeadlessDevice, LocksAreCheckedAgainstTheirResource) {
    IDirect3DTexture9 *t = nullptr;
    dev_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr);
    D3DLOCKED_RECT lr;
    // A RECT is left, top, right, bottom. outside reaches x 17 on a 16-wide level, and empty has
    // zero width (left and right both 3).
    RECT inside{4, 2, 8, 6}, outside{8, 8, 17, 9}, empty{3, 3, 3, 5};
    ASSERT_EQ(t->LockRect(0, &lr, &inside, 0), D3D_OK);
    t->UnlockRect(0);
    EXPECT_EQ(t->LockRect(0, &lr, &outside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(t->LockRect(0, &lr, &empty, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(t->UnlockRect(0), D3DERR_INVALIDCALL); // not locked
    t->Release();

    IDirect3DTexture9 *rt = nullptr;
    ASSERT_EQ(dev_->CreateTexture(1024, 512, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                  D3DPOOL_DEFAULT, &rt, nullptr),
              D3D_OK);
    EXPECT_EQ(rt->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL); // targets do not lock
    // A render-target texture is accepted only in D3DPOOL_DEFAULT here; the managed pool is
    // refused.
    EXPECT_EQ(dev_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                  D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    rt->Release();

    IDirect3DVertexBuffer9 *vb = nullptr;
    ASSERT_EQ(dev_->CreateVertexBuffer(112, 0, kFVF, D3DPOOL_DEFAULT, &vb, nullptr), D3D_OK);
    void *p;
    // Offset 0 with size 0 locks the whole buffer.
    EXPECT_EQ(vb->Lock(0, 0, &p, 0), D3D_OK);
    vb->Unlock();
    // Bytes 100 to 111 end exactly at the 112-byte size; asking for 13 goes one byte past it.
    EXPECT_EQ(vb->Lock(100, 12, &p, 0), D3D_OK);
    vb->Unlock();
    EXPECT_EQ(vb->Lock(100, 13, &p, 0), D3DERR_INVALIDCALL);
    D3DVERTEXBUFFER_DESC vd;
    vb->GetDesc(&vd);
    EXPECT_EQ(vd.Size, 112u);
    EXPECT_EQ(vd.FVF, kFVF);
    vb->Release();
    EXPECT_EQ(dev_->CreateVertexBuffer(10, 0, kFVF, D3DPOOL_DEFAULT, &vb, nullptr),
              D3DERR_INVALIDCALL); // smaller than one vertex
    IDirect3DIndexBuffer9 *ib = nullptr;
    // A colour format is not an index format, so the index buffer is refused.
    EXPECT_EQ(dev_->CreateIndexBuffer(12, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &ib, nullptr),
              D3DERR_INVALIDCALL);
}

TEST_F(HeadlessDevice, RenderTargetsAndDepthSurfaces) {
    IDirect3DSurface9 *back = nullptr;
    ASSERT_EQ(dev_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC d;
    back->GetDesc(&d);
    EXPECT_EQ(d.Width, 640u);
    EXPECT_EQ(d.Height, 480u);
    IDirect3DSurface9 *z = nullptr;
    // A depth surface larger than the back buffer is accepted, matching the 1024x512 target used
    // below.
    ASSERT_EQ(dev_->CreateDepthStencilSurface(1024, 512, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, FALSE,
                                              &z, nullptr),
              D3D_OK);
    ASSERT_EQ(dev_->SetDepthStencilSurface(z), D3D_OK);
    IDirect3DSurface9 *got = nullptr;
    dev_->GetDepthStencilSurface(&got);
    // GetDepthStencilSurface adds a reference, which the next line releases.
    EXPECT_EQ(got, z);
    got->Release();

    IDirect3DTexture9 *rt = nullptr;
    dev_->CreateTexture(1024, 512, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &rt,
                        nullptr);
    IDirect3DSurface9 *level = nullptr;
    rt->GetSurfaceLevel(0, &level);
    ASSERT_EQ(dev_->SetRenderTarget(0, level), D3D_OK);
    D3DVIEWPORT9 vp;
    dev_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 1024u); // a new target resets the viewport to all of it
    EXPECT_EQ(vp.Height, 512u);
    dev_->GetRenderTarget(0, &got);
    EXPECT_EQ(got, level);
    got->Release();
    // Target 0 cannot be set to null.
    EXPECT_EQ(dev_->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev_->SetRenderTarget(0, z), D3DERR_INVALIDCALL); // depth is no colour target
    // Switching back to the back buffer resets the viewport to its 640 width.
    ASSERT_EQ(dev_->SetRenderTarget(0, back), D3D_OK);
    dev_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 640u);
    EXPECT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0), D3D_OK);
    dev_->SetDepthStencilSurface(nullptr);
    // With no depth surface bound, clearing the Z buffer is refused; the clear of both buffers
    // just above succeeded while one was bound.
    EXPECT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0), D3DERR_INVALIDCALL);

    // Reset keeps every object and state: nothing is lost on this platform.
    dev_->SetRenderState(D3DRS_FOGENABLE, TRUE);
    EXPECT_EQ(dev_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(dev_->Reset(&pp_), D3D_OK);
    DWORD fog;
    dev_->GetRenderState(D3DRS_FOGENABLE, &fog);
    EXPECT_EQ(fog, DWORD(TRUE));
    D3DLOCKED_RECT lr;
    EXPECT_EQ(back->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK); // lockable back buffer
    back->UnlockRect();

    // Each object the test created or fetched is released here, so TearDown's device release can
    // reach 0.
    level->Release();
    rt->Release();
    z->Release();
    back->Release();
}

TEST_F(HeadlessDevice, CapsAnswerWhatTheSkinnedMeshReads) {
    D3DCAPS9 caps;
    ASSERT_EQ(dev_->GetDeviceCaps(&caps), D3D_OK);
    // Shader model 1.1 or above, exactly 256 float constants and blend-matrix indices up to 255
    // are the values the skinned mesh reads.
    EXPECT_GE(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
    EXPECT_EQ(caps.MaxVertexShaderConst, 256u);
    EXPECT_GE(caps.MaxVertexBlendMatrices, 4u);
    EXPECT_EQ(caps.MaxVertexBlendMatrixIndex, 255u);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(d3d_->GetAdapterDisplayMode(0, &mode), D3D_OK);
    // The adapter mode has the same format the fixture requests for the back buffer.
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
}

TEST_F(HeadlessDevice, FvfAndDeclarationReplaceEachOther) {
    const D3DVERTEXELEMENT9 els[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9 *decl = nullptr;
    ASSERT_EQ(dev_->CreateVertexDeclaration(els, &decl), D3D_OK);
    UINT n = 0;
    // A null buffer asks only for the count. The 3 includes the D3DDECL_END terminator after the
    // two elements.
    decl->GetDeclaration(nullptr, &n);
    EXPECT_EQ(n, 3u);
    dev_->SetFVF(kFVF);
    // Setting a declaration makes GetFVF report 0, and setting the FVF again makes
    // GetVertexDeclaration report null; each replaces the other.
    dev_->SetVertexDeclaration(decl);
    DWORD fvf = 1;
    dev_->GetFVF(&fvf);
    EXPECT_EQ(fvf, 0u);
    dev_->SetFVF(kFVF);
    // got starts as the declaration, so the test can see GetVertexDeclaration write null.
    IDirect3DVertexDeclaration9 *got = decl;
    dev_->GetVertexDeclaration(&got);
    EXPECT_EQ(got, nullptr);
    // After SetFVF replaced it, the device no longer holds the declaration, so this release is the
    // last.
    EXPECT_EQ(decl->Release(), 0u);
}

TEST(FvfVertexSize, MatchesDirect3DLayouts) {
    struct Case {
        DWORD fvf;
        UINT size;
    };
    // XYZ takes 12 bytes, each colour 4, a normal 12 and a default 2D coordinate set 8; XYZRHW is
    // 16. For the skinned row, 12 + 4 betas * 4 + normal 12 + coordinates 8 = 48. TEXCOORDSIZE3(0)
    // makes set 0 12 bytes: 12 + 12 = 24. TEXCOORDSIZE1(1) makes set 1 a single float: 12 + 8 + 4
    // = 24.
    const Case cases[] = {
        {D3DFVF_XYZ, 12},
        {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2, 48},
        // Four betas: three weights and the indices as the last, then normal and coordinates.
        {D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1, 48},
        {D3DFVF_XYZB1 | D3DFVF_NORMAL, 28},
        {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 24},
        {D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE1(1), 24},
        {D3DFVF_DIFFUSE, 0}, // no position
    };
    for (const Case &c : cases)
        EXPECT_EQ(qm::FvfVertexSize(c.fvf), c.size) << std::hex << c.fvf;
}

TEST_F(HeadlessDevice, DrawsAreCountedPerFrameAndLogged) {
    qm::SetDrawLogEnabled(true);
    qm::ClearDrawLog();
    Vtx quad[4] = {{0, 0, 0, 0xFFFF0000, 0, 0},
                   {1, 0, 0, 0xFF00FF00, 1, 0},
                   {0, 1, 0, 0xFF0000FF, 0, 1},
                   {1, 1, 0, 0xFFFFFFFF, 1, 1}};
    dev_->SetFVF(kFVF);
    dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    ASSERT_EQ(dev_->BeginScene(), D3D_OK);
    // A second BeginScene inside an open scene is refused.
    EXPECT_EQ(dev_->BeginScene(), D3DERR_INVALIDCALL);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vtx)), D3D_OK);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vtx)), D3D_OK);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, quad, sizeof(Vtx)), D3D_OK); // nothing
    // The draw of zero primitives succeeds but does not count, so the frame holds 2 draws.
    EXPECT_EQ(qm::CurrentFrameDrawStats().drawCalls, 2u);
    ASSERT_EQ(dev_->EndScene(), D3D_OK);
    ASSERT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Present moves the frame's counts into the last-frame stats and restarts the current ones at
    // zero. No GL draws are counted headless.
    EXPECT_EQ(qm::LastFrameDrawStats().drawCalls, 2u);
    EXPECT_EQ(qm::LastFrameDrawStats().glDraws, 0u);
    EXPECT_EQ(qm::CurrentFrameDrawStats().drawCalls, 0u);
    EXPECT_EQ(qm::PresentedFrameCount(), 1u);

    const auto &log = qm::DrawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, qm::DrawKind::PrimitiveUP);
    EXPECT_EQ(log[0].primitive, D3DPT_TRIANGLESTRIP);
    // A strip of 2 triangles uses 2 + 2 = 4 vertices, and the log copies exactly those 4 * 24
    // bytes.
    EXPECT_EQ(log[0].vertexCount, 4u);
    EXPECT_EQ(log[0].fvf, kFVF);
    // The entry records the blend state in force at the draw, here the D3DBLEND_ONE set before the
    // scene.
    EXPECT_EQ(log[0].destBlend, DWORD(D3DBLEND_ONE));
    ASSERT_EQ(log[0].vertices.size(), sizeof quad);
    EXPECT_EQ(std::memcmp(log[0].vertices.data(), quad, sizeof quad), 0);
    EXPECT_FALSE(qm::SaveBackBufferPNG("/tmp/never.png")); // nothing to show headless
    std::vector<uint8_t> rgba;
    // Reading the back buffer back also fails headless.
    EXPECT_FALSE(qm::ReadBackBufferRGBA(rgba));
}

// Materials, world matrices and a repeated format are read per draw rather than kept as
// batch state; the headless device still counts the calls and logs what each draw used.
TEST_F(HeadlessDevice, PerDrawStatesAreCountedAndLoggedWithTheirDraw) {
    qm::SetDrawLogEnabled(true);
    qm::ClearDrawLog();
    Vtx tri[3] = {
        {0, 0, 0, 0xFFFFFFFF, 0, 0}, {1, 0, 0, 0xFFFFFFFF, 1, 0}, {0, 1, 0, 0xFFFFFFFF, 0, 1}};
    ASSERT_EQ(dev_->BeginScene(), D3D_OK);
    // Measured from the count at this point, so state calls made before the loop do not matter.
    uint32_t before = qm::CurrentFrameDrawStats().stateChanges;
    for (int i = 0; i < 2; ++i) {
        D3DMATERIAL9 m{};
        m.Diffuse = {0.25f * float(i + 1), 0, 0, 1};
        D3DMATRIX w{};
        w._11 = w._22 = w._33 = w._44 = 1.0f;
        w._41 = float(i + 5);
        ASSERT_EQ(dev_->SetMaterial(&m), D3D_OK);
        ASSERT_EQ(dev_->SetTransform(D3DTS_WORLD, &w), D3D_OK);
        ASSERT_EQ(dev_->SetFVF(kFVF), D3D_OK);
        ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(Vtx)), D3D_OK);
    }
    // Material, world and FVF in each of two passes give 3 * 2 = 6 counted changes, the repeated
    // identical FVF included.
    EXPECT_EQ(qm::CurrentFrameDrawStats().stateChanges - before, 6u);
    ASSERT_EQ(dev_->EndScene(), D3D_OK);
    const auto &log = qm::DrawLog();
    ASSERT_EQ(log.size(), 2u);
    // Each entry keeps its own material and world: red 0.25 * (i + 1) and _41 = i + 5, for i = 0
    // and 1.
    EXPECT_EQ(log[0].material.Diffuse.r, 0.25f);
    EXPECT_EQ(log[1].material.Diffuse.r, 0.5f);
    EXPECT_EQ(log[0].world._41, 5.0f);
    EXPECT_EQ(log[1].world._41, 6.0f);
    EXPECT_EQ(log[1].fvf, kFVF);
}

TEST_F(HeadlessDevice, BufferDrawsNeverReadPastTheirBuffers) {
    IDirect3DVertexBuffer9 *vb = nullptr;
    IDirect3DIndexBuffer9 *ib = nullptr;
    // 4 vertices of 24 bytes, and 6 16-bit indices in 6 * 2 = 12 bytes.
    ASSERT_EQ(dev_->CreateVertexBuffer(4 * sizeof(Vtx), 0, kFVF, D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ASSERT_EQ(dev_->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr),
              D3D_OK);
    uint16_t *idx;
    ib->Lock(0, 0, reinterpret_cast<void **>(&idx), 0);
    const uint16_t good[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(idx, good, sizeof good);
    ib->Unlock();
    dev_->SetFVF(kFVF);
    EXPECT_EQ(dev_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL); // no stream
    dev_->SetStreamSource(0, vb, 0, sizeof(Vtx));
    dev_->SetIndices(ib);

    struct Case {
        const char *what;
        HRESULT got, want;
    };
    // Each draw runs while the array is built, in order, before any check. A strip from vertex 1
    // needs vertices 1 to 4, one past the 4 in the buffer. Base vertex 1 moves index 3 onto vertex
    // 4. Base -1 moves index 0 below vertex 0. Start index 3 with 2 triangles needs indices 3 to 8
    // of only 6.
    const Case cases[] = {
        {"strip of the 4 vertices", dev_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK},
        {"strip starting one late", dev_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2),
         D3DERR_INVALIDCALL},
        {"indexed quad", dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK},
        {"base vertex past the end", dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2),
         D3DERR_INVALIDCALL},
        {"negative base below vertex 0",
         dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -1, 0, 4, 0, 2), D3DERR_INVALIDCALL},
        {"indices past the index buffer",
         dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3DERR_INVALIDCALL},
        {"unknown primitive type", dev_->DrawPrimitive(D3DPRIMITIVETYPE(9), 0, 1),
         D3DERR_INVALIDCALL},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    // Only the two accepted draws count; refused calls add nothing.
    EXPECT_EQ(qm::CurrentFrameDrawStats().drawCalls, 2u);

    // A user-pointer draw leaves stream 0 and the indices unset.
    Vtx tri[3] = {};
    dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(Vtx));
    // s0 and gi start as the old objects, so the Gets can be seen to write null.
    IDirect3DVertexBuffer9 *s0 = vb;
    UINT off, stride;
    dev_->GetStreamSource(0, &s0, &off, &stride);
    EXPECT_EQ(s0, nullptr);
    IDirect3DIndexBuffer9 *gi = ib;
    dev_->GetIndices(&gi);
    EXPECT_EQ(gi, nullptr);
    // An index outside the range the caller vouched for is refused, not read.
    const uint16_t wild[3] = {0, 1, 7};
    // MinVertexIndex 0 and NumVertices 3 vouch for indices 0 to 2; index 7 lies outside that
    // range.
    EXPECT_EQ(dev_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, wild, D3DFMT_INDEX16, tri,
                                           sizeof(Vtx)),
              D3DERR_INVALIDCALL);
    vb->Release();
    ib->Release();
}

TEST_F(HeadlessDevice, VertexShaderConstantsAndState) {
    const char *src = "void main() { oPos = iPos; }\n";
    IDirect3DVertexShader9 *vs = nullptr;
    // Source text is passed, cast to DWORDs, and GetFunction reports strlen + 1, so the text is
    // kept with its terminating zero.
    ASSERT_EQ(dev_->CreateVertexShader(reinterpret_cast<const DWORD *>(src), &vs), D3D_OK);
    UINT size = 0;
    vs->GetFunction(nullptr, &size);
    EXPECT_EQ(size, std::strlen(src) + 1);
    dev_->SetVertexShader(vs);
    IDirect3DVertexShader9 *got = nullptr;
    dev_->GetVertexShader(&got);
    EXPECT_EQ(got, vs);
    got->Release();
    float c[8] = {1, 2, 3, 4, 5, 6, 7, 8}, back[8] = {};
    // Registers 254 and 255 are the last two of the 256 constants the caps report. Starting at 255
    // with a count of 2 needs register 256, which is refused.
    ASSERT_EQ(dev_->SetVertexShaderConstantF(254, c, 2), D3D_OK);
    ASSERT_EQ(dev_->GetVertexShaderConstantF(254, back, 2), D3D_OK);
    EXPECT_EQ(std::memcmp(c, back, sizeof c), 0);
    EXPECT_EQ(dev_->SetVertexShaderConstantF(255, c, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev_->SetSoftwareVertexProcessing(TRUE), D3D_OK);
    EXPECT_EQ(dev_->GetSoftwareVertexProcessing(), TRUE);
    // Unbinding drops the device's reference, so the final Release reaches 0.
    dev_->SetVertexShader(nullptr);
    EXPECT_EQ(vs->Release(), 0u);
}

// The game releases some objects after the device; they must go quietly.
TEST_F(HeadlessDevice, ObjectsMayOutliveTheDevice) {
    IDirect3DTexture9 *t = nullptr;
    IDirect3DVertexBuffer9 *vb = nullptr;
    ASSERT_EQ(dev_->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    ASSERT_EQ(dev_->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    dev_->SetTexture(0, t);
    // The texture is still bound when the device goes, and the device's count still reaches 0.
    EXPECT_EQ(dev_->Release(), 0u);
    // Nulling dev_ keeps TearDown from releasing the device a second time.
    dev_ = nullptr;
    // owner starts non-null, so the test can see GetDevice clear it to null.
    IDirect3DDevice9 *owner = reinterpret_cast<IDirect3DDevice9 *>(1);
    EXPECT_EQ(t->GetDevice(&owner), D3DERR_INVALIDCALL);
    EXPECT_EQ(owner, nullptr);
    D3DLOCKED_RECT lr;
    // Locking and unlocking the texture still succeed after its device is gone.
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(t->UnlockRect(0), D3D_OK);
    EXPECT_EQ(t->Release(), 0u);
    EXPECT_EQ(vb->Release(), 0u);
}
